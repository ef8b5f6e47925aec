zor_add_effect_library(zor_emboss
  ${CMAKE_CURRENT_LIST_DIR}/emboss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emboss_blocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emboss_passes.cpp)
