/*
 * Implements the Windows platform factory. Frames become child windows of the host's HWND, and
 * fonts come from GDI+, either by family name or from a file. The desktop zoom is stepped from the
 * screen's vertical DPI. installWin32Platform registers one function-static factory together with
 * the performance clock.
 */
#include "platform/win32/Win32PlatformFactory.h"

#include <windows.h>

#include "platform/win32/GdiplusFont.h"
#include "platform/win32/Win32Frame.h"
#include "platform/win32/Win32Platform.h"

namespace velunor::platform {

std::unique_ptr<IPlatformFrame> Win32PlatformFactory::createFrame(IPlatformFrameCallback& callback,
                                                                  const CRect& size, void* parent) {
    return Win32Frame::create(callback, size, static_cast<HWND>(parent));
}

IPlatformFont* Win32PlatformFactory::createFont(const char* name, CCoord size, int32 style) {
    return GdiplusFont::fromFamily(name, size, style);
}

IPlatformFont* Win32PlatformFactory::createFontFromFile(const char* path, CCoord size, int32 style) {
    return GdiplusFont::fromFile(path, size, style);
}

// Thresholds are inclusive. For example, 120 DPI gives 1.0, 144 and 168 give 1.5, and 192 or more
// gives 2.0.
double zoomForDpi(int dpi) {
    if (dpi >= 192) return 2.0;
    if (dpi >= 144) return 1.5;
    return 1.0;
}

double Win32PlatformFactory::getDesktopZoom() {
    // The system DPI, which a process that has not declared itself DPI-aware is told as 96.
    const HDC screen = GetDC(nullptr);
    // Without a screen DC there is no DPI to read, so the zoom stays at 1x.
    if (!screen) return 1.0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    // The DPI is already read, so the screen DC is released before the mapping.
    ReleaseDC(nullptr, screen);
    return zoomForDpi(dpi);
}

void installWin32Platform() noexcept {
    // The function-local static is constructed on the first call and lives until the process ends,
    // so the pointer given to setPlatformFactory stays valid. A later call registers the same
    // object again.
    static Win32PlatformFactory factory;
    setPlatformFactory(&factory);
    installPerformanceClock();
}

}  // namespace velunor::platform
