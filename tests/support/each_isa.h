// Tests run once per instruction set: the set is the test's parameter and goes to the effect's entry
// point as an argument. A set that this build or processor lacks is skipped, never counted as passed.
//   class MyWalks : public zor::test::EachIsa {};
//   TEST_P(MyWalks, ...) { ... effect(..., GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Isas, MyWalks, zor::test::allIsas(), zor::test::isaTestName);
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/cpu_features.h"

namespace zor {

inline const char* isaName(Isa isa) { return isa == Isa::kAvx2 ? "Avx2" : "Baseline"; }

// How test output names a parameter (found by argument-dependent lookup).
inline void PrintTo(Isa isa, std::ostream* os) { *os << isaName(isa); }

}  // namespace zor

namespace zor::test {

inline auto allIsas() { return ::testing::Values(Isa::kBaseline, Isa::kAvx2); }

inline std::string isaTestName(const ::testing::TestParamInfo<Isa>& info) { return isaName(info.param); }

class EachIsa : public ::testing::TestWithParam<Isa> {
protected:
    void SetUp() override {
        if (!isaAvailable(GetParam())) GTEST_SKIP() << "no " << isaName(GetParam()) << " in this build or processor";
    }
};

}  // namespace zor::test
