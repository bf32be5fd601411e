#pragma once
// The module the plug-in's code lives in. The DLL keeps its instance handle at process attach
// (DllEntry.cpp); its resources are found through it. A program that links the code directly, as
// the tests do, has no DLL attach: there the handle is the program's own.

struct HINSTANCE__;

namespace velunor::platform {

HINSTANCE__* moduleInstance() noexcept;
void setModuleInstance(HINSTANCE__* instance) noexcept;

}  // namespace velunor::platform
