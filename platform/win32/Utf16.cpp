/*
 * Converts between UTF-8 and UTF-16 with MultiByteToWideChar and WideCharToMultiByte, each in two
 * passes: one with no buffer to measure the result, then one filling a string of exactly that
 * length. Only toUtf16 refuses invalid input; the other two let Windows put U+FFFD in its place.
 */
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <climits>

namespace velunor::platform {

std::optional<std::wstring> toUtf16(std::string_view text) {
    if (text.empty()) return std::wstring();
    // The Windows calls take lengths as int.
    if (text.size() > INT_MAX) return std::nullopt;
    const int bytes = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
    // With MB_ERR_INVALID_CHARS, a length of zero means invalid UTF-8.
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    // A fill that writes fewer units than measured also yields nothing.
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, wide.data(), length) != length)
        return std::nullopt;
    return wide;
}

std::wstring toUtf16Replacing(std::string_view text) {
    // Here an empty result stands for empty input, for input too long, and for a failed conversion
    // alike.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int bytes = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), length);
    return wide;
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int units = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace velunor::platform
