#pragma once
// The zoom the desktop asks of windows: GDK_SCALE when it is set (the whole-number scale the
// desktop's toolkits use), otherwise the X resource Xft.dpi against the 96 dpi of a 1x screen.

#include <optional>
#include <string_view>

namespace velunor::platform {

// The editor's zoom for what the desktop says: a GDK_SCALE text (nullopt when not set) and the
// Xft.dpi value (nullopt when there is none). Xft.dpi 144 and above is 1.5x, 192 and above 2x;
// GDK_SCALE 2 and above is 2x, 1 is 1x. A value that is no number is as if unset.
double zoomForDesktop(std::optional<std::string_view> gdkScale, std::optional<double> xftDpi);

// Reads both from the environment and the display's resource database (DISPLAY; no display is
// no Xft.dpi).
double desktopZoom();

}  // namespace velunor::platform
