#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Image.h"
#include "platform/sdl/Png.h"

namespace Qor::Falvenor::Presentation {

// Compares a drawn frame with the golden image tests/project/Presentation/golden/<name>.png:
// a failure names how many pixels differ by more than `tolerance` and where, and leaves the
// frame (and, at the same size, a difference image) as qor-<name>-actual.png / -diff.png in the
// temporary folder. With QOR_UPDATE_GOLDEN=1 the frame rewrites the golden and the test is
// skipped.
// `sourceDir` is the source tree's root.
inline void ExpectMatchesGolden(const Platform::Render::Image& actual, const std::string& sourceDir,
                                const std::string& name, int tolerance) {
    const std::string golden = sourceDir + "/tests/project/Presentation/golden/" + name + ".png";
    const auto dir = std::filesystem::temp_directory_path();
    const std::string actualPath = (dir / ("qor-" + name + "-actual.png")).string();
    Platform::Sdl::SavePng(actual, actualPath);
    if (const char* update = std::getenv("QOR_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        Platform::Sdl::SavePng(actual, golden);
        GTEST_SKIP() << "Rewrote " << golden;
    }
    const Platform::Render::Image expected = Platform::Sdl::LoadPng(golden);
    const auto difference = Platform::Render::CompareImages(expected, actual, tolerance);
    if (difference.Within()) return;
    if (difference.sameSize)
        Platform::Sdl::SavePng(Platform::Render::DifferenceImage(expected, actual),
                               (dir / ("qor-" + name + "-diff.png")).string());
    ADD_FAILURE() << difference.pixelsOverTolerance << " pixels differ by more than " << tolerance
                  << " (largest " << difference.maxChannelDelta << ", first at "
                  << difference.firstX << "," << difference.firstY << "); this run's frame is "
                  << actualPath << " (QOR_UPDATE_GOLDEN=1 rewrites the golden)";
}

}  // namespace Qor::Falvenor::Presentation
