# Build conventions shared by every package.
#
# A package is a folder with a CMakeLists.txt that calls qor_package(). Its sources are every
# .cpp below the folder; its library is named qor_<path with "/" as "_"> (platform/rx ->
# qor_platform_rx) unless NAME is given. Beside the library, the package gets, when the folders
# exist:
#   tests/<path>/*.cpp  -> <lib>_tests, a GoogleTest program registered with CTest
#   bench/<path>/*.cpp  -> bench_<path id>, a Google Benchmark program
#   fuzz/<path>/*.cpp   -> fuzz_<file stem>, one libFuzzer target per file (QOR_FUZZ builds only)
# DEPS are the packages (and outside libraries) the package uses; they are public. TEST_DEPS are
# added to the test and benchmark programs only. SDL_TESTS says that the package's test program
# links qor_sdl (see qor_test_program). Test programs are built when QOR_TESTS is on, benchmark
# programs when QOR_BENCH is on.

add_library(qor_options INTERFACE)
target_compile_options(qor_options INTERFACE -Wall -Wextra -Wpedantic)
# The debug information goes to a .dwo file beside each object: the linker copies only a skeleton
# of it into each program instead of all of it into every program that links the object. gdb and
# the sanitizers' symbolizer find the .dwo files in the build folder.
target_compile_options(qor_options INTERFACE -gsplit-dwarf)
if(QOR_WERROR)
    target_compile_options(qor_options INTERFACE -Werror)
