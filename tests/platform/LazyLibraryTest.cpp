// Libraries opened when first needed: a function found by name works as linked, and a library or
// a function that can't be had is told with the loader's reason.
#include "platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace purmok {
namespace {

TEST(LazyLibraryTest, AFunctionOfAnOpenedLibraryIsTheLibrarysOwn)
{
    LoadedLibrary libm = openLibrary("libm.so.6");
    ASSERT_NE(libm.handle, nullptr) << libm.error;
    const auto hypotenuse = libraryFunction<double (*)(double, double)>(libm, "hypot");
    ASSERT_NE(hypotenuse, nullptr);
    EXPECT_EQ(hypotenuse(3.0, 4.0), 5.0);
    EXPECT_EQ(libm.error, "");
}

TEST(LazyLibraryTest, WhatCantBeHadIsToldAndNothingOfItIsUsed)
{
    LoadedLibrary missing = openLibrary("libpurmok-no-such-library.so.0");
    EXPECT_EQ(missing.handle, nullptr);
    EXPECT_NE(missing.error.find("libpurmok-no-such-library.so.0"), std::string::npos)
        << missing.error;
    EXPECT_EQ(librarySymbol(missing, "hypot"), nullptr);

    // A library without one of the functions asked for is not used at all: a later lookup of a
    // function it has finds nothing either, and the error names the missing one.
    LoadedLibrary libm = openLibrary("libm.so.6");
    ASSERT_NE(libm.handle, nullptr) << libm.error;
    EXPECT_EQ(librarySymbol(libm, "purmok_no_such_function"), nullptr);
    EXPECT_NE(libm.error.find("purmok_no_such_function"), std::string::npos) << libm.error;
    EXPECT_EQ(librarySymbol(libm, "hypot"), nullptr);
}

} // namespace
} // namespace purmok
