/*
 * Sorts sites into sweep order by packing each site's y and x into one 64-bit key whose unsigned
 * order matches their float order. An LSD radix sort then runs over the key and site pairs, eight
 * 8-bit digits. All eight histograms are counted in the pass that builds the keys, and the items
 * move back and forth between work and spare.
 */
#include "effects/voronoi/site_sort.h"

#include <cstring>
#include <utility>

namespace zor::voronoi {

namespace {

uint64_t orderedCoordinate(float value) {
    if (value != value) return 0xFFFFFFFFu;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (value == 0.0f) bits = 0;
    // Negative floats are inverted so that larger magnitudes sort lower, and non-negative ones get
    // the sign bit so they sit above them: -1.0 (0xBF800000) becomes 0x407FFFFF, and +1.0 becomes
    // 0xBF800000.
    return (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
}

constexpr int kDigitBits = 8;
constexpr size_t kDigits = 64 / kDigitBits;
constexpr size_t kBuckets = size_t(1) << kDigitBits;

}  // namespace

uint64_t siteSortKey(const SiteRecord& site) {
    return (orderedCoordinate(site.flY) << 32) | orderedCoordinate(site.flX);
}

void radixSortSites(SiteRecord* sites, size_t count, SiteSortItem* work, SiteSortItem* spare) {
    size_t counts[kDigits][kBuckets] = {};
    for (size_t i = 0; i < count; ++i) {
        const uint64_t key = siteSortKey(sites[i]);
        work[i] = SiteSortItem{key, sites[i]};
        for (size_t d = 0; d < kDigits; ++d) ++counts[d][(key >> (d * kDigitBits)) & (kBuckets - 1)];
    }
    // Least significant digit first; a digit that every key shares moves nothing and is skipped.
    for (size_t d = 0; d < kDigits; ++d) {
        const size_t shift = d * kDigitBits;
        // work[0]'s key has some digit here, so its bucket holds all count keys only when every
        // key shares that digit.
        if (counts[d][(work[0].nKey >> shift) & (kBuckets - 1)] == count) continue;
        size_t start = 0;
        for (size_t& c : counts[d]) {
            const size_t n = c;
            c = start;
            start += n;
        }
        for (size_t i = 0; i < count; ++i) spare[counts[d][(work[i].nKey >> shift) & (kBuckets - 1)]++] = work[i];
        std::swap(work, spare);
    }
    for (size_t i = 0; i < count; ++i) sites[i] = work[i].site;
}

}  // namespace zor::voronoi
