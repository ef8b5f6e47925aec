# The Voronoi builder (Fortune's sweep with clipping, vertex links and chains) and the
# anti-aliased line drawers that the Voronoi effects share.
zor_add_effect_library(zor_voronoi_builder
  ${CMAKE_CURRENT_LIST_DIR}/builder_heap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voronoi_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_sort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/beach_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_clipping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vertex_chains.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wu_line.cpp)
