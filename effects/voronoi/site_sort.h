// The sweep order of the sites (by y, then x; a coordinate that is not a number after every
// number) as a stable radix sort on one 64-bit key per site: the same order as a stable
// comparison sort by compareSites, in a few linear passes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/voronoi/voronoi_records.h"

namespace zor::voronoi {

struct SiteSortItem {
    uint64_t nKey;
    SiteRecord site;
};

// The key's order is compareSites' order: -0 and +0 give one key, every NaN the largest.
uint64_t siteSortKey(const SiteRecord& site);

// Sorts sites[0 .. count) in place, stable, with two work arrays of count items each.
void radixSortSites(SiteRecord* sites, size_t count, SiteSortItem* work, SiteSortItem* spare);

}  // namespace zor::voronoi
