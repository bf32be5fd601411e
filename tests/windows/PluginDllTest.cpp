// The Windows plug-in as a Windows host sees it: the DLL loaded with LoadLibraryW, its two entry
// names, an instance's record, the audio path, the state chunk, its bitmaps, and the
// calibration that index 65 writes into the registry, read back by a second process.

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "meters/MeterSettings.h"
#include "tests/windows/PluginDll.h"

namespace velunor::wintest {
namespace {

// Parameter indices as a host knows them.
constexpr VstInt32 kProcess = 0, kTrim = 1, kCalibrationMode = 2, kMeter = 3, kFiltersIn = 8;
// Index 65 lies past the 64 parameters the record reports, yet setParameter takes it: setting it
// to 1 is what saves the global calibration in the registry test below.
constexpr VstInt32 kSaveGlobalCalibration = 65;

// Copies the float's bytes into a 32-bit word, so that checks against the probe's hex output
// compare exact bit patterns rather than float values; memcpy is the well-defined way to
// reinterpret the bytes.
std::uint32_t bitsOf(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Both exported names must resolve to one address. The entry gives no effect to a null callback or
// to one answering 0 to audioMasterVersion; only a host that answers with a version gets a record.
TEST(WindowsPlugin, BothEntryNamesAreOneFunctionAndAHostWithoutVersionGetsNothing) {
    PluginDll dll;
    ASSERT_TRUE(dll) << "LoadLibraryW failed: " << GetLastError();
    EntryPoint main = dll.entry("main");
    ASSERT_NE(dll.entry("VSTPluginMain"), nullptr);
    EXPECT_EQ(main, dll.entry("VSTPluginMain"));
    // A null callback leaves the entry nobody to ask for a version, so no effect comes back.
    EXPECT_EQ(main(nullptr), nullptr);
    // A callback that answers 0 to every opcode, audioMasterVersion included, counts as a host
    // without a version.
    EXPECT_EQ(main([](AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) -> VstIntPtr { return 0; }), nullptr);
    // Through "main" with the default host, which answers kVstVersion, an instance is made; its
    // destructor sends effClose.
    EXPECT_NE(Instance::create(dll, "main"), nullptr);
}

// Every answer is the Linux plug-in's, the editor's size among them.
TEST(WindowsPlugin, RecordAndAnswersOfAnInstance) {
    PluginDll dll;
    auto plugin = Instance::create(dll);
    ASSERT_NE(plugin, nullptr);
    AEffect* e = plugin->effect();
    EXPECT_EQ(e->magic, fourCharCode('V', 's', 't', 'P'));
    // Exact equality: one extra flag bit, or one missing, fails.
    EXPECT_EQ(e->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(e->numParams, 64);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->uniqueID, fourCharCode('K', 'w', '7', 'r'));

    // effEditGetRect writes a pointer to the plug-in's own ERect into rect and returns 1; rect
    // stays null otherwise.
    ERect* rect = nullptr;
    EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, 586);
    EXPECT_EQ(rect->bottom, 195);
    // No window to open in: no editor, and nothing to close.
    EXPECT_EQ(plugin->dispatch(effEditOpen, 0, 0, nullptr), 0);
    // Closing with no editor open is answered with 0 too.
    EXPECT_EQ(plugin->dispatch(effEditClose), 0);

    // The buffer is zeroed once and reused for every string answer, so each answer must bring its
    // own terminator: EXPECT_STREQ reads up to the first zero.
    char text[128] = {};
    plugin->dispatch(effGetEffectName, 0, 0, text);
    EXPECT_STREQ(text, "QVX Velunor");
    plugin->dispatch(effGetParamName, kTrim, 0, text);
    EXPECT_STREQ(text, "Trim");
    // A normalized 0.575 must display as "3.0dB"; the test fixes this one point of the trim
    // mapping, not a formula.
    plugin->setParameter(kTrim, 0.575f);
    plugin->dispatch(effGetParamDisplay, kTrim, 0, text);
    EXPECT_STREQ(text, "3.0dB");
    // effCanDo takes a writable char pointer, hence the array rather than a string literal.
    char canDo[] = "2in2out";
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, canDo), 1);
    EXPECT_EQ(plugin->dispatch(effGetVendorVersion), 3000);
    EXPECT_EQ(plugin->dispatch(effGetPlugCategory), 4);
    EXPECT_EQ(plugin->dispatch(effIdentify), fourCharCode('N', 'v', 'E', 'f'));
}

