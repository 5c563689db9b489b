#pragma once
#include "common/ColorPalettes/ShadedColor.h"

namespace Qor::Falvenor::ColorPalettes {

// The palette colours of one kind of button (a data asset): its base (the face), its content
// (icon and label), its bevel (the darker rim under the face) and the colour its face's gradient
// runs to from the base.
struct ButtonColorPalette {
    Qor::ColorPalettes::ShadedColor Base;
    Qor::ColorPalettes::ShadedColor Content;
    Qor::ColorPalettes::ShadedColor Bevel;
    Qor::ColorPalettes::ShadedColor Gradient;
};

}  // namespace Qor::Falvenor::ColorPalettes
