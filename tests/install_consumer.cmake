# Installs the built library into a scratch prefix, then configures, builds
# and runs the example consumer against it with find_package(kivrel), and
# builds the C example (examples/c/invert.c, as C99 and as C++) and the C++
# consumer with nothing but the flags of `pkg-config --cflags --libs kivrel`.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
# A cross build passes its toolchain file (the consumer is built for the same
# target) and the emulator that runs the target's programs, its arguments
# separated by '|'.
set(toolchain)
if(TOOLCHAIN_FILE)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
  # Where a cross build's toolchain file looks for target packages.
  set(ENV{KIVREL_CROSS_ROOT} "${prefix}:$ENV{KIVREL_CROSS_ROOT}")
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${WORK_DIR}/build
                        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release ${toolchain}
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "consumer configure failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "consumer build failed")
endif()
execute_process(COMMAND ${emulator} ${WORK_DIR}/build/consumer RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "164 164 164\n")
  message(FATAL_ERROR "consumer printed '${out}' (exit ${rc})")
endif()
if(NOT EXISTS ${prefix}/lib/pkgconfig/kivrel.pc AND NOT EXISTS ${prefix}/lib64/pkgconfig/kivrel.pc
   AND NOT EXISTS ${prefix}/lib/x86_64-linux-gnu/pkgconfig/kivrel.pc)
  message(FATAL_ERROR "no pkg-config file installed")
endif()

# The pkg-config file alone links a C and a C++ program, whichever library
# type was installed (native builds: the flags are the host's).
find_program(PKG_CONFIG_EXECUTABLE pkg-config)
if(TOOLCHAIN_FILE OR NOT PKG_CONFIG_EXECUTABLE OR NOT C_COMPILER OR NOT CXX_COMPILER)
  return()
endif()
file(GLOB_RECURSE pc_files ${prefix}/kivrel.pc)
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(lib_dir ${pc_dir} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
set(ENV{LD_LIBRARY_PATH} "${lib_dir}:$ENV{LD_LIBRARY_PATH}")
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --cflags --libs kivrel
                OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "pkg-config --cflags --libs kivrel failed")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
set(expected "refused: kivrel_ApplayRgb3Lut_2: pBlut holds 255 elements, the call reads 256\nkivrel ")
foreach(kind c99 c++)
  if(kind STREQUAL "c99")
    set(compile ${C_COMPILER} -std=c99 -pedantic -Wall -Wextra -Werror)
  else()
    set(compile ${CXX_COMPILER} -x c++ -Wall -Wextra -Werror)
  endif()
  execute_process(COMMAND ${compile} ${SOURCE_DIR}/examples/c/invert.c ${pc_flags}
                          -o ${WORK_DIR}/invert-${kind}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "the C example does not build as ${kind} with pkg-config's flags "
                        "(${pc_flags}):\n${err}")
  endif()
  execute_process(COMMAND ${WORK_DIR}/invert-${kind} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(FIND "${out}" "${expected}" at)
  if(rc OR NOT at EQUAL 0 OR NOT out MATCHES ": 245 235 225\n$")
    message(FATAL_ERROR "the C example (${kind}) printed '${out}' (exit ${rc})")
  endif()
endforeach()
# The C++ interface with the same flags (the C++ headers are C++20).
execute_process(COMMAND ${CXX_COMPILER} -std=c++20 ${SOURCE_DIR}/examples/consumer/main.cpp
                        ${pc_flags} -o ${WORK_DIR}/consumer-pc
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "the C++ consumer does not build with pkg-config's flags:\n${err}")
endif()
execute_process(COMMAND ${WORK_DIR}/consumer-pc RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(rc OR NOT out STREQUAL "164 164 164\n")
  message(FATAL_ERROR "the C++ consumer built with pkg-config printed '${out}' (exit ${rc})")
endif()
# The README shows the C example as it is.
file(READ ${SOURCE_DIR}/examples/c/invert.c example)
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "${example}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not show examples/c/invert.c as it is")
endif()
