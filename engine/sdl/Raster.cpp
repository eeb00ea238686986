#include "engine/sdl/Raster.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Distances are in pixels, negative inside. The edge fades over one pixel: -0.5 gives 1, 0 gives
// 0.5 and 0.5 gives 0.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// Signed distance from p to a box of half size `half` with corner radius r, centred on the origin.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float r) {
    // q is measured from a box shrunk by r; subtracting r at the end grows it back with round
    // corners. The length is the distance outside the shrunk box, the min term the depth inside
    // it. With half (10, 10) and r 4, the corner point (10, 10) gives q (4, 4) and 5.66 - 4 =
    // 1.66, so it lies outside.
    const glm::vec2 q = glm::abs(p) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A first-order distance to an ellipse with radii `radii`; exact for circles and close enough at the edge for
// one pixel of antialiasing.
float EllipseDistance(glm::vec2 p, glm::vec2 radii) {
    const float k0 = glm::length(p / radii);
    const float k1 = glm::length(p / (radii * radii));
    // k1 is zero at the centre, where the formula would divide by zero; the answer there is the
    // depth to the nearest edge.
    if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

uint32_t WithCoverage(glm::vec4 color, float coverage) {
    return PixelImage::Pack({color.r, color.g, color.b, color.a * coverage});
}

// A convex shape symmetric about its centre, row by row: each row is worked out from its left end inward until
// the coverage is whole, mirrored onto its right end (the pixel centres mirror exactly), and filled between.
template <class Distance>
void RasterizeConvex(PixelImage& image, glm::vec4 color, Distance distance) {
    const int width = image.width;
    const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(image.height) * 0.5f);
    const uint32_t solid = WithCoverage(color, 1.0f);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        const float py = static_cast<float>(y) + 0.5f - half.y;
        int x = 0;
        for (; x < (width + 1) / 2; ++x) {
            const float coverage = Coverage(distance(glm::vec2(static_cast<float>(x) + 0.5f - half.x, py)));
            if (coverage >= 1.0f) break;
            row[x] = row[width - 1 - x] = WithCoverage(color, coverage);
        }
        if (x < width - x) std::fill(row + x, row + width - x, solid);
    }
}

struct Tap {
    int index;
    float weight;
};

// For each destination sample along one axis, its source samples and their weights, in one flat table: the
// taps of sample d are taps[first[d]] up to taps[first[d + 1]].
struct AxisTaps {
    std::vector<Tap> taps;
    std::vector<size_t> first;

    void Build(int sourceSize, int destSize) {
        taps.clear();
        first.clear();
        const float ratio = static_cast<float>(sourceSize) / static_cast<float>(destSize);
        for (int d = 0; d < destSize; ++d) {
            first.push_back(taps.size());
            if (ratio > 1.0f) {
                // Area average of the source span this destination pixel covers.
                const float lo = static_cast<float>(d) * ratio;
                const float hi = lo + ratio;
                for (int s = static_cast<int>(std::floor(lo)); s < static_cast<int>(std::ceil(hi)) && s < sourceSize;
                     ++s) {
                    const float w = std::min(hi, static_cast<float>(s + 1)) - std::max(lo, static_cast<float>(s));
                    if (w > 0) taps.push_back({s, w / ratio});
                }
            } else {
                const float center = (static_cast<float>(d) + 0.5f) * ratio - 0.5f;
                const int s0 = static_cast<int>(std::floor(center));
                const float t = center - static_cast<float>(s0);
                taps.push_back({std::clamp(s0, 0, sourceSize - 1), 1.0f - t});
                taps.push_back({std::clamp(s0 + 1, 0, sourceSize - 1), t});
            }
        }
        first.push_back(taps.size());
    }
};

// Buffers kept between resamplings, so that a picture growing in a tween allocates only its own pixels.
struct ResampleScratch {
    AxisTaps x;
    AxisTaps y;
    std::vector<glm::vec4> premul;
    std::vector<glm::vec4> rows;
};

}  // namespace

PixelImage RasterizeShape(const Sprite& sprite, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.kind == eSpriteKind::Emoji) return {};
    PixelImage image(width, height);
    const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    switch (sprite.kind) {
        case eSpriteKind::RoundedRect: {
            const float radius =
                std::clamp(sprite.cornerRadius, 0.0f, 0.5f) * static_cast<float>(std::min(width, height));
            RasterizeConvex(image, sprite.color, [&](glm::vec2 p) { return RoundedBoxDistance(p, half, radius); });
            break;
        }
        case eSpriteKind::Circle:
            RasterizeConvex(image, sprite.color, [&](glm::vec2 p) { return EllipseDistance(p, half); });
            break;
        case eSpriteKind::VerticalGradient:
            for (int y = 0; y < height; ++y) {
                const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
                const uint32_t c = PixelImage::Pack(glm::mix(sprite.color, sprite.color2, t));
                std::fill_n(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width, c);
            }
            break;
        case eSpriteKind::Emoji:
            break;
    }
    return image;
}

PixelImage Resample(const PixelImage& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0) return {};
    if (width == source.width && height == source.height) return source;
    static thread_local ResampleScratch s;
    // Premultiplied channels, so that transparent pixels carry no colour into their neighbours.
    const size_t sw = static_cast<size_t>(source.width);
    s.premul.resize(source.pixels.size());
    for (size_t i = 0; i < s.premul.size(); ++i) {
        const uint32_t p = source.pixels[i];
        const float a = static_cast<float>(p >> 24) / 255.0f;
        s.premul[i] = {static_cast<float>((p >> 16) & 0xFF) / 255.0f * a,
                       static_cast<float>((p >> 8) & 0xFF) / 255.0f * a, static_cast<float>(p & 0xFF) / 255.0f * a, a};
    }
    s.x.Build(source.width, width);
    s.y.Build(source.height, height);
    s.rows.resize(static_cast<size_t>(width) * static_cast<size_t>(source.height));
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec4 sum(0.0f);
            const size_t xi = static_cast<size_t>(x);
            for (size_t k = s.x.first[xi]; k < s.x.first[xi + 1]; ++k)
                sum +=
                    s.premul[static_cast<size_t>(y) * sw + static_cast<size_t>(s.x.taps[k].index)] * s.x.taps[k].weight;
            s.rows[static_cast<size_t>(y) * static_cast<size_t>(width) + xi] = sum;
        }
    PixelImage out(width, height);
    for (int y = 0; y < height; ++y) {
        const size_t yi = static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            glm::vec4 sum(0.0f);
            for (size_t k = s.y.first[yi]; k < s.y.first[yi + 1]; ++k)
                sum += s.rows[static_cast<size_t>(s.y.taps[k].index) * static_cast<size_t>(width) +
                              static_cast<size_t>(x)] *
                       s.y.taps[k].weight;
            const float a = std::clamp(sum.a, 0.0f, 1.0f);
            out.At(x, y) = a > 0.0f ? PixelImage::Pack({sum.r / a, sum.g / a, sum.b / a, a}) : 0u;
        }
    }
    return out;
}

PixelImage PadToSquare(const PixelImage& source) {
    const int side = std::max(source.width, source.height);
    if (source.Empty() || source.width == source.height) return source;
    PixelImage out(side, side);
    // Halves round down, so an odd remainder goes to the right or bottom: a 5 x 8 picture gets one
    // clear column on the left and two on the right.
    const int ox = (side - source.width) / 2;
    const int oy = (side - source.height) / 2;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) out.At(ox + x, oy + y) = source.At(x, y);
    return out;
}

}  // namespace engine::sdl
