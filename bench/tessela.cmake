# ZorTessela1, ZorTessela2 and ZorTessela3: the full code-3 path at 640x480 and 1920x1080, the
# stages of a frame on their own, and a memcpy of the same frame as the yardstick.
zor_add_bench(tessela_bench SOURCES tessela_bench.cpp LIBRARIES zor_tessela)
