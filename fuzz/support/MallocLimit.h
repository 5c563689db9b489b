#pragma once
// Makes any single allocation of 8 MB or more a finding unless the command line sets
// -malloc_limit_mb itself: no input of the fuzzers' sizes justifies one. This header defines the
// fuzz program's LLVMFuzzerInitialize, so exactly one file of a program includes it.
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-malloc_limit_mb=", 17) == 0) return 0;
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    static char limit[] = "-malloc_limit_mb=8";
    arguments.push_back(limit);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}
