# The four light-table effects: the plain, thicker and thickest edge lights and the bump light.
zor_add_effect_library(zor_lighting
  ${CMAKE_CURRENT_LIST_DIR}/light_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lighting_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/luma_plane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sine_ring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shade_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/light_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_light.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rim_lights1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rim_lights2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rim_lights3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bump_light.cpp)
