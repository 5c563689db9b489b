/*
 * Checks the presenters that put item amounts, icons and colours on screen, from the basic amount
 * presenter up to those for an owned amount, a single item, a collection and a requirement. A
 * recording provider replaces the real presentation: it writes type, format and amount into a text
 * view, so the label's text shows what the presenter passed on. The fixture builds a small scene
 * with one text and two images and wires a presenter to them. Most tests set the provider and text
 * entries first, then present an item or set a model and read the label again after each change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "common/Inventory/Presentation/InventoryItemPresenters.h"
#include "common/UI/TextView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Qor::Items {
namespace {

// Writes "<type>|<format>|<amount>" into the text and colours primaries red, secondaries blue.
class RecordingProvider final : public IInventoryItemPresentationProvider {
public:
    using IInventoryItemPresentationProvider::GetConfig;
    using IInventoryItemPresentationProvider::Present;
    std::vector<std::string> imagesFilled;

    // Records the type alone and leaves the image untouched, so a test can count the fills without
    // loading a picture.
    void Present(std::string_view typeId, Platform::UI::Image&) override {
        imagesFilled.emplace_back(typeId);
    }
    // The inherited PresentEach handles the changing amounts. The caller receives the Disposable
    // and with it the control over how long the text follows the stream.
    Platform::Rx::Disposable Present(std::string_view typeId, std::string_view format,
                                     UI::TextView& view,
                                     Platform::Rx::Observable<BigDouble> amount) override {
        return PresentEach(typeId, format, view, std::move(amount));
    }
    // An empty format reads as an empty text (a type that hides its amount).
    void Present(std::string_view t, std::string_view f, UI::TextView& v, std::int32_t a) override {
        // This overload alone treats an empty format as an empty text, so the test that hides the
        // text presents int amounts.
        v.Set(f.empty() ? std::string()
                        : std::string(t) + "|" + std::string(f) + "|" + std::to_string(a));
    }
    void Present(std::string_view t, std::string_view f, UI::TextView& v, float a) override {
        // std::to_string writes a float with six decimals, so 2.5 appears as "2.500000". This also
        // tells a float apart from the other amount types in the expected texts.
        v.Set(std::string(t) + "|" + std::string(f) + "|" + std::to_string(a));
    }
    void Present(std::string_view t, std::string_view f, UI::TextView& v,
                 const BigDouble& a) override {
        // The cast drops any fraction, so big amounts read as whole numbers such as "100".
        v.Set(std::string(t) + "|" + std::string(f) + "|" +
              std::to_string(static_cast<int>(a.ToDouble())));
    }
    // Either list may be null and is then skipped. The colours are set once and nothing is
    // followed, so the returned Disposable is empty.
    Platform::Rx::Disposable Present(std::string_view, const Graphics* primary,
                                     const Graphics* secondary) override {
        if (primary)
            for (auto* g : *primary) g->SetColor(Platform::Color{1, 0, 0, 1});
        if (secondary)
            for (auto* g : *secondary) g->SetColor(Platform::Color{0, 0, 1, 1});
        return {};
    }
    // Throws so that a presenter which asks for a configuration fails its test instead of passing
    // unnoticed.
    const InventoryItemPresentationConfig& GetConfig(std::string_view) const override {
        throw Platform::InvalidOperationException("not used");
    }
};

// The members depend on those above them: the scene comes from the engine and the nodes from the
// scene, so the declaration order must stay. The label and the text view share a node, and the
// tests read from the label what was written through the view.
struct Fixture {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Items");
    Platform::Engine::Node& textNode = scene.CreateRoot("Text");
    Platform::UI::Label& label = textNode.AddComponent<Platform::UI::Label>();
    UI::TextView& text = textNode.AddComponent<UI::TextView>();
    Platform::Engine::Node& imageNode = scene.CreateRoot("Image");
    Platform::UI::Image& icon = imageNode.AddComponent<Platform::UI::Image>();
    Platform::UI::Image& frame = scene.CreateRoot("Frame").AddComponent<Platform::UI::Image>();
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    InventoryItemAmountPresenter presenter;

    Fixture() {
        presenter.presentationProvider = provider;
        // An entry holds the default format, the view to write to and formats for single types.
        // Here "soft-currency" has a format of its own, while "gem" uses the default.
        presenter.texts.push_back({"{amount}", &text, {{"soft-currency", "{amount} {sprite}"}}});
        presenter.images = {&icon};
        presenter.primaryColorImages = {&icon};
        presenter.secondaryColorImages = {&frame};
        // "gem" is listed twice on purpose, green and then white, to show that the first match is
        // the one used.
        presenter.primaryColorOverrides = {{"gem", Platform::Color{0, 1, 0, 1}},
                                           {"gem", Platform::Color{1, 1, 1, 1}}};
    }
};

TEST(InventoryItemAmountPresenter, UsesTheTypesFormatOverrideAndTheFirstColourOverride) {
    Fixture f;
    f.presenter.Present<std::int32_t>("soft-currency", 5);
    EXPECT_EQ(f.label.Text(), "soft-currency|{amount} {sprite}|5");
    // There is no override for "soft-currency", so the provider's red stays on the primary image.
    EXPECT_EQ(f.icon.GetColor().r, 1.0f);
    f.presenter.Present<float>("gem", 2.5f);
    EXPECT_EQ(f.label.Text(), "gem|{amount}|2.500000");
    EXPECT_EQ(f.icon.GetColor().g, 1.0f);  // the first override for "gem": green
    EXPECT_EQ(f.icon.GetColor().r, 0.0f);
    EXPECT_EQ(f.frame.GetColor().b, 1.0f);  // no secondary override: the type's colour
    EXPECT_EQ(f.provider->imagesFilled, (std::vector<std::string>{"soft-currency", "gem"}));
    EXPECT_EQ(f.presenter.texts[0].GetFormatForType(""), "{amount}");
}

TEST(InventoryItemAmountPresenter, FollowsAnObservableAmountUntilClearedAndClearKeepsTheLooks) {
    Fixture f;
    Platform::Rx::ReactiveProperty<BigDouble> amount(BigDouble(100));
    // The current amount is shown as soon as the stream is presented: 100 appears before the first
    // change.
    f.presenter.Present("gem", Platform::Rx::Observable<BigDouble>(amount));
    EXPECT_EQ(f.label.Text(), "gem|{amount}|100");
    amount.Set(BigDouble(70));
    EXPECT_EQ(f.label.Text(), "gem|{amount}|70");
    f.presenter.Clear();
    EXPECT_EQ(f.label.Text(), "");
    // Clear must have ended the subscription, otherwise this change would write "5" into the
    // emptied text. The green set before Clear remains.
    amount.Set(BigDouble(5));
    EXPECT_EQ(f.label.Text(), "");
    EXPECT_EQ(f.icon.GetColor().g, 1.0f);
    // A cleared presenter can be used again, here with a whole item that brings its own type and
    // amount.
    f.presenter.Present(InventoryItem("soft-currency", 3));
    EXPECT_EQ(f.label.Text(), "soft-currency|{amount} {sprite}|3");
}

// A counter's flying icons, whose amount in flight the test sets.
class InFlight final : public Platform::Engine::Component, public IInFlightAmountSource {
public:
    Platform::Rx::IReadOnlyReactiveProperty<float>& TotalOutstandingAmount() noexcept override {
        return total;
    }
    Platform::Rx::ReactiveProperty<float> total{30.0f};
};

TEST(OwnedInventoryItemPresenter, ShowsTheOwnedAmountLessWhatIsStillInFlight) {
    Fixture f;
    auto inventory = std::make_shared<Inventory>();
    inventory->Add("gem", BigDouble(100), "test");
    auto& icons = f.scene.CreateRoot("Icons").AddComponent<InFlight>();
    // A reference into the component, so it must not be used once the icons' node has been
    // destroyed further down.
    auto& inFlight = icons.total;
    auto& owned = f.scene.CreateRoot("Owned").AddComponent<OwnedInventoryItemPresenter>();
    owned.SetInventory(inventory);
    // A weak reference, because the icons may be destroyed while the owned-amount presenter lives
    // on. The end of the test relies on this.
    owned.SetFlyingIconsPresenter(Platform::Engine::WeakRef<IInFlightAmountSource>(icons));
    owned.Presenter().presentationProvider = f.provider;
    owned.Presenter().texts.push_back({"{amount}", &f.text, {}});
    // The inventory, icons, provider and text are all in place before the model is set, since
    // setting it shows the amount: 100 owned less 30 in flight gives 70.
    owned.Model().Set("gem");
    EXPECT_EQ(f.label.Text(), "gem|{amount}|70");
    // A change in flight alone refreshes the text: 100 less 12 gives 88. At 0 the full 100 shows,
    // and a later add to the inventory is followed too.
    inFlight.Set(12.0f);
    EXPECT_EQ(f.label.Text(), "gem|{amount}|88");
    inFlight.Set(0.0f);
    EXPECT_EQ(f.label.Text(), "gem|{amount}|100");
    inventory->Add("gem", BigDouble(5), "test");
    EXPECT_EQ(f.label.Text(), "gem|{amount}|105");
    owned.Model().Set("");
    EXPECT_EQ(f.label.Text(), "");  // the previous model's presentation is cleared

    // Once the flying icons are gone, nothing is held back.
    inFlight.Set(40.0f);
    // The source reports 40 at the moment it goes away. If that were still held back, the text
    // below would read 65 instead of 105.
    icons.GetNode().Destroy();
    f.engine.Step(0.0f);
    owned.Model().Set("gem");
    EXPECT_EQ(f.label.Text(), "gem|{amount}|105");
}

TEST(InventoryItemPresenter, HidesItsTextWhenItReadsEmpty) {
    Fixture f;
    auto& item = f.scene.CreateRoot("Item").AddComponent<InventoryItemPresenter>();
    item.Presenter().presentationProvider = f.provider;
    item.Presenter().texts.push_back({"{amount}", &f.text, {}});
    // Takes the text view to watch. When its text reads empty, the whole node is switched off and
    // not just left blank.
    item.SetHideTextIfEmpty(true, &f.text);
    item.Present("gem", 4);
    EXPECT_EQ(f.label.Text(), "gem|{amount}|4");
    EXPECT_TRUE(f.textNode.ActiveSelf());
    // Setting a model shows the item's own type and amount, as Present does with loose values, and
    // a null model clears the text.
    item.Model().Set(std::make_shared<const InventoryItem>("gem", 2));
    EXPECT_EQ(f.label.Text(), "gem|{amount}|2");
    item.Model().Set(nullptr);
    EXPECT_EQ(f.label.Text(), "");
    // With an empty format the provider writes an empty text, which is the case that must hide the
    // node.
    item.Presenter().texts[0].Format = "";
    item.Present("gem", 4);
    EXPECT_FALSE(f.textNode.ActiveSelf());
    // Hiding must not be final: once the format gives a text again, the next Present switches the
    // node back on.
    item.Presenter().texts[0].Format = "{amount}";
    item.Present("gem", 4);
    EXPECT_TRUE(f.textNode.ActiveSelf());
}

TEST(InventoryItemCollectionPresenter, ShowsOneViewPerHeldItemAndHidesItOnEveryRemoval) {
    Fixture f;
    std::vector<InventoryItemPresenter*> views;
    for (int i = 0; i < 2; ++i) {
        auto& view =
            f.scene.CreateRoot("View " + std::to_string(i)).AddComponent<InventoryItemPresenter>();
        view.Presenter().presentationProvider = f.provider;
        views.push_back(&view);
    }
    auto& holder = f.scene.CreateRoot("Collection");
    // The holder stays inactive while the component is added and wired up, so its views and its
    // inventory are known before it becomes active.
    holder.SetActive(false);
    auto& collection = holder.AddComponent<InventoryItemCollectionPresenter>();
    collection.SetItemPresenters(views);
    // Queueing makes the views available and hides them until an item needs one.
    collection.QueueItemPresenters();
    EXPECT_FALSE(views[0]->GetNode().ActiveSelf());
    auto inventory = std::make_shared<Inventory>();
    inventory->Add("gem", BigDouble(3), "test");
    collection.Model().Set(inventory);
    // The gem was in the inventory before activation, so the first view must be filled from the
    // existing stock and not from an add event.
    holder.SetActive(true);
    EXPECT_EQ(collection.ShownCount(), 1u);
    EXPECT_TRUE(views[0]->GetNode().ActiveSelf());
    inventory->Add("key", BigDouble(1), "test");
    EXPECT_EQ(collection.ShownCount(), 2u);
    EXPECT_TRUE(views[1]->GetNode().ActiveSelf());
    inventory->Add("coin", BigDouble(1), "test");  // no view left: ignored
    EXPECT_EQ(collection.ShownCount(), 2u);
    // A partial removal hides the view as well, although gems remain. The count drops from 2 to 1,
    // so the coin that found no view earlier is not given the freed one.
    EXPECT_TRUE(inventory->TryRemove("gem", BigDouble(1), "spend"));  // a stack of 2 remains
    EXPECT_EQ(collection.ShownCount(), 1u);
    EXPECT_FALSE(views[0]->GetNode().ActiveSelf());
}

TEST(InventoryItemAmountRequirementPresenter, ShowsTheNeededAmountAndTheCurrentOneInSlotOne) {
    Fixture f;
    auto& node = f.scene.CreateRoot("Requirement");
    auto& currentLabel = node.AddComponent<Platform::UI::Label>();
    auto& current = node.AddComponent<UI::TextView>();
    // The format has two slots, numbered from 0. The presenter fills slot 1 with the current
    // amount, while the needed amount goes to the separate text entry above.
    current.SetFormatString("{0}/{1}", 2);
    auto& requirement =
        f.scene.CreateRoot("Needed").AddComponent<InventoryItemAmountRequirementPresenter>();
    requirement.Presenter().presentationProvider = f.provider;
    requirement.Presenter().texts.push_back({"{amount}", &f.text, {}});
    requirement.SetCurrentAmountText(&current);
    // The needed amount is a float and so reads "5.000000" through the provider, whereas the
    // current amount is passed as finished text and appears unchanged.
    requirement.Present("gem", 5.0f, "3");
    EXPECT_EQ(f.label.Text(), "gem|{amount}|5.000000");
    EXPECT_EQ(currentLabel.Text(), "/3");  // slot 0 is not set: only the current amount shows
}

}  // namespace
}  // namespace Qor::Items
