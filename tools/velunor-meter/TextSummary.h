#pragma once
// The short human summary of one checked file: its format, the settings in use with their
// texts, each meter's highest readings per channel on its own scale with the overs and their
// times, and the loudness.

#include <cstdio>

#include "tools/velunor-meter/FileResult.h"

namespace velunor::metercli {

void printSummary(std::FILE* out, const FileResult& result);

}  // namespace velunor::metercli
