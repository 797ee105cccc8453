// The table reader's lookup from column name to column position. Table classes read each cell
// by its column's name, so this runs once per cell read: a name of up to eight bytes is found
// with one hash, one slot and two compares, longer ones add a compare per eight bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace csv_column_hash {

inline uint64_t Load64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline uint32_t Load32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first min(n, 8) bytes of the name as a number, the bytes past the name zero. Reads only
// inside the name.
inline uint64_t Head(const char* p, size_t n) {
    if (n >= 8) return Load64(p);
    if (n >= 4) return Load32(p) | static_cast<uint64_t>(Load32(p + n - 4)) << 8 * (n - 4);
    if (n == 0) return 0;
    return static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
           static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 * (n / 2) |
           static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 8 * (n - 1);
}
// The last eight bytes of a name longer than eight bytes, else 0.
inline uint64_t Tail(const char* p, size_t n) {
    return n > 8 ? Load64(p + n - 8) : 0;
}

// Open addressing over names, each kept with its position; a name's first slot is the top bits
// of its hash.
class NameTable {
  public:
    // Room for `count` names at most half the slots full.
    explicit NameTable(size_t count = 0) {
        size_t slots = 4;
        shift_ = 62;
        while (slots < count * 2) {
            slots <<= 1;
            --shift_;
        }
        slots_.assign(slots, Slot{});
        mask_ = slots - 1;
    }

    // Adds a name that is not in the table yet.
    void Insert(std::string_view name, int position) {
        const Key key = KeyOf(name);
        size_t slot = key.hash >> shift_;
        while (slots_[slot].position >= 0) slot = (slot + 1) & mask_;
        int longName = -1;
        if (name.size() > 16) {
            longName = static_cast<int>(longNames_.size());
            longNames_.emplace_back(name);
        }
        slots_[slot] = Slot{key.head, key.tail, name.size(), position, longName};
    }

    // The position the name was added with, or -1.
    [[gnu::always_inline]] int Find(std::string_view name) const {
        const Key key = KeyOf(name);
        for (size_t slot = key.hash >> shift_;; slot = (slot + 1) & mask_) {
            const Slot& s = slots_[slot];
            if (s.position < 0) return -1;
            if (s.head == key.head && s.size == name.size() && s.tail == key.tail) {
                if (s.longName < 0) return s.position;
                return FindLong(name, key, slot);
            }
        }
    }

  private:
    // A name longer than sixteen bytes, from the first slot whose head and tail match it: kept
    // out of line so the common lookup needs no saved registers.
    struct Key;
    [[gnu::noinline]] int FindLong(std::string_view name, const Key& key, size_t slot) const {
        for (;; slot = (slot + 1) & mask_) {
            const Slot& s = slots_[slot];
            if (s.position < 0) return -1;
            if (s.head == key.head && s.size == name.size() && s.tail == key.tail &&
                (s.longName < 0 || longNames_[static_cast<size_t>(s.longName)] == name))
                return s.position;
        }
    }

    struct Key {
        uint64_t head, tail, hash;
    };
    static Key KeyOf(std::string_view name) {
        const uint64_t head = Head(name.data(), name.size());
        const uint64_t tail = Tail(name.data(), name.size());
        // A multiply by an odd constant carries every bit into the top bits, which pick the
        // slot. The tail's multiply runs beside the head's, and is 0 for the usual short name.
        const uint64_t hash =
            ((head ^ name.size()) + tail * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
        return {head, tail, hash};
    }

    struct Slot {
        uint64_t head = 0, tail = 0;
        size_t size = 0;
        int position = -1;
        int longName = -1;  // in longNames_, for a name the head and tail do not cover
    };
    std::vector<Slot> slots_;
    std::vector<std::string> longNames_;
    size_t mask_ = 0;
    int shift_ = 62;
};

}  // namespace csv_column_hash
