/*
 * Keeps pixels in one byte buffer and measures or pictures how two such buffers differ.
 * Single-pixel reads and writes go through one bounds-checked offset, while the comparisons walk
 * the raw bytes in steps of four. That walk relies on both buffers holding exactly width * height
 * * 4 bytes.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Render {

Image::Image(int width, int height) : width(width), height(height) {
    if (width < 0) throw ArgumentOutOfRangeException("width");
    if (height < 0) throw ArgumentOutOfRangeException("height");
    // Widening before the multiplication keeps the byte count out of int arithmetic, which a large
    // image could overflow.
    bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
}

std::size_t Image::Offset(int x, int y) const {
    if (x < 0 || x >= width) throw ArgumentOutOfRangeException("x");
    if (y < 0 || y >= height) throw ArgumentOutOfRangeException("y");
    // In an image 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           4u;
}

std::array<std::uint8_t, 4> Image::Pixel(int x, int y) const {
    const std::size_t at = Offset(x, y);
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

void Image::SetPixel(int x, int y, std::array<std::uint8_t, 4> rgba) {
    const std::size_t at = Offset(x, y);
    std::copy(rgba.begin(), rgba.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

ImageDifference CompareImages(const Image& expected, const Image& actual, int tolerance) {
    ImageDifference difference;
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        difference.sameSize = false;
        difference.maxChannelDelta = 255;
        // Counts the larger width times the larger height, so 4 x 2 against 2 x 6 reports 24
        // pixels.
        difference.pixelsOverTolerance =
            static_cast<long long>(std::max(expected.Width(), actual.Width())) *
            std::max(expected.Height(), actual.Height());
        difference.firstX = difference.firstY = 0;
        return difference;
    }
    const auto& a = expected.Bytes();
    const auto& b = actual.Bytes();
    for (std::size_t pixel = 0; pixel * 4 < a.size(); ++pixel) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int{a[pixel * 4 + c]} - int{b[pixel * 4 + c]}));
        difference.maxChannelDelta = std::max(difference.maxChannelDelta, worst);
        // A difference equal to the tolerance passes, and a pixel counts once however many of its
        // channels exceed it.
        if (worst > tolerance) {
            if (difference.pixelsOverTolerance == 0) {
                // With a width of 4, pixel 6 is at x 2, y 1.
                difference.firstX =
                    static_cast<int>(pixel % static_cast<std::size_t>(expected.Width()));
                difference.firstY =
                    static_cast<int>(pixel / static_cast<std::size_t>(expected.Width()));
            }
            ++difference.pixelsOverTolerance;
        }
    }
    return difference;
}

Image DifferenceImage(const Image& expected, const Image& actual, int gain) {
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
        throw ArgumentException("The images differ in size.", "actual");
    Image out(expected.Width(), expected.Height());
    const auto& a = expected.Bytes();
    const auto& b = actual.Bytes();
    auto& o = out.Bytes();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            // An alpha difference is raised into the three colour channels, because the opaque
            // output could not show it otherwise. At gain 8 a delta of 5 gives 40, and a delta of
            // 40 is capped at 255.
            const int delta = std::max(std::abs(int{a[i + c]} - int{b[i + c]}),
                                       std::abs(int{a[i + 3]} - int{b[i + 3]}));
            o[i + c] = static_cast<std::uint8_t>(std::min(255, delta * gain));
        }
        o[i + 3] = 255;
    }
    return out;
}

}  // namespace Qor::Platform::Render
