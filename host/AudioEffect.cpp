/*
 * Connects a VST 2 host to an effect object. The constructor fills the C record AEffect with the
 * magic number, counts, flags and pointers to the extern "C" trampolines, and stores `this` in its
 * object field. Each trampoline recovers the object from that field and forwards the host's call.
 * The dispatcher turns opcodes into virtual calls, copying text in and out through bounded local
 * buffers. AudioEffectX answers the extended opcodes and hands every other one to
 * AudioEffect::dispatcher, and calls back to the host go through callHost.
 */
#include "host/AudioEffect.h"

#include <algorithm>
#include <cstring>

namespace {

// A null record, or one with no object, yields null; every trampoline then does nothing and
// answers 0.
AudioEffect* objectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

extern "C" VstIntPtr dispatchTrampoline(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                        void* ptr, float opt) {
    AudioEffect* effect = objectOf(e);
    if (!effect) return 0;
    // effClose runs the object's own close() through dispatcher first and then frees the object;
    // the answer 1 comes from here, not from the freed object.
    if (opcode == effClose) {
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;  // after this the host never touches the record again
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

extern "C" void processTrampoline(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    // Calls with no input or output arrays are dropped without touching the audio.
    if (AudioEffect* effect = objectOf(e); effect && inputs && outputs) effect->process(inputs, outputs, frames);
}

extern "C" void processReplacingTrampoline(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    if (AudioEffect* effect = objectOf(e); effect && inputs && outputs)
        effect->processReplacing(inputs, outputs, frames);
}

extern "C" void processDoubleTrampoline(AEffect* e, double** inputs, double** outputs, VstInt32 frames) {
    if (AudioEffect* effect = objectOf(e); effect && inputs && outputs)
        effect->processDoubleReplacing(inputs, outputs, frames);
}

extern "C" void setParameterTrampoline(AEffect* e, VstInt32 index, float value) {
    if (AudioEffect* effect = objectOf(e)) effect->setParameter(index, value);
}

extern "C" float getParameterTrampoline(AEffect* e, VstInt32 index) {
    AudioEffect* effect = objectOf(e);
    return effect ? effect->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params), cEffect{} {
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchTrampoline;
    cEffect.process = processTrampoline;
    cEffect.setParameter = setParameterTrampoline;
    cEffect.getParameter = getParameterTrampoline;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = 0;
    cEffect.ioRatio = 1.0f;
    // The trampolines reach the object only through this pointer.
    cEffect.object = this;
    cEffect.uniqueID = fourCharCode('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingTrampoline;
    cEffect.processDoubleReplacing = processDoubleTrampoline;
}

// The effect deletes whatever editor it holds along with itself.
AudioEffect::~AudioEffect() {
    delete editor;
    editor = nullptr;
}

AudioEffect* AudioEffect::fromAeffect(AEffect* effect) { return objectOf(effect); }

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    // hasEditor is told whether an editor is now set, so passing null clears it.
    hasEditor(editor != nullptr);
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // The effect's own value is set before the host is told, and the new value travels in the
    // callback's float.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // With no host callback, every host query answers 0.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
    VstIntPtr version = callHost(audioMasterVersion);
    // A host answering 0 is taken as version 1.
    return version ? static_cast<VstInt32>(version) : 1;
}

bool AudioEffect::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffect::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

namespace {

// A parameter's name, label and display: 8 characters and the terminator.
constexpr std::size_t kParameterTextBytes = kVstMaxParamStrLen + 1;

// The effect writes into a buffer of ours; the host gets at most `capacity` bytes of it, always
// terminated, so no answer can run past a host buffer of the published size.
template <typename Fill>
void answerText(void* hostBuffer, std::size_t capacity, Fill fill) {
    if (!hostBuffer) return;
    // The buffer starts zeroed, so a fill that writes nothing gives empty text.
    char text[kHostTextCapacity + 1] = {};
    fill(text);
    // The forced terminator keeps strlen inside the buffer even when the fill writes to its end.
    text[kHostTextCapacity] = 0;
    // At most capacity - 1 characters are kept, leaving room for the terminator. With capacity 9,
    // a fill of "Frequency" gives the 8 characters "Frequenc" and a 0 in the ninth byte.
    std::size_t length = std::min(std::strlen(text), std::min(capacity, kHostTextCapacity) - 1);
    std::memcpy(hostBuffer, text, length);
    static_cast<char*>(hostBuffer)[length] = 0;
}

// The modifier bits hosts pass in effEditKeyDown's float. A float outside 0..255 (or NaN) has no
// unsigned char to convert to, and converting it anyway is undefined: it carries no modifiers.
unsigned char modifierBits(float opt) {
    return opt >= 0.0f && opt <= 255.0f ? static_cast<unsigned char>(opt) : 0;
}

}  // namespace

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effOpen: open(); return 0;
        case effClose: close(); return 1;
        case effSetProgram:
            // Program numbers outside 0..numPrograms - 1 are ignored.
            if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram: return getProgram();
        case effSetProgramName:
            if (ptr) {
                // Never trust the host's text to be terminated within the published limit.
                char name[kVstMaxProgNameLen + 1] = {};
                // strnlen stops at the limit when the host's text has no terminator, and the
                // zeroed buffer supplies one, so a longer name keeps its first kVstMaxProgNameLen
                // characters.
                std::memcpy(name, ptr, strnlen(static_cast<const char*>(ptr), kVstMaxProgNameLen));
                setProgramName(name);
            }
            return 0;
        case effGetProgramName:
            // The capacity here is kVstMaxProgNameLen bytes, so at most one fewer characters reach
            // the host.
            answerText(ptr, kVstMaxProgNameLen, [&](char* t) { getProgramName(t); });
            return 0;
        case effGetParamLabel:
            answerText(ptr, kParameterTextBytes, [&](char* t) { getParameterLabel(index, t); });
            return 0;
        case effGetParamDisplay:
            answerText(ptr, kParameterTextBytes, [&](char* t) { getParameterDisplay(index, t); });
            return 0;
        case effGetParamName:
            answerText(ptr, kParameterTextBytes, [&](char* t) { getParameterName(index, t); });
            return 0;
        case effSetSampleRate: setSampleRate(opt); return 0;
        case effSetBlockSize: setBlockSize(static_cast<VstInt32>(value)); return 0;
        case effMainsChanged:
            // Any nonzero value resumes; 0 suspends.
            if (value) resume(); else suspend();
            return 0;
        case effEditGetRect:
            // The host's pointer is cleared before getRect runs, so it reads null when there is no
            // editor or getRect fails.
            if (!ptr) return 0;
            *static_cast<ERect**>(ptr) = nullptr;
            return editor && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        // A missing editor or a failed open answers 0.
        case effEditOpen: return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        case effIdentify: return kEffectIdentifyAnswer;
        case effGetChunk:
            // The out pointer is cleared first, so a failed getChunk leaves null. A nonzero index
            // is passed as the bool argument, and getChunk's return value goes back to the host.
            if (!ptr) return 0;
            *static_cast<void**>(ptr) = nullptr;
            return getChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk:
            // value is the chunk's byte size: negative sizes are refused, and larger ones are
            // capped at 0x7fffffff to fit VstInt32.
            if (!ptr || value < 0) return 0;
            return setChunk(ptr, static_cast<VstInt32>(std::min<VstIntPtr>(value, 0x7fffffff)), index != 0);
        default: return 0;
    }
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter: {
            if (!ptr) return 0;
            char text[kHostTextCapacity + 1] = {};
            // Host text is copied up to kHostTextCapacity characters into a zeroed buffer, so the
            // effect always gets a terminated string.
            std::memcpy(text, ptr, strnlen(static_cast<const char*>(ptr), kHostTextCapacity));
            return string2parameter(index, text) ? 1 : 0;
        }
        case effGetProgramNameIndexed: {
            if (!ptr) return 0;
            bool known = false;
            char text[kHostTextCapacity + 1] = {};
            // value and index are passed in that order. The text reaches the host only when the
            // effect knows the name, cut by answerText to kVstMaxProgNameLen - 1 characters.
            known = getProgramNameIndexed(static_cast<VstInt32>(value), index, text);
            if (known) answerText(ptr, kVstMaxProgNameLen, [&](char* t) { std::memcpy(t, text, sizeof text - 1); });
            return known ? 1 : 0;
        }
        case effGetInputProperties:
        case effGetOutputProperties: {
            if (!ptr) return 0;
            VstPinProperties pin{};
            bool known = opcode == effGetInputProperties ? getInputProperties(index, &pin)
                                                         : getOutputProperties(index, &pin);
            if (!known) return 0;
            // Each label gets a terminator in its last byte before the whole structure is copied
            // to the host.
            pin.label[sizeof pin.label - 1] = 0;
            pin.shortLabel[sizeof pin.shortLabel - 1] = 0;
            std::memcpy(ptr, &pin, sizeof pin);
            return 1;
        }
        case effGetPlugCategory: return getPlugCategory();
        case effSetSpeakerArrangement: {
            // The input arrangement arrives as an integer in value, and the output one in ptr.
            auto* input = reinterpret_cast<VstSpeakerArrangement*>(value);
            auto* output = static_cast<VstSpeakerArrangement*>(ptr);
            return setSpeakerArrangement(input, output) ? 1 : 0;
        }
        case effGetSpeakerArrangement: {
            VstSpeakerArrangement* input = nullptr;
            VstSpeakerArrangement* output = nullptr;
            bool known = getSpeakerArrangement(&input, &output);
            // Each arrangement is written back only where the host gave a place for it; the answer
            // follows getSpeakerArrangement either way.
            if (value) *reinterpret_cast<VstSpeakerArrangement**>(value) = input;
            if (ptr) *static_cast<VstSpeakerArrangement**>(ptr) = output;
            return known ? 1 : 0;
        }
        case effSetBypass: return setBypass(value != 0) ? 1 : 0;
        case effGetEffectName:
            if (!ptr) return 0;
            {
                bool known = false;
                answerText(ptr, kVstMaxEffectNameLen, [&](char* t) { known = getEffectName(t); });
                return known ? 1 : 0;
            }
        case effGetVendorString:
        case effGetProductString:
            if (!ptr) return 0;
            {
                bool known = false;
                // One path serves both strings, choosing the getter by opcode; each is cut to
                // kVstMaxVendorStrLen - 1 characters.
                answerText(ptr, kVstMaxVendorStrLen, [&](char* t) {
                    known = opcode == effGetVendorString ? getVendorString(t) : getProductString(t);
                });
                return known ? 1 : 0;
            }
        case effGetVendorVersion: return getVendorVersion();
        case effCanDo: {
            if (!ptr) return 0;
            char text[kHostTextCapacity + 1] = {};
            std::memcpy(text, ptr, strnlen(static_cast<const char*>(ptr), kHostTextCapacity));
            // canDo's answer goes to the host unchanged.
            return canDo(text);
        }
        case effGetTailSize: return getTailSize();
        case effGetParameterProperties: {
            if (!ptr) return 0;
            VstParameterProperties properties{};
            if (!getParameterProperties(index, &properties)) return 0;
            properties.label[sizeof properties.label - 1] = 0;
            properties.shortLabel[sizeof properties.shortLabel - 1] = 0;
            properties.categoryLabel[sizeof properties.categoryLabel - 1] = 0;
            std::memcpy(ptr, &properties, sizeof properties);
            return 1;
        }
        case effGetVstVersion: return getVstVersion();
        case effEditKeyDown:
        case effEditKeyUp: {
            if (!editor) return 0;
            // index fills the key's first field, value is truncated to a byte, and opt supplies
            // the modifiers.
            VstKeyCode key{index, static_cast<unsigned char>(value), modifierBits(opt)};
            return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
        }
        case effSetEditKnobMode: return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        case effGetCurrentMidiProgram: return getCurrentMidiProgram();
        case effSetTotalSampleToProcess: return setTotalSampleToProcess(value);
        case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
        // Opcodes not listed here go to the base dispatcher.
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    // The width goes in index and the height in value.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

VstInt32 AudioEffectX::getOutputLatency() {
    return static_cast<VstInt32>(callHost(audioMasterGetOutputLatency));
}

// The pin number goes in index, and value picks input (0) or output (1); the result is true when
// the host answers 0.
bool AudioEffectX::isInputConnected(VstInt32 input) { return callHost(audioMasterPinConnected, input, 0) == 0; }
bool AudioEffectX::isOutputConnected(VstInt32 output) { return callHost(audioMasterPinConnected, output, 1) == 0; }
