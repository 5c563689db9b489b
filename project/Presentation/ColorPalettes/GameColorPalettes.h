#pragma once
#include <memory>

#include "common/ColorPalettes/ShadedColorConfig.h"
#include "project/Presentation/ColorPalettes/ButtonColorPalette.h"

namespace Qor::Falvenor::ColorPalettes {

// The game's palettes (ten shades each, lightest first) and the button palettes made of them.
// Each call makes new assets with the same colours.
struct GameColorPalettes {
    std::shared_ptr<const Qor::ColorPalettes::ShadedColorConfig> green;
    std::shared_ptr<const Qor::ColorPalettes::ShadedColorConfig> blue;
    std::shared_ptr<const Qor::ColorPalettes::ShadedColorConfig> gold;
    std::shared_ptr<const Qor::ColorPalettes::ShadedColorConfig> red;
    std::shared_ptr<const Qor::ColorPalettes::ShadedColorConfig> slate;

    // Buttons: the main call to action, a secondary action, a purchase with premium currency, a
    // destructive action, and one that cannot be used now.
    std::shared_ptr<ButtonColorPalette> primary;
    std::shared_ptr<ButtonColorPalette> secondary;
    std::shared_ptr<ButtonColorPalette> premium;
    std::shared_ptr<ButtonColorPalette> danger;
    std::shared_ptr<ButtonColorPalette> inactive;

    static GameColorPalettes Create();
};

}  // namespace Qor::Falvenor::ColorPalettes
