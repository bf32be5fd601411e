/*
 * Takes the meter's settings from the host, files them into the calibration store the current mode
 * selects, and serves the editor the values the block loop (BlockLoop.h) leaves behind.
 * setParameter sanitizes a value, keeps it for getParameter, applies it and files it: Global and
 * Session go to shared stores keyed by parameter index, Instance to this engine's own array.
 * Changing the calibration mode replays a whole store through the owner so that its copies follow.
 * On the audio side, storeState and historyTick publish the state into a ring of ticks, one per
 * millisecond. readDisplayValue and pollOver read either that ring, delayed by the lag, or the
 * live values.
 */
#include "meters/MeterEngine.h"

#include <algorithm>

#include "meters/BlockLoop.h"

namespace velunor {
namespace {

// LR/MS, Hold and LagTime come clamped from the effect; a value that slipped past it counts as 0.
float effectSwitchValue(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// Without the mean square, six history lanes; with it, eight, two more per history tick.
MeterEngine::MeterEngine(EngineOwner& owner, MeterType meter, bool hasMeanSquare)
    : owner_(owner),
      meter_(meter),
      hasMeanSquare_(hasMeanSquare),
      settings_(meterSettingsOf(meter)),
      laneCount_(hasMeanSquare ? 8 : 6),
      loop_(std::make_unique<LoopBuffers>()) {
    // Lane-major: lane l at tick w sits at l * kHistoryTicks + w, as historyTick and
    // readDisplayValue index it.
    lanes_ = std::make_unique<Relaxed<double>[]>(static_cast<std::size_t>(laneCount_ * kHistoryTicks));
    // Engines may be built before the effect loaded the stores (tools, tests): load them now.
    loadCalibrationStores();
}

MeterEngine::~MeterEngine() = default;

void MeterEngine::requestPreciseClear() { loop_->truePeak.requestClear(); }

bool MeterEngine::ownsParameter(VstInt32 index) const {
    // A range check from the first setting's index to the last; an empty list owns no index.
    return !settings_.empty() && index >= settings_.front().index && index <= settings_.back().index;
}

void MeterEngine::setParameter(VstInt32 index, float value) {
    if (!ownsParameter(index)) return;
    const MeterSetting& setting = settings_[positionOf(index)];
    const float v = sanitizeSettingValue(setting, value);
    // The sanitized value is what getParameter answers, while the store may keep a different filed
    // form of it.
    received_[positionOf(index)] = v;
    applySetting(setting, v);
    file(setting, filedSettingValue(setting, v));
}

float MeterEngine::getParameter(VstInt32 index) const {
    if (!ownsParameter(index)) return 0.0f;
    return received_[positionOf(index)];
}

void MeterEngine::getParameterDisplay(VstInt32 index, char* text, std::size_t size) const {
    if (!text || size == 0) return;
    // Emptied before the ownership check, so an index this engine does not own displays as an
    // empty text.
    text[0] = '\0';
    if (!ownsParameter(index)) return;
    formatSettingDisplay(settings_[positionOf(index)], getParameter(index),
                         text, size);
}

void MeterEngine::file(const MeterSetting& setting, float value) {
    // Filing follows the mode read at this moment, so the mode must be set before a store is
    // replayed.
    const auto mode = static_cast<CalibrationMode>(calibrationMode_.load());
    switch (mode) {
        case CalibrationMode::Global:
        case CalibrationMode::Session: calibrationStoreFor(mode).set(setting.index, value); break;
        case CalibrationMode::Instance:
            instanceStore_[positionOf(setting.index)] = value;
            break;
    }
}

// Takes every setting from one store, either straight into this engine (construction) or through
// the owner so that its copies, the state chunk and the editor follow.
void MeterEngine::takeOver(CalibrationMode from, bool throughOwner) {
    for (const MeterSetting& setting : settings_) {
        float value = from == CalibrationMode::Instance
                          ? instanceStore_[positionOf(setting.index)].load()
                          : calibrationStoreFor(from).get(setting.index);
        if (throughOwner) owner_.setParameter(setting.index, value);
        else setParameter(setting.index, value);
    }
}

void MeterEngine::loadSettingsAndPrepare() {
    // Set before takeOver, so that each setParameter files into the store of this mode.
    calibrationMode_ = std::clamp(lastCalibrationMode(), 0, 2);
    if (calibrationMode_ == static_cast<int>(CalibrationMode::Instance)) {
        takeOver(CalibrationMode::Session, false);  // filing copies them into the Instance store
        instanceStoreValid_ = true;
    } else {
        takeOver(static_cast<CalibrationMode>(calibrationMode_.load()), false);
    }
    prepare();
}

void MeterEngine::setCalibrationMode(float value) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    // 0 .. 1 rounds to one of three modes: 0.2 gives 0, 0.3 gives 1.1, so 1, and 0.8 gives 2.1, so
    // 2.
    const int mode = static_cast<int>(2.0f * value + 0.5f);
    calibrationMode_ = mode;
    if (mode != static_cast<int>(CalibrationMode::Instance)) {
        takeOver(static_cast<CalibrationMode>(mode), true);
    } else if (instanceStoreValid_) {
        takeOver(CalibrationMode::Instance, true);
    } else {
        // The first switch to Instance seeds it from the Session store; later switches take back
        // the Instance store's own values.
        takeOver(CalibrationMode::Session, true);
        instanceStoreValid_ = true;
    }
}

void MeterEngine::syncCalibration() {
    const auto mode = static_cast<CalibrationMode>(calibrationMode_.load());
    // The Instance store belongs to this engine alone, so there is nothing shared to follow.
    if (mode == CalibrationMode::Instance) return;
    const SharedCalibrationStore& store = calibrationStoreFor(mode);
    for (VstInt32 index : syncOrderOf(meter_)) {
        float entry = store.get(index);
        // Only entries that differ from the received value go through the owner, in the order
        // syncOrderOf gives.
        if (static_cast<double>(getParameter(index)) != static_cast<double>(entry)) owner_.setParameter(index, entry);
    }
}

bool MeterEngine::saveGlobalCalibration() const { return saveGlobalCalibrationStore(meter_); }

void MeterEngine::setLrMs(float value) {
    value = effectSwitchValue(value);
    lrMsValue_ = value;
    // 0.5 and above selects mid and side.
    midSide_ = static_cast<int>(value + 0.5f);
}

void MeterEngine::setHold(float value) {
    value = effectSwitchValue(value);
    holdValue_ = value;
    // Three hold modes: 0.25 gives 0.5 + 0.5, which is mode 1.
    holdMode_ = static_cast<int>(value * 2.0 + 0.5);
}

void MeterEngine::setLagTime(float value) {
    value = effectSwitchValue(value);
    lagTimeValue_ = value;
    // Lag in whole milliseconds, 0 .. 999: 0.5 gives 499.5 + 0.5, so 500.
    lagMs_ = static_cast<int>(value * 999.0 + 0.5);
}

void MeterEngine::prepareCore() {
    historyWrite_ = 0;
    historyRead_ = 0;
    tickCount_ = 0;
    // One tick per millisecond, at least one sample: 44100 Hz gives 44.1, so 44 samples per tick.
    samplesPerTick_ = std::max(1, static_cast<int>(sampleRate_.load() * 0.001f));
    for (int i = 0; i < laneCount_ * kHistoryTicks; ++i) lanes_[static_cast<std::size_t>(i)] = 0.0;
}

void MeterEngine::resetDetectorState() {
    for (std::size_t c = 0; c < 2; ++c) {
        level_[c] = 0.0;
        levelAtBlockStart_[c] = 0.0;
        held_[c] = 0.0;
        heldAtBlockStart_[c] = 0.0;
        meanSquare_[c] = 0.0;
        meanSquareAtBlockStart_[c] = 0.0;
        overCount_[c] = -1.0;
    }
}

void MeterEngine::storeState(BlockState s) {
    for (std::size_t c = 0; c < 2; ++c) {
        level_[c] = s.level[c];
        held_[c] = s.held[c];
        meanSquare_[c] = s.meanSquare[c];
        overCount_[c] = s.overCount[c];
        // The hold count holds only whole numbers, so the conversion to int is exact.
        holdCount_[c] = static_cast<int>(s.holdCount[c]);
    }
}

// Called once samplesPerTick samples have been counted since the last tick.
void MeterEngine::historyTick() {
    tickCount_ = 0;
    // The write position moves first, and the new slot is filled, so historyWrite_ always names
    // the newest complete tick.
    int w = historyWrite_ + 1;
    if (w >= kHistoryTicks) w = 0;
    historyWrite_ = w;
    auto lane = [&](int l) -> Relaxed<double>& { return lanes_[static_cast<std::size_t>(l * kHistoryTicks + w)]; };
    for (int c = 0; c < 2; ++c) {
        lane(c) = level_[static_cast<std::size_t>(c)].load();
        lane(2 + c) = held_[static_cast<std::size_t>(c)].load();
        if (hasMeanSquare_) lane(4 + c) = meanSquare_[static_cast<std::size_t>(c)].load();
    }
    for (int c = 0; c < 2; ++c) {
        auto cc = static_cast<std::size_t>(c);
        // A reached count starts the over timer and is consumed; the lane then stores the ticks
        // left, so the first tick after it stores kOverTimerTicks - 1.
        if (overCount_[cc] >= overNeeded_) {
            overTimer_[cc] = kOverTimerTicks;
            overCount_[cc] = 0.0;
        }
        if (overTimer_[cc] > 0) overTimer_[cc] -= 1.0;
        lane(overLane(c)) = overTimer_[cc];
    }
}

MeterEngine::ChannelValues& MeterEngine::current(MeterValue which) {
    return which == MeterValue::Level ? level_ : which == MeterValue::Held ? held_ : meanSquare_;
}
const MeterEngine::ChannelValues& MeterEngine::current(MeterValue which) const {
    return which == MeterValue::Level ? level_ : which == MeterValue::Held ? held_ : meanSquare_;
}
const MeterEngine::ChannelValues& MeterEngine::blockStart(MeterValue which) const {
    return which == MeterValue::Level  ? levelAtBlockStart_
           : which == MeterValue::Held ? heldAtBlockStart_
                                       : meanSquareAtBlockStart_;
}

int MeterEngine::laneOf(MeterValue which, int channel) const {
    switch (which) {
        case MeterValue::Level: return channel;
        case MeterValue::Held: return 2 + channel;
        case MeterValue::MeanSquare: return hasMeanSquare_ ? 4 + channel : -1;
    }
    return -1;
}

double MeterEngine::readDisplayValue(double blend, MeterValue which, int channel) {
    const int c = static_cast<int>(ch(channel));
    if (which == MeterValue::MeanSquare && !hasMeanSquare_) return 0.0;
    const int lag = lagMs_;
    if (lag != 0) {
        // Since one tick is one millisecond, the lag in ms is the distance in ticks behind the
        // newest, capped at kMaxLagMs and wrapped around the ring. historyRead_ keeps it for
        // pollOver.
        int r = historyWrite_ - std::min(lag, kMaxLagMs);
        if (r < 0) r += kHistoryTicks;
        historyRead_ = r;
        return lanes_[static_cast<std::size_t>(laneOf(which, c) * kHistoryTicks + r)];
    }
    const double now = current(which)[static_cast<std::size_t>(c)];
    const double start = blockStart(which)[static_cast<std::size_t>(c)];
    // A rise shows at once; a fall is blended from the block's start: blend 0.25, start 1.0, now
    // 0.6 gives 0.9.
    if (now > start) return now;
    return (1.0 - blend) * start + blend * now;
}

double MeterEngine::pollOver(int channel) {
    const std::size_t c = ch(channel);
    // Answers 1 for a new over, 0 when one was seen since reset but none now, and -1 when none was
    // seen. With lag it reads the over lane at the tick the last readDisplayValue chose; without
    // lag it consumes the count itself.
    if (lagMs_ != 0) {
        if (lanes_[static_cast<std::size_t>(overLane(static_cast<int>(c)) * kHistoryTicks + historyRead_)] > 0.0) {
            overLatched_[c] = true;
            return 1.0;
        }
    } else if (overCount_[c] >= overNeeded_) {
        overCount_[c] = 0.0;
        overLatched_[c] = true;
        return 1.0;
    }
    return overLatched_[c] ? 0.0 : -1.0;
}

// Clears the latch, so pollOver answers -1 again until the next over.
void MeterEngine::reset() {
    for (std::size_t c = 0; c < 2; ++c) {
        overLatched_[c] = false;
        heldMax_[c] = -1.0;
    }
}

}  // namespace velunor
