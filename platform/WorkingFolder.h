#pragma once
// The process's working folder, for the record the editor leaves in the settings. Each operating
// system's folder fills it in: on Windows the folder in UTF-8; on Linux the bytes of the path as
// the file system holds them (UTF-8 in practice, but any bytes but '/' and the zero byte can occur).

#include <string>

namespace velunor {

// The whole folder, however long; empty when there is none (it was removed, or cannot be reached
// any more).
std::string workingFolder();

}  // namespace velunor
