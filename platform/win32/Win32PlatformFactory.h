#pragma once
// The Windows platform layer for the user-interface library: child windows of the host's window,
// fonts drawn with GDI+, the desktop's zoom from the system's DPI, and the performance counter's
// clock shared by the editor and the audio block stamps.

#include "gui/IPlatformFactory.h"

namespace velunor::platform {

class Win32PlatformFactory : public IPlatformFactory {
public:
    std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback& callback, const CRect& size,
                                                void* parent) override;
    IPlatformFont* createFont(const char* name, CCoord size, int32 style) override;
    IPlatformFont* createFontFromFile(const char* path, CCoord size, int32 style) override;
    double getDesktopZoom() override;
};

// The editor's zoom for a system DPI: 144 and above is 1.5x, 192 and above 2x.
double zoomForDpi(int dpi);

// Installs the factory and the clock for the whole process; safe to call more than once.
void installWin32Platform() noexcept;

}  // namespace velunor::platform
