# cmake -DOSSLSIGNCODE=... -DFILE=... -DARGUMENTS=... -P SignFile.cmake
# Signs FILE in place: osslsigncode writes a signed copy, which then
# replaces the file. On failure the file is removed, so that the next build
# links it again instead of taking an unsigned binary as up to date.
set(signed "${FILE}.signed")
file(REMOVE "${signed}")
execute_process(COMMAND "${OSSLSIGNCODE}" sign ${ARGUMENTS} -in "${FILE}" -out "${signed}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    file(REMOVE "${FILE}" "${signed}")
    message(FATAL_ERROR "osslsigncode could not sign ${FILE}:\n${output}")
endif()
file(RENAME "${signed}" "${FILE}")
