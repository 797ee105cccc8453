// Finds the bytes that matter to the table reader inside a line — the cell separators ',' and
// '\t' and the quote '"' — 64 bytes at a time, so the reader touches each plain byte of a cell
// only to copy it. Used by GCSVParser; the portable mask is the reference for the wide one.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace csv_scan {

constexpr size_t kBlock = 64;

constexpr bool IsStop(char c) {
    return c == ',' || c == '\t' || c == '"';
}

// Bit i set when p[i] is a stop byte, for the 64 bytes from p; byte by byte.
inline uint64_t StopMaskPortable(const char* p) {
    uint64_t mask = 0;
    for (size_t i = 0; i < kBlock; ++i) mask |= static_cast<uint64_t>(IsStop(p[i])) << i;
    return mask;
}

// The same mask, sixteen bytes per step where the processor has the instructions.
inline uint64_t StopMask(const char* p) {
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i quote = _mm_set1_epi8('"');
    uint64_t mask = 0;
    for (size_t i = 0; i < kBlock; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, tab)),
                         _mm_cmpeq_epi8(v, quote));
        mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hit))) << i;
    }
    return mask;
#else
    return StopMaskPortable(p);
#endif
}

// Walks the stop bytes of [begin, end) in order. Reads whole blocks: past `end` only while the
// block stays inside the text (ending at textEnd), otherwise from a padded copy. The caller
// keeps end and textEnd, so the walk itself is two registers.
class StopScan {
  public:
    StopScan(const char* begin, const char* end, const char* textEnd) : block_(begin) {
        Load(end, textEnd);
    }

    // The next stop byte after the one returned last, or end once there is none.
    const char* Next(const char* end, const char* textEnd) {
        while (mask_ == 0) {
            if (static_cast<size_t>(end - block_) <= kBlock) return end;
            block_ += kBlock;
            Load(end, textEnd);
        }
        const int bit = std::countr_zero(mask_);
        mask_ &= mask_ - 1;
        return block_ + bit;
    }

  private:
    void Load(const char* end, const char* textEnd) {
        const size_t left = static_cast<size_t>(end - block_);
        mask_ = static_cast<size_t>(textEnd - block_) >= kBlock ? StopMask(block_)
                                                                : PaddedMask(block_, left);
        if (left < kBlock) mask_ &= (uint64_t{1} << left) - 1;
    }
    // The last bytes of the text, copied into a whole block first.
    [[gnu::noinline]] static uint64_t PaddedMask(const char* p, size_t left) {
        char padded[kBlock] = {};
        std::memcpy(padded, p, left < kBlock ? left : kBlock);
        return StopMask(padded);
    }

    const char* block_;
    uint64_t mask_ = 0;
};

}  // namespace csv_scan
