/*
 * Connects small widgets to services: the link buttons subscribe to clicks while enabled and pass
 * a link to the link opener, and the text widgets write a user id, a version or a language name
 * into a TextView. References to other components are weak and are tested at each use, so a
 * missing one turns that step into nothing. Services are tested for null in the same way, at the
 * moment of the click or of the display.
 */
#include <string>

#include "common/UI/LocaleButtonHandler.h"
#include "common/UI/OpenLinkButton.h"
#include "common/UI/PercentEncoding.h"
#include "common/UI/SendSupportMailLinkButton.h"
#include "common/UI/UserIdText.h"
#include "common/UI/VersionText.h"
#include "platform/core/Format.h"

namespace Qor::UI {

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position, so the loop below would never end.
    if (from.empty()) return text;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // The search resumes after the inserted text, so a `to` that itself contains `from` is not
        // replaced again.
        at += to.size();
    }
    return text;
}

template <class C>
Platform::Engine::WeakRef<C> OwnComponent(const Platform::Engine::Component& component) {
    // A node without the component gives an empty reference, which the callers' Get() checks treat
    // as absent.
    C* found = component.GetComponent<C>();
    return found ? Platform::Engine::WeakRef<C>(*found) : Platform::Engine::WeakRef<C>();
}

}  // namespace

// --- OpenLinkButton ------------------------------------------------------------------------------

void OpenLinkButton::OnEnable() {
    auto* clicked = button.Get();
    if (!clicked) return;
    // `url` and `linkOpener` are read at the click, so values changed while enabled apply from the
    // next click.
    subscription = clicked->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (linkOpener) linkOpener->OpenLink(url);
    });
}

// The callback holds a raw `this`, so the subscription must end here; a later enable makes a fresh
// one.
void OpenLinkButton::OnDisable() { subscription.Dispose(); }

void OpenLinkButton::ResetInEditor() { button = OwnComponent<Platform::UI::Button>(*this); }

// --- SendSupportMailLinkButton -------------------------------------------------------------------

std::string SendSupportMailLinkButton::Link() const {
    std::string text = body;
    if (includeVersionNumberInBody) {
        // Without application info the label stays and only its value is empty: the line reads
        // "Version: ".
        const std::string version = applicationInfo ? applicationInfo->Version() : std::string();
        text += lineBreak;
        text += Platform::Format(versionNumberFormat, PercentEncode(version));
    }
    if (includeUserIdInBody) {
        const std::string userId =
            userIdAsset && userIdAsset->HasValue() ? userIdAsset->Value() : std::string();
        text += lineBreak;
        text += Platform::Format(userIdFormat, PercentEncode(userId));
    }
    const std::string productName =
        applicationInfo ? applicationInfo->ProductName() : std::string();
    // Only the inserted name is encoded: "{AppName} help" with the product name "My App" becomes
    // "My%20App help".
    const std::string filledSubject = ReplaceAll(subject, "{AppName}", PercentEncode(productName));
    return Platform::Format(format, mailAdress, filledSubject, text);
}

void SendSupportMailLinkButton::OnEnable() {
    auto* clicked = button.Get();
    if (!clicked) return;
    // The link is built anew for each click, so it carries the user id current at that moment
    // rather than the one at enabling.
    subscription = clicked->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
        if (linkOpener) linkOpener->OpenLink(Link());
    });
}

void SendSupportMailLinkButton::OnDisable() { subscription.Dispose(); }

void SendSupportMailLinkButton::ResetInEditor() {
    button = OwnComponent<Platform::UI::Button>(*this);
}

// --- UserIdText ----------------------------------------------------------------------------------

void UserIdText::OnModelChanged(const std::string& model) {
    if (auto* view = userIdTextView.Get()) view->Set(model);
    auto* copy = copyButton.Get();
    if (!copy) return;
    // The callback outlives this call, so it keeps its own copy of the text instead of the
    // reference `model`.
    const std::string shown = model;
    ModelSubscriptions().Add(copy->OnClick().Subscribe([this, shown](const Platform::Rx::Unit&) {
        if (clipboard) clipboard->SetText(shown);
    }));
}

void UserIdText::ResetInEditor() {
    ReactiveAssetReferenceComponent<std::string>::ResetInEditor();
    userIdTextView = OwnComponent<TextView>(*this);
}

// --- VersionText ---------------------------------------------------------------------------------

void VersionText::OnCreate() {
    // A view that is already set is kept; the node is searched only when there is none.
    if (!textView.Get()) textView = OwnComponent<TextView>(*this);
    if (auto* view = textView.Get())
        view->Set(applicationInfo ? applicationInfo->Version() : std::string());
}

void VersionText::ResetInEditor() { textView = OwnComponent<TextView>(*this); }

// --- LocaleButtonHandler -------------------------------------------------------------------------

void LocaleButtonHandler::Initialize() {
    // Runs from OnCreate or from SetLocaleName, whichever comes first, so a name set before
    // creation still reaches the view. The search is made once: a TextView added to the node later
    // is not picked up.
    if (isInitalized) return;
    isInitalized = true;
    textView = OwnComponent<TextView>(*this);
}

void LocaleButtonHandler::SetLocaleName(std::string name) {
    Initialize();
    localeName = std::move(name);
    if (auto* view = textView.Get()) view->Set(localeName);
}

}  // namespace Qor::UI
