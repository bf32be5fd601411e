#pragma once
// A small record that one thread may rewrite while another reads it, read only whole: a sequence
// lock over words held in atomics. A writer never waits for a reader (writers take turns among
// themselves); a reader copies the record out and checks that no write overlapped the copy.
// load() tries again until it gets a whole record, for threads that may wait; tryLoadNewer()
// tries once and never waits, for the audio thread, which keeps what it has until the next try.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace velunor {

template <typename T>
class SharedRecord {
    static_assert(std::is_trivially_copyable_v<T>);
    using Word = std::uint64_t;
    static constexpr std::size_t kWords = (sizeof(T) + sizeof(Word) - 1) / sizeof(Word);

public:
    explicit SharedRecord(const T& initial = T{}) noexcept { write(initial, std::memory_order_relaxed); }

    void store(const T& record) noexcept {
        std::uint32_t s = seq_.load(std::memory_order_relaxed);
        // An odd count is a write under way.
        do {
            s &= ~std::uint32_t{1};
        } while (!seq_.compare_exchange_weak(s, s + 1, std::memory_order_acquire, std::memory_order_relaxed));
        // Release stores (rather than a fence, which the thread sanitizer cannot follow): a reader
        // that sees a new word also sees the odd count that marks the write.
        write(record, std::memory_order_release);
        seq_.store(s + 2, std::memory_order_release);
    }

    T load() const noexcept {
        T out;
        std::uint32_t version = 1;  // never a whole record's: the first try always copies
        while (!tryLoadNewer(version, out)) {
        }
        return out;
    }

    // One try: when the record's version differs from `version` and no write overlapped the copy,
    // copies the record to `out`, sets `version` to its version and answers true.
    bool tryLoadNewer(std::uint32_t& version, T& out) const noexcept {
        const std::uint32_t before = seq_.load(std::memory_order_acquire);
        if (before == version || (before & 1u)) return false;
        std::array<Word, kWords> words;
        for (std::size_t i = 0; i < kWords; ++i) words[i] = words_[i].load(std::memory_order_acquire);
        if (seq_.load(std::memory_order_relaxed) != before) return false;
        std::memcpy(static_cast<void*>(&out), words.data(), sizeof(T));
        version = before;
        return true;
    }

    // The version of the record as it stands now, as tryLoadNewer counts them: the record the
    // constructor was given is version 0.
    std::uint32_t version() const noexcept { return seq_.load(std::memory_order_acquire); }

private:
    void write(const T& record, std::memory_order order) noexcept {
        std::array<Word, kWords> words{};
        std::memcpy(words.data(), &record, sizeof(T));
        for (std::size_t i = 0; i < kWords; ++i) words_[i].store(words[i], order);
    }

    std::atomic<std::uint32_t> seq_{0};
    std::array<std::atomic<Word>, kWords> words_{};
};

}  // namespace velunor
