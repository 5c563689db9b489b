#pragma once
#include <string>

#include "common/UI/TextView.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"

namespace Qor::UI {

// Holds a language's name and shows it in slot 0 of the TextView on its node.
class LocaleButtonHandler final : public Platform::Engine::Component {
public:
    const std::string& LocaleName() const noexcept { return localeName; }
    void SetLocaleName(std::string name);

protected:
    void OnCreate() override { Initialize(); }

private:
    void Initialize();

    std::string localeName;
    Platform::Engine::WeakRef<TextView> textView;
    bool isInitalized = false;
};

}  // namespace Qor::UI
