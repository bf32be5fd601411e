// The piece of velunor-meter's output that a run through the shell cannot reach well: the progress
// line's timing on a terminal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/velunor-meter/ProgressLine.h"

namespace {

using velunor::metercli::ProgressLine;

// Written to a temporary file: what a terminal would have been shown.
struct Captured {
    std::FILE* file = std::tmpfile();
    ~Captured() { std::fclose(file); }
    std::string text() {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        for (int c; (c = std::fgetc(file)) != EOF;) s += static_cast<char>(c);
        return s;
    }
};

TEST(ProgressLine, ShowsLongWorkOnlyAndWipesItself) {
    double now = 100.0;
    Captured out;
    ProgressLine line(out.file, true, [&] { return now; });
    line.start("short.wav");
    now += 1.9;
    line.update(0.99);
    line.finish();
    EXPECT_EQ(out.text(), "");  // done before the first two seconds: nothing at all

    line.start("long.wav");
    now += 2.0;
    line.update(0.25);
    now += 0.1;
    line.update(0.3);  // too soon after the last one
    now += 0.2;
    line.update(0.5);
    line.finish();
    EXPECT_EQ(out.text(), "\rvelunor-meter: long.wav   25%\x1b[K\rvelunor-meter: long.wav   50%\x1b[K\r\x1b[K");

    Captured off;
    ProgressLine disabled(off.file, false, [&] { return now; });
    disabled.start("long.wav");
    now += 10.0;
    disabled.update(0.5);
    disabled.finish();
    EXPECT_EQ(off.text(), "");
}

}  // namespace
