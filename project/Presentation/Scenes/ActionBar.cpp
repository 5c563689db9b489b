/*
 * Builds a unit's action bar in code. BuildActionBar sets up a one-row grid and gives the unit's
 * presenter a list entry whose template runs BuildActionTile to make a tile. Within a tile, the
 * action presenter is wired to the cooldown slider and to the config presenter, which in turn
 * holds the name text and the frame.
 */
#include "project/Presentation/Scenes/ActionBar.h"

#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/engine/Node.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "project/Presentation/Game/GameUnitActionConfigPresenter.h"
#include "project/Presentation/Game/GameUnitActionPresenter.h"
#include "project/Presentation/Game/GameUnitPresenter.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Platform::Color;
using Platform::Engine::Node;
using Platform::UI::RectTransform;

namespace Look {
constexpr Color Well = Color::FromBytes(16, 22, 40);
constexpr Color Edge = Color::FromBytes(255, 206, 64, 150);
constexpr Color Ready = Color::FromBytes(70, 120, 220);
constexpr Color Text = Color::FromBytes(240, 242, 248);
}  // namespace Look

constexpr float ActionSpacing = 6.0f;

}  // namespace

Game::Presentation::GameUnitActionPresenter& BuildActionTile(Node& root) {
    RectTransform::Of(root);  // laid out by the bar's grid, or placed by its parent
    // The frame shows only while the tile has an action.
    Node& frame = UiBuild::Stretch(root, "Frame").GetNode();
    UiBuild::AddImage(RectTransform::Of(frame), Look::Edge, 9.0f);
    // The inset of 2 leaves the edge colour as a rim, and the corner radius drops by the same 2,
    // from 9 to 7, so the rim keeps its width round the corners.
    RectTransform& well = UiBuild::Stretch(frame, "Well", 2.0f, 2.0f, 2.0f, 2.0f);
    UiBuild::AddImage(well, Look::Well, 7.0f);
    // Full while the action is ready; emptied by a use, refilling over its cooldown.
    auto& slider = well.GetNode().AddComponent<Platform::UI::Slider>();
    // Display only: the player cannot drag it. On the 0 to 1 range, a value of 0.25 fills the
    // bottom quarter of the well.
    slider.SetInteractable(false);
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(1.0f);
    slider.SetDirection(Platform::UI::SliderDirection::BottomToTop);
    RectTransform& fill = UiBuild::Stretch(well.GetNode(), "Fill");
    UiBuild::AddImage(fill, Look::Ready, 7.0f);
    slider.SetFillRect(&fill);
    slider.SetValue(1.0f);
    auto& name = UiBuild::AddTextView(UiBuild::Stretch(frame, "Name", 2.0f, 0.0f, 2.0f, 0.0f),
                                      "{0}", 14.0f, Platform::Render::HorizontalAlignment::Center,
                                      Look::Text, Platform::Render::FontWeight::Bold);
    // Only the frame is switched off. The root carries both presenters and stays active, and the
    // frame is listed in ShownWithConfig below.
    frame.SetActive(false);

    auto& action = root.AddComponent<Game::Presentation::GameUnitActionPresenter>();
    auto& config = root.AddComponent<Game::Presentation::GameUnitActionConfigPresenter>();
    config.IconTexts().emplace_back(name);
    config.ShownWithConfig().emplace_back(frame);
    action.ConfigPresenters().emplace_back(config);
    action.CooldownSliders().emplace_back(slider);
    return action;
}

void BuildActionBar(Node& bar, Game::Presentation::GameUnitPresenter& unit,
                    const GamePresentationAssets& assets) {
    auto& grid = bar.AddComponent<Platform::UI::GridLayoutGroup>();
    grid.SetCellSize(ActionTileSize);
    grid.SetSpacing({ActionSpacing, ActionSpacing});
    // With a single row, the first tile sits at the right end and later ones follow to its left, 6
    // units apart.
    grid.SetStartCorner(Platform::UI::GridLayoutGroup::Corner::UpperRight);
    grid.SetConstraint(Platform::UI::GridLayoutGroup::Constraint::FixedRowCount);
    grid.SetConstraintCount(1);
    grid.SetChildAlignment(Platform::UI::ChildAlignment::UpperRight);
    // The presenter that BuildActionTile returns is dropped here, as it stays reachable as a
    // component of the tile's root.
    Game::Presentation::GameUnitPresenter::ActionPresenterList::Template made(
        Platform::Engine::Template("Action", [](Node& root) { BuildActionTile(root); }));
    // Must come before the move below, which gives the template away.
    made.SetActive(false);
    unit.ActionPresenters().emplace_back(assets.pooledComponents, std::move(made), bar);
}

}  // namespace Qor::Falvenor::Presentation
