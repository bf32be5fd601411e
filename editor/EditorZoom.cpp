/*
 * Picks the editor zoom from an environment variable, then a stored string setting, then the
 * desktop's zoom. Only 1, 1.5 or 2 is taken from any of these sources.
 */
#include "editor/EditorZoom.h"

#include <cstdlib>
#include <string>

#include "core/SettingsStore.h"
#include "gui/IPlatformFactory.h"

namespace velunor {
namespace {

std::optional<double> settingZoom() {
    SettingsStore* store = settingsStore();
    if (!store) return std::nullopt;
    auto key = store->openForReading();
    if (!key) return std::nullopt;
    char text[16] = {};
    SettingsValueType type = SettingsValueType::None;
    const std::size_t size = key->readValue(kEditorZoomSetting, text, sizeof text, &type);
    // A value that is not a string, or whose size is above the buffer's 16 bytes, counts as no
    // setting.
    if (type != SettingsValueType::String || size > sizeof text) return std::nullopt;
    return zoomFromText(text);
}

}  // namespace

std::optional<double> zoomFromText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty() || text.size() > 8) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod must use every character left after trimming: " 1.5 " passes, "1.5x" does not.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (value == 1.0 || value == 1.5 || value == 2.0) return value;
    return std::nullopt;
}

double chooseEditorZoom() {
    if (const char* forced = std::getenv(kEditorZoomEnvironment))
        if (const std::optional<double> zoom = zoomFromText(forced)) return *zoom;
    if (const std::optional<double> zoom = settingZoom()) return *zoom;
    IPlatformFactory* platform = getPlatformFactory();
    const double desktop = platform ? platform->getDesktopZoom() : 1.0;
    // Any other desktop zoom, such as 1.25, opens at 1x.
    return desktop == 1.5 || desktop == 2.0 ? desktop : 1.0;
}

}  // namespace velunor
