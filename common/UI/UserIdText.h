#pragma once
#include <memory>
#include <string>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/services/IClipboard.h"
#include "platform/ui/Button.h"

namespace Qor::UI {

// Shows the user id in slot 0 of its label; each click of the copy button (when there is one)
// copies the id shown to the clipboard. The click belongs to the id: a new id replaces it.
class UserIdText final : public ReactiveAssets::ReactiveAssetReferenceComponent<std::string> {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<TextView> userIdTextView;
    Platform::Engine::WeakRef<Platform::UI::Button> copyButton;
    std::shared_ptr<Platform::Services::IClipboard> clipboard;

    void ResetInEditor();

protected:
    void OnModelChanged(const std::string& model) override;
};

}  // namespace Qor::UI
