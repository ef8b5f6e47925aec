# Every plug-in library on a busy machine, each scenario in child processes: needs the plug-ins and
# the command-line host's sample picture.
zor_add_bench(busy_bench SOURCES busy_bench.cpp LIBRARIES ffhost_core)
get_property(zor_busy_plugins GLOBAL PROPERTY ZOR_PLUGINS)
add_dependencies(busy_bench ${zor_busy_plugins})
target_compile_definitions(busy_bench PRIVATE ZOR_PLUGIN_DIR="${CMAKE_BINARY_DIR}/plugins")
