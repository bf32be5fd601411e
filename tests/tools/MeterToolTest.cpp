// velunor-meter as a script runs it: the CSV contract, the summary, the block size rule and the
// errors of a bad command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/MeterToolSupport.h"

namespace {

using namespace velunor::testing;

std::string writeWav(const std::string& name, int rate, int channels, long frames,
                     const std::function<float(long, int)>& sample) {
    return writeAudio(name, rate, channels, frames, [&](long n, int c) { return static_cast<double>(sample(n, c)); });
}

TEST(MeterTool, PpmBurstAndSteadyToneReadTheQuotedFigures) {
    const std::string burst = writeWav("burst.wav", 44100, 1, 44100 * 2, [](long n, int) {
        return n >= 4410 && n < 4410 + 441 ? referenceTone(n) : 0.0f;
    });
    const std::string steady = writeWav("steady.wav", 44100, 2, 44100 * 3, [](long n, int) { return referenceTone(n); });
    const std::string csv = tmp("out.csv");

    const MeterRun b = meter("--meter ppm --set Appmreturn=0.7 --csv " + q(csv) + " " + q(burst));
    ASSERT_EQ(b.status, 0) << b.err;
    Table t = parseCsv(readText(csv));
    ASSERT_EQ(t.size(), 1u + 200u);  // 88200 frames in blocks of 441
    EXPECT_EQ(t[0], (std::vector<std::string>{"time_s", "a", "b", "held_a", "held_b", "over_a", "over_b"}));
    EXPECT_NEAR(highest(t, 3), 0.827, 0.003);
    EXPECT_EQ(highest(t, 3), highest(t, 4));  // a mono file feeds both channels
    for (const char* expected : {"PPMK", "Appmreturn", "2.80s", "Appmreference", "-12.0dBFS", "PPM mark"})
        EXPECT_NE(b.out.find(expected), std::string::npos) << expected << "\n" << b.out;

    const MeterRun s = meter("--meter ppm --set Appmreturn=0.7 --csv " + q(csv) + " " + q(steady));
    ASSERT_EQ(s.status, 0) << s.err;
    t = parseCsv(readText(csv));
    EXPECT_NEAR(column(t, t.size() - 1, 1), 0.988, 0.002);
    EXPECT_NEAR(column(t, t.size() - 1, 2), 0.988, 0.002);
    EXPECT_EQ(column(t, t.size() - 1, 0), 3.0);
}

TEST(MeterTool, BlocksFollowTheTickAndTheLastOneIsShorter) {
    // 1000 frames at 48 kHz: 7.3 ms is floor(350.4 + 0.5) = 350 frames, so 350, 350, 300.
    const std::string wav = writeWav("short.wav", 48000, 2, 1000, [](long, int c) { return c == 0 ? 0.1f : 0.2f; });
    const MeterRun r = meter("--meter vu --tick-ms 7.3 --csv - " + q(wav));
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t = parseCsv(r.out);  // standard output holds the CSV only ...
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1][0], "0.00729166667");  // 9 significant digits
    EXPECT_EQ(t[2][0], "0.0145833333");
    EXPECT_EQ(t[3][0], "0.0208333333");
    EXPECT_NE(r.err.find("VUK"), std::string::npos) << r.err;  // ... and the summary goes to standard error
    EXPECT_EQ(r.out.find("VUK"), std::string::npos);

    const MeterRun single = meter("--meter vu --tick-ms 0 --csv - " + q(wav));
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(parseCsv(single.out).size(), 1001u);  // never fewer than one frame a block
}

TEST(MeterTool, RmsColumnsAndTheFirstTwoOfManyChannels) {
    const std::string wav = writeWav("three.wav", 44100, 3, 44100, [](long n, int c) {
        return c == 2 ? 1.0f : (c == 0 ? 0.5f : 0.25f) * referenceTone(n);
    });
    // The RMS meter's default, PRECISE: the RMS needle reads the signal, not its true peaks.
    const MeterRun r = meter("--meter rms --csv - " + q(wav));
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t = parseCsv(r.out);
    EXPECT_EQ(t[0], (std::vector<std::string>{"time_s", "a", "b", "held_a", "held_b", "over_a", "over_b", "rms_a",
                                               "rms_b"}));
    const std::size_t last = t.size() - 1;
    EXPECT_NEAR(column(t, last, 1) / column(t, last, 2), 2.0, 0.01);  // channel 3 is ignored
    // A sine's RMS needle, x 1.4142, reads its peak.
    EXPECT_NEAR(column(t, last, 7) / column(t, last, 1), 1.0, 0.02);
    EXPECT_EQ(column(t, last, 5), -1.0);
    EXPECT_NE(r.err.find("RMSK"), std::string::npos);
}

