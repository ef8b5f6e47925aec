# The Voronoi builder and the anti-aliased line drawers on their own, with a memcpy of one frame as
# the yardstick.
zor_add_bench(voronoi_bench SOURCES voronoi_bench.cpp LIBRARIES zor_voronoi_builder)
