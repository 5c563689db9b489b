#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/core/Color.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/ui/Sprite.h"

namespace Qor::ScreenEffects {

// The queue of celebration banners (a header, a content line, an icon and two colours) that a
// presenter shows one at a time.
class ICelebrationTextController : public virtual Object {
public:
    // One banner; records are reused, and only the controller writes them.
    class CelebrationText {
    public:
        const std::string& Header() const noexcept { return header; }
        const std::string& Content() const noexcept { return content; }
        const Platform::UI::Sprite& Sprite() const noexcept { return sprite; }
        const Platform::Color& PrimaryColor() const noexcept { return primaryColor; }
        const Platform::Color& SecondaryColor() const noexcept { return secondaryColor; }

        void Set(std::string headerText, std::string contentText, Platform::UI::Sprite icon,
                 Platform::Color primary, Platform::Color secondary) {
            header = std::move(headerText);
            content = std::move(contentText);
            sprite = icon;
            primaryColor = primary;
            secondaryColor = secondary;
        }

    private:
        std::string header;
        std::string content;
        Platform::UI::Sprite sprite{};
        Platform::Color primaryColor{1, 1, 1, 1};
        Platform::Color secondaryColor{1, 1, 1, 1};
    };

    virtual void Enqueue(std::string header, std::string content, Platform::UI::Sprite sprite,
                         Platform::Color primaryColor, Platform::Color secondaryColor) = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanDisplay() const = 0;
    // One event per accepted request.
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnTextAdded() = 0;
    // The oldest waiting banner and the action that gives its record back; false (both emptied)
    // when none waits.
    virtual bool TryDequeue(std::shared_ptr<const CelebrationText>& celebrationText,
                            std::function<void()>& returnAction) = 0;
    virtual void SetEnabled(bool isEnabled) = 0;

protected:
    ICelebrationTextController() = default;
};

}  // namespace Qor::ScreenEffects
