# Enciphers assets/source/ClientConfig.json and compares the result with the
# committed assets/ClientConfig.txt. The tool runs with no --assets and no
# setting, so it must find the key's assets from its executable.
unset(ENV{XQ_ASSETS_DIR})
unset(ENV{XQ_SOURCE_DIR})
get_filename_component(outdir ${OUT} DIRECTORY)
execute_process(
  COMMAND ${TOOL} encipher ${ROOT}/assets/source/ClientConfig.json ${OUT}
  WORKING_DIRECTORY ${outdir}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "clientconfig encipher failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${ROOT}/assets/ClientConfig.txt
                RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "assets/ClientConfig.txt is stale: run clientconfig encipher "
                      "assets/source/ClientConfig.json assets/ClientConfig.txt")
endif()
