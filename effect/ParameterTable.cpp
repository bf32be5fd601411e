/*
 * Holds the effect's parameter model as data: one row per public parameter, in index order, giving
 * its name, step rule, display rule, switch positions with their texts, the text for any other
 * position, the frequency base and whether the display comes from the selected meter's engine.
 * Templete reads these rows to report parameter properties and to build display text. Two laws
 * turn the Trim value into working values: the normalised value is rounded to one of 401
 * tenth-decibel steps from -20 to +20 dB, and that level becomes a linear gain.
 */
#include "effect/ParameterTable.h"

#include <cmath>

namespace velunor {

namespace {
// Shared by the three Out/In switches; with two positions the display reads only the first two
// texts, so the trailing null is never shown.
constexpr std::array<const char*, 3> kOutIn{"Out", "In", nullptr};
// Shared by the three Hide/Show switches, which read it the same way.
constexpr std::array<const char*, 3> kHideShow{"Hide", "Show", nullptr};
}  // namespace

// clang-format off
const std::array<ParameterInfo, kPublicParameterCount> kParameterTable{{
    {"Process", StepRule::Switch,   DisplayRule::Choice,    2, {"Off", "On", nullptr},                 "Off",   0.0f,   false},
    {"Trim",    StepRule::Fine,     DisplayRule::TrimDb,    0, {},                                     nullptr, 0.0f,   false},
    {"GSIcal",  StepRule::ThreeWay, DisplayRule::Choice,    3, {"Global", "Session", "Instance"},      "None",  0.0f,   true},
    {"Meter",   StepRule::ThreeWay, DisplayRule::Choice,    3, {"VUK", "RMSK", "PPMK"},                "VUK",   0.0f,   false},
    {"LR/MS",   StepRule::Switch,   DisplayRule::Choice,    2, {"LR", "MS", nullptr},                  "LR",    0.0f,   true},
    {"Hold",    StepRule::ThreeWay, DisplayRule::Choice,    3, {"Off", "oo", "On"},                    "UNDEF", 0.0f,   true},
    {"Strips",  StepRule::Switch,   DisplayRule::Choice,    2, kHideShow,                              "Hide",  0.0f,   false},
    {"ShowFlt", StepRule::Switch,   DisplayRule::Choice,    2, kHideShow,                              "Hide",  0.0f,   false},
    {"ProcFlt", StepRule::Switch,   DisplayRule::Choice,    2, kOutIn,                                 "Out",   0.0f,   false},
    {"HPStat",  StepRule::Switch,   DisplayRule::Choice,    2, kOutIn,                                 "UNDEF", 0.0f,   false},
    {"HPSlope", StepRule::Switch,   DisplayRule::Choice,    2, {"12", "24", nullptr},                  "UNDEF", 0.0f,   false},
    {"HPFreq",  StepRule::Fine,     DisplayRule::Frequency, 0, {},                                     nullptr, 20.0f,  false},
    {"LPStat",  StepRule::Switch,   DisplayRule::Choice,    2, kOutIn,                                 "UNDEF", 0.0f,   false},
    {"LPSlope", StepRule::Switch,   DisplayRule::Choice,    2, {"6", "18", nullptr},                   "UNDEF", 0.0f,   false},
    {"LPFreq",  StepRule::Fine,     DisplayRule::Frequency, 0, {},                                     nullptr, 300.0f, false},
    {"ShowLbl", StepRule::Switch,   DisplayRule::Choice,    2, kHideShow,                              "Hide",  0.0f,   false},
    {"LagTime", StepRule::LagTime,  DisplayRule::LagTime,   0, {},                                     nullptr, 0.0f,   true},
}};
// clang-format on

double trimDbFromNormalised(float v) {
    // The step count in single precision, so that 0.50125 is the first step above 0 dB.
    return static_cast<int>(v * 400.0f + 0.5f) * 0.1 - 20.0;
}

// Decibels to a linear factor, 10^(dB/20): the neutral Trim value 0.5 gives step 200, so 0 dB and
// a gain of exactly 1, while -20 dB gives 0.1.
float trimGainFromDb(double db) { return static_cast<float>(std::pow(10.0, db * 0.05)); }

}  // namespace velunor
