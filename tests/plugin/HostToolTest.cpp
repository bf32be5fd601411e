// velunor-host as a user runs it: info, process, and the errors of a bad command line or file
// (gui's among them).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/plugin/ToolRunner.h"

namespace velunor::testing {
namespace {

// Command prefix for the host tool under test; each test appends a subcommand string that starts
// with its own space.
std::string host() { return "velunor-host'"; }
// Command prefix for the companion signal tool, used here to make sine inputs and to compare two
// audio files.
std::string signal() { return "velunor-signal'"; }

// Runs info twice: the default listing must name the plug-in, its pins and flags and sample
// parameter values, and must leave out parameters 17..100, which only --all prints.
TEST(HostTool, InfoDescribesThePlugin) {
    const ToolResult r = runTool(host() + " info" + quoted(pluginPath()));
    ASSERT_EQ(r.status, 0) << r.output;
    // Each fragment is searched for anywhere in the output, so the spacing inside a fragment
    // matters but the order of lines does not.
    for (const char* expected : {"effect name:    QVX Velunor", "product:        QVX Velunor",
                                 "unique ID:      'Kw7r' (0x4B773772)", "pins:           2 in, 2 out",
                                 "\"QVX Velunor 2 In\" flags 0x3", "\"QVX Velunor 1 Out\" flags 0x3",
                                 "LagTime", "\"0.0dB\"", "\"30k\"", "1in2out              1",
                                 "receiveVstEvents     0", "vendor version: 3000"})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
    EXPECT_EQ(r.output.find("parameters 17..100"), std::string::npos);
    const ToolResult all = runTool(host() + " info --all" + quoted(pluginPath()));
    ASSERT_EQ(all.status, 0) << all.output;
    // With --all, rows for parameter 40 and parameter 100 appear, each as the index followed by
    // its value with six decimals.
    EXPECT_NE(all.output.find("   40  0.500000"), std::string::npos) << all.output;
    EXPECT_NE(all.output.find("  100  0.000000"), std::string::npos) << all.output;
}

// For a stereo and then a mono input, an untouched plug-in must pass the file through at the same
// level, and three parameter changes must lift both output channels by exactly 20 dB.
TEST(HostTool, ProcessPassesAFileThroughAndTrims) {
    for (const char* channels : {"2", "1"}) {
        const std::string in = testTmp(std::string("sine") + channels + ".wav");
        ASSERT_EQ(runTool(signal() + " sine" + quoted(in) + " --seconds 1 --channels " + channels).status, 0);
        const std::string off = testTmp("off.wav");
        const ToolResult pass = runTool(host() + " process" + quoted(pluginPath()) + quoted(in) + quoted(off) + " --block 333");
        ASSERT_EQ(pass.status, 0) << pass.output;
        const ToolResult same = runTool(signal() + " compare" + quoted(in) + quoted(off));
        EXPECT_EQ(same.status, 0) << same.output;
        // Bit-identity is asserted only for the stereo file; the mono run is checked by level
        // alone.
        if (std::string(channels) == "2") {
            EXPECT_NE(same.output.find("bit-identical: yes"), std::string::npos) << same.output;
        }
        // -23.0103 dBFS is 3.0103 dB below -20 dBFS, the RMS of a sine peaking at 0.1; the same
        // figure before and after shows the level came through unchanged.
        EXPECT_NE(same.output.find("channel 2: -23.0103 dBFS -> -23.0103 dBFS, difference +0.0000 dB"),
                  std::string::npos) << same.output;

        const std::string up = testTmp("up.wav");
        // Each --param is an index=value pair; these three together must give the +20 dB step
        // checked below.
        const ToolResult trim = runTool(host() + " process" + quoted(pluginPath()) + quoted(in) + quoted(up) +
                                " --param 0=1 --param 8=0 --param 1=1");
        ASSERT_EQ(trim.status, 0) << trim.output;
        const ToolResult louder = runTool(signal() + " compare" + quoted(in) + quoted(up) + " --skip 0.1");
        // Both channels must go from -23.0103 to -3.0103 dBFS, a difference of exactly +20 dB,
        // even when the input had only one channel.
        EXPECT_NE(louder.output.find("channel 1: -23.0103 dBFS -> -3.0103 dBFS, difference +20.0000 dB"),
                  std::string::npos) << louder.output;
        EXPECT_NE(louder.output.find("channel 2: -23.0103 dBFS -> -3.0103 dBFS, difference +20.0000 dB"),
                  std::string::npos) << louder.output;
    }
}

// Table-driven: each case gives the arguments after the tool name, the exit status expected (2 for
// a bad command line, 1 for a file or plug-in that fails) and a fragment the output must contain.
TEST(HostTool, ClearErrorsAndExitCodes) {
    const std::string in = testTmp("in.wav");
    ASSERT_EQ(runTool(signal() + " sine" + quoted(in) + " --seconds 0.1").status, 0);
    // A text file with a .so name: it exists but can be neither loaded as a library nor read as
    // audio.
    const std::string text = testTmp("text.so");
    std::ofstream(text) << "not a library\n";
    const std::string out = testTmp("out.wav");
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    const std::string plugin = quoted(pluginPath());
    // Option errors are given after a valid plug-in and valid files so that only the option is at
    // fault; missing.so, missing.wav and missing.chunk are never created.
    const Case cases[] = {
        {"", 2, "usage"},
        {" frobnicate", 2, "unknown command"},
        {" info", 2, "no plug-in given"},
        {" info" + quoted(testTmp("missing.so")), 1, "no such file"},
        {" info" + quoted(text), 1, "cannot load plug-in"},
        {" info" + quoted(binDir() + "/velunor_test_not_a_plugin.so"), 1, "is not a VST 2.4 plug-in"},
        {" info" + quoted(binDir() + "/velunor_test_null_entry.so"), 1, "returned no instance"},
        {" info" + plugin + " --everything", 2, "unknown option"},
        {" process" + plugin + quoted(in), 2, "needs PLUGIN IN.wav OUT.wav"},
        {" process" + plugin + quoted(testTmp("missing.wav")) + quoted(out), 1, "cannot read audio file"},
        {" process" + plugin + quoted(text) + quoted(out), 1, "cannot read audio file"},
        {" process" + plugin + quoted(in) + quoted(testTmp("no/such/folder/out.wav")), 1, "cannot write audio file"},
        {" process" + plugin + quoted(in) + quoted(out) + " --block 0", 2, "--block"},
        {" process" + plugin + quoted(in) + quoted(out) + " --block 12x", 2, "--block"},
        {" process" + plugin + quoted(in) + quoted(out) + " --block", 2, "--block"},
        {" process" + plugin + quoted(in) + quoted(out) + " --param 101=1", 2, "--param"},
        {" process" + plugin + quoted(in) + quoted(out) + " --param -1=1", 2, "--param"},
        {" process" + plugin + quoted(in) + quoted(out) + " --param 1=loud", 2, "--param"},
        {" process" + plugin + quoted(in) + quoted(out) + " --param 1=nan", 2, "--param"},
        {" process" + plugin + quoted(in) + quoted(out) + " --param 1", 2, "--param"},
        {" process" + plugin + quoted(in) + quoted(out) + " --load-chunk" + quoted(testTmp("missing.chunk")), 1,
         "cannot read chunk file"},
        {" process" + quoted(text) + quoted(in) + quoted(out), 1, "cannot load plug-in"},
        {" gui", 2, "needs PLUGIN"},
        {" gui" + plugin + quoted(in) + quoted(in), 2, "needs PLUGIN and at most one IN.wav"},
        {" gui" + plugin + quoted(testTmp("missing.wav")), 1, "cannot read audio file"},
        {" gui" + plugin + " --seconds 0", 2, "--seconds"},
        {" gui" + plugin + " --seconds soon", 2, "--seconds"},
        {" gui" + plugin + " --click 10,10", 2, "--click"},
        {" gui" + plugin + " --click 10x10@1", 2, "--click"},
        {" gui" + plugin + " --click -1,10@1", 2, "--click"},
        {" gui" + plugin + " --param 101=1", 2, "--param"},
        {" gui" + plugin + " --screenshot", 2, "--screenshot"},
        {" gui" + quoted(text), 1, "cannot load plug-in"},
        {" validate", 2, "needs PLUGIN"},
        {" validate" + plugin + " --strictness 11", 2, "--strictness"},
        {" validate" + plugin + " --strictness 0", 2, "--strictness"},
        {" validate" + plugin + " --seconds 0", 2, "--seconds"},
        {" validate" + plugin + " --seed -1", 2, "--seed"},
        {" validate" + plugin + " --only", 2, "--only"},
        {" validate" + quoted(testTmp("missing.so")), 1, "cannot read plug-in"},
    };
    // Each case runs as its own process; the status and the message are checked separately, and a
    // failure prints the arguments with the whole output.
    for (const Case& c : cases) {
        const ToolResult r = runTool(host() + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

// validate prints one PASS, FAIL or skip line per case and ends with a totals line.
TEST(HostTool, ValidateSaysWhatEachCaseFoundAndEndsWithTheTotals) {
    const ToolResult pass = runTool(host() + " validate" + quoted(pluginPath()) + " --strictness 1 --only opcodes");
    EXPECT_EQ(pass.status, 0) << pass.output;
    EXPECT_NE(pass.output.find("\nPASS  opcodes 0 to 127, null pointers and out-of-range indices and values: "),
              std::string::npos) << pass.output;
    // ends_with pins the totals as the very last line, trailing newline included; here the
    // selection yields 4 cases.
    EXPECT_TRUE(pass.output.ends_with("\n4 passed, 0 failed\n")) << pass.output;

    // Each failing case says what it expected and what came, and the run ends in failure.
    const ToolResult refused = runTool(host() + " validate" + quoted(binDir() + "/velunor_test_null_entry.so") +
                                       " --strictness 1 --only instances,");
    // A library whose entry point returns no instance fails all three selected cases, and any
    // failure makes the exit status 1.
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("\nFAIL  instances, one by one: expected the case to run to its end, got the entry "
                                  "point of '"),
              std::string::npos) << refused.output;
    EXPECT_TRUE(refused.output.ends_with("\n0 passed, 3 failed\n")) << refused.output;

    // With DISPLAY= given for this run, editor cases are reported as skipped rather than failed,
    // and skips alone leave the status at 0.
    const ToolResult headless = runTool(host() + " validate" + quoted(pluginPath()) + " --only editor", "DISPLAY=");
    EXPECT_EQ(headless.status, 0) << headless.output;
    EXPECT_NE(headless.output.find("\nskip  editor, effEditOpen twice in a row: needs an X display\n"), std::string::npos)
        << headless.output;
    // The summary counts the five skipped cases and gives the reason once.
    EXPECT_NE(headless.output.find("\n5 cases skipped: they need an X display"), std::string::npos) << headless.output;
}

// An Instance-mode chunk with a changed PPM reference survives a reload into a new process: the
// meter settings, bytes 300..407, come back byte for byte.
TEST(HostTool, InstanceChunkKeepsItsMeterSettingsAcrossProcesses) {
    const std::string in = testTmp("chunk-tone.wav");
    ASSERT_EQ(runTool(signal() + " sine" + quoted(in) + " --seconds 0.2").status, 0);
    const std::string a = testTmp("A.chunk");
    const std::string b = testTmp("B.chunk");
    // The first run sets parameters 2 and 93 and saves a chunk; the second loads that chunk into a
    // new process and saves it again, so any setting lost on reload shows up in B.
    const ToolResult save = runTool(host() + " process" + quoted(pluginPath()) + quoted(in) + quoted(testTmp("a.wav")) +
                            " --param 2=1 --param 93=0.3 --save-chunk" + quoted(a));
    ASSERT_EQ(save.status, 0) << save.output;
    const ToolResult load = runTool(host() + " process" + quoted(pluginPath()) + quoted(in) + quoted(testTmp("b.wav")) +
                            " --load-chunk" + quoted(a) + " --save-chunk" + quoted(b));
    ASSERT_EQ(load.status, 0) << load.output;
    // Reads a whole file as raw bytes; binary mode keeps every byte as written.
    auto bytes = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    const std::string first = bytes(a);
    const std::string second = bytes(b);
    // Checking both sizes first keeps the substr and memcpy calls below inside the data.
    ASSERT_EQ(first.size(), 596u);
    ASSERT_EQ(second.size(), 596u);
    // Bytes 300..407 are 108 bytes from offset 300 and must match byte for byte.
    EXPECT_EQ(first.substr(300, 108), second.substr(300, 108));
    float reference = 0.0f;
    // Offset 376 lies inside that range and holds a float in native byte order; memcpy reads it
    // without alignment concerns, and it must equal the 0.3 set through parameter 93.
    std::memcpy(&reference, first.data() + 376, sizeof reference);
    EXPECT_EQ(reference, 0.3f);
}

}  // namespace
}  // namespace velunor::testing
