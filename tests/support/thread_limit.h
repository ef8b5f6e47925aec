// Caps the threads of the parallel loops for one scope and puts the previous cap back, also when an
// assertion ends the scope early.
#pragma once

#include <cstddef>

#include "host/parallel.h"

namespace zor::test {

class ThreadLimit {
public:
    explicit ThreadLimit(size_t threads) : previous_(parallelThreadLimit()) { setParallelThreadLimit(threads); }
    ~ThreadLimit() { setParallelThreadLimit(previous_); }
    ThreadLimit(const ThreadLimit&) = delete;
    ThreadLimit& operator=(const ThreadLimit&) = delete;

private:
    size_t previous_;
};

}  // namespace zor::test