TEST(MeterTool, SettingsApplyInCommandLineOrderAndOversAreCounted) {
    const std::string wav = writeWav("full.wav", 44100, 2, 4410, [](long n, int) { return n >= 2000 ? 1.0f : 0.0f; });
    const MeterRun later = meter("--meter ppm --set Appmreference=0.3 --set GSIcal=0 " + q(wav));
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_NE(later.out.find("-12.0dBFS"), std::string::npos) << later.out;  // GSIcal replaced it
    const MeterRun first = meter("--meter ppm --set GSIcal=0 --set Appmreference=0.3 --csv - " + q(wav));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("-16.8dBFS"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Global"), std::string::npos) << first.err;
    const Table t = parseCsv(first.out);
    EXPECT_EQ(column(t, 5, 5), 1.0);  // the block where full scale starts lights the LED
    EXPECT_EQ(column(t, 1, 5), -1.0);
    // Full scale held: the count reaches the three overs again in every block.
    EXPECT_NE(first.err.find("overs: 6 at 0.050 s, 0.060 s"), std::string::npos) << first.err;

    // Each file of a run starts from the settings file: the first file's --set, filed into the
    // Global store, does not reach the second.
    const MeterRun two = meter("--meter ppm --set Appmreference=0.3 --set GSIcal=0 " + q(wav) + " " + q(wav));
    ASSERT_EQ(two.status, 0) << two.err;
    const std::size_t firstText = two.out.find("-12.0dBFS");
    ASSERT_NE(firstText, std::string::npos) << two.out;
    EXPECT_NE(two.out.find("-12.0dBFS", firstText + 1), std::string::npos) << two.out;
    EXPECT_EQ(two.out.find("-16.8dBFS"), std::string::npos) << two.out;
}

// The calibration a new plug-in instance starts with: the settings file's, changed for the run by
// --set and never written back.
TEST(MeterTool, CalibrationComesFromTheSettingsFileAndSetChangesItForTheRun) {
    const std::string folder = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Vantorell";
    std::filesystem::create_directories(folder);
    const std::string settings = folder + "/QVXVELUNOR300.reg";
    // 0.3 as a little-endian float: a PPM reference of 24 x 0.3 - 24 = -16.8 dBFS.
    const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Vantorell\\QVXVELUNOR300]\n"
                             "\"Appmreference\"=hex:9a,99,99,3e\n";
    std::ofstream(settings) << text;
    const std::string wav = writeWav("cal.wav", 44100, 2, 4410, [](long n, int) { return referenceTone(n); });
    const MeterRun stored = meter("--meter ppm " + q(wav));
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_NE(stored.out.find("Appmreference        0.3       -16.8dBFS"), std::string::npos) << stored.out;
    const MeterRun changed = meter("--meter ppm --set Appmreference=0.5 " + q(wav));
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.out.find("Appmreference        0.5       -12.0dBFS"), std::string::npos) << changed.out;
    EXPECT_EQ(readText(settings), text);
}

TEST(MeterTool, BadCommandLinesNameWhatIsWrong) {
    const std::string wav = writeWav("ok.wav", 44100, 1, 100, [](long, int) { return 0.0f; });
    struct Case {
        std::string arguments;
        std::string named;
        int status = 2;  // the command line was wrong
    };
    const Case cases[] = {
        {"--set Bogus=0.5 " + q(wav), "'Bogus'"},
        {"--set Trim=loud " + q(wav), "'loud'"},
        {"--set Trim=nan " + q(wav), "'nan'"},
        {"--set Trim " + q(wav), "'Trim'"},
        {"--set trim=0.5 " + q(wav), "'trim'"},  // names are spelled exactly
        {"--meter dB " + q(wav), "'dB'"},
        {"--tick-ms -3 " + q(wav), "'-3'"},
        {"--frobnicate " + q(wav), "'--frobnicate'"},
        {"", "no audio file given"},
        {"--csv --json " + q(tmp("r.json")) + " " + q(wav), "'--json'"},  // never a CSV file named "--json"
        {"--json " + q(wav), "no audio file given"},  // the file is the JSON's name
        {"--csv - " + q(wav), "--csv - writes one meter"},
        {"--csv " + q(tmp("t.csv")) + " " + q(wav) + " " + q(wav), "one FILE"},
        {"--tolerance 1 " + q(wav), "--tolerance needs --loudness"},
        {"--max-ppm 6 --meter vu " + q(wav), "--max-ppm needs the PPM"},
        {"--max-true-peak loud " + q(wav), "'loud'"},
        {"--meter vu,dB " + q(wav), "'dB'"},
        {"--csv " + q(tmp("no/such/folder/out.csv")) + " " + q(wav), "no/such/folder/out-vu.csv", 1},
        {"--json " + q(tmp("no/such/folder/out.json")) + " " + q(wav), "out.json", 1},
    };
    for (const Case& c : cases) {
        const MeterRun r = meter(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
    }
}

}  // namespace
