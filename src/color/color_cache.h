// A small direct-mapped cache of per-colour results, for pixel loops whose
// result depends on a pixel's colour alone: images with repeated colours
// then skip most of the conversions. One cache lives for one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kivrel::color {

// Blue, green and red of a pixel as one key.
inline uint32_t ColorKey(const uint8_t* px) {
    return static_cast<uint32_t>(px[0]) | (static_cast<uint32_t>(px[1]) << 8) |
           (static_cast<uint32_t>(px[2]) << 16);
}

template <class Value>
class ColorCache {
public:
    // `lookups`: how many pixels the call visits, to size the cache
    // (2 to 4096 entries).
    explicit ColorCache(int64_t lookups)
        : bits_(Bits(lookups)), entries_(size_t{1} << bits_, Entry{kNoKey, Value{}}) {}

    // The cached result for `key`, computed by compute() on a miss.
    template <class Compute>
    const Value& Get(uint32_t key, Compute&& compute) {
        Entry& e = entries_[(key * 2654435761u) >> (32 - bits_)];
        if (e.key != key) {
            e.value = compute();
            e.key = key;
        }
        return e.value;
    }

private:
    static constexpr int kMaxBits = 12;
    static constexpr uint64_t kNoKey = ~uint64_t{0};  // matches no 32-bit key

    static int Bits(int64_t lookups) {
        int bits = 1;
        while (bits < kMaxBits && (int64_t{1} << bits) < lookups) ++bits;
        return bits;
    }

    struct Entry {
        uint64_t key;
        Value value;
    };
    int bits_;
    std::vector<Entry> entries_;
};

}  // namespace kivrel::color
