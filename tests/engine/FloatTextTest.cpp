/*
 * Holds the portable float writer and parser to the results of their counterparts in engine.
 * Written texts are compared as strings and then parsed back to the same bits; for parsing, both
 * the verdict and the value left behind must agree. Hand-picked edge cases are joined by 20000
 * generated bit patterns, which are the same on every run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/FloatText.h"

namespace {

// Floats of every size and shape: a spread of bit patterns from a fixed-seed generator.
float FloatFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// A linear congruential step that wraps modulo 2^64. The upper half is returned because the low
// bits of such a generator repeat after short periods.
uint32_t NextBits(uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 32);
}

}  // namespace

TEST(FloatText, ThePortableFormWritesWhatTheStandardLibraryWrites) {
    for (const float v : {0.0f, -0.0f, 0.1f, 1.0f, 540.0f, 540.5f, -12.25f, 1000.0f, 1e10f, 123456789.0f, 1e-4f, 0.001f,
                          3.4e38f, 1.17549435e-38f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(engine::portable::ShortestFloatText(v), engine::ShortestFloatText(v)) << v;
    }
    uint64_t state = 7;
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = FloatFromBits(NextBits(state));
        // Infinities and NaNs have all eight exponent bits set, about one pattern in 256. Some 78
        // of the 20000 are thus skipped, well within the margin of the count checked below.
        if (!std::isfinite(v)) continue;
        const std::string text = engine::ShortestFloatText(v);
        ASSERT_EQ(engine::portable::ShortestFloatText(v), text) << "bits " << std::bit_cast<uint32_t>(v);
        float back = 0;
        ASSERT_TRUE(engine::portable::ParseFloatText(text, back)) << text;
        // Comparing bits tells -0 from 0, which == would take as equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
        ++compared;
    }
    EXPECT_GT(compared, 19000);
}

TEST(FloatText, ThePortableParseTakesAndRefusesWhatTheStandardLibraryDoes) {
    for (const char* text :
         {"0",  "-0", "540",  "540.5", "-12.25", "1e3", "1E3",   "2.5e-3", ".5",   "5.",    "-1e+10", "",     "+5",
          " 5", "5 ", "0x10", "1e",    "e5",     "--1", "1.2.3", "abc",    "1e50", "-1e50", "1e-40",  "1e-50"}) {
        // Both start from a value that no text in the list yields, so a refused text must leave
        // the two outputs equal as well.
        float standard = -7, portable = -7;
        const bool standardTook = engine::ParseFloatText(text, standard);
        EXPECT_EQ(engine::portable::ParseFloatText(text, portable), standardTook) << '"' << text << '"';
        EXPECT_EQ(portable, standard) << '"' << text << '"';
    }
    float v = 0;
    EXPECT_TRUE(engine::portable::ParseFloatText("540.25", v));
    EXPECT_EQ(v, 540.25f);
    EXPECT_FALSE(engine::portable::ParseFloatText("540.25px", v));
    EXPECT_EQ(v, 540.25f) << "a refused text leaves the value as it was";
}
