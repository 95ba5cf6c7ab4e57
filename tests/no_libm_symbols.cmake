cmake_minimum_required(VERSION 3.20)
# Fails when the given library or objects reference one of the C library's
# transcendental functions (the library has its own). Run with -DNM=<nm>
# -DFILES=<files separated by ;>.
set(banned sinf cosf sincosf expf logf atan2f sin cos sincos exp log atan2 tanf tan
    powf pow exp2f exp2 log2f log2 log10f log10 atanf atan asinf asin acosf acos)
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${NM} -u ${file} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "${NM} failed on ${file}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ *U +" "" sym "${line}")
    string(REGEX REPLACE "@.*$" "" sym "${sym}")
    string(REGEX REPLACE "^__(.*)_finite$" "\\1" sym "${sym}")
    if(sym IN_LIST banned)
      message(FATAL_ERROR "${file} references the C library's ${sym} (${line})")
    endif()
  endforeach()
endforeach()
message(STATUS "no C library transcendental functions referenced")
