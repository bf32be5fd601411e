// velunor-meter as a delivery check: loudness and true peak against the published figures of the
// loudness standards' test signals, the JSON report against the CSV of the same build, the limits
// with their exit statuses, and the files it meets: not audio, empty, mono, six channels, odd names.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/MeterToolSupport.h"

namespace {

using namespace velunor::testing;
using nlohmann::json;

json parse(const std::string& text) { return json::parse(text); }

// The first file of a report.
json fileReport(const std::string& text) { return parse(text).at("files").at(0); }

std::string stereoSine(const std::string& name, double dbfs, double seconds, int rate = 48000) {
    return writeAudio(name, rate, 2, static_cast<long>(seconds * rate), sine(dbfs, 1000.0, rate));
}

// Stereo 1 kHz sines read their level in LUFS (the K-weighting's +0.69 dB at 1 kHz and the sum
// of two channels cancel the -0.691 of the definition); a level step of 10 LU reads a loudness
// range of 10 LU. Tolerances are the test signals' own: 0.1 LU for the level, 1 LU for the range.
TEST(FileCheck, LoudnessOfTheStandardTestSignals) {
    struct Case {
        const char* name;
        std::function<double(long, int)> sample;
        double seconds;
        double lufs;
        double rangeLu;
    };
    const int rate = 48000;
    const Case cases[] = {
        {"sine-23.wav", sine(-23.0, 1000.0, rate), 20.0, -23.0, 0.0},
        {"sine-18.wav", sine(-18.0, 1000.0, rate), 20.0, -18.0, 0.0},
        // 20 s at -20 dBFS, then 20 s at -30 dBFS: both halves pass the relative gate (10 LU
        // below their mean power), so the integrated loudness is that mean,
        // 10 log10((10^-2 + 10^-3) / 2) = -22.60 LUFS; the range is the step.
        {"step.wav",
         [&](long n, int c) { return sine(n < 20 * rate ? -20.0 : -30.0, 1000.0, rate)(n, c); }, 40.0, -22.60, 10.0},
    };
    for (const Case& c : cases) {
        const std::string wav = writeAudio(c.name, rate, 2, static_cast<long>(c.seconds * rate), c.sample);
        const MeterRun r = meter("--meter ppm --json - " + q(wav));
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
        const json loudness = fileReport(r.out).at("loudness");
        EXPECT_NEAR(loudness.at("integrated_lufs").get<double>(), c.lufs, 0.1) << c.name;
        EXPECT_NEAR(loudness.at("range_lu").get<double>(), c.rangeLu, 1.0) << c.name;
    }
}

// A sine at a quarter of the rate sampled at 45 degrees: every sample is 3 dB below the peak
// that lies between them. True peak finds the peak (-6.0 dBTP, within +0.2/-0.4 dB), the sample
// peak does not.
TEST(FileCheck, TruePeakFindsThePeakBetweenTheSamples) {
    const int rate = 48000;
    const std::string wav = writeAudio("quarter.wav", rate, 2, rate * 2, sine(-6.0, rate / 4.0, rate, 45.0));
    const MeterRun r = meter("--meter ppm --json - --max-true-peak -6.5 " + q(wav));
    EXPECT_EQ(r.status, 3) << r.err;
    const json loudness = fileReport(r.out).at("loudness");
    EXPECT_GE(loudness.at("true_peak_dbtp").get<double>(), -6.4);
    EXPECT_LE(loudness.at("true_peak_dbtp").get<double>(), -5.8);
    for (const json& channel : loudness.at("channels")) {
        EXPECT_GE(channel.at("true_peak_dbtp").get<double>(), -6.4);
        EXPECT_NEAR(channel.at("sample_peak_dbfs").get<double>(), -6.0 - 3.01, 0.01);
    }
    EXPECT_NE(r.err.find("--max-true-peak"), std::string::npos) << r.err;
    EXPECT_EQ(meter("--meter ppm --max-true-peak -5.5 " + q(wav)).status, 0);
}

// The readings in the JSON are those of the CSV: highest value and the tick it first reached it,
// per channel and meter, and the over ticks; all three meters in one run read what each reads
// alone.
TEST(FileCheck, JsonReadingsEqualThePerMeterCsvRuns) {
    const int rate = 44100;
    // A tone, a full-scale burst on the left that lights the overs, a quieter tail.
    const std::string wav = writeAudio("program.wav", rate, 2, rate * 3, [&](long n, int c) {
        if (c == 0 && n >= rate && n < rate + 2205) return n % 2 ? 1.0 : -1.0;
        return sine(n < 2 * rate ? -14.0 : -30.0, 440.0 + 220.0 * c, rate)(n, c);
    });
    const std::string jsonPath = tmp("program.json");
    const MeterRun all = meter("-q --json " + q(jsonPath) + " --csv " + q(tmp("ticks.csv")) + " " + q(wav));
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "");
    const json meters = fileReport(readText(jsonPath)).at("meters");
    for (const char* name : {"vu", "ppm", "rms"}) {
        const std::string csvPath = tmp(std::string("alone-") + name + ".csv");
        ASSERT_EQ(meter(std::string("-q --meter ") + name + " --csv " + q(csvPath) + " " + q(wav)).status, 0);
        const Table alone = parseCsv(readText(csvPath));
        EXPECT_EQ(readText(csvPath), readText(tmp(std::string("ticks-") + name + ".csv"))) << name;
        const json& channels = meters.at(name).at("channels");
        ASSERT_EQ(channels.size(), 2u);
        for (std::size_t c = 0; c < 2; ++c) {
            SCOPED_TRACE(std::string(name) + " channel " + std::to_string(c));
            struct Column {
                const char* key;
                std::size_t column;
            };
            std::vector<Column> columns = {{"highest", 1 + c}, {"highest_held", 3 + c}};
            if (std::string(name) == "rms") columns.push_back({"highest_rms", 7 + c});
            for (const Column& col : columns) {
                // The CSV keeps 9 digits: the JSON's tick is one where the CSV shows the highest.
                const double best = highest(alone, col.column);
                const json& reading = channels[c].at(col.key);
                const double time = reading.at("time_s").get<double>();
                EXPECT_NEAR(reading.at("value").get<double>(), best, 1e-8 * std::max(1.0, std::fabs(best))) << col.key;
                std::size_t row = 1;
                while (row < alone.size() && std::fabs(column(alone, row, 0) - time) > 1e-8) ++row;
                ASSERT_LT(row, alone.size()) << col.key << " at " << time;
                EXPECT_EQ(column(alone, row, col.column), best) << col.key;
            }
            std::vector<double> overs;
            for (std::size_t row = 1; row < alone.size(); ++row)
                if (column(alone, row, 5 + c) == 1.0) overs.push_back(column(alone, row, 0));
            const auto times = channels[c].at("over_times_s").get<std::vector<double>>();
            ASSERT_EQ(times.size(), overs.size());
            EXPECT_EQ(channels[c].at("overs").get<std::size_t>(), overs.size());
            for (std::size_t i = 0; i < overs.size(); ++i) EXPECT_NEAR(times[i], overs[i], 1e-8);
            EXPECT_EQ(overs.empty(), c == 1);  // the burst is on the left only
        }
    }
}

