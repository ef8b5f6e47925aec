# The Voronoi builder and the anti-aliased line drawers on their own, with a memcpy of one frame as
# the yardstick.
zor_add_bench(voronoi_bench SOURCES voronoi_bench.cpp LIBRARIES zor_voronoi_builder)

# Boost.Polygon's Voronoi builder as a yardstick, only where Boost's headers are installed; the
# plug-ins never depend on it.
find_path(ZOR_BOOST_POLYGON_DIR boost/polygon/voronoi.hpp)
if(ZOR_BOOST_POLYGON_DIR)
  target_include_directories(voronoi_bench PRIVATE ${ZOR_BOOST_POLYGON_DIR})
  target_compile_definitions(voronoi_bench PRIVATE ZOR_BENCH_BOOST_POLYGON)
endif()
