# Runs the game executable once and checks what it did.
#   EXE       the program;  ARGS  its arguments (a list)
#   WRAP      a command the program runs under (a list, such as flock and its arguments), if any
#   SETUP     what to make in WORK_DIR first, joined by "@@": "dir:<path>", "file:<path>" (an
#             empty file), "fifo:<path>", "link:<target>:<path>" (a symbolic link)
#   STATUS    the exit status it must end with
#   EXPECT    regular expressions its output (stdout and stderr together) must each match,
#             joined by "@@"
#   REJECT    regular expressions its output must not match, joined by "@@"
#   PNG       a file (relative to WORK_DIR) that must then be a PNG image of some size
#   FILE      a file (relative to WORK_DIR) that must then exist and not be empty
#   WORK_DIR  an empty folder made for the run, its current folder
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
string(REPLACE "@@" ";" setup "${SETUP}")
foreach(item IN LISTS setup)
    string(REPLACE ":" ";" parts "${item}")
    list(GET parts 0 kind)
    list(GET parts -1 name)
    set(path "${WORK_DIR}/${name}")
    if(kind STREQUAL "dir")
        file(MAKE_DIRECTORY "${path}")
    elseif(kind STREQUAL "file")
        file(TOUCH "${path}")
    elseif(kind STREQUAL "fifo")
        execute_process(COMMAND mkfifo "${path}" RESULT_VARIABLE made)
        if(NOT made EQUAL 0)
            message(FATAL_ERROR "could not make the FIFO ${name}")
        endif()
    elseif(kind STREQUAL "link")
        list(GET parts 1 target)
        file(CREATE_LINK "${target}" "${path}" SYMBOLIC)
    else()
        message(FATAL_ERROR "unknown SETUP item ${item}")
    endif()
endforeach()
execute_process(COMMAND ${WRAP} "${EXE}" ${ARGS}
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
string(REPLACE "@@" ";" rejected "${REJECT}")
foreach(pattern IN LISTS rejected)
    if("${output}" MATCHES "${pattern}")
        message(FATAL_ERROR "the output matches what it must not: ${pattern}")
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