// Each limit alone, kept and broken: the exit status, the file and the limit named on standard
// error, and the JSON's status and broken limits.
TEST(FileCheck, EachLimitAndItsExitStatus) {
    const int rate = 48000;
    // A -23 dBFS stereo sine with 5 ms at full scale on both channels: an over, a PPM reading
    // near mark 6, a true peak just above 0 dBTP, next to nothing in the loudness.
    const std::string wav = writeAudio("limits.wav", rate, 2, rate * 6, [&](long n, int c) {
        return n >= 3 * rate && n < 3 * rate + 240 ? 1.0 : sine(-23.0, 1000.0, rate)(n, c);
    });
    struct Case {
        std::string limit;
        int status;
    };
    const Case cases[] = {
        {"--max-ppm 7", 0},           {"--max-ppm 5", 3},  // the burst reads above mark 5
        {"--max-true-peak 3", 0},     {"--max-true-peak -1", 3},
        {"--loudness -23 --tolerance 1", 0}, {"--loudness -18", 3},  // default tolerance 0.5 LU
        {"--no-overs", 3},
    };
    for (const Case& c : cases) {
        const MeterRun r = meter("-q --json - " + c.limit + " " + q(wav));
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(r.status, c.status) << r.err;
        const json file = fileReport(r.out);
        const std::string option = c.limit.substr(0, c.limit.find(' '));
        if (c.status == 0) {
            EXPECT_EQ(file.at("status"), "passed");
            EXPECT_TRUE(file.at("broken_limits").empty());
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(file.at("status"), "limit broken");
            ASSERT_FALSE(file.at("broken_limits").empty());
            EXPECT_EQ(file.at("broken_limits").at(0).at("limit"), option);
            EXPECT_NE(r.err.find("'" + wav + "' breaks " + option), std::string::npos) << r.err;
        }
    }
    const std::string quiet = stereoSine("quiet.wav", -23.0, 3.0);
    EXPECT_EQ(meter("-q --no-overs " + q(quiet)).status, 0);
    // Silence has no integrated loudness: it cannot be on target.
    const std::string silent = writeAudio("silent.wav", rate, 2, rate * 2, [](long, int) { return 0.0; });
    const MeterRun r = meter("-q --json - --loudness -23 --tolerance 30 " + q(silent));
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("no integrated loudness"), std::string::npos) << r.err;
    EXPECT_TRUE(fileReport(r.out).at("broken_limits").at(0).at("value").is_null());
}

