// The Windows plug-in's layers: child windows and GDI+ fonts, the clock, the editor, the registry.

#include "core/EditorFactory.h"
#include "editor/TemepleteEditor.h"
#include "meters/CalibrationStores.h"
#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Win32PlatformFactory.h"
#include "plugin/PluginLayers.h"

namespace velunor {

void installPluginLayers() {
    platform::installWin32Platform();
    setEditorFactory(&TemepleteEditor::make);
    installProcessSettingsStore();
    loadCalibrationStores();
}

}  // namespace velunor
