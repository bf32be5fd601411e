#pragma once
// Walks a command line's words in order, for the tools' option loops: each word is an option,
// possibly with a value in the word after it, or an operand. A word that looks like an option is
// never taken as an operand or as an option's value, so that a mistyped line such as
// `--csv --json out.json` is an error rather than a file named "--json"; after a word "--" every
// word is an operand, for the file that really is named "-x.wav".

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace velunor::cli {

// "-x" or "--name"; a lone "-" names standard input or output and is an operand.
inline bool looksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// Options whose values may be negative numbers take "-3" or "-.5"; a dash and a letter is an option.
inline bool looksLikeOptionNotNumber(const std::string& word) {
    return looksLikeOption(word) && !std::isdigit(static_cast<unsigned char>(word[1])) && word[1] != '.';
}

class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next word; false once all are read. The first "--" is skipped and ends the options.
    bool next() {
        if (!operandsOnly_ && next_ < args_.size() && args_[next_] == "--") {
            operandsOnly_ = true;
            ++next_;
        }
        if (next_ >= args_.size()) return false;
        current_ = &args_[next_++];
        return true;
    }
    const std::string& current() const { return *current_; }
    bool isOption() const { return !operandsOnly_ && looksLikeOption(*current_); }
    // Takes the word after the current option as its value. False when the line ends first or the
    // word is another option; `out` then holds that word (or nothing) for the message.
    bool value(std::string& out) {
        out.clear();
        if (next_ >= args_.size()) return false;
        out = args_[next_];
        if (looksLikeOptionNotNumber(out)) return false;
        ++next_;
        return true;
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    const std::string* current_ = nullptr;
    bool operandsOnly_ = false;
};

}  // namespace velunor::cli
