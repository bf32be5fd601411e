#pragma once
// The validator's battery: cases that each drive a plug-in binary through the VST 2.4 binary
// interface only, as a host does, and say on one line what they found.
//
// Every case runs in a process of its own, forked from a validator that never loads the plug-in
// itself: each case meets the plug-in freshly loaded, with a settings folder of its own, and a case
// that crashes, hangs or ends with a sanitizer's report is that case's failure, not the end of the
// run.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velunor::validate {

struct Options {
    std::string plugin;
    int strictness = 5;  // 1 to 10
    double seconds = 0.0;  // how long each timed case runs
    std::uint64_t seed = 0;
    bool display = false;  // an X display for the editor's cases
    std::string only;      // when set, only the cases whose name holds this text run
};

// What one case found. Worker threads of a case may report too.
class Report {
public:
    // Keeps the first failure for the line and counts the rest.
    void fail(const std::string& expected, const std::string& got);
    // What a passing case shows on its line.
    void note(const std::string& detail);
    bool failed() const;

    // The case's process hands its report to the validator through a pipe.
    std::string serialize() const;
    void deserialize(const std::string& text);
    std::string line() const;

private:
    mutable std::mutex mutex_;
    std::string expected_, got_, detail_;
    int failures_ = 0;
};

struct Case {
    std::string name;
    std::function<void(const Options&, Report&)> body;
    bool needsDisplay = false;
};

class Battery {
public:
    void add(std::string name, std::function<void(const Options&, Report&)> body);
    void addWithDisplay(std::string name, std::function<void(const Options&, Report&)> body);
    // Prints one line per case and the totals; answers the number of failed cases.
    int run(const Options& options, std::FILE* out) const;

private:
    std::vector<Case> cases_;
};

// The groups of cases, in the order they run.
void addLoadingCases(Battery& battery);
void addAudioCases(Battery& battery);
void addBadAudioCases(Battery& battery);
void addConcurrencyCases(Battery& battery);
void addStateCases(Battery& battery);
void addOpcodeCases(Battery& battery);
void addEditorCases(Battery& battery);

}  // namespace velunor::validate
