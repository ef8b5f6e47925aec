# ZorCubes1: the whole code-3 frame path, the column walk alone and a memcpy of the same frame.
zor_add_bench(voxel_bench SOURCES voxel_bench.cpp LIBRARIES zor_voxel)
