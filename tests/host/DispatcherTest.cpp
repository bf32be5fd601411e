// The binding between the host's requests and the effect's operations: what reaches a host's
// buffer, and what reaches the editor.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "host/AudioEffect.h"

namespace {

// Longer than any limit, and recognisable at every position.
constexpr const char* kLongText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";

class VerboseEffect : public AudioEffectX {
public:
    VerboseEffect() : AudioEffectX(nullptr, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
    void getParameterLabel(VstInt32, char* text) override { write(text); }
    void getParameterDisplay(VstInt32, char* text) override { write(text); }
    void getParameterName(VstInt32, char* text) override { write(text); }
    void getProgramName(char* name) override { write(name); }
    bool getProgramNameIndexed(VstInt32, VstInt32, char* text) override { return write(text); }
    bool getEffectName(char* name) override { return write(name); }
    bool getVendorString(char* text) override { return write(text); }
    bool getProductString(char* text) override { return write(text); }

private:
    // Fills the whole buffer the binding promises, less the terminator.
    static bool write(char* text) {
        std::memcpy(text, kLongText, kHostTextCapacity - 1);
        text[kHostTextCapacity - 1] = 0;
        return true;
    }
};

// Whatever an effect writes, the host's buffer receives no more than the limit of the request it
// made: hosts size their buffers by those limits, and one byte too many lands in their memory.
TEST(Dispatcher, EachTextRequestGetsAtMostItsLimitTerminatorIncluded) {
    struct Request {
        VstInt32 opcode;
        const char* name;
        std::size_t bytes;  // terminator included
    };
    const Request requests[] = {
        {effGetParamLabel, "effGetParamLabel", 9},     {effGetParamDisplay, "effGetParamDisplay", 9},
        {effGetParamName, "effGetParamName", 9},       {effGetProgramName, "effGetProgramName", 24},
        {effGetProgramNameIndexed, "effGetProgramNameIndexed", 24},
        {effGetEffectName, "effGetEffectName", 32},    {effGetVendorString, "effGetVendorString", 64},
        {effGetProductString, "effGetProductString", 64},
    };
    VerboseEffect effect;
    AEffect* e = effect.getAeffect();
    for (const Request& r : requests) {
        std::vector<char> buffer(128, '#');
        e->dispatcher(e, r.opcode, 0, 0, buffer.data(), 0.0f);
        EXPECT_EQ(std::string(buffer.data()), std::string(kLongText, r.bytes - 1)) << r.name;
        for (std::size_t i = r.bytes; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << r.name << " byte " << i;
    }
}

class KeyEditor : public AEffEditor {
public:
    using AEffEditor::AEffEditor;
    bool onKeyDown(const VstKeyCode& key) override {
        last = key;
        return true;
    }
    VstKeyCode last{};
};

// The modifiers travel in the request's float; one that is no byte carries none.
TEST(Dispatcher, KeyModifiersOutsideAByteAreNone) {
    VerboseEffect effect;
    auto* editor = new KeyEditor(&effect);
    effect.setEditor(editor);
    AEffect* e = effect.getAeffect();
    const std::pair<float, unsigned char> cases[] = {{0.0f, 0}, {3.0f, 3}, {255.0f, 255}, {-1.0f, 0}, {256.0f, 0},
                                                     {1e30f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [opt, modifiers] : cases) {
        EXPECT_EQ(e->dispatcher(e, effEditKeyDown, 'a', 0x20, nullptr, opt), 1);
        EXPECT_EQ(editor->last.character, 'a');
        EXPECT_EQ(editor->last.modifier, modifiers) << opt;
    }
}

}  // namespace
