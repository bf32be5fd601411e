/*
 * Returns the current folder, doubling the buffer from 256 bytes while getcwd reports ERANGE; any
 * other failure gives an empty string.
 */
#include "platform/WorkingFolder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace velunor {

std::string workingFolder() {
    std::vector<char> buffer(256);
    while (true) {
        if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace velunor
