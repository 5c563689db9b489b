#pragma once
#include <string>

#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Node.h"
#include "platform/render/TextStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI::UiBuild {

// Small helpers that scene builders of every layer place UI elements with. Sizes and positions
// are canvas units.

// A child with its anchors, pivot, anchored position and size.
Platform::UI::RectTransform& Place(Platform::Engine::Node& parent, std::string name,
                                   Platform::Vector2 anchorMin, Platform::Vector2 anchorMax,
                                   Platform::Vector2 pivot, Platform::Vector2 position,
                                   Platform::Vector2 size);
// A child at (x, y) from its parent's top-left corner (y downwards), `size` large.
Platform::UI::RectTransform& PlaceTopLeft(Platform::Engine::Node& parent, std::string name,
                                          Platform::Vector2 topLeft, Platform::Vector2 size);
// A child stretched over its parent with insets.
Platform::UI::RectTransform& Stretch(Platform::Engine::Node& parent, std::string name,
                                     float left = 0.0f, float bottom = 0.0f, float right = 0.0f,
                                     float top = 0.0f);
// An image on the element; a raycast target only when asked (taps go through decoration).
Platform::UI::Image& AddImage(Platform::UI::RectTransform& rect, const Platform::Color& color,
                              float cornerRadius = 0.0f, bool raycastTarget = false);
Platform::UI::Label& AddLabel(
    Platform::UI::RectTransform& rect, std::string text, float fontSize,
    Platform::Render::HorizontalAlignment horizontal =
        Platform::Render::HorizontalAlignment::Center,
    const Platform::Color& color = Platform::Color::White,
    Platform::Render::FontWeight weight = Platform::Render::FontWeight::Regular);
// A label with a text view over it, the format set from scene data.
Qor::UI::TextView& AddTextView(
    Platform::UI::RectTransform& rect, std::string format, float fontSize,
    Platform::Render::HorizontalAlignment horizontal =
        Platform::Render::HorizontalAlignment::Center,
    const Platform::Color& color = Platform::Color::White,
    Platform::Render::FontWeight weight = Platform::Render::FontWeight::Regular);

}  // namespace Qor::UI::UiBuild
