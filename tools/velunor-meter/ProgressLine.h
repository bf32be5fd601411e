#pragma once
// The progress line on a terminal: "velunor-meter: NAME  42%" rewritten in place while a file
// takes longer than a couple of seconds, and wiped when it is done, so that nothing of it stays
// between the summaries. It is shown only where it is enabled (main enables it when standard
// error is a terminal): a script's log never holds it.

#include <cstdio>
#include <functional>
#include <string>

namespace velunor::metercli {

class ProgressLine {
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;
    static constexpr double kFirstAfterSeconds = 2.0;
    static constexpr double kEverySeconds = 0.25;

    ProgressLine(std::FILE* out, bool enabled, Clock clock = steadySeconds);

    void start(const std::string& name);
    void update(double fraction);
    void finish();

    static double steadySeconds();

private:
    std::FILE* out_;
    bool enabled_;
    Clock clock_;
    std::string name_;
    double startedAt_ = 0.0;
    double shownAt_ = 0.0;
    bool shown_ = false;
};

}  // namespace velunor::metercli
