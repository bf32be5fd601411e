#pragma once
// The per-tick CSV of each meter that runs: `time_s,a,b,held_a,held_b,over_a,over_b`, plus
// `rms_a,rms_b` for the RMS meter, one row per tick.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/velunor-meter/MeterOptions.h"
#include "tools/velunor-meter/MeteringPass.h"

namespace velunor::metercli {

class CsvTicks {
public:
    // One file per meter of `options` (csvPathFor), each with its header; false with a message
    // naming the file that could not be created.
    bool open(const MeterOptions& options, std::string& error);
    bool empty() const { return files_.empty(); }
    // The tick of the meter at `meterIndex` in the options' order.
    void write(std::size_t meterIndex, double timeSeconds, const MeterReading& r);
    // Flushes every file; false with a message naming one that could not be written.
    bool finish(std::string& error);

private:
    struct Closer {
        void operator()(std::FILE* f) const {
            if (f && f != stdout) std::fclose(f);
        }
    };
    struct File {
        std::string path;
        bool rms;
        std::unique_ptr<std::FILE, Closer> out;
    };
    std::vector<File> files_;
};

}  // namespace velunor::metercli
