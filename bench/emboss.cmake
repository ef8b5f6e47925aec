zor_add_bench(emboss_bench SOURCES emboss_bench.cpp LIBRARIES zor_emboss)
