#pragma once
// A short text that one thread may rewrite while another reads it: the label, set by a restored
// chunk on the host's thread and shown by the editor. A reader never sees half of one text and
// half of another (SharedRecord.h). Never used on the audio thread.

#include <array>
#include <cstddef>

#include "core/SharedRecord.h"

namespace velunor {

template <std::size_t N>
class SharedText {
public:
    // A copy of the text's N bytes, of which one at least is a zero.
    struct Copy {
        std::array<char, N> bytes{};
        const char* data() const { return bytes.data(); }
        operator const char*() const { return bytes.data(); }  // NOLINT(google-explicit-constructor)
    };

    // Takes the first `size` bytes as they are (at most N) and zeros the rest; when none of the N
    // bytes is a zero, the last one becomes one.
    void store(const char* bytes, std::size_t size) noexcept {
        std::array<char, N> next{};
        bool hasZero = size < N;
        for (std::size_t i = 0; bytes && i < size && i < N; ++i) {
            next[i] = bytes[i];
            hasZero = hasZero || bytes[i] == 0;
        }
        if (!hasZero) next[N - 1] = 0;
        text_.store(next);
    }

    Copy load() const noexcept { return {text_.load()}; }

private:
    SharedRecord<std::array<char, N>> text_;
};

}  // namespace velunor
