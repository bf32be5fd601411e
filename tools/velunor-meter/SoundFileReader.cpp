/*
 * Opens a sound file with libsndfile, checks that it has audio, and reads it as interleaved
 * floats. open() fills the SF_INFO that the size and rate getters read back, and it sets float
 * normalisation before read() is called. The Closer deleter closes the handle whenever the reader
 * goes away, including when open() gives up partway. formatName() and channelMap() only query the
 * open file and do not move its read position.
 */
#include "tools/velunor-meter/SoundFileReader.h"

namespace velunor::metercli {

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::string& path, std::string& error) {
    auto reader = std::unique_ptr<SoundFileReader>(new SoundFileReader);
    reader->file_.reset(sf_open(path.c_str(), SFM_READ, &reader->info_));
    if (!reader->file_) {
        // A failed sf_open leaves no handle to ask, so the null-handle form of sf_strerror reports
        // the error from the last open.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    // Returning null here destroys the reader, and its Closer closes the file that did open.
    if (reader->info_.channels < 1 || reader->info_.samplerate <= 0) {
        error = "no usable channels or sample rate";
        return nullptr;
    }
    // Integer samples scale to -1..1 and float ones stay as they are, above full scale included:
    // an over in a float file must reach the meters.
    sf_command(reader->file_.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return reader;
}

std::string SoundFileReader::formatName() const {
    auto name = [](int command, int format) {
        SF_FORMAT_INFO f{};
        f.format = format;
        // The major type and the subtype are looked up separately, so one unknown half gives
        // "unknown" without hiding the other half.
        return sf_command(nullptr, command, &f, sizeof f) == 0 && f.name ? std::string(f.name) : std::string("unknown");
    };
    return name(SFC_GET_FORMAT_INFO, info_.format & SF_FORMAT_TYPEMASK) + ", " +
           name(SFC_GET_FORMAT_INFO, info_.format & SF_FORMAT_SUBMASK);
}

std::vector<int> SoundFileReader::channelMap() const {
    std::vector<int> map(static_cast<std::size_t>(info_.channels));
    const auto bytes = static_cast<int>(map.size() * sizeof(int));
    // The map is asked for with one int per channel; when the file stores no map, libsndfile does
    // not return SF_TRUE and the caller gets an empty list.
    if (sf_command(file_.get(), SFC_GET_CHANNEL_MAP_INFO, map.data(), bytes) != SF_TRUE) map.clear();
    return map;
}

bool SoundFileReader::read(float* interleaved, long frames, long& got, std::string& error) {
    got = static_cast<long>(sf_readf_float(file_.get(), interleaved, frames));
    // Frames that were read count as success even if an error came after them; zero frames with no
    // error is the normal end of file.
    if (got > 0 || sf_error(file_.get()) == SF_ERR_NO_ERROR) return true;
    error = sf_strerror(file_.get());
    return false;
}

}  // namespace velunor::metercli
