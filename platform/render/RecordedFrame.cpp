/*
 * Copies a draw list into a self-contained frame and answers queries about it. The commands are
 * put into draw order, while the clip, mask and gradient tables keep theirs, so the indexes stored
 * in each command still fit. Searches return pointers into the frame's own commands, which hold
 * only until the frame is destroyed or assigned over.
 */
#include "platform/render/RecordedFrame.h"

#include "platform/render/RichText.h"

namespace Qor::Platform::Render {

RecordedFrame::RecordedFrame(const DrawList& list)
    : clips(list.Clips()), masks(list.Masks()), gradients(list.Gradients()) {
    const auto& source = list.Commands();
    commands.reserve(source.size());
    for (std::size_t index : list.DrawOrder()) commands.push_back(source[index]);
}

const Rect* RecordedFrame::ClipOf(const DrawCommand& command) const {
    // A negative index means the command has no clip. Other indexes refer to this frame's table,
    // so the command must come from this frame.
    return command.clip < 0 ? nullptr : &clips[static_cast<std::size_t>(command.clip)];
}

bool RecordedFrame::IsVisible(const DrawCommand& command) const {
    // Written as a negated comparison so that a NaN alpha also counts as invisible.
    if (!(command.EffectiveColor().a > 0.0f)) return false;
    const Rect* clip = ClipOf(command);
    if (!clip) return true;
    if (clip->IsEmpty()) return false;
    const Rect bounds = Bounds(command.shape);
    // A zero-width line or a point-like shape still counts when it lies inside the clip.
    if (bounds.IsEmpty()) return clip->Contains({bounds.x, bounds.y});
    return bounds.Overlaps(*clip);
}

std::vector<const DrawCommand*> RecordedFrame::TextsContaining(std::string_view needle,
                                                               bool visibleOnly) const {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& command : commands) {
        const TextRun* text = command.As<TextRun>();
        if (!text || (visibleOnly && !IsVisible(command))) continue;
        // Searching without the tags lets a needle match across a colour change inside a word. An
        // empty needle matches every text run that passes the filter above.
        if (PlainText(text->text).find(needle) != std::string::npos) found.push_back(&command);
    }
    return found;
}

const DrawCommand* RecordedFrame::FindText(std::string_view needle, bool visibleOnly) const {
    const auto found = TextsContaining(needle, visibleOnly);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::string> RecordedFrame::PlainTexts(bool visibleOnly) const {
    std::vector<std::string> texts;
    for (const DrawCommand& command : commands) {
        const TextRun* text = command.As<TextRun>();
        if (text && (!visibleOnly || IsVisible(command))) texts.push_back(PlainText(text->text));
    }
    return texts;
}

}  // namespace Qor::Platform::Render
