#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace Qor::Platform::Render {

// Pixels in memory: rows top to bottom, four bytes a pixel in the order red, green, blue, alpha,
// alpha not premultiplied. The constructor fills with transparent black; a negative size is an
// ArgumentOutOfRangeException "width" / "height".
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    std::vector<std::uint8_t>& Bytes() { return bytes; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

    // Reading or writing outside the image is an ArgumentOutOfRangeException "x" / "y".
    std::array<std::uint8_t, 4> Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::array<std::uint8_t, 4> rgba);

private:
    std::size_t Offset(int x, int y) const;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

// How two images differ: the largest difference of one channel of one pixel, and the pixels with
// a channel differing by more than the tolerance (the first of them in reading order). Images of
// different sizes differ in every pixel (`sameSize` false).
struct ImageDifference {
    bool sameSize = true;
    int maxChannelDelta = 0;
    long long pixelsOverTolerance = 0;
    int firstX = -1;
    int firstY = -1;

    bool Within() const { return sameSize && pixelsOverTolerance == 0; }
};

ImageDifference CompareImages(const Image& expected, const Image& actual, int tolerance);

// A picture of where two images of one size differ: black where equal, each channel's absolute
// difference amplified by `gain` elsewhere, opaque. For looking at a failed comparison.
Image DifferenceImage(const Image& expected, const Image& actual, int gain = 8);

}  // namespace Qor::Platform::Render
