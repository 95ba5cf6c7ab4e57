# Installs the built library into a scratch prefix, then configures, builds
# and runs the example consumer against it with find_package(kivrel).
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
