# Installs the build into a scratch prefix, then builds examples/io against it
# twice, with find_package(kivrel COMPONENTS io) and with pkg-config kivrel-io,
# and runs the README's program on a JPEG the example writes itself.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/io -B ${WORK_DIR}/build
                        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configure with find_package(kivrel COMPONENTS io) failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build against kivrel::io failed")
endif()
set(bin ${WORK_DIR}/build)
execute_process(COMMAND ${bin}/check make ${WORK_DIR}/in.jpg RESULT_VARIABLE rc)
execute_process(COMMAND ${bin}/vivid ${WORK_DIR}/in.jpg ${WORK_DIR}/out.jpg RESULT_VARIABLE rc2)
execute_process(COMMAND ${bin}/check kept ${WORK_DIR}/in.jpg ${WORK_DIR}/out.jpg RESULT_VARIABLE rc3
                OUTPUT_VARIABLE out)
if(rc OR rc2 OR rc3)
  message(FATAL_ERROR "the example lost the file's metadata: ${rc} ${rc2} ${rc3} '${out}'")
endif()

# pkg-config: the .pc file lists the core and the codecs.
file(GLOB pc_dirs ${prefix}/lib*/pkgconfig ${prefix}/lib/*/pkgconfig)
string(REPLACE ";" ":" pc_path "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "${pc_path}")
execute_process(COMMAND pkg-config --cflags --libs --static kivrel-io
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(rc OR NOT flags MATCHES "-lkivrel-io" OR NOT flags MATCHES "-lkivrel")
  message(FATAL_ERROR "pkg-config kivrel-io gave '${flags}'")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND c++ -std=c++20 ${SOURCE_DIR}/examples/io/vivid.cpp -o ${WORK_DIR}/vivid-pc ${flags}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "build with pkg-config kivrel-io failed: ${err}")
endif()
execute_process(COMMAND ${WORK_DIR}/vivid-pc ${WORK_DIR}/in.jpg ${WORK_DIR}/out2.jpg RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the pkg-config build failed to run")
endif()
