/*
 * Connects the user-interface library's platform calls to their Linux implementations. Frames
 * become X11Frame child windows, fonts come from CairoFont and the zoom from desktopZoom.
 * installLinuxPlatform registers one process-wide factory together with the monotonic millisecond
 * tick source.
 */
#include "platform/linux/LinuxPlatformFactory.h"

#include <cstdint>

#include "core/BlockClock.h"
#include "platform/linux/CairoFont.h"
#include "platform/linux/DesktopZoom.h"
#include "platform/linux/MonotonicClock.h"
#include "platform/linux/X11Frame.h"

namespace velunor::platform {

// A null parent becomes window id 0, which X11Frame::create refuses.
std::unique_ptr<IPlatformFrame> LinuxPlatformFactory::createFrame(IPlatformFrameCallback& callback,
                                                                  const CRect& size, void* parent) {
    // The host hands over an X11 window id in the pointer.
    return X11Frame::create(callback, size, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent)));
}

IPlatformFont* LinuxPlatformFactory::createFont(const char* name, CCoord size, int32 style) {
    return CairoFont::fromFamily(name, size, style);
}

IPlatformFont* LinuxPlatformFactory::createFontFromFile(const char* path, CCoord size, int32 style) {
    return CairoFont::fromFile(path, size, style);
}

double LinuxPlatformFactory::getDesktopZoom() { return desktopZoom(); }

void installLinuxPlatform() noexcept {
    // Built on the first call; later calls register the same object again.
    static LinuxPlatformFactory factory;
    setPlatformFactory(&factory);
    setTickSource(&monotonicTickMs);
}

}  // namespace velunor::platform
