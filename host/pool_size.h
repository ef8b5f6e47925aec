// How many threads the parallel loops may use at most, the calling thread included.
#pragma once

#include <cstddef>

namespace zor {

// The CPUs this process may run on (its affinity mask), capped by OMP_NUM_THREADS when that holds a
// positive number: hosts and our own tests set it to tame the plug-ins. At least 1.
size_t poolThreadCount();

// The leading number of an OMP_NUM_THREADS value ("4", "4,2" for nested levels); 0 when there is
// none or it is not a positive number.
size_t parseThreadCap(const char* text);

}  // namespace zor
