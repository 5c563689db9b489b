/*
 * Builds interface nodes from code in two steps. Place, PlaceTopLeft and Stretch create a named
 * child and return its rectangle; the Add functions then put an image, label or text view on that
 * rectangle's node. Each returns the new object by reference, so callers can adjust it further.
 */
#include "common/UI/UiBuild.h"

#include <utility>

namespace Qor::UI::UiBuild {

Platform::UI::RectTransform& Place(Platform::Engine::Node& parent, std::string name,
                                   Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
                                   Platform::Vector2 pivot, Platform::Vector2 position,
                                   Platform::Vector2 size) {
    Platform::Engine::Node& node = parent.CreateChild(std::move(name));
    Platform::UI::RectTransform& rect = Platform::UI::RectTransform::Of(node);
    // Anchors and pivot come first, as the size and position set after them are relative to them.
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Platform::UI::RectTransform& PlaceTopLeft(Platform::Engine::Node& parent, std::string name,
                                          Platform::Vector2 topLeft, Platform::Vector2 size) {
    // Anchors and pivot all sit at the top-left corner (0, 1). Callers give y downwards while
    // positions grow upwards, hence the sign change: (10, 20) becomes (10, -20), 20 units below
    // the parent's top edge.
    return Place(parent, std::move(name), {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                 {topLeft.x, -topLeft.y}, size);
}

Platform::UI::RectTransform& Stretch(Platform::Engine::Node& parent, std::string name, float left,
                                     float bottom, float right, float top) {
    Platform::Engine::Node& node = parent.CreateChild(std::move(name));
    Platform::UI::RectTransform& rect = Platform::UI::RectTransform::Of(node);
    // All four insets are plain floats, so a swapped order would still compile; it is left,
    // bottom, right, top.
    rect.StretchToParent(left, bottom, right, top);
    return rect;
}

Platform::UI::Image& AddImage(Platform::UI::RectTransform& rect, const Platform::Color& color,
                              float cornerRadius, bool raycastTarget) {
    Platform::UI::Image& image = rect.GetNode().AddComponent<Platform::UI::Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

Platform::UI::Label& AddLabel(Platform::UI::RectTransform& rect, std::string text, float fontSize,
                              Platform::Render::HorizontalAlignment horizontal,
                              const Platform::Color& color, Platform::Render::FontWeight weight) {
    Platform::UI::Label& label = rect.GetNode().AddComponent<Platform::UI::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(horizontal, Platform::Render::VerticalAlignment::Middle);
    label.SetColor(color);
    label.SetWeight(weight);
    // Text takes no pointer hits, unlike AddImage, where the caller decides.
    label.SetRaycastTarget(false);
    return label;
}

Qor::UI::TextView& AddTextView(Platform::UI::RectTransform& rect, std::string format,
                               float fontSize, Platform::Render::HorizontalAlignment horizontal,
                               const Platform::Color& color, Platform::Render::FontWeight weight) {
    // The view needs a label on its own node, which GetLabel later finds there. It starts empty,
    // so the raw format is never shown before the first Set.
    AddLabel(rect, "", fontSize, horizontal, color, weight);
    auto& view = rect.GetNode().AddComponent<Qor::UI::TextView>();
    // Also counts the placeholders: "{0}/{1}" gives a count of 2, so the first indexed Set creates
    // two slots.
    view.SetFormatFromSceneData(std::move(format));
    return view;
}

}  // namespace Qor::UI::UiBuild
