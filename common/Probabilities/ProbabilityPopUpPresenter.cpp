/*
 * Builds the odds pop-up's scene in code and draws the model into it. Model changes and Refresh
 * end in Show, which redraws everything from the model it is given. Rows are found again by node
 * name rather than kept in a list, so the names given on creation, "Entry 1" or "Swatch" for
 * instance, are what ties the building code to the drawing code and must stay equal in both.
 */
#include "common/Probabilities/ProbabilityPopUpPresenter.h"

#include "common/SceneManagement/SceneRoot.h"
#include "platform/core/Format.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Probabilities {

namespace {

using Platform::Vector2;
using Platform::Engine::Node;
using Platform::UI::Image;
using Platform::UI::Label;
using Platform::UI::RectTransform;

constexpr float RowHeight = 56.0f;

// Creates a child whose anchors and pivot are one and the same point, so `position` is the offset
// between that point of the parent and the same point of the child. With {1.0f, 0.5f} and x = -8,
// the child's right edge lies 8 units inside the parent's right edge.
RectTransform& Place(Node& parent, std::string name, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    Node& node = parent.CreateChild(std::move(name));
    RectTransform& rect = RectTransform::Of(node);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Label& AddLabel(RectTransform& rect, float size, Platform::Render::HorizontalAlignment alignment) {
    Label& label = rect.GetNode().AddComponent<Label>();
    label.SetFontSize(size);
    label.SetAlignment(alignment, Platform::Render::VerticalAlignment::Middle);
    label.SetColor(Platform::Color::FromBytes(240, 236, 226));
    label.SetRaycastTarget(false);
    return label;
}

// The row of entry `index` (from 0) under `rows`, made on first use.
Node& RowFor(Node& rows, std::size_t index) {
    // Names count from 1 while indices count from 0; Show relies on this when it compares the
    // number in a name with the entry count.
    const std::string name = "Entry " + std::to_string(index + 1);
    for (Node* child : rows.Children())
        if (child->Name() == name) return *child;
    // Rows hang from the top of the container, each one row height lower: index 2 sits at y =
    // -112.
    RectTransform& row = Place(rows, name, {0.5f, 1.0f},
                               {0.0f, -RowHeight * static_cast<float>(index)}, {520.0f, RowHeight});
    Image& swatch = Place(row.GetNode(), "Swatch", {0.0f, 0.5f}, {8.0f, 0.0f}, {36.0f, 36.0f})
                        .GetNode()
                        .AddComponent<Image>();
    swatch.SetCornerRadius(6.0f);
    swatch.SetRaycastTarget(false);
    // The swatch spans 8 to 44 from the left edge, so the name starting at 60 leaves a gap of 16.
    AddLabel(Place(row.GetNode(), "Name", {0.0f, 0.5f}, {60.0f, 0.0f}, {320.0f, RowHeight}), 28.0f,
             Platform::Render::HorizontalAlignment::Left);
    AddLabel(Place(row.GetNode(), "Odds", {1.0f, 0.5f}, {-8.0f, 0.0f}, {140.0f, RowHeight}), 28.0f,
             Platform::Render::HorizontalAlignment::Right);
    return row.GetNode();
}

// The first child of that name decides: the result is null when there is none or when it lacks the
// component, and Show then leaves that part of the row alone.
template <class C>
C* ChildComponent(Node& node, std::string_view child) {
    for (Node* each : node.Children())
        if (each->Name() == child) return each->GetComponent<C>();
    return nullptr;
}

}  // namespace

std::string ProbabilityPopUpPresenter::PercentText(float fraction) {
    // A third, for instance, gives "33.3%".
    return Platform::ToString(static_cast<double>(fraction) * 100.0, "0.#") + "%";
}

void ProbabilityPopUpPresenter::OnModelChanged(
    const std::shared_ptr<IProbabilityPopUpController>& model) {
    // Kept so that Refresh can draw the same model again after its entries change.
    shown = model;
    Show(model.get());
}

void ProbabilityPopUpPresenter::OnModelChangedToNull() {
    shown = nullptr;
    Show(nullptr);
}

void ProbabilityPopUpPresenter::Refresh() { Show(shown.get()); }

void ProbabilityPopUpPresenter::Show(const IProbabilityPopUpController* model) {
    // A missing title clears the label, so the text of an earlier model does not linger.
    if (Label* title = titleLabel.Get())
        title->SetText(model && model->Title() ? *model->Title() : std::string());
    Node* container = rows.Get();
    if (container == nullptr) return;
    const std::size_t count = model ? model->Entries().size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = *model->Entries()[i];
        Node& row = RowFor(*container, i);
        // The row may have been hidden by an earlier, shorter list.
        row.SetActive(true);
        if (auto* swatch = ChildComponent<Image>(row, "Swatch")) swatch->SetColor(entry.Color());
        if (auto* name = ChildComponent<Label>(row, "Name")) name->SetText(entry.Name());
        if (auto* odds = ChildComponent<Label>(row, "Odds"))
            odds->SetText(PercentText(entry.Weight()));
    }
    // Rows are hidden rather than destroyed, ready for a longer list: with three rows made and two
    // entries, "Entry 3" is switched off. Other children are left as they are.
    for (Node* child : container->Children()) {
        const std::string& name = child->Name();
        if (!name.starts_with("Entry ")) continue;
        // Skips the six characters of "Entry ". A number must follow them, as std::stoul throws
        // when it finds no digits.
        const std::size_t number = std::stoul(name.substr(6));
        if (number > count) child->SetActive(false);
    }
}

void BuildProbabilityPopUpScene(Platform::Engine::Scene scene, const std::string& name,
                                std::shared_ptr<ProbabilityPopUpControllerReactiveAsset> model) {
    Node& root = scene.CreateRoot(name + " Root");
    root.AddComponent<SceneManagement::SceneRoot>();
    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(20);
    auto& scaler = root.AddComponent<Platform::UI::CanvasScaler>();
    scaler.SetScaleMode(Platform::UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080.0f, 1920.0f});
    scaler.SetMatchWidthOrHeight(0.0f);

    Node& backdrop = root.CreateChild("Backdrop");
    RectTransform::Of(backdrop).StretchToParent(0.0f, 0.0f, 0.0f, 0.0f);
    backdrop.AddComponent<Image>().SetColor(Platform::Color::FromBytes(0, 0, 0, 160));

    RectTransform& panel = Place(root, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 720.0f});
    Image& panelImage = panel.GetNode().AddComponent<Image>();
    panelImage.SetColor(Platform::Color::FromBytes(40, 44, 58));
    panelImage.SetCornerRadius(18.0f);
    Label& title =
        AddLabel(Place(panel.GetNode(), "Title", {0.5f, 1.0f}, {0.0f, -20.0f}, {560.0f, 64.0f}),
                 36.0f, Platform::Render::HorizontalAlignment::Center);
    // The title ends 84 units below the panel's top, so the rows start 16 below it; their 600
    // units hold ten full rows of 56.
    RectTransform& rows =
        Place(panel.GetNode(), "Rows", {0.5f, 1.0f}, {0.0f, -100.0f}, {540.0f, 600.0f});

    auto& presenter = root.AddComponent<ProbabilityPopUpPresenter>();
    presenter.SetTitleLabel(title);
    presenter.SetRows(rows.GetNode());
    // Assigned last, so that the label and the rows node are already set whenever a model arrives.
    presenter.Model().AssignAsset(std::move(model));
}

}  // namespace Qor::Probabilities
