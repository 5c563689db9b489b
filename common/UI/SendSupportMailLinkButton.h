#pragma once
#include <memory>
#include <string>

#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/ILinkOpener.h"
#include "platform/ui/Button.h"

namespace Qor::UI {

// While enabled, each click of the button opens a pre-filled support mail
//   "mailto:{0}?subject={1}&body={2}"
// with the address, the subject (every "{AppName}" replaced by the application's product name)
// and the body: its opening text, then with includeVersionNumberInBody "%0D%0A" and
// "Version: {0}" with the application's version, then with includeUserIdInBody "%0D%0A" and
// "User ID: {0}" with the current user id.
//
// The values put in (the product name, the version, the user id) are percent-encoded
// (PercentEncode), so none of them can end the subject or the body, add a header or a recipient
// ("&cc=", "?bcc=") or break a line; the address, the subject and the body's opening text are the
// scene's own settings and go in as they are ("%0D%0A" in them stays a line break).
class SendSupportMailLinkButton final : public Platform::Engine::Component {
public:
    static constexpr const char* format = "mailto:{0}?subject={1}&body={2}";
    static constexpr const char* versionNumberFormat = "Version: {0}";
    static constexpr const char* userIdFormat = "User ID: {0}";
    static constexpr const char* lineBreak = "%0D%0A";

    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    std::string mailAdress;
    std::string subject;
    std::string body;
    bool includeVersionNumberInBody = true;
    std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<std::string>> userIdAsset;
    bool includeUserIdInBody = true;
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener;
    std::shared_ptr<const Platform::Services::ApplicationInfo> applicationInfo;

    // The link a click opens now.
    std::string Link() const;
    void ResetInEditor();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::UI
