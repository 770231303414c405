# Copies the assets, takes one screen's layout away and expects the
# gallery's check to fail on it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS} DESTINATION ${WORK})
file(REMOVE ${WORK}/assets/zh/UI/LocalSelectBoard.json)
set(ENV{XQ_ASSETS_DIR} ${WORK}/assets)
execute_process(COMMAND ${TOOL} --check ${WORK}/pictures RESULT_VARIABLE rc
                ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "gallery --check passed with a layout missing")
endif()
if(NOT err MATCHES "LocalSelectBoard")
  message(FATAL_ERROR "gallery --check failed without naming the missing screen:\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
