/*
 * Builds the colour palettes and the button palettes from fixed byte values. Create fills the five
 * shade palettes first, then hands them in pairs, one for the face and one for the content, to
 * Button, which picks the shades. The shade palettes are const once made, so several buttons can
 * be built on the same one, as four of them are on slate's content shades.
 */
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"

#include <array>

namespace Qor::Falvenor::ColorPalettes {

namespace {

using Platform::Color;
using Qor::ColorPalettes::ShadedColor;
using Qor::ColorPalettes::ShadedColorConfig;
using Qor::ColorPalettes::ShadeType;

// The colours carry no shade names, so their position in the array is what tells FromShades which
// shade each one is. A list longer than ShadeCount does not compile. The sort index is set on the
// local config because the shared one is const and can't be changed afterwards.
std::shared_ptr<const ShadedColorConfig> Palette(
    const std::array<Color, ShadedColorConfig::ShadeCount>& shades, int sortIndex) {
    ShadedColorConfig config = ShadedColorConfig::FromShades(shades);
    config.SetSortIndex(sortIndex);
    return std::make_shared<const ShadedColorConfig>(config);
}

// One face palette gives three of the four colours, at fixed shades, so a button's base, gradient
// and bevel stay in one hue. The content shade is left to the caller, since what reads well
// depends on the face.
std::shared_ptr<ButtonColorPalette> Button(const std::shared_ptr<const ShadedColorConfig>& face,
                                           const std::shared_ptr<const ShadedColorConfig>& content,
                                           ShadeType contentShade) {
    auto palette = std::make_shared<ButtonColorPalette>();
    palette->Base = ShadedColor(face, ShadeType::Shade400);
    palette->Gradient = ShadedColor(face, ShadeType::Shade600);
    palette->Bevel = ShadedColor(face, ShadeType::Shade800);
    palette->Content = ShadedColor(content, contentShade);
    return palette;
}

}  // namespace

GameColorPalettes GameColorPalettes::Create() {
    GameColorPalettes p;
    // The last argument of each Palette call is its sort index; the five run from 0 to 4 without
    // repeats, so a new palette should take 5.
    p.green = Palette({Color::FromBytes(236, 252, 228), Color::FromBytes(206, 244, 190),
                       Color::FromBytes(170, 234, 146), Color::FromBytes(132, 220, 104),
                       Color::FromBytes(102, 204, 74), Color::FromBytes(80, 184, 56),
                       Color::FromBytes(62, 158, 44), Color::FromBytes(46, 128, 36),
                       Color::FromBytes(32, 98, 28), Color::FromBytes(20, 70, 20)},
                      0);
    p.blue = Palette({Color::FromBytes(230, 244, 255), Color::FromBytes(198, 228, 255),
                      Color::FromBytes(156, 206, 255), Color::FromBytes(110, 180, 255),
                      Color::FromBytes(72, 154, 250), Color::FromBytes(46, 128, 236),
                      Color::FromBytes(32, 104, 212), Color::FromBytes(26, 82, 178),
                      Color::FromBytes(22, 62, 140), Color::FromBytes(16, 42, 100)},
                     1);
    p.gold = Palette({Color::FromBytes(255, 250, 226), Color::FromBytes(255, 240, 186),
                      Color::FromBytes(255, 226, 138), Color::FromBytes(255, 210, 92),
                      Color::FromBytes(255, 194, 56), Color::FromBytes(246, 172, 30),
                      Color::FromBytes(220, 144, 18), Color::FromBytes(186, 112, 14),
                      Color::FromBytes(146, 82, 12), Color::FromBytes(104, 56, 10)},
                     2);
    p.red = Palette({Color::FromBytes(255, 236, 236), Color::FromBytes(255, 206, 206),
                     Color::FromBytes(255, 166, 166), Color::FromBytes(252, 124, 124),
                     Color::FromBytes(244, 88, 88), Color::FromBytes(226, 60, 64),
                     Color::FromBytes(198, 42, 50), Color::FromBytes(164, 30, 40),
                     Color::FromBytes(126, 22, 32), Color::FromBytes(88, 14, 22)},
                    3);
    p.slate = Palette({Color::FromBytes(248, 250, 252), Color::FromBytes(226, 232, 240),
                       Color::FromBytes(203, 213, 225), Color::FromBytes(148, 163, 184),
                       Color::FromBytes(110, 124, 146), Color::FromBytes(78, 90, 112),
                       Color::FromBytes(56, 66, 86), Color::FromBytes(40, 48, 66),
                       Color::FromBytes(28, 34, 50), Color::FromBytes(16, 20, 32)},
                      4);
    // These calls must follow the palettes above: Button receives the pointers as they are now,
    // and a colour made from a still empty one would show white.
    p.primary = Button(p.green, p.slate, ShadeType::Shade50);
    p.secondary = Button(p.blue, p.slate, ShadeType::Shade50);
    // The exception among the coloured faces: its content comes from the face's own gold at
    // Shade900, not from slate at Shade50.
    p.premium = Button(p.gold, p.gold, ShadeType::Shade900);
    p.danger = Button(p.red, p.slate, ShadeType::Shade50);
    p.inactive = Button(p.slate, p.slate, ShadeType::Shade200);
    return p;
}

}  // namespace Qor::Falvenor::ColorPalettes
