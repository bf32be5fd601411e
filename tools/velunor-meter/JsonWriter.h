#pragma once
// A small JSON writer: objects and arrays indented by two spaces; arrays of numbers, and objects
// begun as Inline, on one line.
// Strings are escaped for any bytes (file names are bytes): quotes, backslashes and control
// characters as escapes, valid UTF-8 as it is, any byte that is not valid UTF-8 as U+FFFD.
// Numbers that are not finite are written as null.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velunor::metercli {

// `text` as a JSON string, quotes included.
std::string jsonString(std::string_view text);

class JsonWriter {
public:
    enum class Layout { Indented, Inline };
    void beginObject(Layout layout = Layout::Indented);
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the current object.
    void key(std::string_view name);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(double number);
    void value(float number);
    void value(long long number);
    void value(int number) { value(static_cast<long long>(number)); }
    void value(bool flag);
    void null();
    // An array of numbers on one line.
    void numbers(std::span<const double> values);

    // The document so far, ended with a newline once the outermost value is closed.
    const std::string& text() const { return out_; }

private:
    struct Level {
        bool hasMembers;
        bool isInline;
    };
    void beforeValue();
    void newline();
    void open(char bracket, bool isInline);
    void close(char bracket);

    std::string out_;
    std::vector<Level> levels_;  // the open objects and arrays
    bool afterKey_ = false;
};

}  // namespace velunor::metercli
