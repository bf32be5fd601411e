/*
 * Runs each registered case in a forked child process with its own settings folder under a fresh
 * temporary root, and prints one PASS, FAIL or skip line per case plus the totals. The child runs
 * the case body into a Report, serializes it into a pipe and exits. The parent reads the pipe
 * until a deadline, kills the child if it never closes the pipe, reaps it, and rebuilds the Report
 * from the text. It then adds a failure for a hang, a signal, a nonzero exit or an empty report. A
 * mutex guards Report's fields, so a case's worker threads may call fail and note at once.
 */
#include "tools/velunor-host/validate/Battery.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace velunor::validate {
namespace {

// A case that has not answered by then is taken as hanging.
constexpr int kCaseTimeoutSeconds = 600;
// Separates the report's fields in the pipe; no text of ours holds it.
constexpr char kFieldSeparator = '\x1f';

// Gives the text that follows a nonzero exit status; any status not listed gets the general hint.
std::string exitMeaning(int status) {
    switch (status) {
        case 23: return " (LeakSanitizer found memory that was never freed: its report is above)";
        case 66: return " (ThreadSanitizer reported: its report is above)";
        default: return " (a sanitizer's report above, if there is one, says why)";
    }
}

// The child's side: runs the case in a settings folder of its own and hands the report over.
[[noreturn]] void runChild(const Case& c, const Options& options, const std::filesystem::path& folder, int pipe) {
    std::error_code ignored;
    // Errors are ignored: if the folder cannot be made, the case still runs with XDG_CONFIG_HOME
    // pointing at it.
    std::filesystem::create_directories(folder / "config", ignored);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    Report report;
    try {
        c.body(options, report);
    } catch (const std::exception& e) {
        // A std::exception becomes the case's failure, and the child still writes its report and
        // exits 0.
        report.fail("the case to run to its end", e.what());
    }
    const std::string text = report.serialize();
    // A pipe write may take only part of the text, so this loops. EINTR retries, and any other
    // error or a zero-byte write gives up, leaving a truncated report.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(pipe, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(pipe);
    // exit, not _exit: a sanitizer's leak check runs now and turns leaks into the exit status.
    std::exit(0);
}

struct ChildResult {
    std::string text;
    bool answered = false;  // the pipe was closed before the time ran out
    // The raw waitpid status, decoded by Battery::run with the W* macros.
    int status = 0;
};

ChildResult runInChild(const Case& c, const Options& options, const std::filesystem::path& folder) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for the case");
    // Buffered stdio output is flushed before the fork so that it is not written twice, once by
    // each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start a process for the case");
    if (child == 0) {
        ::close(fds[0]);
        // runChild never returns, so the child never reaches the parent's code below.
        runChild(c, options, folder, fds[1]);
    }
    ::close(fds[1]);
    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kCaseTimeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        // Each poll waits at most one second. With 2500 ms left it waits 1000, and the deadline is
        // checked again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 is end of file, meaning the child closed the pipe. A read error other than
        // EINTR also counts as an answer.
        if (n <= 0) {
            result.answered = true;
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Only a child that never answered is killed. An answered one is waited for, so its own exit
    // status, including a sanitizer's, is what gets reported.
    if (!result.answered) ::kill(child, SIGKILL);
    while (::waitpid(child, &result.status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace

void Report::fail(const std::string& expected, const std::string& got) {
    std::lock_guard<std::mutex> lock(mutex_);
    // failures_ counts every call, but only the first call's texts are kept.
    if (failures_++ == 0) {
        expected_ = expected;
        got_ = got;
    }
}

void Report::note(const std::string& detail) {
    std::lock_guard<std::mutex> lock(mutex_);
    detail_ = detail;
}

bool Report::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_ > 0;
}

std::string Report::serialize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::to_string(failures_) + kFieldSeparator + expected_ + kFieldSeparator + got_ + kFieldSeparator +
           detail_;
}

void Report::deserialize(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == kFieldSeparator) fields.emplace_back();
        else fields.back() += c;
    }
    // Missing fields become empty, and atoi gives 0 for a non-number, so an empty text reads back
    // as no failures.
    fields.resize(4);
    failures_ = std::atoi(fields[0].c_str());
    expected_ = fields[1];
    got_ = fields[2];
    detail_ = fields[3];
}

std::string Report::line() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failures_ == 0) return detail_;
    std::string text = "expected " + expected_ + ", got " + got_;
    // For example, 3 failures show "(and 2 more failures)".
    if (failures_ > 1) text += " (and " + std::to_string(failures_ - 1) + " more failures)";
    return text;
}

void Battery::add(std::string name, std::function<void(const Options&, Report&)> body) {
    cases_.push_back({std::move(name), std::move(body), false});
}

void Battery::addWithDisplay(std::string name, std::function<void(const Options&, Report&)> body) {
    cases_.push_back({std::move(name), std::move(body), true});
}

int Battery::run(const Options& options, std::FILE* out) const {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velunor-validate-XXXXXX";
    // mkdtemp replaces the six X's in pattern in place.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + pattern);
    const std::filesystem::path root = pattern;

    int passed = 0, failed = 0, skipped = 0, index = 0;
    for (const Case& c : cases_) {
        ++index;
        // Cases filtered out by only are neither counted nor printed. index still advances, so
        // each case keeps the same folder number.
        if (!options.only.empty() && c.name.find(options.only) == std::string::npos) continue;
        if (c.needsDisplay && !options.display) {
            std::fprintf(out, "skip  %s: needs an X display\n", c.name.c_str());
            std::fflush(out);
            ++skipped;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const ChildResult child = runInChild(c, options, root / std::to_string(index));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        Report report;
        // Text from a child that hung is discarded rather than parsed.
        if (child.answered) report.deserialize(child.text);
        // Only the first of hang, signal, nonzero exit or empty report that applies is added, on
        // top of whatever the case itself reported.
        if (!child.answered) {
            report.fail("an answer within " + std::to_string(kCaseTimeoutSeconds) + " s", "none: the case hung and was stopped");
        } else if (WIFSIGNALED(child.status)) {
            report.fail("the case's process to end cleanly",
                        std::string("a crash: ") + strsignal(WTERMSIG(child.status)));
        } else if (WIFEXITED(child.status) && WEXITSTATUS(child.status) != 0) {
            report.fail("the case's process to end cleanly",
                        "exit status " + std::to_string(WEXITSTATUS(child.status)) + exitMeaning(WEXITSTATUS(child.status)));
        } else if (child.text.empty()) {
            report.fail("a report from the case", "none");
        }
        const bool ok = !report.failed();
        (ok ? passed : failed)++;
        std::fprintf(out, "%s  %s: %s (%.1f s)\n", ok ? "PASS" : "FAIL", c.name.c_str(), report.line().c_str(), took);
        std::fflush(out);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (skipped)
        std::fprintf(out, "%d cases skipped: they need an X display (run under xvfb-run -a to include them)\n", skipped);
    std::fprintf(out, "%d passed, %d failed\n", passed, failed);
    // The count of failed cases, 0 when all passed or were skipped.
    return failed;
}

}  // namespace velunor::validate
