/*
 * Provides the shared building blocks of pages and pop-ups. Two frame builders create a scene root
 * with canvas, scaler and backdrop and return the nodes that content goes into; the header and the
 * navigation row are then built in a page's column. Both rely on the button builders, which put a
 * styled game button on a node and add the component that opens a page or goes back. The
 * navigation row takes its pages from GameScenes and adds a badge where a page names a badge key.
 */
#include "project/Presentation/Scenes/PageNavigation.h"

#include <utility>

#include "common/Animations/ActiveHandler.h"
#include "common/NotificationBadges/Presentation/NotificationBadgePresenter.h"
#include "common/SceneManagement/SceneButtons.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIGradient.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

GameButtonParts BuildPageButton(Platform::Engine::Node& node, std::string_view sceneId,
                                const std::string& text,
                                std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                const GamePresentationAssets& assets, float fontSize) {
    // The loader is looked up before anything is added, so an unknown page throws and leaves the
    // node untouched.
    const auto* loader = assets.pageLoaders.Find(std::string(sceneId));
    if (loader == nullptr)
        throw Platform::ArgumentException("No page loader for " + std::string(sceneId));
    GameButtonParts parts = BuildGameButton(node, text, std::move(palette), fontSize);
    auto& opener = node.AddComponent<SceneManagement::LoadSceneButton>();
    opener.SetButton(*parts.button);
    opener.Model().AssignAsset(*loader);
    return parts;
}

GameButtonParts BuildPageBackButton(Platform::Engine::Node& node, const std::string& text,
                                    std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                    const GamePresentationAssets& assets, float fontSize) {
    GameButtonParts parts = BuildGameButton(node, text, std::move(palette), fontSize);
    auto& back = node.AddComponent<SceneManagement::PageBackButton>();
    back.SetButton(*parts.button);
    // No target page is given: where the button leads is up to the page controller in this holder
    // when it is tapped.
    back.SetSceneController(assets.pages);
    return parts;
}

