// The build's floating-point rules, on which replays depend: no fast-math and no contraction of
// a multiply and an add into one fused, differently rounded operation.
#include <gtest/gtest.h>

#ifdef __FAST_MATH__
#error "milteq must not be built with fast-math: replays would differ between machines"
#endif

namespace {

TEST(FloatingPoint, ProductsAreRoundedBeforeTheyAreAdded) {
    // a * a = 1 + 2^-29 + 2^-60 exactly; rounded to a double it loses the 2^-60, so a * a - b
    // is 0. A fused multiply-subtract keeps it and gives 2^-60.
    volatile double a = 1.0 + 0x1p-30;
    volatile double b = 1.0 + 0x1p-29;
    double x = a, y = b;
    double r = x * x - y;
    EXPECT_EQ(r, 0.0);
    // The same through a helper the compiler may inline and fold into its caller.
    auto mulAdd = [](double p, double q, double s) { return p * q + s; };
    EXPECT_EQ(mulAdd(x, x, -y), 0.0);
}

}  // namespace
