// The Linux plug-in's layers: X11 windows, fonts and the clock, the editor, the settings file.

#include "core/EditorFactory.h"
#include "editor/TemepleteEditor.h"
#include "meters/CalibrationStores.h"
#include "platform/linux/LinuxPlatformFactory.h"
#include "platform/linux/ProcessSettingsStore.h"
#include "plugin/PluginLayers.h"

namespace velunor {

void installPluginLayers() {
    platform::installLinuxPlatform();
    setEditorFactory(&TemepleteEditor::make);
    installProcessSettingsStore();
    loadCalibrationStores();
}

}  // namespace velunor

// Older hosts look for the entry under the name "main", which a C++ function cannot have; an
// assembler label gives it that name in the ELF symbol table.
extern "C" __attribute__((visibility("default"))) AEffect* velunorLegacyMain(audioMasterCallback host) __asm__("main");
extern "C" AEffect* VSTPluginMain(audioMasterCallback host);
AEffect* velunorLegacyMain(audioMasterCallback host) { return VSTPluginMain(host); }
