// Generated shapes and the glyph resampler.
#include <gtest/gtest.h>

#include "engine/sdl/Raster.h"

namespace {

using namespace engine;
using sdl::PixelImage;

// The tile's straight edge lies on the picture's border, so its edge pixel is fully opaque, while
// the circle only grazes its edge pixel. The circle's corner sample is about 66 pixels from the
// centre, well beyond the radius of 50.
TEST(Raster, ShapesCoverTheirOutlineAndLeaveTheRestClear) {
    auto tile = Sprite::Shape(eSpriteKind::RoundedRect, {1, 0, 0, 1});
    tile->cornerRadius = 0.25f;
    auto circle = Sprite::Shape(eSpriteKind::Circle, {0, 0, 1, 1});
    const struct {
        const char* what;
        std::shared_ptr<Sprite> sprite;
        glm::ivec2 at;
        int alpha;
    } cases[] = {
        {"tile centre", tile, {50, 50}, 255}, {"tile edge middle", tile, {0, 50}, 255},
        {"tile corner cut", tile, {1, 1}, 0}, {"circle centre", circle, {50, 50}, 255},
        {"circle corner", circle, {3, 3}, 0}, {"circle edge", circle, {0, 50}, -1},
    };
    for (const auto& c : cases) {
        const PixelImage image = sdl::RasterizeShape(*c.sprite, 100, 100);
        ASSERT_EQ(image.width, 100);
        const int a = image.Channels(c.at.x, c.at.y).a;
        // A negative alpha in the table stands for "partly covered", since the exact value of a
        // blended edge is not pinned down.
        if (c.alpha < 0)
            EXPECT_TRUE(a > 0 && a < 255) << c.what << ": edges are antialiased, alpha " << a;
        else
            EXPECT_EQ(a, c.alpha) << c.what;
    }
}

// White runs down to black, so row 50 of 100 should be near 255 / 2, about 127. The tolerances
// leave room for where in a pixel the colour is sampled.
TEST(Raster, GradientRunsFromTopColourToBottomColour) {
    auto sky = Sprite::Shape(eSpriteKind::VerticalGradient, {1, 1, 1, 1}, {0, 0, 0, 1});
    const PixelImage image = sdl::RasterizeShape(*sky, 4, 100);
    EXPECT_GT(image.Channels(0, 0).r, 250);
    EXPECT_LT(image.Channels(0, 99).r, 5);
    EXPECT_NEAR(image.Channels(3, 50).r, 127, 3);
    EXPECT_TRUE(image.Opaque());
}

// Averaging colours without weighting them by alpha would mix the black of clear pixels into the
// red, and the edge would turn dark.
TEST(Raster, ResamplingKeepsEdgeColoursFromDarkening) {
    // An opaque red square on a clear ground: every pixel that shows any red stays fully red.
    PixelImage source(64, 64);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) source.At(x, y) = 0xFFFF0000u;
    // Two reductions, one with a different ratio per axis, and one enlargement. In all of them the
    // square's edge falls inside a pixel: the left edge at 16 lands on 16 * 21 / 64 = 5.25, then
    // 9.25, then 37.5.
    for (glm::ivec2 size : {glm::ivec2(21, 21), glm::ivec2(37, 23), glm::ivec2(150, 150)}) {
        const PixelImage out = sdl::Resample(source, size.x, size.y);
        ASSERT_EQ(out.width, size.x);
        ASSERT_EQ(out.height, size.y);
        // Copying the nearest source pixel would pass the colour checks too, so the partly covered
        // pixels are counted to prove that blending took place.
        int partial = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const glm::ivec4 p = out.Channels(x, y);
                if (p.a == 0) continue;
                EXPECT_GE(p.r, 254);
                EXPECT_LE(p.g, 1);
                if (p.a < 255) ++partial;
            }
        EXPECT_GT(partial, 0) << "the edge is blended";
        EXPECT_EQ(out.Channels(size.x / 2, size.y / 2).a, 255);
        EXPECT_EQ(out.Channels(0, 0).a, 0);
    }
}

// The 6 x 4 picture grows to 6 x 6 with (6 - 4) / 2 = 1 clear row above and below, leaving rows 1
// to 4 opaque.
TEST(Raster, PaddingCentresAWideGlyphOnASquare) {
    PixelImage wide(6, 4, 0xFFFFFFFFu);
    const PixelImage square = sdl::PadToSquare(wide);
    ASSERT_EQ(square.width, 6);
    ASSERT_EQ(square.height, 6);
    EXPECT_EQ(square.Channels(0, 0).a, 0);
    EXPECT_EQ(square.Channels(0, 1).a, 255);
    EXPECT_EQ(square.Channels(5, 4).a, 255);
    EXPECT_EQ(square.Channels(5, 5).a, 0);
}

}  // namespace
