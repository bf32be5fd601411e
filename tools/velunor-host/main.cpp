// velunor-host: a small command-line VST 2.4 host. It loads a plug-in binary as a DAW does (dlopen,
// or LoadLibraryW on Windows), and either describes it (info), runs an audio file through it
// (process), shows its editor in a window of its own while audio plays (gui) or puts it through a
// battery of cases (validate). The Windows build has info and gui: process and validate need
// libsndfile and POSIX processes.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/cli/StandardOptions.h"
#include "tools/velunor-host/Commands.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "platform/win32/Utf16.h"
#endif

namespace {

#ifdef _WIN32
constexpr bool kFullHost = false;
constexpr const char* kGuiInput = "";
constexpr const char* kGuiWindowListing = "\n                   [--list-windows @T ...]";
#else
constexpr bool kFullHost = true;
constexpr const char* kGuiInput = " [IN.wav]";
constexpr const char* kGuiWindowListing = "";
#endif

void printUsage(std::FILE* to) {
    std::fputs("usage:\n  velunor-host info PLUGIN [--all]\n", to);
    if (kFullHost)
        std::fputs("  velunor-host process PLUGIN IN.wav OUT.wav [--block N] [--param INDEX=VALUE ...]\n"
                   "                       [--load-chunk FILE] [--save-chunk FILE]\n",
                   to);
    std::fprintf(to,
                 "  velunor-host gui PLUGIN%s [--seconds S] [--param INDEX=VALUE ...]\n"
                 "                   [--click X,Y@T ...] [--enter TEXT@T ...] [--screenshot FILE.png]\n"
                 "                   [--save-chunk FILE] [--zoom 1|1.5|2] [--cycles N] [--print-parameters]%s\n",
                 kGuiInput, kGuiWindowListing);
    if (kFullHost)
        std::fputs("  velunor-host validate PLUGIN [--strictness 1..10] [--seconds S] [--seed N]\n"
                   "                        [--only TEXT]\n",
                   to);
    else
        std::fputs("(this build plays the built-in tone: it reads no audio files)\n", to);
}

// The command line's words in UTF-8. On Windows main's argv is in the ANSI code page, which
// garbles paths and typed text outside it.
std::vector<std::string> commandLine(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(velunor::platform::toUtf8(words[i]));
        LocalFree(words);
        return out;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velunor::hostcli;
#ifdef _WIN32
    // Before the plug-in is asked its editor's size, which it scales to the desktop then: window
    // pixels are screen pixels, whatever the desktop's scale, and clicks and shots use them.
    SetProcessDPIAware();
#endif
    const std::vector<std::string> words = commandLine(argc, argv);
    if (words.size() < 2) {
        printUsage(stderr);
        return kExitUsage;
    }
    const std::string command = words[1];
    std::vector<std::string> args(words.begin() + 2, words.end());
    switch (velunor::cli::standardRequest({words.begin() + 1, words.end()})) {
        case velunor::cli::StandardRequest::Help: printUsage(stdout); return kExitOk;
        case velunor::cli::StandardRequest::Version: velunor::cli::printVersion("velunor-host"); return kExitOk;
        case velunor::cli::StandardRequest::None: break;
    }
    if (command == "info") return runInfo(args);
    if (command == "gui") return runGui(args);
#ifndef _WIN32
    if (command == "process") return runProcess(args);
    if (command == "validate") return runValidate(args);
#endif
    if (command == "help") {
        printUsage(stdout);
        return kExitOk;
    }
    std::fprintf(stderr, "velunor-host: unknown command '%s'\n", command.c_str());
    printUsage(stderr);
    return kExitUsage;
}
