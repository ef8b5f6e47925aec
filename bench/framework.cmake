zor_add_bench(framework_bench SOURCES framework_bench.cpp LIBRARIES zor_host)
