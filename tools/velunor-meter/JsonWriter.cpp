/*
 * Writes JSON text by hand. jsonString escapes any bytes, copying valid UTF-8 sequences whole with
 * utf8Length. JsonWriter keeps a stack of open objects and arrays plus a flag set by key; each key
 * or value first calls beforeValue, which writes the comma and the newline and indent its level
 * needs, or nothing right after a key. Each begin needs its matching end, and each key is followed
 * by exactly one value.
 */
#include "tools/velunor-meter/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velunor::metercli {
namespace {

// The length of the valid UTF-8 sequence at s[i], or 0 when the byte there starts none (an
// overlong form, a surrogate, a value above U+10FFFF or a missing continuation byte).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // A byte past the end reads as 0, which fails every continuation range, so a sequence cut off
    // by the end of the text gives 0.
    const auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xbf;  // the range of the first continuation byte
    // 0xc0 and 0xc1 are left out because they start only overlong two-byte forms.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
    else return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    // The bytes after the first continuation byte take the full 0x80 to 0xbf range.
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return length;
}

// The shortest text that reads back as the same number of its type (0.22f is "0.22", not the
// double it widens to); null for one that is not finite.
template <typename T>
void appendNumber(std::string& out, T number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    char text[32];
    // 32 bytes hold the shortest form of any float or double.
    out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A rejected byte becomes one U+FFFD and scanning resumes at the next byte, so "\xe0\x80"
        // gives two: 0xe0 fails because 0x80 is below 0xa0, then 0x80 starts nothing.
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out + "\"";
}

void JsonWriter::newline() {
    out_ += '\n';
    // Two spaces of indent per open object or array.
    out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::beforeValue() {
    // A value after a key follows its ": " on the same line, with no comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A value outside any object or array needs no separator.
    if (levels_.empty()) return;
    Level& level = levels_.back();
    // Inline members are separated by ", "; indented ones by "," and then a new line at the
    // level's indent.
    if (level.hasMembers) out_ += level.isInline ? ", " : ",";
    if (!level.isInline) newline();
    level.hasMembers = true;
}

void JsonWriter::open(char bracket, bool isInline) {
    beforeValue();
    out_ += bracket;
    // Whatever an inline object holds is inline too.
    levels_.push_back({false, isInline || (!levels_.empty() && levels_.back().isInline)});
}

void JsonWriter::close(char bracket) {
    const Level level = levels_.back();
    levels_.pop_back();
    // The level is popped first, so the closing bracket lines up with its parent's members; an
    // empty object or array stays as "{}" or "[]".
    if (level.hasMembers && !level.isInline) newline();
    out_ += bracket;
    // Closing the outermost value ends the document with a newline.
    if (levels_.empty()) out_ += '\n';
}

void JsonWriter::beginObject(Layout layout) { open('{', layout == Layout::Inline); }
void JsonWriter::beginArray() { open('[', false); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ += jsonString(name);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
    beforeValue();
    out_ += jsonString(text);
}

void JsonWriter::value(double number) {
    beforeValue();
    appendNumber(out_, number);
}

void JsonWriter::value(float number) {
    beforeValue();
    appendNumber(out_, number);
}

void JsonWriter::value(long long number) {
    beforeValue();
    out_ += std::to_string(number);
}

void JsonWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

// Counts as one member of the current level and stays on one line whatever the level's layout.
void JsonWriter::numbers(std::span<const double> values) {
    beforeValue();
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out_ += ", ";
        appendNumber(out_, values[i]);
    }
    out_ += ']';
}

}  // namespace velunor::metercli
