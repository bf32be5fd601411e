// The plug-in's own readings request through effVendorSpecific: what the selected meter reads,
// for tools that check the needles through the binary interface alone.

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "host/MeterReadings.h"
#include "tests/plugin/PluginFixture.h"

namespace velunor::testing {
namespace {

class ReadingsRequest : public PluginTest {
protected:
    MeterReadings read() {
        MeterReadings r{};
        EXPECT_EQ(plugin->dispatch(effVendorSpecific, kMeterReadingsRequest, sizeof r, &r), 1);
        return r;
    }
};

TEST_F(ReadingsRequest, ThePpmReadsASineAtItsReferenceJustUnderOne) {
    plugin->setParameter(3, 1.0f);  // PPM: reference -12 dBFS, integration 10 ms
    plugin->dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    plugin->dispatch(effMainsChanged, 0, 1);
    // A 1 kHz sine whose peak is the reference level, for a second.
    const double peak = std::pow(10.0, -12.0 / 20.0);
    std::vector<float> in(441), outL(441), outR(441);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {outL.data(), outR.data()};
    for (int block = 0; block < 100; ++block) {
        for (std::size_t n = 0; n < in.size(); ++n)
            in[n] = static_cast<float>(peak * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(n) / 44100.0));
        plugin->processReplacing(ins, outs, 441);
    }
    const MeterReadings r = read();
    EXPECT_EQ(r.meterType, 2);
    // Held steadily it settles 0.1 dB under the reference.
    EXPECT_NEAR(r.level[0], 0.988, 0.005);
    EXPECT_NEAR(r.level[1], 0.988, 0.005);
    EXPECT_EQ(r.meanSquare[0], 0.0);
}

TEST_F(ReadingsRequest, AnyOtherSizeOrRequestWritesNothing) {
    unsigned char buffer[sizeof(MeterReadings) + 8];
    std::memset(buffer, 0xab, sizeof buffer);
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kMeterReadingsRequest, sizeof(MeterReadings) - 1, buffer), 0);
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kMeterReadingsRequest, sizeof buffer, buffer), 0);
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kMeterReadingsRequest + 1, sizeof(MeterReadings), buffer), 0);
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kMeterReadingsRequest, sizeof(MeterReadings), nullptr), 0);
    for (unsigned char b : buffer) ASSERT_EQ(b, 0xab);
}

}  // namespace
}  // namespace velunor::testing
