# The three Voronoi effect bodies (ZorTessela1, ZorTessela2, ZorTessela3) and their parts, on the
# shared builder and line drawers.
zor_add_effect_library(zor_tessela
  ${CMAKE_CURRENT_LIST_DIR}/random_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_easing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/segment_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tessela2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tessela3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glow_sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glow_dots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/particles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tessela1.cpp)
target_link_libraries(zor_tessela PUBLIC zor_voronoi_builder)
