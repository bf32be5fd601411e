// The Windows plug-in's layers: child windows and GDI+ fonts, the clock, the editor, the registry.

#include "core/EditorFactory.h"
#include "editor/TemepleteEditor.h"
#include "effect/Templete.h"
#include "meters/CalibrationStores.h"
#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Win32PlatformFactory.h"
#include "plugin/PluginLayers.h"

namespace velunor {

void installPluginLayers() {
    platform::installWin32Platform();
    setEditorFactory([](AudioEffect* effect) -> AEffEditor* {
        auto* templete = dynamic_cast<Templete*>(effect);
        return templete ? new TemepleteEditor(templete) : nullptr;
    });
    installProcessSettingsStore();
    loadCalibrationStores();
}

}  // namespace velunor