// Each test loads the DLL and makes its own instance. SetUp fills 4410 samples (0.1 s at 44100 Hz)
// of a 1 kHz sine on the left and a cosine on the right at amplitude 0.1, then gives the rate and
// block size before a test turns processing on with effMainsChanged.
class Audio : public testing::Test {
protected:
    void SetUp() override {
        plugin = Instance::create(dll);
        ASSERT_NE(plugin, nullptr);
        for (std::size_t n = 0; n < inL.size(); ++n) {
            // phase = 2π·1000·n/44100: at n = 441 it is exactly 10·2π. The two channels differ, so
            // swapped outputs would show.
            const double phase = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(n) / 44100.0;
            inL[n] = static_cast<float>(0.1 * std::sin(phase));
            inR[n] = static_cast<float>(0.1 * std::cos(phase));
        }
        // The sample rate travels in the float argument (opt), the block size in value.
        plugin->dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        plugin->dispatch(effSetBlockSize, 0, 512);
    }
    // Processes the whole buffer in one processReplacing call, into separate output vectors, so
    // the inputs stay intact for comparison.
    void process() {
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        plugin->processReplacing(ins, outs, static_cast<VstInt32>(inL.size()));
    }

    // Declared before plugin, so it is destroyed after it: members go in reverse order, and the
    // instance's effClose must reach a DLL that is still loaded.
    PluginDll dll;
    std::unique_ptr<Instance> plugin;
    std::vector<float> inL = std::vector<float>(4410), inR = std::vector<float>(4410);
    std::vector<float> outL = std::vector<float>(4410), outR = std::vector<float>(4410);
};

// Process is left at its initial off state. Trim and filters are set only to show they have no
// effect.
TEST_F(Audio, ProcessOffPassesTheInputBitForBit) {
    plugin->setParameter(kTrim, 1.0f);  // +20 dB, ignored while "Process" is off
    plugin->setParameter(kFiltersIn, 1.0f);
    plugin->dispatch(effMainsChanged, 0, 1);
    inL[10] = 1e-42f;  // a denormal goes through untouched
    inR[20] = -0.0f;
    process();
    // memcmp compares bits, so the sign of -0.0f, which == would accept as +0.0f, must survive
    // too.
    EXPECT_EQ(std::memcmp(outL.data(), inL.data(), inL.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(outR.data(), inR.data(), inR.size() * sizeof(float)), 0);
}

// Trim 1.0 is +20 dB, a factor of 10: each output must equal the float product 10.0f × input
// exactly, with no other stage changing the signal.
TEST_F(Audio, TwentyDecibelTrimIsExactlyTenfold) {
    plugin->setParameter(kProcess, 1.0f);
    plugin->setParameter(kTrim, 1.0f);
    plugin->dispatch(effMainsChanged, 0, 1);
    process();
    for (std::size_t n = 0; n < inL.size(); ++n) {
        // ASSERT stops at the first mismatch and reports its sample index.
        ASSERT_EQ(outL[n], 10.0f * inL[n]) << n;
        ASSERT_EQ(outR[n], 10.0f * inR[n]) << n;
    }
}

// effGetChunk returns the size and writes a pointer to the plug-in's bytes into data, which are
// copied out at once. An empty vector stands for no chunk (null pointer or size ≤ 0).
std::vector<char> chunkOf(Instance& plugin) {
    void* data = nullptr;
    const VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &data);
    if (!data || size <= 0) return {};
    const char* bytes = static_cast<const char*>(data);
    return {bytes, bytes + size};
}

