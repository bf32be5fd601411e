// The state chunk, and how saving and restoring meets the three calibration modes when several
// instances share one process.
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"
#include "tests/effect/EffectFixture.h"

namespace velunor {
namespace {

using testing::EffectFixture;

// Host values for the calibration-mode parameter that select Global, Session and Instance mode.
// The effect reports Global back as calibrationMode() 0.
constexpr float kGlobal = 0.0f;
constexpr float kSession = 0.5f;
constexpr float kInstance = 1.0f;

// Copies the effect's saved block out, so a later restore or save cannot change what the test
// holds. When the size is not positive or the pointer is null, it returns an empty vector. The
// caller's size checks then fail instead of reading through a null pointer.
std::vector<unsigned char> chunkOf(Templete& effect) {
    void* data = nullptr;
    const VstInt32 size = effect.getChunk(&data, false);
    EXPECT_EQ(size, 596);
    EXPECT_NE(data, nullptr);
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

// Reads the float at byte offset 4 * index. For example, slot 11 is bytes 44..47, which is host
// parameter 0, and slot 85 is bytes 340..343.
float slot(const std::vector<unsigned char>& chunk, int index) {
    float v;
    std::memcpy(&v, chunk.data() + 4 * index, sizeof v);  // the test machine is little-endian
    return v;
}

void setSlot(std::vector<unsigned char>& chunk, int index, float v) { std::memcpy(chunk.data() + 4 * index, &v, sizeof v); }

// Restores the first `size` bytes from a heap block of exactly that size, so that a read past its
// end is caught by AddressSanitizer.
void restore(Templete& effect, const std::vector<unsigned char>& chunk, std::size_t size) {
    // A zero-byte restore still gets a one-byte allocation, so setChunk receives a non-null
    // pointer with size 0 and the zero-length memcpy is harmless.
    auto block = std::make_unique<unsigned char[]>(size == 0 ? 1 : size);
    std::memcpy(block.get(), chunk.data(), size);
    // Every restore in these tests, including short and empty ones, is expected to report 0.
    EXPECT_EQ(effect.setChunk(block.get(), static_cast<VstInt32>(size), false), 0);
}

class TempleteState : public EffectFixture {};

TEST_F(TempleteState, NewInstanceChunkLayout) {
    auto effect = newEffect();
    const auto chunk = chunkOf(*effect);
    ASSERT_EQ(chunk.size(), 596u);
    EXPECT_EQ(slot(chunk, 0), 300.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data() + 4), 12), "Master Track");
    // The label field is the 40 bytes 4..43. "Master Track" fills bytes 4..15, and every byte
    // after it must be zero.
    for (int b = 16; b < 44; ++b) EXPECT_EQ(chunk[static_cast<std::size_t>(b)], 0) << b;
    for (VstInt32 i = 0; i < 64; ++i) EXPECT_EQ(slot(chunk, 11 + i), effect->getParameter(i)) << i;
    // Slots 28..74 hold parameters 17..63, which a new instance saves as 0.5.
    for (int s = 28; s <= 74; ++s) EXPECT_EQ(slot(chunk, s), 0.5f) << s;
    for (std::size_t i = 0; i < kMeterSettings.size(); ++i)
        EXPECT_EQ(slot(chunk, 75 + static_cast<int>(i)), kMeterSettings[i].defaultValue) << kMeterSettings[i].registryName;
    // Here slot and parameter index differ by 3, 2 and then 1. This pins down how the meter
    // settings map to parameters instead of assuming a constant offset.
    EXPECT_EQ(slot(chunk, 75), effect->getParameter(72));
    EXPECT_EQ(slot(chunk, 85), effect->getParameter(83));
    EXPECT_EQ(slot(chunk, 101), effect->getParameter(100));
    // The 188 bytes after the last setting slot, 408..595, are saved as zeros.
    for (std::size_t b = 408; b < 596; ++b) EXPECT_EQ(chunk[b], 0) << b;

