#pragma once
// A font file put where the plug-in looks for its private font: next to a "manual" that the
// process's "ManualPath" setting names. Once per process, before anything asks for the font.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/CQVXCustomFont.h"
#include "core/SettingsStore.h"
#include "platform/linux/ProcessSettingsStore.h"

namespace velunor::testing {

inline std::filesystem::path fixtureFontFolder() {
    const char* tmp = std::getenv("VELUNOR_TEST_TMP");
    return std::filesystem::path(tmp ? tmp : "/tmp") / "manual folder";
}

// Copies `fontFile` next to a manual and names that manual in the settings; the first call of the
// process decides the font.
inline bool installFixtureFont(const char* fontFile, std::string& why) {
    namespace fs = std::filesystem;
    static bool done = false;
    if (done) return true;
    if (!fs::exists(fontFile)) {
        why = std::string("no fixture font at ") + fontFile + " (is fonts-liberation installed?)";
        return false;
    }
    const fs::path folder = fixtureFontFolder();
    fs::create_directories(folder);
    fs::copy_file(fontFile, folder / CQVXCustomFont::kFontFileName, fs::copy_options::overwrite_existing);
    const fs::path manual = folder / "QVXVelunor User Manual Version 3.pdf";
    std::ofstream(manual) << "%PDF-1.4\n";
    installProcessSettingsStore();
    auto key = settingsStore()->createForWriting();
    if (!key || !key->setString("ManualPath", manual.c_str()) || !key->close()) {
        why = "the settings store did not take ManualPath";
        return false;
    }
    done = true;
    return true;
}

}  // namespace velunor::testing
