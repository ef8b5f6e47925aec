zor_add_test(emboss_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/emboss_direction_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/emboss_passes_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/emboss_frame_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/emboss_isa_test.cpp
  LIBRARIES zor_emboss)
