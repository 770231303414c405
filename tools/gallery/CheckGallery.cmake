# Runs the gallery's check under strace and fails when the check fails or
# the gallery opened a network connection.
find_program(STRACE strace REQUIRED)
set(trace ${OUT}.connects)
# The leak checker of sanitizer builds cannot run under strace.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(
  COMMAND ${STRACE} -f -qq -e trace=connect -e signal=none -o ${trace} ${TOOL} --check ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gallery --check failed (${rc})")
endif()
file(STRINGS ${trace} inet REGEX "AF_INET")
if(inet)
  list(GET inet 0 first)
  message(FATAL_ERROR "the gallery reached a socket: ${first}")
endif()
