#pragma once
// What the entry point installs above the audio core before the first instance is built: the
// platform layer, the settings store (from which the calibration stores are then read once per
// process, as a library load would) and, where the plug-in has one, the editor's factory. Each
// operating system's plug-in supplies it: LinuxEntry.cpp, WindowsEntry.cpp.

namespace velunor {

void installPluginLayers();

}  // namespace velunor
