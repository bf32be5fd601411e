#pragma once
// The machine-readable report: one JSON document for all the files of a run, with the tool and
// library versions, the limits, and per file its format, the settings used, each meter's highest
// readings per channel in the meter's own units with their times, its overs, and the loudness.
// Linear readings are exact (they equal the CSV's); figures in dB, LUFS, LU and marks are rounded
// to 0.01.

#include <string>
#include <vector>

#include "tools/velunor-meter/FileResult.h"
#include "tools/velunor-meter/MeterOptions.h"

namespace velunor::metercli {

std::string jsonReport(const MeterOptions& options, const std::vector<FileResult>& results);

// "left"/"right", or "mid"/"side" with LR/MS on.
const char* channelName(const FileResult& result, int channel);

}  // namespace velunor::metercli