// Several files in one run: each is reported in order; one that cannot be read is named, the
// others are still checked, and the run ends with 1 even when another file broke a limit.
TEST(FileCheck, ManyFilesNotAudioEmptyAndTooSlow) {
    const std::string good = stereoSine("good.wav", -23.0, 2.0);
    const std::string loud = stereoSine("loud.wav", -3.0, 2.0);
    const std::string text = tmp("notes.wav");
    std::ofstream(text) << "not audio at all\n";
    const std::string empty = tmp("empty.wav");
    std::ofstream{empty};
    const std::string noFrames = writeAudio("no-frames.wav", 48000, 2, 0, sine(-20.0, 1000.0, 48000));
    const std::string slow = writeAudio("8k.wav", 8000, 1, 8000, sine(-20.0, 1000.0, 8000));
    struct Case {
        std::string path;
        const char* message;
    };
    const Case unreadable[] = {{text, "cannot read"},
                               {empty, "cannot read"},
                               {tmp("missing.wav"), "cannot read"},
                               {noFrames, "holds no audio"},
                               {slow, "8000 Hz"}};
    for (const Case& c : unreadable) {
        const MeterRun r = meter("-q --json - --max-true-peak -6 " + q(good) + " " + q(c.path) + " " + q(loud));
        SCOPED_TRACE(c.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("'" + loud + "' breaks --max-true-peak"), std::string::npos) << r.err;
        const json files = parse(r.out).at("files");
        ASSERT_EQ(files.size(), 3u);
        EXPECT_EQ(files[0].at("file"), good);
        EXPECT_EQ(files[0].at("status"), "passed");
        EXPECT_EQ(files[1].at("status"), "unreadable");
        EXPECT_NE(files[1].at("error").get<std::string>().find(c.message), std::string::npos);
        EXPECT_EQ(files[2].at("status"), "limit broken");
    }
}

// A mono file feeds both of the meters' channels and is heard on both loudspeakers: it reads as
// the stereo file with the same signal on both channels. Of six channels the meters read the
// first two; loudness takes them as L R C LFE Ls Rs, the LFE not counted, and true peak looks at
// every one.
TEST(FileCheck, MonoAndSixChannels) {
    const int rate = 48000;
    const auto tone = sine(-23.0, 1000.0, rate);
    const std::string stereo = stereoSine("stereo.wav", -23.0, 5.0);
    const std::string mono = writeAudio("mono.wav", rate, 1, 5 * rate, tone);
    const std::string six = writeAudio("six.wav", rate, 6, 5 * rate, [&](long n, int c) {
        return c < 2 ? tone(n, c) : c == 3 ? std::sin(2.0 * std::numbers::pi * 60.0 * static_cast<double>(n) / rate) : 0.0;
    });
    auto report = [](const std::string& path) {
        const MeterRun r = meter("-q --json - " + q(path));
        EXPECT_EQ(r.status, 0) << r.err;
        return fileReport(r.out);
    };
    const json s = report(stereo), m = report(mono), x = report(six);
    for (const char* name : {"vu", "ppm", "rms"})
        for (std::size_t c = 0; c < 2; ++c) {
            const double reading = s.at("meters").at(name).at("channels")[c].at("highest").at("value").get<double>();
            EXPECT_EQ(m.at("meters").at(name).at("channels")[c].at("highest").at("value").get<double>(), reading) << name;
            EXPECT_EQ(x.at("meters").at(name).at("channels")[c].at("highest").at("value").get<double>(), reading) << name;
        }
    EXPECT_NEAR(m.at("loudness").at("integrated_lufs").get<double>(), -23.0, 0.1);
    EXPECT_EQ(m.at("loudness").at("channels")[0].at("speaker"), "M");
    EXPECT_NEAR(x.at("loudness").at("integrated_lufs").get<double>(), -23.0, 0.1);
    const json& channels = x.at("loudness").at("channels");
    ASSERT_EQ(channels.size(), 6u);
    const char* speakers[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
    for (std::size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(channels[c].at("speaker"), speakers[c]);
        EXPECT_EQ(channels[c].at("counted").get<bool>(), c != 3);
    }
    EXPECT_NEAR(x.at("loudness").at("true_peak_dbtp").get<double>(), 0.0, 0.05);  // the full-scale LFE
}

// File names are bytes: quotes, backslashes, control characters and UTF-8 come back from the JSON
// as they were; bytes that are not UTF-8 become U+FFFD rather than invalid JSON.
TEST(FileCheck, JsonKeepsAnyFileName) {
    const std::string names[] = {"Ständchen \"live\" \\ take\t1 — mix.wav", std::string("ctl\x01\x1f.wav")};
    for (const std::string& name : names) {
        const std::string wav = stereoSine(name, -20.0, 1.0);
        const MeterRun r = meter("-q --json - " + q(wav));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fileReport(r.out).at("file"), wav);
    }
    const std::string latin1 = stereoSine("caf\xe9.wav", -20.0, 1.0);
    const MeterRun r = meter("-q --json - " + q(latin1));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fileReport(r.out).at("file"), tmp("caf\xef\xbf\xbd.wav"));
}

}  // namespace
