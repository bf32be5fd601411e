#pragma once
// The plug-in DLL loaded as a Windows host loads it (LoadLibraryW, GetProcAddress), and instances
// of it talked to only through their AEffect record.

#include <windows.h>

#include <memory>
#include <string>

#include "host/VstAbi.h"

namespace velunor::wintest {

// The DLL beside this program: QVXVelunor_x64.dll or QVXVelunor.dll (VELUNOR_PLUGIN_FILE).
inline std::wstring pluginPath() {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + VELUNOR_PLUGIN_FILE;
}

using EntryPoint = AEffect* (*)(audioMasterCallback host);

class PluginDll {
public:
    explicit PluginDll(const std::wstring& path = pluginPath()) : module_(LoadLibraryW(path.c_str())) {}
    ~PluginDll() {
        if (module_) FreeLibrary(module_);
    }
    PluginDll(const PluginDll&) = delete;
    PluginDll& operator=(const PluginDll&) = delete;

    explicit operator bool() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }
    EntryPoint entry(const char* name) const {
        // Through void (*)(), the one function type any other converts from without a warning.
        return reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_;
};

// A host that is there (version 2.4), connects every pin and reports no output latency.
extern "C" inline VstIntPtr windowsTestHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// One instance; closed with effClose when destroyed.
class Instance {
public:
    static std::unique_ptr<Instance> create(const PluginDll& dll, const char* entryName = "VSTPluginMain",
                                            audioMasterCallback host = &windowsTestHost) {
        EntryPoint entry = dll.entry(entryName);
        AEffect* effect = entry ? entry(host) : nullptr;
        return effect ? std::unique_ptr<Instance>(new Instance(effect)) : nullptr;
    }
    ~Instance() { dispatch(effClose); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    AEffect* effect() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    void setParameter(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }
    float getParameter(VstInt32 index) { return effect_->getParameter(effect_, index); }
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) {
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }

private:
    explicit Instance(AEffect* effect) : effect_(effect) {}
    AEffect* effect_;
};

}  // namespace velunor::wintest
