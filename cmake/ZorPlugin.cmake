# zor_add_plugin(<Name> SOURCES <files> LIBRARIES <effect libraries>)
# Builds one plug-in library named after the plug-in (ZorRimLights2.so, ZorRimLights2.dll) into
# build/plugins/, exporting plugMain and nothing else.
function(zor_add_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zor_host ${ARG_LIBRARIES} OpenMP::OpenMP_CXX)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    # OpenMP's parked worker threads run code of the library: a host that unloads and reloads a
    # plug-in must not pull that code away under them.
    target_link_options(${name} PRIVATE -Wl,-z,nodelete -Wl,--exclude-libs,ALL)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZOR_PLUGINS ${name})
  install(TARGETS ${name} LIBRARY DESTINATION plugins RUNTIME DESTINATION plugins)
endfunction()

# Static libraries that end up inside plug-ins: position independent, symbols hidden.
function(zor_add_effect_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zor_host OpenMP::OpenMP_CXX)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