TEST(WindowsPlugin, StateChunkComesBackWholeInANewInstance) {
    PluginDll dll;
    auto saved = Instance::create(dll);
    ASSERT_NE(saved, nullptr);
    saved->setParameter(kCalibrationMode, 1.0f);  // Instance: the meter settings travel with the chunk
    // Indices above 63 (72, 84, 93, 100) are set as well: the chunk must carry them although the
    // record reports 64 parameters.
    const std::pair<VstInt32, float> changes[] = {{kTrim, 0.3f}, {kMeter, 1.0f}, {11, 0.4f}, {16, 0.2f},
                                                  {72, 0.2f},    {84, 0.9f},     {93, 0.3f}, {100, 1.0f}};
    for (const auto& [index, v] : changes) saved->setParameter(index, v);
    std::vector<char> chunk = chunkOf(*saved);
    // These settings must give a chunk of exactly 596 bytes.
    ASSERT_EQ(chunk.size(), 596u);
    const char label[] = "Overheads \"L\" / R";
    // An 18-byte label, terminator included, with quotes and a slash, is written over offsets 4 to
    // 21. The new instance must take this edited chunk and give it back byte for byte.
    std::memcpy(chunk.data() + 4, label, sizeof label);

    auto restored = Instance::create(dll);
    ASSERT_NE(restored, nullptr);
    // effSetChunk takes the size in value and the bytes in ptr, and must answer 0.
    EXPECT_EQ(restored->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()), 0);
    // Exact float equality: every value must come back unchanged, not merely close.
    for (const auto& [index, v] : changes) EXPECT_EQ(restored->getParameter(index), v) << index;
    EXPECT_EQ(chunkOf(*restored), chunk);
}

// Every bitmap of resources/resources.list is a PNG resource of the DLL, byte for byte the file
// the artwork generator drew.
TEST(WindowsPlugin, EveryListedBitmapIsAResourceOfTheDll) {
    PluginDll dll;
    ASSERT_TRUE(dll);
    // VELUNOR_RESOURCE_LIST and VELUNOR_PNG_DIR are macros naming the list file and the folder of
    // drawn PNGs.
    std::ifstream list(VELUNOR_RESOURCE_LIST);
    ASSERT_TRUE(list) << VELUNOR_RESOURCE_LIST;
    int checked = 0;
    for (std::string line; std::getline(list, line);) {
        int id = 0;
        char file[128] = {};
        // Lines without a leading number and a file name are skipped; %127s leaves room for the
        // terminator of file.
        if (std::sscanf(line.c_str(), "%d %127s", &id, file) != 2) continue;
        SCOPED_TRACE(line);
        std::ifstream png(std::string(VELUNOR_PNG_DIR) + "/" + file, std::ios::binary);
        ASSERT_TRUE(png);
        const std::string expected{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
        // Looked up by integer id under the custom type "PNG". LockResource points into the loaded
        // module, so the data is valid only while dll stays loaded.
        HRSRC info = FindResourceW(dll.module(), MAKEINTRESOURCEW(id), L"PNG");
        ASSERT_NE(info, nullptr);
        HGLOBAL loaded = LoadResource(dll.module(), info);
        const char* data = static_cast<const char*>(LockResource(loaded));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data, SizeofResource(dll.module(), info)), expected);
        ++checked;
    }
    // More than 50 entries must have been checked, so an empty or misread list cannot pass.
    EXPECT_GT(checked, 50);
}

// The key under HKEY_CURRENT_USER in which the calibration values are looked for.
constexpr const char* kProductKey = "SOFTWARE\\Vantorell\\QVXVELUNOR300";

