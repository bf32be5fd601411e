// The Windows plug-in's layers: the clock and the registry. There is no Windows editor yet: without
// an editor factory every instance reports none, and hosts show their own controls for the
// parameters.

#include "meters/CalibrationStores.h"
#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Win32Platform.h"
#include "plugin/PluginLayers.h"

namespace velunor {

void installPluginLayers() {
    platform::installWin32Platform();
    installProcessSettingsStore();
    loadCalibrationStores();
}

}  // namespace velunor
