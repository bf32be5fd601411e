#pragma once
// The parameters and meter settings a pass measures with, each with the text the plug-in shows for
// it: what a report says the readings were taken with.

#include <vector>

#include "tools/velunor-meter/FileResult.h"
#include "tools/velunor-meter/MeteringPass.h"

namespace velunor::metercli {

// The chain's parameters that change what the meters see, then each chosen meter's settings.
std::vector<SettingUsed> settingsUsed(MeteringPass& pass);

}  // namespace velunor::metercli
