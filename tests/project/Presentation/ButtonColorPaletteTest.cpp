/*
 * Checks how a button's palette reaches its graphics and how a game button's face moves under a
 * press. The fixture builds an inactive button whose ApplyButtonColorPalette knows four groups of
 * graphics; a test puts a palette into its Model, activates the node and reads the colours back.
 * The switcher tests write to that same Model through a flag or a stream of flags, once with the
 * Model bound to an asset that refuses the write. The last test uses the plain UITest base, builds
 * a whole game button and steps frames with pointer input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/rx/Subject.h"
#include "platform/ui/UIGradient.h"
#include "project/Presentation/ColorPalettes/ApplyButtonColorPalette.h"
#include "project/Presentation/ColorPalettes/ButtonColorPaletteSwitcher.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/UI/GameButton.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Falvenor::ColorPalettes {
namespace {

using Platform::Color;
using Platform::UI::Testing::UITest;
using Qor::ColorPalettes::ShadeType;

class ButtonPalettes : public UITest {
protected:
    ButtonPalettes() {
        Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        Platform::Engine::Node& button = PlaceImage(canvas, "Claim", {0, 0, 200, 60}).GetNode();
        // The node stays inactive while the groups are filled, so the applier is first active only
        // when a test turns it on.
        button.SetActive(false);
        base = &button.GetComponent<Platform::UI::Image>()->GetRectTransform();
        frame = button.GetComponent<Platform::UI::Image>();
        icon = &PlaceImage(button, "Icon", {0, 0, 20, 20});
        label = &PlaceImage(button, "Label", {0, 0, 20, 20});
        bevel = &PlaceImage(button, "Bevel", {0, 0, 20, 20});
        gradient = &button.AddComponent<Platform::UI::UIGradient>();
        apply = &button.AddComponent<ApplyButtonColorPalette>();
        // The base graphic is the image on the button's own node. Icon and label share the content
        // group and so must always end up with the same colour.
        apply->baseGraphics.emplace_back(*frame);
        apply->contentGraphics.emplace_back(*icon);
        apply->contentGraphics.emplace_back(*label);
        apply->bevelGraphics.emplace_back(*bevel);
        apply->gradients.emplace_back(*gradient);
    }

    GameColorPalettes palettes = GameColorPalettes::Create();
    // Plain pointers to components that live on the canvas nodes; the fixture does not own them.
    Platform::UI::RectTransform* base = nullptr;
    Platform::UI::Image* frame = nullptr;
    Platform::UI::Image* icon = nullptr;
    Platform::UI::Image* label = nullptr;
    Platform::UI::Image* bevel = nullptr;
    Platform::UI::UIGradient* gradient = nullptr;
    ApplyButtonColorPalette* apply = nullptr;
};

TEST_F(ButtonPalettes, APaletteRecoloursAllFourGroupsAtOnce) {
    // Set before activation, so this half covers a palette that is already waiting when the
    // applier becomes active.
    apply->Model().Set(palettes.primary);
    apply->GetNode().SetActive(true);
    EXPECT_EQ(frame->GetColor(), palettes.green->Get(ShadeType::Shade400));
    EXPECT_EQ(icon->GetColor(), palettes.slate->Get(ShadeType::Shade50));
    EXPECT_EQ(label->GetColor(), palettes.slate->Get(ShadeType::Shade50));
    EXPECT_EQ(bevel->GetColor(), palettes.green->Get(ShadeType::Shade800));
    EXPECT_EQ(gradient->Color1(), palettes.green->Get(ShadeType::Shade400));
    EXPECT_EQ(gradient->Color2(), palettes.green->Get(ShadeType::Shade600));
    // Set on an active node and read with no frame in between, so the applier has to recolour as
    // soon as the Model changes.
    apply->Model().Set(palettes.premium);
    EXPECT_EQ(frame->GetColor(), palettes.gold->Get(ShadeType::Shade400));
    EXPECT_EQ(icon->GetColor(), palettes.gold->Get(ShadeType::Shade900));
    EXPECT_EQ(gradient->Color2(), palettes.gold->Get(ShadeType::Shade600));
}

TEST_F(ButtonPalettes, AColourWithoutAPaletteIsWhite) {
    // Only Bevel gets a palette here; Base keeps its default, which names none.
    auto bare = std::make_shared<ButtonColorPalette>();
    bare->Bevel = Qor::ColorPalettes::ShadedColor(palettes.red, ShadeType::Shade900);
    // Black at first, so the white found later must have been written by the applier.
    frame->SetColor(Color::Black);
    apply->Model().Set(bare);
    apply->GetNode().SetActive(true);
    EXPECT_EQ(frame->GetColor(), Color::White);
    EXPECT_EQ(bevel->GetColor(), palettes.red->Get(ShadeType::Shade900));
}

TEST_F(ButtonPalettes, ASwitcherFollowsItsStream) {
    apply->GetNode().SetActive(true);
    ButtonColorPaletteSwitcher switcher{Platform::Engine::WeakRef<ApplyButtonColorPalette>(*apply),
                                        palettes.primary, palettes.inactive};
    Platform::Rx::Subject<bool> claimable;
    std::vector<Color> shown;
    // The null check skips an empty Model, which is what it holds before the first flag arrives.
    // What remains is the list of palettes the switcher has set.
    auto watched = apply->Model().Subscribe([&shown](const std::shared_ptr<ButtonColorPalette>& p) {
        if (p) shown.push_back(p->Base.Value());
    });
    auto subscription = switcher.SetActive(Platform::Rx::Observable<bool>(claimable));
    // The first palette given to the switcher answers true and the second false, so false, true,
    // false gives slate, green, slate. The subject has no value of its own to replay, hence
    // exactly three entries.
    claimable.OnNext(false);
    claimable.OnNext(true);
    claimable.OnNext(false);
    EXPECT_EQ(shown, (std::vector<Color>{palettes.slate->Get(ShadeType::Shade400),
                                         palettes.green->Get(ShadeType::Shade400),
                                         palettes.slate->Get(ShadeType::Shade400)}));
    EXPECT_EQ(frame->GetColor(), palettes.slate->Get(ShadeType::Shade400));
}

TEST_F(ButtonPalettes, ASwitcherCannotSetAReferenceBoundToAnAsset) {
    Platform::LogCapture log;
    auto asset =
        std::make_shared<ReactiveAssets::ReactiveAsset<std::shared_ptr<ButtonColorPalette>>>(
            "claim-palette");
    asset->ResetValue();
    asset->Set(palettes.secondary);
    // From here on the Model takes its palette from the asset, whose secondary palette has a blue
    // base.
    apply->Model().AssignAsset(asset);
    apply->GetNode().SetActive(true);
    // True would choose the primary palette with its green base. The bound Model refuses the write
    // and logs it, so the frame stays blue.
    ButtonColorPaletteSwitcher{Platform::Engine::WeakRef<ApplyButtonColorPalette>(*apply),
                               palettes.primary, palettes.inactive}
        .SetActive(true);
    EXPECT_EQ(frame->GetColor(), palettes.blue->Get(ShadeType::Shade400));
    // Comparing the whole list also proves that the refused write logs one error and no more.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{
                  "Cannot set value of ReactiveAssetReference that is bound to asset " +
                  apply->Model().Describe() + " \"claim-palette\" (" +
                  Platform::TypeNameOf(*asset) + ")"}));
}

TEST_F(UITest, AGameButtonsFaceSinksOntoItsBevelWhenPressed) {
    auto palettes = GameColorPalettes::Create();
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::Engine::Node& node = Place(canvas, "Play", {100, 100, 220, 70}).GetNode();
    node.SetActive(false);
    Presentation::GameButtonParts parts =
        Presentation::BuildGameButton(node, "PLAY", palettes.primary);
    node.SetActive(true);
    Frame();
    Frame();
    // The resting rectangle is measured after two frames, and the pressed and released states are
    // compared with it.
    const Platform::Render::Rect rest = parts.face->ScreenRect();
    EXPECT_FLOAT_EQ(rest.height, 70.0f - Presentation::GameButtonBevel);
    EXPECT_EQ(parts.label->GetColor(), palettes.slate->Get(ShadeType::Shade50));
    // The point lies on the button, which spans 100 to 320 across and 100 to 170 down.
    Press({200, 130});
    // Ten frames with the pointer held give the press time to reach its end scale of 0.97, which
    // is checked as an exact float.
    for (int i = 0; i < 10; ++i) Frame(Pointer({200, 130}, false, true, false));
    const Platform::Render::Rect pressed = parts.face->ScreenRect();
    EXPECT_GT(pressed.y, rest.y);  // lower on the screen
    EXPECT_FLOAT_EQ(node.LocalScale().x, 0.97f);
    Release({200, 130});
    for (int i = 0; i < 10; ++i) Frame(Pointer({200, 130}, false, false, false));
    EXPECT_FLOAT_EQ(parts.face->ScreenRect().height, rest.height);
}

}  // namespace
}  // namespace Qor::Falvenor::ColorPalettes
