// The main of every test program: before any test runs it points XDG_CONFIG_HOME (and HOME) at a
// fresh temporary folder of this process, so that no test ever reads or writes the settings of the
// user who runs it, and no two test processes share one. (On Windows the settings live in the
// registry: there each test makes a key of its own, tests/support/TestSettingsStore.h.)
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

void setEnvironment(const char* name, const std::string& value, bool replace = true) {
    if (!replace && std::getenv(name)) return;
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// A new folder of this process's own in the system's temporary folder.
std::filesystem::path makeTemporaryFolder() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("velunor-test-" + std::to_string(entropy()));
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) return folder;
    }
    return {};
}

#ifdef _WIN32
// A crash ends the test program at once with a failure. Left to the system, Wine starts its
// debugger on it, which waits (for the test's time limit, or until someone kills it, and then the
// program may even end as if it had passed).
LONG WINAPI endOnCrash(EXCEPTION_POINTERS* exception) {
    std::fprintf(stderr, "crashed: exception 0x%08lx\n",
                 static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetUnhandledExceptionFilter(&endOnCrash);
#endif
    const std::filesystem::path folder = makeTemporaryFolder();
    if (folder.empty()) return 2;
    std::filesystem::create_directories(folder / "config");
    setEnvironment("XDG_CONFIG_HOME", (folder / "config").string());
    setEnvironment("HOME", folder.string());
    setEnvironment("VELUNOR_TEST_TMP", folder.string());
    setEnvironment("VELUNOR_BIN_DIR", VELUNOR_BUILD_BIN_DIR, false);
    setEnvironment("VELUNOR_SOURCE_DIR", VELUNOR_BUILD_SOURCE_DIR, false);

    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
