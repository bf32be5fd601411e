// The pieces of velunor-meter's output that a run through the shell cannot reach well: the JSON
// writer's escaping of any bytes, and the progress line's timing on a terminal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/velunor-meter/JsonWriter.h"
#include "tools/velunor-meter/ProgressLine.h"

namespace {

using velunor::metercli::JsonWriter;
using velunor::metercli::jsonString;
using velunor::metercli::ProgressLine;

TEST(JsonWriter, EscapesAnyBytesIntoValidJson) {
    struct Case {
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"Ständchen — 𝄞", "\"Ständchen — 𝄞\""},  // two-, three- and four-byte UTF-8 kept
        {"caf\xe9", "\"caf\\ufffd\""},            // Latin-1
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},        // an overlong '/'
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // above U+10FFFF
        {"\xe2\x82", "\"\\ufffd\\ufffd\""},        // cut short at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonString(c.bytes), c.json) << c.bytes;
        EXPECT_TRUE(nlohmann::json::accept(jsonString(c.bytes))) << c.bytes;
    }
}

TEST(JsonWriter, NestsLaysOutAndWritesNonFiniteAsNull) {
    JsonWriter j;
    j.beginObject();
    j.key("reading");
    j.beginObject(JsonWriter::Layout::Inline);
    j.key("value");
    j.value(0.1);
    j.key("db");
    j.value(-INFINITY);
    j.endObject();
    j.key("times");
    j.numbers(std::vector<double>{1.5, NAN});
    j.key("empty");
    j.beginArray();
    j.endArray();
    j.key("setting");
    j.value(0.22f);
    j.endObject();
    EXPECT_EQ(j.text(),
              "{\n"
              "  \"reading\": {\"value\": 0.1, \"db\": null},\n"
              "  \"times\": [1.5, null],\n"
              "  \"empty\": [],\n"
              "  \"setting\": 0.22\n"
              "}\n");
}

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
