// The order in which random picks take every title of a source: each pick
// takes the position Random() mod left among the titles not yet taken, in
// their order, exactly as picking from the TrackIndexList with SeekTo and
// RemoveAtCursor does, one call of Random per title. A tree of counts finds
// each position in logarithmic time, so drawing a source of tens of
// thousands of titles stays quick where walking the list would not.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "playlists/random_source.h"

namespace korvane::playlists {

// `values` in the order of successive picks.
std::vector<std::int32_t> DrawOrder(std::span<const std::int32_t> values, RandomSource& random);

}  // namespace korvane::playlists