endif()
if(QOR_SANITIZE)
    set(qor_sanitize_flags -fsanitize=address,undefined -fno-sanitize=function
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(qor_options INTERFACE ${qor_sanitize_flags})
    target_link_options(qor_options INTERFACE ${qor_sanitize_flags})
    # A sanitized Debug build compiles at -O1, as AddressSanitizer's documentation advises for
    # reasonable speed; the reports keep their stack traces.
    target_compile_options(qor_options INTERFACE $<$<CONFIG:Debug>:-O1>)
endif()
if(QOR_FUZZ)
    target_compile_options(qor_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize=function -fno-omit-frame-pointer)
    target_link_options(qor_options INTERFACE -fsanitize=address,undefined -fno-sanitize=function)
    # Every fuzz target, and only the libraries they link: `cmake --build <dir> --target fuzzers`.
    add_custom_target(fuzzers)
endif()

# The test programs' own sources compile at -O1 with line tables only (-g1), which halves their
# compile time; the libraries they test keep the build type's optimisation and full debug
# information. The benchmark programs keep the build type's optimisation (their loops inline the
# libraries' templates: a reactive property's set takes up to twice as long at -O1) and get line
# tables only. A plain Debug build leaves both at -O0 -g, for stepping through them.
set(qor_program_condition "$<OR:$<NOT:$<CONFIG:Debug>>,$<BOOL:${QOR_SANITIZE}>>")
set(qor_program_flags "$<${qor_program_condition}:-O1>" "$<${qor_program_condition}:-g1>")
set(qor_bench_program_flags "$<${qor_program_condition}:-g1>")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC (12) loses a precompiled header's `#pragma GCC diagnostic` settings, so the warnings
    # that libstdc++'s char_traits.h switches off around its inlined string copies come back in
    # the test sources that use the header, as false positives ("forming offset ... is out of
    # the bounds", "writing ... into a region of size 16" in std::string's concatenation of a
    # temporary with a literal). The same sources compile without them when no precompiled header
    # is used, at -O1 and -O2 alike. They stay off in the test programs, as in those headers.
    list(APPEND qor_program_flags "$<${qor_program_condition}:-Wno-array-bounds>"
        "$<${qor_program_condition}:-Wno-stringop-overflow>"
        "$<${qor_program_condition}:-Wno-stringop-overread>")
endif()
if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without its time stamps Clang's precompiled header is the same on every build, so ccache
    # can cache the sources compiled with it.
    list(APPEND qor_program_flags "SHELL:-Xclang -fno-pch-timestamp")
endif()

# The precompiled header of the test programs: GoogleTest, the shared assertions and the
# standard headers most tests include.
set(QOR_TEST_PRECOMPILED_HEADERS
    <gtest/gtest.h> ${PROJECT_SOURCE_DIR}/tests/support/Assertions.h
    <algorithm> <array> <cmath> <concepts> <coroutine> <cstdint> <filesystem> <functional>
    <limits> <map> <memory> <optional> <set> <span> <sstream> <string> <string_view>
    <type_traits> <unordered_map> <utility> <variant> <vector>)

# qor_test_precompiled_header(<host> [<library>...]): a target that only builds the test
# programs' precompiled header, with the flags of a test program that links <library>.... Built
# when a test program uses it (qor_test_program).
function(qor_test_precompiled_header host)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${host}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's host compiles nothing.\n")
    add_library(${host} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${host} PRIVATE qor_test_support qor_options ${ARGN})
    target_compile_options(${host} PRIVATE ${qor_program_flags})
    target_precompile_headers(${host} PRIVATE ${QOR_TEST_PRECOMPILED_HEADERS})
endfunction()

# qor_test_program(<target> [SDL]): gives a test program the program flags and the test programs'
# shared precompiled header. That header is built once, with the fewest flags a test program has
# (qor_test_precompiled_header); GCC and Clang use it in every compilation that adds only macros
# the header never reads. SDL's compile flags (feature macros and -pthread, which every program
# that links qor_sdl gets) change the standard headers, so such programs say SDL and share a
# second header built with them. A program given the wrong one stops the build with the
# compiler's "precompiled header ... not used" warning (-Winvalid-pch, an error under QOR_WERROR).
function(qor_test_program target)
    cmake_parse_arguments(T "SDL" "" "" ${ARGN})
    target_compile_options(${target} PRIVATE ${qor_program_flags})
    if(T_SDL)
        target_precompile_headers(${target} REUSE_FROM qor_test_precompiled_header_sdl)
    else()
        target_precompile_headers(${target} REUSE_FROM qor_test_precompiled_header)
    endif()
endfunction()

function(qor_package)
    cmake_parse_arguments(P "SDL_TESTS" "NAME" "DEPS;TEST_DEPS" ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" id ${rel})
    string(REGEX MATCH "^[^/]+" layer ${rel})
    if(P_NAME)
        set(lib ${P_NAME})
    else()
        set(lib qor_${id})
    endif()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${lib} STATIC ${sources})
        target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${lib} PUBLIC ${P_DEPS} qor_options)
    else()
        add_library(${lib} INTERFACE)
        target_include_directories(${lib} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${lib} INTERFACE ${P_DEPS} qor_options)
    endif()
    set_property(GLOBAL APPEND PROPERTY QOR_LAYER_${layer} ${lib})

    set(tests "")
    if(QOR_TESTS)
        file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*.cpp)
    endif()
    if(tests)
        add_executable(${lib}_tests ${tests})
        target_link_libraries(${lib}_tests PRIVATE ${lib} ${P_TEST_DEPS} qor_test_support qor_options)
        if(P_SDL_TESTS)
            qor_test_program(${lib}_tests SDL)
        else()
            qor_test_program(${lib}_tests)
        endif()
        gtest_discover_tests(${lib}_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "QOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()

    if(QOR_BENCH)
        file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${rel}/*.cpp)
        if(benches)
            add_executable(bench_${id} ${benches})
            target_link_libraries(bench_${id} PRIVATE ${lib} ${P_TEST_DEPS} benchmark::benchmark
                benchmark::benchmark_main qor_options)
            target_compile_options(bench_${id} PRIVATE ${qor_bench_program_flags})
            set_target_properties(bench_${id} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
        endif()
    endif()

    if(QOR_FUZZ)
        file(GLOB fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/${rel}/*.cpp)
        foreach(fuzzer ${fuzzers})
            get_filename_component(stem ${fuzzer} NAME_WE)
            add_executable(fuzz_${stem} ${fuzzer})
            target_link_libraries(fuzz_${stem} PRIVATE ${lib} ${P_TEST_DEPS} qor_options)
            target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
            set_target_properties(fuzz_${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
            add_dependencies(fuzzers fuzz_${stem})
        endforeach()
    endif()
endfunction()