    // The effect's own buffer, the same on every call.
    void* first = nullptr;
    void* second = nullptr;
    effect->getChunk(&first, false);
    effect->getChunk(&second, true);
    EXPECT_EQ(first, second);
    // With no pointer to fill, getChunk reports size 0.
    EXPECT_EQ(effect->getChunk(nullptr, false), 0);
}

TEST_F(TempleteState, RoundTripIntoANewInstance) {
    auto saved = newEffect();
    // Instance mode makes the restored meter settings come from the block rather than from a
    // shared calibration store.
    saved->setParameter(kCalibrationMode, kInstance);
    const std::pair<VstInt32, float> changes[] = {{kTrim, 0.3f},  {kMeter, 1.0f}, {kMidSide, 1.0f}, {kHold, 0.5f},
                                                  {kLagTime, 0.2f}, {kHighPassFrequency, 0.4f}, {72, 0.2f},
                                                  {84, 0.9f},     {93, 0.3f},     {100, 1.0f}};
    for (const auto& [index, v] : changes) saved->setParameter(index, v);
    const char label[] = "Overheads \"L\" / R";
    auto chunk = chunkOf(*saved);
    // sizeof includes the ending zero, so 18 bytes are written inside the 40-byte label field. The
    // quotes and slash are carried through as plain bytes.
    std::memcpy(chunk.data() + 4, label, sizeof label);

    // A fresh library, so nothing reaches the new instance through process-wide stores or last
    // choices.
    reloadLibrary();
    auto restored = newEffect();
    restore(*restored, chunk, chunk.size());
    EXPECT_STREQ(restored->label(), label);
    for (const auto& [index, v] : changes) EXPECT_EQ(restored->getParameter(index), v) << index;
    EXPECT_EQ(restored->ppmMeter().getParameter(93), 0.3f);
    EXPECT_EQ(restored->vuMeter().getParameter(84), 0.9f);
    // kMidSide at 1.0 and kMeter at 1.0 show up in the PPM meter's mid/side setting and the PPM
    // meter type.
    EXPECT_EQ(restored->ppmMeter().midSide(), 1);
    EXPECT_EQ(restored->meterType(), MeterType::PPM);
    // Saving the restored instance gives back the same 596 bytes, including the edited label.
    EXPECT_EQ(chunkOf(*restored), chunk);
}

TEST_F(TempleteState, NullOrNegativeBlocksChangeNothing) {
    auto effect = newEffect();
    effect->setParameter(kTrim, 0.8f);
    const auto before = chunkOf(*effect);
    std::vector<unsigned char> other(596, 0);
    EXPECT_EQ(effect->setChunk(nullptr, 596, false), 0);
    EXPECT_EQ(effect->setChunk(other.data(), -1, false), 0);
    // The most negative size is rejected in the same way as -1, and neither call returns an error
    // code.
    EXPECT_EQ(effect->setChunk(other.data(), std::numeric_limits<VstInt32>::min(), false), 0);
    EXPECT_EQ(chunkOf(*effect), before);
}

TEST_F(TempleteState, ShortBlocksRestoreOnlyTheSlotsTheyHold) {
    auto source = newEffect();
    source->setParameter(kCalibrationMode, kInstance);
    source->setParameter(kTrim, 0.25f);      // slot 12
    source->setParameter(kMidSide, 1.0f);    // slot 15, bytes 60..63
    source->setParameter(kLagTime, 0.5f);    // slot 27
    source->setParameter(81, 0.0f);          // slot 84, bytes 336..339: the last RMS setting
    source->setParameter(83, 0.9f);          // slot 85, bytes 340..343
    source->setParameter(100, 1.0f);         // slot 101, bytes 404..407
    auto chunk = chunkOf(*source);
    // Six bytes: "Short" and its ending zero.
    std::memcpy(chunk.data() + 4, "Short", 6);

    // Each flag says whether that value lies wholly inside the first `size` bytes. The offsets are
    // in the comments above, for example slot 15 needs bytes up to 63, so it takes size 64.
    struct Case {
        std::size_t size;
        bool label, trim, midSide, lag, rmsLast, vuFirst, ppmLast;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, false, false},
        {43, false, false, false, false, false, false, false},  // the label field is cut
        {44, true, false, false, false, false, false, false},
        {52, true, true, false, false, false, false, false},
        {63, true, true, false, false, false, false, false},   // slot 15 is one byte short
        {64, true, true, true, false, false, false, false},
        {300, true, true, true, true, false, false, false},    // parameters only
        {340, true, true, true, true, true, false, false},
        {407, true, true, true, true, true, true, false},
        {408, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh library so that an earlier restore cannot supply the value
        // being checked.
        reloadLibrary();
        auto effect = newEffect();
        effect->setParameter(kCalibrationMode, kInstance);  // so that the settings apply in every case
        restore(*effect, chunk, c.size);
        EXPECT_EQ(std::string(effect->label()), c.label ? "Short" : "Master Track") << c.size;
        // Values not in the block keep a new instance's defaults: trim 0.5, mid/side 0, lag 0, RMS
        // setting 81 at 0.5, VU setting 83 at 0.25 and PPM setting 100 at 0.
        EXPECT_EQ(effect->getParameter(kTrim), c.trim ? 0.25f : 0.5f) << c.size;
        EXPECT_EQ(effect->getParameter(kMidSide), c.midSide ? 1.0f : 0.0f) << c.size;
        EXPECT_EQ(effect->getParameter(kLagTime), c.lag ? 0.5f : 0.0f) << c.size;
        EXPECT_EQ(effect->rmsMeter().getParameter(81), c.rmsLast ? 0.0f : 0.5f) << c.size;
        EXPECT_EQ(effect->vuMeter().getParameter(83), c.vuFirst ? 0.9f : 0.25f) << c.size;
        EXPECT_EQ(effect->ppmMeter().getParameter(100), c.ppmLast ? 1.0f : 0.0f) << c.size;
    }
}

// getChunk on one thread while setChunk restores on another: the block getChunk hands out is
// written by getChunk alone, so every saved block is whole (marker, label, every slot), each
// value one the instance held. (ThreadSanitizer reported the shared block, and some saved blocks
// lacked their marker.)
TEST_F(TempleteState, ChunksSavedWhileAnotherThreadRestoresAreWhole) {
    auto effect = newEffect();
    effect->setParameter(kCalibrationMode, kInstance);
    std::array<std::vector<unsigned char>, 2> states;
    const char* labels[2] = {"First state", "Second, longer state"};
    // The two states differ in trim, lag, VU setting 83 and label. A byte mixed from both would
    // therefore still match one of them bytewise, while a missing marker or label would not.
    for (int i = 0; i < 2; ++i) {
        effect->setParameter(kTrim, i ? 0.9f : 0.1f);
        effect->setParameter(kLagTime, i ? 0.7f : 0.2f);
        effect->setParameter(83, i ? 0.8f : 0.3f);
        states[i] = chunkOf(*effect);
        // The label field is cleared first, so the copied text without its zero still ends in
        // zeros.
        std::memset(states[i].data() + 4, 0, 40);
        std::memcpy(states[i].data() + 4, labels[i], std::strlen(labels[i]));
    }
    // The last restore in the loop is i = 3999, which is odd, so states[1] is where the instance
    // ends. Starting from it as well means any save before the thread runs is also a known state.
    effect->setChunk(states[1].data(), 596, false);
    std::atomic<bool> done{false};
    std::thread restoring([&] {
        for (int i = 0; i < 4000; ++i) effect->setChunk(states[i % 2].data(), 596, false);
        done = true;
    });
    int saved = 0, broken = 0;
    while (!done.load()) {
        void* data = nullptr;
        const VstInt32 size = effect->getChunk(&data, false);
        // What a host does with it: copies it out.
        std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        ++saved;
        bool whole = size == 596 && slot(chunk, 0) == 300.0f;
        const std::string label(reinterpret_cast<const char*>(chunk.data() + 4));
        whole = whole && (label == labels[0] || label == labels[1]);
        for (std::size_t b = 4 + label.size(); b < 44; ++b) whole = whole && chunk[b] == 0;
        // From byte 44 on, each byte is compared with the same byte of either state.
        for (std::size_t b = 4 * 11; b < chunk.size(); ++b)
            whole = whole && (chunk[b] == states[0][b] || chunk[b] == states[1][b]);
        if (!whole) ++broken;
    }
    restoring.join();
    EXPECT_GT(saved, 0);
    EXPECT_EQ(broken, 0) << saved;
    EXPECT_EQ(chunkOf(*effect), states[1]);
}

TEST_F(TempleteState, LabelWithoutAnEndingZeroKeeps39Characters) {
    auto effect = newEffect();
    auto chunk = chunkOf(*effect);
    // Forty bytes of 'x' with no zero fill the whole label field.
    std::memset(chunk.data() + 4, 'x', 40);
    restore(*effect, chunk, chunk.size());
    EXPECT_EQ(std::string(effect->label()), std::string(39, 'x'));
    // Bytes after an ending zero are kept as they stand, so the block saves again unchanged.
    std::memcpy(chunk.data() + 4, "ab\0cd", 5);
    restore(*effect, chunk, chunk.size());
    EXPECT_STREQ(effect->label(), "ab");
    // Bytes 4..8 are now a, b, 0, c, d, and bytes 9..43 are still 'x'. Every one of them must come
    // back in the next save.
    EXPECT_EQ(chunkOf(*effect), chunk);
}

TEST_F(TempleteState, GarbageSlotsAreClampedLikeAnyOtherValue) {
    auto effect = newEffect();
    auto chunk = chunkOf(*effect);
    // Instance mode, so the garbage in slot 85 reaches the VU meter itself.
    setSlot(chunk, 11 + kCalibrationMode, kInstance);
    setSlot(chunk, 11 + kTrim, std::numeric_limits<float>::quiet_NaN());
    setSlot(chunk, 11 + kLagTime, 1e30f);
    setSlot(chunk, 85, -std::numeric_limits<float>::infinity());
    setSlot(chunk, 0, 12345.0f);  // the marker is not checked
    restore(*effect, chunk, chunk.size());
    // NaN in the trim slot ends up as 0.
    EXPECT_EQ(effect->getParameter(kTrim), 0.0f);
    EXPECT_EQ(effect->getParameter(kLagTime), 1.0f);
    EXPECT_EQ(effect->vuMeter().getParameter(83), 0.0f);
    // A lag parameter clamped to 1.0 gives the VU meter a 999 ms lag.
    EXPECT_EQ(effect->vuMeter().lagMs(), 999);
}

TEST_F(TempleteState, GlobalChunkTakesTheGlobalStoreNotItsOwnSettings) {
    // The registry value becomes the Global store's VU setting 83 once the library is reloaded.
    writeRegistryFloat("Avureference", 0.6f);
    reloadLibrary();
    auto saved = newEffect();
    saved->setParameter(kCalibrationMode, kGlobal);
    EXPECT_EQ(saved->getParameter(83), 0.6f);
    saved->setParameter(83, 0.9f);
    auto chunk = chunkOf(*saved);
    // The block still records the instance's own 0.9 even though it is in Global mode.
    EXPECT_EQ(slot(chunk, 85), 0.9f);

    reloadLibrary();  // a new run: the Global store is the registry's again
    auto restored = newEffect();
    restore(*restored, chunk, chunk.size());
    EXPECT_EQ(restored->calibrationMode(), 0);
    // In Global mode the restored instance shows the store's 0.6, not the 0.9 in the block.
    EXPECT_EQ(restored->getParameter(83), 0.6f);
    EXPECT_EQ(restored->vuMeter().getParameter(83), 0.6f);
}

TEST_F(TempleteState, SessionChunkDecidesTheSessionValuesOfLaterInstances) {
    auto saved = newEffect();  // Session is where a fresh library starts
    saved->setParameter(93, 0.3f);
    saved->setParameter(74, 0.65f);
    const auto chunk = chunkOf(*saved);

    reloadLibrary();
    // Created before the restore, so it shows whether a Session restore reaches instances that
    // already exist.
    auto earlier = newEffect();
    auto restored = newEffect();
    restore(*restored, chunk, chunk.size());
    EXPECT_EQ(restored->ppmMeter().getParameter(93), 0.3f);
    auto later = newEffect();
    EXPECT_EQ(later->getParameter(93), 0.3f);
    EXPECT_EQ(later->ppmMeter().getParameter(93), 0.3f);
    // Setting 74 in the block reaches a later instance's RMS meter too.
    EXPECT_EQ(later->rmsMeter().getParameter(74), 0.65f);
    // An instance that was already there follows at its next sync.
    EXPECT_EQ(earlier->getParameter(93), 0.5f);
    earlier->ppmMeter().syncCalibration();
    EXPECT_EQ(earlier->getParameter(93), 0.3f);
}

TEST_F(TempleteState, InstanceChunkComesBackAfterADetourThroughSession) {
    auto saved = newEffect();
    saved->setParameter(kCalibrationMode, kInstance);
    saved->setParameter(93, 0.3f);
    saved->setParameter(84, 0.9f);
    const auto chunk = chunkOf(*saved);

    reloadLibrary();
    auto sessionPeer = newEffect();
    // Written from a Session-mode instance, so it goes to the Session store.
    sessionPeer->setParameter(93, 0.7f);  // the Session store now differs from the chunk
    auto restored = newEffect();
    restore(*restored, chunk, chunk.size());
    EXPECT_EQ(restored->getParameter(93), 0.3f);
    EXPECT_EQ(restored->getParameter(84), 0.9f);
    // Restoring an Instance-mode block leaves the Session store alone.
    EXPECT_EQ(sessionCalibrationStore().get(93), 0.7f);

    restored->setParameter(kCalibrationMode, kSession);
    EXPECT_EQ(restored->getParameter(93), 0.7f);
    EXPECT_EQ(restored->ppmMeter().getParameter(93), 0.7f);
    // Setting 84 was never changed in Session mode, so it shows its default 0.5 there.
    EXPECT_EQ(restored->getParameter(84), 0.5f);

    restored->setParameter(kCalibrationMode, kInstance);
    EXPECT_EQ(restored->getParameter(93), 0.3f);
    EXPECT_EQ(restored->ppmMeter().getParameter(93), 0.3f);
    EXPECT_EQ(restored->getParameter(84), 0.9f);
    // After the round trip through Session, the private values save again byte for byte.
    EXPECT_EQ(chunkOf(*restored), chunk);
    EXPECT_EQ(sessionPeer->getParameter(93), 0.7f);  // nothing of the private values leaked
}

TEST_F(TempleteState, GlobalInstancesShareAtSyncAndTheRegistryAtTheSaveCommand) {
    auto a = newEffect();
    a->setParameter(kCalibrationMode, kGlobal);
    auto b = newEffect();
    EXPECT_EQ(b->calibrationMode(), 0);  // the last mode chosen in the process
    auto session = newEffect();
    session->setParameter(kCalibrationMode, kSession);

    a->setParameter(83, 0.4f);
    // Instance b is in Global mode too, but it still shows the default 0.25.
    EXPECT_EQ(b->getParameter(83), 0.25f);  // not before its front panel syncs
    b->ppmMeter().syncCalibration();        // another meter type: no change
    EXPECT_EQ(b->getParameter(83), 0.25f);
    b->vuMeter().syncCalibration();
    EXPECT_EQ(b->getParameter(83), 0.4f);
    EXPECT_EQ(b->vuMeter().getParameter(83), 0.4f);
    session->vuMeter().syncCalibration();
    // The Session-mode instance keeps the Session store's 0.25 even after its VU meter syncs.
    EXPECT_EQ(session->getParameter(83), 0.25f);

    // -1 is what registryFloat reports when nothing has been written under the name.
    EXPECT_EQ(registryFloat("Avureference"), -1.0f);  // nothing written yet
    session->setParameter(kSaveGlobalCalibration, 0.0f);  // any mode writes the Global store
    EXPECT_EQ(registryFloat("Avureference"), 0.4f);
    reloadLibrary();
    // After a reload, a new instance reads the value the save command wrote to the registry.
    EXPECT_EQ(newEffect()->getParameter(83), 0.4f);
}

}  // namespace
}  // namespace velunor
