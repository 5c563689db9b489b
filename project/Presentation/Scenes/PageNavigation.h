#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "project/Presentation/ColorPalettes/ButtonColorPalette.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "project/Presentation/UI/GameButton.h"

namespace Qor::Falvenor::Presentation {

// How scene content moves between pages: a game button on `node` that opens the page of
// `sceneId` through its loader's holder in `assets` (a page of GameScenes::NavigationPages; any
// other is an ArgumentException "No page loader for <sceneId>"), and one that goes back one page
// through the page controller's holder. The buttons do nothing while their holder is empty.
GameButtonParts BuildPageButton(Platform::Engine::Node& node, std::string_view sceneId,
                                const std::string& text,
                                std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                const GamePresentationAssets& assets, float fontSize = 22.0f);
GameButtonParts BuildPageBackButton(Platform::Engine::Node& node, const std::string& text,
                                    std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                    const GamePresentationAssets& assets, float fontSize = 22.0f);

// A page's frame, laid out for 540 x 960 at the pages' canvas order: a scene root with an opaque
// sky backdrop that takes the taps reaching it, and the middle column the page builds in
// (returned).
Platform::Engine::Node& BuildPageColumn(Platform::Engine::Scene& scene, std::string name);
// A pop-up's frame, laid out for 540 x 960 at the pop-ups' canvas order (PopUpCanvasOrder): a
// scene root named `name` with a dimmed backdrop that takes the taps reaching it, and a centred
// panel `size` large whose 3-unit rim is `edge` (the pop-ups' gold unless given): the root (for
// the pop-up's presenter) and the panel's face, which the pop-up builds in (size.x - 6 wide).
inline constexpr int PopUpCanvasOrder = 10;
inline constexpr Platform::Color PopUpEdge = Platform::Color::FromBytes(255, 211, 106, 120);
struct PopUpFrame {
    Platform::Engine::Node& root;
    Platform::Engine::Node& face;
};
PopUpFrame BuildPopUpFrame(Platform::Engine::Scene& scene, std::string name, Platform::Vector2 size,
                           const Platform::Color& edge = PopUpEdge);
// Under the top bar of a page's `column`: a back button (back one page, coloured by `back`) and
// the page's title.
void BuildPageHeader(Platform::Engine::Node& column, const std::string& title,
                     std::shared_ptr<ColorPalettes::ButtonColorPalette> back,
                     const GamePresentationAssets& assets);

// The game page's row of page buttons (one per GameScenes::NavigationPages entry, right to left),
// just over the hero's panel of `column`. A page with a badge key gets a "Badge" marker in its
// button's top-right corner: a red disc with the badge's amount ("Amount"), shown while the key is
// active in the notification badges' holder of `assets` (a NotificationBadgePresenter on the
// button) and hidden while the holder is empty.
void BuildNavigation(Platform::Engine::Node& column, const GamePresentationAssets& assets);

// The game page's advertisement buttons over the page row of `column`: on the left the income
// boost ("Boost income", with a bar of the buff's time left of its maximum), on the right the
// timed instant-income offer ("Free coins" and the reward's amount), shown only while the timed
// advertisements' manager offers it.
void BuildAdButtons(Platform::Engine::Node& column, const GamePresentationAssets& assets);

// The upgrade panel of the lemonade stand over the income boost of the game page's `column`: its
// level, income per payout and time between payouts and the upgrade button with the next level's
// price (IncomeGeneratorUpgradePresenter over the income generator holder of `assets`), shown
// only while that holder holds a generator.
void BuildIncomeGeneratorPanel(Platform::Engine::Node& column,
                               const GamePresentationAssets& assets);
// The game page's entries to the optional features, on the left under the banner: "Battle Pass"
// (opens "s_BattlePassPage", with a marker while a quest is collectible or a reward claimable)
// "Lucky Draw" (opens the draw) and "Lucky Wheel" (opens the wheel's pop-up). Each shows only
// while its holder in `assets` has its feature and the feature's event runs, so a start-up that
// installs none shows none; the wheel's holder is filled when a wheel is opened, so before that
// the button follows the first wheel among the events.
void BuildFeatureNavigation(Platform::Engine::Node& column, const GamePresentationAssets& assets);

}  // namespace Qor::Falvenor::Presentation
