# Makes OUTPUT_DIR/Help.IDT from the help sources of SOURCE_DIR:
#   cmake -DPENNANT_DATA=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -P build_help.cmake
# The sources are joined in name order into OUTPUT_DIR/Help.txt, which
# `pennant-data load Help help Help.txt` then stores. A refused line fails the
# build with pennant-data's message (it names the line of Help.txt), and no
# data set is left behind, so a stale or partial Help.IDT is never installed.
foreach(var PENNANT_DATA SOURCE_DIR OUTPUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_help.cmake needs -D${var}=...")
  endif()
endforeach()

file(GLOB sources ${SOURCE_DIR}/[0-9][0-9]-*.txt)
list(SORT sources)
set(joined "")
foreach(source IN LISTS sources)
  file(READ ${source} text)
  string(APPEND joined "${text}")
  # Each file's last line must stay a line of its own.
  if(NOT joined MATCHES "\n$")
    string(APPEND joined "\n")
  endif()
endforeach()
file(WRITE ${OUTPUT_DIR}/Help.txt "${joined}")

file(REMOVE ${OUTPUT_DIR}/Help.IDT)
execute_process(
  COMMAND ${PENNANT_DATA} load Help help Help.txt
  WORKING_DIRECTORY ${OUTPUT_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT_DIR}/Help.IDT)
  message(FATAL_ERROR "pennant-data could not load ${OUTPUT_DIR}/Help.txt (exit status ${status})")
endif()
