/*
 * Supplies test doubles for code that shows overlay texts or looks up item presentations. The
 * overlay double keeps what it is given and also publishes it, so a test can either read the
 * stored signals or subscribe. The presentation double is filled once, in its constructor, and
 * answers later look-ups from that map while its presenting calls leave their targets untouched. A
 * helper builds the named configurations that such a map needs.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/OverlayText/IOverlayTextController.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/Subject.h"

namespace Qor::Items::Testing {

// Records every overlay text added.
class RecordingOverlayTextController final : public OverlayText::IOverlayTextController {
public:
    Platform::Rx::Observable<OverlayTextSignal> Text() override { return subject; }
    void Add(std::string text) override { Add(std::move(text), Platform::Color::White); }
    void Add(std::string text, Platform::Color textColor) override {
        // Stored before it is published, so a subscriber that reads the list during the
        // notification already finds the new signal there.
        signals.push_back({text, textColor});
        subject.OnNext(signals.back());
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const OverlayTextSignal& signal : signals) texts.push_back(signal.text);
        return texts;
    }

    std::vector<OverlayTextSignal> signals;

private:
    Platform::Rx::Subject<OverlayTextSignal> subject;
};

// Answers GetConfig from its configurations and counts the look-ups; shows nothing.
class ConfigOnlyPresentationProvider final : public IInventoryItemPresentationProvider {
public:
    using IInventoryItemPresentationProvider::GetConfig;
    using IInventoryItemPresentationProvider::Present;

    explicit ConfigOnlyPresentationProvider(
        std::vector<std::shared_ptr<InventoryItemPresentationConfig>> list) {
        for (auto& config : list) {
            // Copies the id out first, because the next statement moves the pointer away. Entries
            // must not be null, since each one is dereferenced here.
            std::string typeId = config->TypeId();
            configs.Add(std::move(typeId), std::move(config));
        }
    }

    void Present(std::string_view, Platform::UI::Image&) override {}
    Platform::Rx::Disposable Present(std::string_view, std::string_view, UI::TextView&,
                                     Platform::Rx::Observable<BigDouble>) override {
        // The amount stream is never subscribed to, so there is nothing for the returned handle to
        // release.
        return {};
    }
    void Present(std::string_view, std::string_view, UI::TextView&, std::int32_t) override {}
    void Present(std::string_view, std::string_view, UI::TextView&, float) override {}
    void Present(std::string_view, std::string_view, UI::TextView&, const BigDouble&) override {}
    Platform::Rx::Disposable Present(std::string_view, const Graphics*, const Graphics*) override {
        return {};
    }
    const InventoryItemPresentationConfig& GetConfig(std::string_view typeId) const override {
        // Counted before the map is read, so the total includes a request for an id that has no
        // configuration.
        ++lookUps;
        return *configs.At(typeId);
    }

    // Mutable because the const GetConfig has to raise it.
    mutable int lookUps = 0;

private:
    Platform::OrderedMap<std::string, std::shared_ptr<InventoryItemPresentationConfig>> configs;
};

inline std::shared_ptr<InventoryItemPresentationConfig> NamedConfig(std::string typeId,
                                                                    std::string singular,
                                                                    std::string plural) {
    return InventoryItemPresentationConfig::Builder()
        .SetTypeId(std::move(typeId))
        .SetSingular(std::move(singular))
        .SetPlural(std::move(plural))
        .Build();
}

}  // namespace Qor::Items::Testing
