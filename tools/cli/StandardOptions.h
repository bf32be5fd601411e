#pragma once
// --help and --version, which every tool answers before it looks at the rest of its command line,
// wherever they stand (before a "--"): `velunor-signal sine --help` prints the usage, it does not
// write a file named "--help".

#include <cstdio>
#include <string>
#include <vector>

namespace velunor::cli {

enum class StandardRequest { None, Help, Version };

inline StandardRequest standardRequest(const std::vector<std::string>& args) {
    StandardRequest request = StandardRequest::None;
    for (const std::string& word : args) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") return StandardRequest::Help;
        if (word == "--version") request = StandardRequest::Version;
    }
    return request;
}

// "velunor-meter 3.0.0 (QVX Velunor)": the version of the plug-in the tool was built with.
inline void printVersion(const char* tool) { std::printf("%s %s (QVX Velunor)\n", tool, VELUNOR_VERSION); }

}  // namespace velunor::cli
