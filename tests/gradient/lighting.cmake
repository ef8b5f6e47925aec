# The light-table effects and their four plug-ins.
zor_add_test(lighting_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/light_table_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lighting_lookup_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lighting_shade_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lighting_vector_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lighting_params_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lighting_plugins_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lighting_reference_test.cpp
  LIBRARIES zor_lighting zor_host)
