// velunor-settings: reads and writes the plug-in's string settings in the same store the plug-in
// uses, for the installer and for users.
//   velunor-settings get NAME          prints the value; exit 1 when there is none
//   velunor-settings set NAME VALUE
//   velunor-settings delete NAME
//   velunor-settings file              prints where the settings live
// A word that looks like an option is refused as a NAME or VALUE; after "--" every word is taken.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/ProcessSettingsStore.h"
#include "tools/cli/ArgumentReader.h"
#include "tools/cli/StandardOptions.h"

namespace {

constexpr int kOk = 0;
constexpr int kNotFound = 1;
constexpr int kFailed = 2;
constexpr int kUsage = 64;

constexpr const char* kUsageText = "usage: velunor-settings get NAME | set NAME VALUE | delete NAME | file\n";

int usage() {
    std::fputs(kUsageText, stderr);
    return kUsage;
}

int get(velunor::SettingsStore& store, const char* name) {
    auto key = store.openForReading();
    if (!key) return kNotFound;
    velunor::SettingsValueType type{};
    std::size_t size = key->readValue(name, nullptr, 0, &type);
    if (size == 0 || type != velunor::SettingsValueType::String) return kNotFound;
    std::vector<char> text(size);
    key->readValue(name, text.data(), text.size());
    std::fwrite(text.data(), 1, std::strlen(text.data()), stdout);
    std::fputc('\n', stdout);
    return kOk;
}

int change(velunor::SettingsStore& store, const char* name, const char* value) {
    auto key = store.createForWriting();
    if (!key) {
        std::fputs("velunor-settings: the settings cannot be written\n", stderr);
        return kFailed;
    }
    bool ok = value ? key->setString(name, value) : key->deleteValue(name);
    ok = key->close() && ok;
    if (!ok) std::fprintf(stderr, "velunor-settings: could not store \"%s\"\n", name);
    return ok ? kOk : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (velunor::cli::standardRequest(args)) {
        case velunor::cli::StandardRequest::Help: std::fputs(kUsageText, stdout); return kOk;
        case velunor::cli::StandardRequest::Version: velunor::cli::printVersion("velunor-settings"); return kOk;
        case velunor::cli::StandardRequest::None: break;
    }
    std::vector<std::string> words;
    velunor::cli::ArgumentReader reader(args);
    while (reader.next()) {
        if (reader.isOption()) {
            std::fprintf(stderr, "velunor-settings: unknown option '%s'\n", reader.current().c_str());
            return usage();
        }
        words.push_back(reader.current());
    }
    if (words.empty()) return usage();
    const std::string& command = words[0];
    velunor::SettingsStore& store = velunor::installProcessSettingsStore();
    if (command == "file" && words.size() == 1) {
        std::puts(velunor::defaultSettingsFile().c_str());
        return kOk;
    }
    if (command == "get" && words.size() == 2) return get(store, words[1].c_str());
    if (command == "set" && words.size() == 3) return change(store, words[1].c_str(), words[2].c_str());
    if (command == "delete" && words.size() == 2) return change(store, words[1].c_str(), nullptr);
    return usage();
}
