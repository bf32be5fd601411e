/*
 * Chooses the editor's zoom from the desktop's settings. zoomForDesktop makes the choice from
 * given values, and number accepts a text only when all of it parses as a finite double.
 * desktopZoom reads GDK_SCALE and opens a display connection through xftDpiOfDisplay only when
 * that variable is unset, empty or not a number.
 */
#include "platform/linux/DesktopZoom.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace velunor::platform {
namespace {

// strtod needs a terminated string, hence the copy. For example, "1.5" gives 1.5, but "2x" stops
// at the x, "" leaves end at the start and "inf" is not finite, so each of those gives nullopt.
std::optional<double> number(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> xftDpiOfDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    std::optional<double> dpi;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = number(std::string_view(value.addr));
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return dpi;
}

}  // namespace

double zoomForDesktop(std::optional<std::string_view> gdkScale, std::optional<double> xftDpi) {
    if (gdkScale) {
        // A scale below 1 falls through to Xft.dpi. Otherwise 1.7 gives 1.0 and 3 gives 2.0.
        if (const std::optional<double> scale = number(*gdkScale); scale && *scale >= 1.0)
            return *scale >= 2.0 ? 2.0 : 1.0;
    }
    if (xftDpi) {
        if (*xftDpi >= 192.0) return 2.0;
        if (*xftDpi >= 144.0) return 1.5;
    }
    return 1.0;
}

double desktopZoom() {
    const char* gdkScale = std::getenv("GDK_SCALE");
    std::optional<std::string_view> scaleText;
    if (gdkScale && *gdkScale) scaleText = gdkScale;
    // GDK_SCALE decides alone when it is set: no display connection for Xft.dpi then.
    if (scaleText && number(*scaleText)) return zoomForDesktop(scaleText, std::nullopt);
    return zoomForDesktop(std::nullopt, xftDpiOfDisplay());
}

}  // namespace velunor::platform
