#pragma once
// The meter type chosen last in any instance of this process: a new instance starts with it. Never
// saved. (The last calibration mode lives with the calibration stores, which the engines read.)

#include "core/ParameterIndex.h"
#include "core/Relaxed.h"

namespace velunor {

struct LastChoices {
    static inline Relaxed<MeterType> meterType{MeterType::VU};
};

}  // namespace velunor