// True if any meter setting already has a value in the key, of any type.
bool productKeyHoldsCalibration() {
    for (const MeterSetting& s : kMeterSettings)
        if (RegGetValueA(HKEY_CURRENT_USER, kProductKey, s.registryName, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            return true;
    return false;
}

// Deletes only the values named by kMeterSettings, not the key itself; if the key cannot be opened
// there is nothing to remove.
void removeCalibration() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    for (const MeterSetting& s : kMeterSettings) RegDeleteValueA(key, s.registryName);
    RegCloseKey(key);
}

// One line of probe output: registry type, size, the stored word and the parameter's float bits.
struct ProbeLine {
    unsigned long type = 0, size = 0, stored = 0, parameter = 0;
};

// Runs the second process and reads its lines, by setting index.
std::map<int, ProbeLine> probeInAnotherProcess() {
    // The probe executable sits beside the plug-in DLL, so the file name after the last separator
    // is replaced.
    std::wstring path = pluginPath();
    path.replace(path.find_last_of(L"\\/") + 1, std::wstring::npos, L"velunor_settings_probe.exe");
    std::map<int, ProbeLine> lines;
    // Quoted because the path may contain spaces; _wpopen runs it and reads its standard output.
    FILE* out = _wpopen((L"\"" + path + L"\"").c_str(), L"r");
    if (!out) return lines;
    char text[256];
    while (std::fgets(text, sizeof text, out)) {
        int index = 0;
        ProbeLine l;
        // Only lines with all five fields are kept: index, type and size in decimal, the two words
        // in hex, as the probe prints them.
        if (std::sscanf(text, "%d %lu %lu %lx %lx", &index, &l.type, &l.size, &l.stored, &l.parameter) == 5)
            lines[index] = l;
    }
    // A nonzero exit status, such as 2 when the probe could not make an instance, discards every
    // line, so the size check below fails.
    if (_pclose(out) != 0) lines.clear();
    return lines;
}

// The test writes the real product key: it runs only where the key holds no calibration yet (as
// in the build's own Wine prefix), and takes out again what it wrote.
TEST(WindowsPlugin, SaveCommandWritesTheRegistryThatANewProcessStartsFrom) {
    if (productKeyHoldsCalibration()) GTEST_SKIP() << "the registry already holds a calibration";
    // Its destructor runs on every way out of the test, a failed ASSERT included, and removes the
    // values that were written.
    struct RemoveAfterwards {
        ~RemoveAfterwards() { removeCalibration(); }
    } removeAfterwards;
    {
        // The inner scope closes the instance and unloads the DLL before the probe runs, so the
        // probe starts only from what reached the registry.
        PluginDll dll;
        auto plugin = Instance::create(dll);
        ASSERT_NE(plugin, nullptr);
        plugin->setParameter(kCalibrationMode, 0.0f);  // Global
        plugin->setParameter(83, 0.4f);                // VU reference
        plugin->setParameter(93, 0.625f);              // PPM reference
        plugin->setParameter(72, 0.3f);                // RMS reference
        // Setting index 65 to 1 writes the global calibration to the registry.
        plugin->setParameter(kSaveGlobalCalibration, 1.0f);
    }
    const std::map<int, ProbeLine> lines = probeInAnotherProcess();
    // The probe must print one line per meter setting and exit with 0.
    ASSERT_EQ(lines.size(), kMeterSettings.size());
    const std::map<int, float> changed = {{83, 0.4f}, {93, 0.625f}, {72, 0.3f}};
    for (const MeterSetting& s : kMeterSettings) {
        SCOPED_TRACE(s.registryName);
        const ProbeLine& l = lines.at(s.index);
        EXPECT_EQ(l.type, static_cast<unsigned long>(REG_BINARY));
        EXPECT_EQ(l.size, 4u);
        const auto it = changed.find(s.index);
        // Settings not changed above must hold their defaults.
        float expected = it == changed.end() ? s.defaultValue : it->second;
        // The RMS meter files its times as whole steps of 1/80.
        if (s.filedAsStep) expected = static_cast<float>(std::trunc(80.0f * expected) * 0.0125);
        // For a stepped setting, 0.51 gives trunc(40.8) = 40, and 40 × 0.0125 = 0.5 is stored.
        // stored is the first four registry bytes read little-endian, which on x86 equals the
        // float's bits.
        EXPECT_EQ(l.stored, bitsOf(expected));
        // The new process's Session store was read from the registry.
        EXPECT_EQ(l.parameter, bitsOf(expected));
    }
}

}  // namespace
}  // namespace velunor::wintest
