// The command lines of the four tools: each answers --help and --version wherever they stand, and
// none takes a word that looks like an option for a file name ("--" lets one through).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/MeterToolSupport.h"

namespace {

using namespace velunor::testing;
namespace fs = std::filesystem;

const char* const kTools[] = {"velunor-host", "velunor-meter", "velunor-settings", "velunor-signal"};

TEST(ToolCommandLine, EveryToolAnswersHelpAndVersion) {
    for (const std::string tool : kTools) {
        for (const char* where : {"--help", "-h", "info --help", "sine out.wav --help --version"}) {
            const MeterRun r = runTool(tool, where);
            EXPECT_EQ(r.status, 0) << tool << " " << where << "\n" << r.err;
            EXPECT_NE(r.out.find("usage"), std::string::npos) << tool << " " << where << "\n" << r.out;
            EXPECT_EQ(r.err, "") << tool << " " << where;
        }
        for (const char* where : {"--version", "get --version"}) {
            const MeterRun r = runTool(tool, where);
            EXPECT_EQ(r.status, 0) << tool << " " << where;
            EXPECT_EQ(r.out.rfind(tool + " " VELUNOR_TEST_VERSION " (QVX Velunor)\n", 0), 0u) << tool << "\n" << r.out;
        }
    }
}

// Run in the test's folder: whatever file a tool wrongly creates lands there.
TEST(ToolCommandLine, OptionLookingWordsAreNeverFileNames) {
    const std::string here = tmp("words");
    fs::create_directories(here);
    struct Case {
        std::string tool;
        std::string arguments;
        int status;
        const char* created;  // the file the line should make, or none
    };
    const Case cases[] = {
        {"velunor-signal", "sine --help", 0, nullptr},
        {"velunor-signal", "sine --seconds 0.1 -x.wav", 2, nullptr},
        {"velunor-signal", "sine --seconds 0.1 --level -6 -- -x.wav", 0, "-x.wav"},  // a negative value is a value
        {"velunor-signal", "sine tone.wav --seconds", 2, nullptr},
        {"velunor-signal", "compare --skip 1 tone.wav", 2, nullptr},
        {"velunor-settings", "set --name value", 64, nullptr},
        {"velunor-host", "process plugin.so in.wav out.wav --save-chunk --param 1=1", 2, nullptr},
        {"velunor-meter", "--csv --json report.json in.wav", 2, nullptr},
        {"velunor-meter", "--json --csv in.wav", 2, nullptr},
    };
    for (const Case& c : cases) {
        fs::remove_all(here);
        fs::create_directories(here);
        const ShellResult run = runShellCommand(
            "cd " + q(here) + " && '" + std::getenv("VELUNOR_BIN_DIR") + "/" + c.tool + "' " + c.arguments + " 2>/dev/null");
        EXPECT_EQ(run.status, c.status) << c.tool << " " << c.arguments;
        std::vector<std::string> made;
        for (const auto& entry : fs::directory_iterator(here)) made.push_back(entry.path().filename().string());
        EXPECT_EQ(made, c.created ? std::vector<std::string>{c.created} : std::vector<std::string>{})
            << c.tool << " " << c.arguments;
    }
}

}  // namespace
