// Hosts scan by loading and unloading plug-ins many times, and most link neither cairo nor
// fontconfig themselves. Neither does this test program, so whatever the plug-in brings into the
// process would leave with it at each unload.

#include "tests/plugin/PluginFixture.h"
#include "tools/hosting/ProcessResources.h"

namespace velunor::testing {
namespace {

TEST(LoadUnload, LoadingAndUnloadingAgainAndAgainKeepsNoMoreMemory) {
    auto cycle = [] {
        std::string error;
        auto library = hosting::PluginLibrary::load(pluginPath(), error);
        ASSERT_TRUE(library) << error;
        auto plugin = hosting::PluginInstance::create(*library, error);
        ASSERT_TRUE(plugin) << error;
        plugin->dispatch(effOpen);
    };
    for (int i = 0; i < 3; ++i) cycle();
    const auto before = hosting::ProcessResources::now();
    for (int i = 0; i < 20; ++i) cycle();
    const auto after = hosting::ProcessResources::now();
    EXPECT_LT(after.heapBytes - before.heapBytes, 16 * 1024) << "bytes more after 20 loads and unloads";
    EXPECT_EQ(after.descriptors, before.descriptors);
}

}  // namespace
}  // namespace velunor::testing