namespace {

constexpr Platform::Vector2 PageReference{540.0f, 960.0f};
constexpr float PageTopBarHeight = 84.0f;
constexpr float PageMargin = 20.0f;
constexpr Platform::Color PageSkyTop = Platform::Color::FromBytes(30, 44, 84);
constexpr Platform::Color PageSkyBottom = Platform::Color::FromBytes(10, 14, 28);
constexpr Platform::Color PageTitle = Platform::Color::FromBytes(255, 211, 106);
constexpr Platform::Color PopUpDim = Platform::Color{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Platform::Color PopUpCard = Platform::Color::FromBytes(40, 54, 94);

}  // namespace

Platform::Engine::Node& BuildPageColumn(Platform::Engine::Scene& scene, std::string name) {
    using namespace UiBuild;
    Platform::Engine::Node& canvas = scene.CreateRoot(std::move(name));
    canvas.AddComponent<SceneManagement::SceneRoot>();
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(GameScenes::PageCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(PageReference);
    FitCanvasToScreen(scaler);
    Platform::UI::RectTransform& sky = Stretch(canvas, "Backdrop");
    // The image is white because its colours come from the gradient added next. Its last argument
    // makes it take taps, so those that miss the page's content end here.
    AddImage(sky, Platform::Color::White, 0.0f, true);
    auto& gradient = sky.GetNode().AddComponent<Platform::UI::UIGradient>();
    gradient.SetColor1(PageSkyTop);
    gradient.SetColor2(PageSkyBottom);
    // The column has a fixed width of 540 and is anchored to the canvas's full height, so the
    // height of 0 means no difference from the canvas. On a canvas of 600 x 1170 it is 540 x 1170,
    // with 30 units free on either side.
    return Place(canvas, "Column", {0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                 {PageReference.x, 0.0f})
        .GetNode();
}

PopUpFrame BuildPopUpFrame(Platform::Engine::Scene& scene, std::string name, Platform::Vector2 size,
                           const Platform::Color& edge) {
    using namespace UiBuild;
    Platform::Engine::Node& canvas = scene.CreateRoot(std::move(name));
    canvas.AddComponent<SceneManagement::SceneRoot>();
    // Order 10 keeps pop-ups below the onboarding overlay, whose canvas has order 95.
    canvas.AddComponent<Platform::UI::Canvas>().SetSortingOrder(PopUpCanvasOrder);
    auto& scaler = canvas.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(PageReference);
    FitCanvasToScreen(scaler);
    AddImage(Stretch(canvas, "Dim"), PopUpDim, 0.0f, true);
    Platform::UI::RectTransform& panel =
        Place(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    // The panel takes taps as well, so a tap on the card ends there and does not fall through to
    // the dim layer.
    AddImage(panel, edge, 24.0f, true);
    Platform::Engine::Node& face =
        Stretch(panel.GetNode(), "Face", 3.0f, 3.0f, 3.0f, 3.0f).GetNode();
    AddImage(Platform::UI::RectTransform::Of(face), PopUpCard, 22.0f);
    // The frame holds plain references to nodes of the scene, so it must not be kept beyond the
    // scene's life.
    return {canvas, face};
}

void BuildPageHeader(Platform::Engine::Node& column, const std::string& title,
                     std::shared_ptr<ColorPalettes::ButtonColorPalette> back,
                     const GamePresentationAssets& assets) {
    using namespace UiBuild;
    // The header is 540 - 2 * 20 = 500 wide and starts 12 units under the top bar, covering 96 to
    // 160 from the column's top. Page content should begin below that.
    Platform::UI::RectTransform& header =
        PlaceTopLeft(column, "Header", {PageMargin, PageTopBarHeight + 12.0f},
                     {PageReference.x - 2.0f * PageMargin, 64.0f});
    BuildPageBackButton(
        PlaceTopLeft(header.GetNode(), "Back", {0.0f, 3.0f}, {112.0f, 52.0f}).GetNode(), "Back",
        std::move(back), assets, 22.0f);
    // The left inset clears the 112 wide back button by 8 units. The equal right inset keeps the
    // title centred on the page and leaves it 260 units, so a long title at size 36 may not fit.
    AddLabel(Stretch(header.GetNode(), "Title", 120.0f, 0.0f, 120.0f, 0.0f), title, 36.0f,
             Platform::Render::HorizontalAlignment::Center, PageTitle,
             Platform::Render::FontWeight::Bold);
}

namespace {

void BuildBadgeMarker(Platform::Engine::Node& button, std::string_view key,
                      const GamePresentationAssets& assets) {
    // The badge's centre sits 8 units left of and 4 below the button's top-right corner, so the 30
    // unit disc sticks out 7 to the right and 11 above.
    Platform::UI::RectTransform& badge = UiBuild::Place(
        button, "Badge", {1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-8.0f, -4.0f}, {30.0f, 30.0f});
    UiBuild::AddImage(badge, Platform::Color::FromBytes(230, 56, 60), 15.0f);
    auto& amount = UiBuild::AddTextView(UiBuild::Stretch(badge.GetNode(), "Amount"), "{0}", 16.0f,
                                        Platform::Render::HorizontalAlignment::Center,
                                        Platform::Color::White, Platform::Render::FontWeight::Bold);
    auto& handler = badge.GetNode().AddComponent<ActiveAnimations::ActiveHandler>();
    // Hidden until the handler shows it. The presenter goes on the button and not on the badge, so
    // it is not on the node that is switched off.
    badge.GetNode().SetActive(false);
    auto& presenter =
        button.AddComponent<Qor::NotificationBadges::Presentation::NotificationBadgePresenter>();
    presenter.notificationBadgeController = assets.notificationBadges;
    // The presenter takes a list of keys; a page's button follows just one.
    presenter.orderedKeys = {std::string(key)};
    presenter.activeHandler = Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>(handler);
    presenter.textView = Platform::Engine::WeakRef<Qor::UI::TextView>(amount);
}

}  // namespace

void BuildNavigation(Platform::Engine::Node& column, const GamePresentationAssets& assets) {
    constexpr Platform::Vector2 Size{132.0f, 58.0f};
    constexpr float Gap = 12.0f;
    const auto palettes = ColorPalettes::GameColorPalettes::Create();
    Platform::UI::RectTransform& row =
        UiBuild::Place(column, "Navigation", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                       {0.0f, 126.0f}, {500.0f, Size.y + GameButtonBevel});
    // Distance from the row's right edge to the next button, growing by 132 + 12 = 144: 0, 144,
    // 288. Three buttons take 420 of the row's 500 units; a fourth would need 564 and run past the
    // left edge.
    float right = 0.0f;
    for (const auto& page : GameScenes::NavigationPages()) {
        Platform::UI::RectTransform& place =
            UiBuild::Place(row.GetNode(), std::string(page.label), {1.0f, 0.5f}, {1.0f, 0.5f},
                           {1.0f, 0.5f}, {-right, 0.0f}, Size);
        // Each listed page needs a loader in the assets. Without one this throws, and the rest of
        // the row is not built.
        BuildPageButton(place.GetNode(), page.sceneId, std::string(page.label), palettes.premium,
                        assets, 24.0f);
        // The badge is added after the button's own parts so that it lies over them.
        if (!page.badgeKey.empty()) BuildBadgeMarker(place.GetNode(), page.badgeKey, assets);
        right += Size.x + Gap;
    }
}

}  // namespace Qor::Falvenor::Presentation
