/*
 * Builds the single process-wide description of the private font. The constructor reads the
 * "ManualPath" setting and derives the font file beside it. When that yields a path, it gives
 * itself a platform font loaded from that file. atSize makes new descriptions at other sizes from
 * the same path.
 */
#include "controls/CQVXCustomFont.h"

#include <vector>

#include "controls/QVXCoreTextFont.h"
#include "core/SettingsStore.h"

namespace {
constexpr const char* kManualPathValue = "ManualPath";
// The setting holds at most 1025 characters; in UTF-8 that is at most four bytes each.
constexpr std::size_t kManualPathBytes = 1025 * 4;
}  // namespace

CQVXCustomFont::CQVXCustomFont()
    : CFontDesc("doesn't matter", kSize, kNormalFace), path_(fontFilePath(manualPathSetting())) {
    if (path_.empty()) {
        // No platform font at all, not a system face standing in for the name.
        setPlatformFont(nullptr);
        return;
    }
    auto* font = new QVXCoreTextFont(path_.c_str(), kSize, kNormalFace);
    setPlatformFont(font);
    font->forget();
}

CFontDesc* CQVXCustomFont::atSize(CCoord size) const {
    auto* description = new CFontDesc(getName().c_str(), size, getStyle());
    if (path_.empty()) {
        description->setPlatformFont(nullptr);
        return description;
    }
    auto* font = new QVXCoreTextFont(path_.c_str(), size, getStyle());
    description->setPlatformFont(font);
    font->forget();
    return description;
}

CQVXCustomFont* CQVXCustomFont::get() {
    // A function-local static, initialised once on the first call; the private constructor and the
    // deleted copy leave this as the only instance.
    static CQVXCustomFont font;
    return &font;
}

std::string CQVXCustomFont::fontFilePath(std::string_view manualPath) {
    // Cuts after the last slash or backslash: "/a/b/manual.pdf" gives "/a/b/QVXVelunor.qxf", and a
    // bare file name gives an empty path.
    const std::size_t separator = manualPath.find_last_of("/\\");
    if (separator == std::string_view::npos) return {};
    return std::string(manualPath.substr(0, separator + 1)) + kFontFileName;
}

std::string CQVXCustomFont::manualPathSetting() {
    velunor::SettingsStore* store = velunor::settingsStore();
    if (!store) return {};
    auto key = store->openForReading();
    if (!key) return {};
    // One byte longer than the read limit and all zero, so the string stays terminated even at
    // full length.
    std::vector<char> buffer(kManualPathBytes + 1, '\0');
    velunor::SettingsValueType type = velunor::SettingsValueType::None;
    const std::size_t size = key->readValue(kManualPathValue, buffer.data(), kManualPathBytes, &type);
    key->close();
    if (size == 0 || type != velunor::SettingsValueType::String) return {};
    return std::string(buffer.data());
}
