// AudioStream where libsndfile is not to be had (MinGW-w64): the tone plays, no file is read.
#include "tools/velunor-host/AudioStream.h"

namespace velunor::hostcli {

const bool AudioStream::kReadsFiles = false;

bool AudioStream::loadFile(const std::string& path, std::string& error) {
    error = "cannot read '" + path + "': this build of velunor-host reads no audio files (no libsndfile); "
            "leave the file out to play the tone";
    return false;
}

}  // namespace velunor::hostcli
