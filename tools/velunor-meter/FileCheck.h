#pragma once
// One file checked: read once from start to end; each block goes to the plug-in's meters (its
// first two channels; a mono file feeds both) and to the loudness meter (every channel), and
// each tick's readings to the statistics and the CSV.

#include <functional>
#include <string>

#include "core/StreamRate.h"
#include "tools/velunor-meter/CsvTicks.h"
#include "tools/velunor-meter/FileResult.h"
#include "tools/velunor-meter/MeterOptions.h"

namespace velunor::metercli {

class FileCheck {
public:
    explicit FileCheck(const MeterOptions& options) : options_(options) {}

    // `progress` hears the fraction of the file read after each block. The limits are not
    // checked here (Limits.h). The process's settings store must be installed.
    FileResult run(const std::string& path, CsvTicks* csv = nullptr, const std::function<void(double)>& progress = {});

private:
    const MeterOptions& options_;
};

}  // namespace velunor::metercli
