# Runs the game executable once and checks what it did.
#   EXE       the program;  ARGS  its arguments (a list)
#   STATUS    the exit status it must end with
#   EXPECT    regular expressions its output (stdout and stderr together) must each match,
#             joined by "@@"
#   PNG       a file (relative to WORK_DIR) that must then be a PNG image of some size
#   FILE      a file (relative to WORK_DIR) that must then exist and not be empty
#   WORK_DIR  an empty folder made for the run, its current folder
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${EXE}" ${ARGS}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
set(output "${out}${err}")
message(STATUS "falvenor ${ARGS} -> ${status}\n${output}")

if(NOT "${status}" STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
string(REPLACE "@@" ";" patterns "${EXPECT}")
foreach(pattern IN LISTS patterns)
    if(NOT "${output}" MATCHES "${pattern}")
        message(FATAL_ERROR "the output does not match: ${pattern}")
    endif()
endforeach()
# Fails unless the run left `name` (relative to WORK_DIR) with some bytes in it; `size` is set.
function(require_written name)
    set(file "${WORK_DIR}/${name}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "no file ${name} was written")
    endif()
    file(SIZE "${file}" bytes)
    if(bytes EQUAL 0)
        message(FATAL_ERROR "${name} is empty")
    endif()
    set(size ${bytes} PARENT_SCOPE)
endfunction()

if(PNG)
    require_written("${PNG}")
    file(READ "${WORK_DIR}/${PNG}" signature LIMIT 8 HEX)
    if(size LESS 1000 OR NOT signature STREQUAL "89504e470d0a1a0a")
        message(FATAL_ERROR "${PNG} is not a PNG image (${size} bytes, starts ${signature})")
    endif()
endif()
if(FILE)
    require_written("${FILE}")
endif()
