#pragma once
// The zoom the editor window opens at: 1x (the original layout, pixel for pixel), 1.5x or 2x.
// Chosen each time the window is about to open, so a change is seen at the next open.

#include <optional>
#include <string_view>

namespace velunor {

// The string setting that overrides the desktop: "1", "1.5" or "2".
inline constexpr const char* kEditorZoomSetting = "EditorZoom";
// Set by velunor-host gui --zoom for the plug-ins it loads; above the setting.
inline constexpr const char* kEditorZoomEnvironment = "VELUNOR_EDITOR_ZOOM";

// The zoom a setting's text names; nullopt for anything but the three zooms.
std::optional<double> zoomFromText(std::string_view text);

// The environment's override, else the setting, else what the desktop asks (the platform's
// answer; 1x without a platform).
double chooseEditorZoom();

}  // namespace velunor
