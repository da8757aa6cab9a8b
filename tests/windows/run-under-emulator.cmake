# cmake -DEMULATOR=... -DPROGRAM=... -DWORK_DIR=... -DEXPECTED_STATUS=0|nonzero [-DFAILURE=...]
#   [-DDATA=file -DDATA_NAME=name -DENDINGS=lf|crlf] [-DEXPECTED_OUT=file] [-DEXPECTED_ERR=file] -P this
# Runs PROGRAM (in WORK_DIR, with DATA copied there as DATA_NAME, its line endings made ENDINGS;
# FAILURE in the environment) through EMULATOR and compares its standard output and error with the files, byte for byte.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(program_name ${PROGRAM} NAME)
file(COPY ${PROGRAM} DESTINATION ${WORK_DIR})
if(DEFINED DATA)
  file(READ ${DATA} data)
  if(ENDINGS STREQUAL "crlf")
    string(REPLACE "\n" "\r\n" data "${data}")
  endif()
  file(WRITE ${WORK_DIR}/${DATA_NAME} "${data}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env FAILURE=${FAILURE} ${EMULATOR} ${WORK_DIR}/${program_name}
  WORKING_DIRECTORY ${WORK_DIR}
  INPUT_FILE /dev/null
  OUTPUT_FILE ${WORK_DIR}/out.txt ERROR_FILE ${WORK_DIR}/err.txt
  RESULT_VARIABLE status TIMEOUT 300)
set(failures "")
if(EXPECTED_STATUS STREQUAL "nonzero")
  if(NOT status MATCHES "^[0-9]+$" OR status EQUAL 0)
    string(APPEND failures "expected a nonzero exit status, got '${status}'\n")
  endif()
elseif(NOT status STREQUAL EXPECTED_STATUS)
  string(APPEND failures "expected exit status ${EXPECTED_STATUS}, got '${status}'\n")
endif()
foreach(stream OUT ERR)
  string(TOLOWER ${stream} name)
  if(DEFINED EXPECTED_${stream})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED_${stream}} ${WORK_DIR}/${name}.txt
      RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      execute_process(COMMAND diff -u --text ${EXPECTED_${stream}} ${WORK_DIR}/${name}.txt OUTPUT_VARIABLE shown)
      string(APPEND failures "standard ${name} differs from ${EXPECTED_${stream}}:\n${shown}\n")
    endif()
  endif()
endforeach()
if(failures)
  file(READ ${WORK_DIR}/err.txt err)
  message(FATAL_ERROR "${program_name} ${FAILURE}:\n${failures}standard error was:\n${err}")
endif()
