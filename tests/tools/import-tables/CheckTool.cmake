# Runs the import-tables program once on a copy of the game's tables and checks what it did, as
# the build step depends on it: exit status 0 and every configuration file written, or 1 with the
# refused cell on the standard error and nothing written.
#   TOOL      the program;  TABLES  the game's tables folder (assets/tables)
#   CASE      Imports     the game's tables as they are
#             BadCell     loot.csv with a gold amount that is no number
#             ShortLine   loot.csv with a line that lacks its last cell
#             Usage       no arguments
#   WORK_DIR  an empty folder made for the run, its current folder
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/out")
file(COPY "${TABLES}/" DESTINATION "${WORK_DIR}/tables")
# A file the import must leave alone when it refuses the tables.
file(WRITE "${WORK_DIR}/out/kept.json" "{}")

set(args tables out tables)
if(CASE STREQUAL "Imports")
    set(status_wanted 0)
    set(stderr_wanted "^$")
elseif(CASE STREQUAL "BadCell")
    file(WRITE "${WORK_DIR}/tables/loot.csv" "KeyDropChance,GoldDropMin,GoldDropMax\n0.015,four,10\n")
    set(status_wanted 1)
    set(stderr_wanted "^tables/loot.csv:2:2: The input string 'four' was not in a correct format.\n$")
elseif(CASE STREQUAL "ShortLine")
    file(WRITE "${WORK_DIR}/tables/loot.csv" "KeyDropChance,GoldDropMin,GoldDropMax\n0.015,4\n")
    set(status_wanted 1)
    set(stderr_wanted "^tables/loot.csv:2:3: Index was outside the bounds of the array.\n$")
elseif(CASE STREQUAL "Usage")
    set(args)
    set(status_wanted 2)
    set(stderr_wanted "^Usage: .*import-tables TABLES-FOLDER OUTPUT-FOLDER \\[DISPLAY-NAME\\]\n$")
else()
    message(FATAL_ERROR "unknown CASE ${CASE}")
endif()

execute_process(COMMAND "${TOOL}" ${args}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
message(STATUS "import-tables ${args} -> ${status}\nstdout: ${out}\nstderr: ${err}")

if(NOT "${status}" STREQUAL "${status_wanted}")
    message(FATAL_ERROR "exit status ${status}, expected ${status_wanted}")
endif()
if(NOT "${err}" MATCHES "${stderr_wanted}")
    message(FATAL_ERROR "the standard error does not match: ${stderr_wanted}")
endif()

file(GLOB written RELATIVE "${WORK_DIR}/out" "${WORK_DIR}/out/*")
list(SORT written)
if(status_wanted EQUAL 0)
    set(files_wanted actions.json battle-pass-quests.json battle-pass.json enemy-ai.json gear.json heroes.json kept.json levels.json
        live-ops-events.json loot.json lucky-draws.json lucky-wheels.json starting-inventory.json
        tap-damage.json unit-stats.json units.json)
else()
    set(files_wanted kept.json)
endif()
if(NOT "${written}" STREQUAL "${files_wanted}")
    message(FATAL_ERROR "the output folder holds ${written}, expected ${files_wanted}")
endif()
file(GLOB left RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT left)
if(NOT "${left}" STREQUAL "out;tables")
    message(FATAL_ERROR "the run left ${left} in its folder (a staging folder?)")
endif()
