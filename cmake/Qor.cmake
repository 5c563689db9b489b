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
# added to the test and benchmark programs only. Test programs are built when QOR_TESTS is on,
# benchmark programs when QOR_BENCH is on.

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
endif()
if(QOR_FUZZ)
    target_compile_options(qor_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize=function -fno-omit-frame-pointer)
    target_link_options(qor_options INTERFACE -fsanitize=address,undefined -fno-sanitize=function)
    # Every fuzz target, and only the libraries they link: `cmake --build <dir> --target fuzzers`.
    add_custom_target(fuzzers)
endif()

function(qor_package)
    cmake_parse_arguments(P "" "NAME" "DEPS;TEST_DEPS" ${ARGN})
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
        gtest_discover_tests(${lib}_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "QOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()

    if(QOR_BENCH)
        file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${rel}/*.cpp)
        if(benches)
            add_executable(bench_${id} ${benches})
            target_link_libraries(bench_${id} PRIVATE ${lib} ${P_TEST_DEPS} benchmark::benchmark
                benchmark::benchmark_main qor_options)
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
