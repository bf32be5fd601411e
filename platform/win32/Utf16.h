#pragma once
// The code speaks UTF-8; the Windows interfaces speak UTF-16.

#include <optional>
#include <string>
#include <string_view>

namespace velunor::platform {

// Nothing when `text` is not valid UTF-8 (it would not come back as it went in).
std::optional<std::wstring> toUtf16(std::string_view text);
// For texts that are shown, not stored: what is not UTF-8 becomes U+FFFD.
std::wstring toUtf16Replacing(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view text);

}  // namespace velunor::platform
