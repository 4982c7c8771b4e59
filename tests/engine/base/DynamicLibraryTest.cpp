// Libraries opened at run time: a function found is the library's own; a library or function
// that is not there binds stand-ins that return zero values, so callers never call null.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/DynamicLibrary.h"

namespace {

using engine::DynamicLibrary;

TEST(DynamicLibrary, BindsWhatItFindsAndStandInsForWhatItDoesNot) {
    const DynamicLibrary math({"libvornel-none.so.7", "libm.so.6"});
    ASSERT_TRUE(math.isOpen());
    double (*cosine)(double) = nullptr;
    EXPECT_TRUE(math.bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // Not in the library: a stand-in returning zero.
    int (*missing)(int, const char*) = nullptr;
    EXPECT_FALSE(math.bind(missing, "vornel_no_such_function"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing(3, "x"), 0);

    const DynamicLibrary none({"libvornel-none.so.7", "libvornel-none.so"});
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.getError().empty());
    const char* (*text)(int, ...) = nullptr;
    void (*nothing)(void*) = nullptr;
    EXPECT_FALSE(none.bind(text, "cos"));
    EXPECT_FALSE(none.bind(nothing, "free"));
    EXPECT_EQ(text(1, 2.0, "three"), nullptr);
    nothing(nullptr);
}

} // namespace
