#pragma once
// The platform layer of this build, for tests that need its fonts and clock: the Linux one
// (fontconfig and cairo) or the Windows one (GDI+).

#ifdef _WIN32
#include "platform/win32/Win32PlatformFactory.h"
#else
#include "platform/linux/LinuxPlatformFactory.h"
#endif

namespace velunor::testing {

#ifdef _WIN32
using BuildPlatformFactory = platform::Win32PlatformFactory;
inline void installBuildPlatform() { platform::installWin32Platform(); }
#else
using BuildPlatformFactory = platform::LinuxPlatformFactory;
inline void installBuildPlatform() { platform::installLinuxPlatform(); }
#endif

}  // namespace velunor::testing
