/*
 * Writes one CSV file per meter that runs, one row per tick. open creates the files in the order
 * of options.meters, each with its header, and must come first; write then appends the row for the
 * meter at that index; finish flushes them all. With no CSV path there are no files and every
 * write returns at once.
 */
#include "tools/velunor-meter/CsvTicks.h"

namespace velunor::metercli {

bool CsvTicks::open(const MeterOptions& options, std::string& error) {
    files_.clear();
    if (options.csvPath.empty()) return true;
    for (MeterType meter : options.meters) {
        // Only the RMS meter's file carries the two extra rms columns.
        File f{csvPathFor(options, meter), meter == MeterType::RMS, nullptr};
        // "-" writes to standard output, which Closer leaves open.
        f.out.reset(f.path == "-" ? stdout : std::fopen(f.path.c_str(), "w"));
        // Files opened before the failing one stay in files_ and are closed with it.
        if (!f.out) return error = "cannot write CSV file '" + f.path + "'", false;
        std::fprintf(f.out.get(), "time_s,a,b,held_a,held_b,over_a,over_b%s\n", f.rms ? ",rms_a,rms_b" : "");
        files_.push_back(std::move(f));
    }
    return true;
}

void CsvTicks::write(std::size_t meterIndex, double time, const MeterReading& r) {
    if (meterIndex >= files_.size()) return;
    File& f = files_[meterIndex];
    std::fprintf(f.out.get(), "%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g", time, r.a, r.b, r.heldA, r.heldB, r.overA, r.overB);
    if (f.rms) std::fprintf(f.out.get(), ",%.9g,%.9g", r.rmsA, r.rmsB);
    std::fputc('\n', f.out.get());
}

bool CsvTicks::finish(std::string& error) {
    // Stops at the first file whose flush or stream error flag fails and names it.
    for (File& f : files_)
        if (std::fflush(f.out.get()) != 0 || std::ferror(f.out.get()))
            return error = "cannot write CSV file '" + f.path + "'", false;
    return true;
}

}  // namespace velunor::metercli
