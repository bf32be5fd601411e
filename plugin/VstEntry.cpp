// The plug-in's entry point: the host calls it once per instance with its callback.

#include <new>

#include "effect/Templete.h"
#include "plugin/PluginLayers.h"

extern "C" {

__attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    if (!host) return nullptr;
    // A host that does not answer the version request gets no instance.
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    try {
        velunor::installPluginLayers();
        auto* effect = new Templete(host);
        return effect->getAeffect();
    } catch (...) {
        return nullptr;  // nothing may cross the host boundary
    }
}

}  // extern "C"
