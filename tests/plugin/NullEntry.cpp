// A library whose entry point refuses every host.
#include <cstdint>

struct AEffect;
using HostCallback = std::intptr_t (*)(AEffect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback) { return nullptr; }
