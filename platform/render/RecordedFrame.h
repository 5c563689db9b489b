#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"

namespace Qor::Platform::Render {

// One frame's commands in draw order, with the questions tests ask of what would be drawn.
// "Visible" means: not fully transparent (effective alpha above 0), with a clip that is not
// empty, and with bounds that meet the clip.
class RecordedFrame {
public:
    RecordedFrame() = default;
    explicit RecordedFrame(const DrawList& list);

    const std::vector<DrawCommand>& Commands() const { return commands; }
    const std::vector<Rect>& Clips() const { return clips; }
    const Rect* ClipOf(const DrawCommand& command) const;
    const std::vector<DrawMask>& Masks() const { return masks; }
    const std::vector<LinearGradient>& Gradients() const { return gradients; }
    const DrawMask* MaskOf(const DrawCommand& command) const {
        return command.mask < 0 ? nullptr : &masks[static_cast<std::size_t>(command.mask)];
    }
    const LinearGradient* GradientOf(const DrawCommand& command) const {
        return command.gradient < 0 ? nullptr
                                    : &gradients[static_cast<std::size_t>(command.gradient)];
    }
    bool IsVisible(const DrawCommand& command) const;

    // Text runs whose plain text (tags removed) contains `needle`, in draw order.
    std::vector<const DrawCommand*> TextsContaining(std::string_view needle,
                                                    bool visibleOnly = true) const;
    // The first of them, or nullptr.
    const DrawCommand* FindText(std::string_view needle, bool visibleOnly = true) const;
    // The plain text of every text run, in draw order.
    std::vector<std::string> PlainTexts(bool visibleOnly = true) const;

    // Every command holding a `Shape`, in draw order.
    template <class Shape>
    std::vector<const DrawCommand*> All(bool visibleOnly = false) const {
        std::vector<const DrawCommand*> found;
        for (const DrawCommand& command : commands)
            if (command.As<Shape>() && (!visibleOnly || IsVisible(command)))
                found.push_back(&command);
        return found;
    }

private:
    std::vector<DrawCommand> commands;
    std::vector<Rect> clips;
    std::vector<DrawMask> masks;
    std::vector<LinearGradient> gradients;
};

}  // namespace Qor::Platform::Render
