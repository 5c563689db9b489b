#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Energy/EnergyConfig.h"
#include "common/Energy/Saving/EnergySaveData.h"
#include "common/Initalizables/Object.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISaveDataController.h"
#include "common/Saving/ISerializerToPath.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"

namespace Qor::RandomShop {
struct RandomShopConfig;
}

namespace Qor::Falvenor::Bootstrapping {

// The logs of RecordFile.
void WarnUnreadable(const std::filesystem::path& path, const std::string& reason);
void WarnUnwritten(const std::filesystem::path& path, const std::string& reason);

// A feature's record that the saved game does not hold, kept in a file of its own in the data
// folder, written whole (through the serializer, which replaces the file only once the new one
// is complete) every time the feature's save-data controller signals a change. Main thread only.
template <class Record>
class RecordFile final : public virtual Object, public Platform::Rx::IDisposable {
public:
    // The record in `path`: a new one when there is no file yet, and, with the warning "The
    // record in <path> cannot be read (<reason>); starting with a new one", also when the file
    // cannot be decoded (these features are conveniences, not progress worth failing the
    // start-up over).
    static std::shared_ptr<Record> Load(Qor::Saving::IDeserializerFromPath& reader,
                                        const std::filesystem::path& path) {
        auto record = std::make_shared<Record>();
        try {
            reader.TryDeserializeFrom(path.string(), record);
        } catch (const std::exception& error) {
            WarnUnreadable(path, error.what());
            record = nullptr;
        }
        return record ? record : std::make_shared<Record>();
    }

    // Writes `record` to `path` whenever `controller` signals. A failed write is logged as an
    // error ("Could not write <path>: <reason>"); the next change tries again.
    RecordFile(std::shared_ptr<Record> record,
               std::shared_ptr<Qor::Saving::ISaveDataController> controller,
               std::shared_ptr<Qor::Saving::ISerializerToPath> writer, std::filesystem::path path)
        : record(std::move(record)), writer(std::move(writer)), path(std::move(path)) {
        subscription = controller->OnSaveDataChangedAsObservable().Subscribe(
            [this](const Platform::Rx::Unit&) { Write(); });
    }
    ~RecordFile() override { Dispose(); }

    // Stops following the controller.
    void Dispose() override { subscription = Platform::Rx::Disposable(); }

    // How many writes have completed.
    int WriteCount() const noexcept { return writes; }

private:
    void Write() {
        try {
            writer->SerializeTo(record, path.string());
            ++writes;
        } catch (const std::exception& error) {
            WarnUnwritten(path, error.what());
        }
    }

    std::shared_ptr<Record> record;
    std::shared_ptr<Qor::Saving::ISerializerToPath> writer;
    std::filesystem::path path;
    Platform::Rx::Disposable subscription;
    int writes = 0;
};

// The launch of every feature the game's start-up leaves out: after the game's own install steps
// it runs named install steps, in dependency order (Steps()), over holder assets of its own
// (HolderAssets()), and it signs the player in (BootstrapProjectInternal::installSignIn).
//
// The steps, in order:
//   "quest conditions"  the game's quest condition factory (Quests::GameQuestConditionFactory
//                       over the battle's events, the heroes' levels and the gear chest) as
//                       Quests::IFulfillableConditionFactory; needs InstallGame, InstallHeroes
//                       and InstallGear;
//   "active events"     the local active-events request handler (no events server), as
//                       LiveOpsEvents::GetActiveLiveOpsEventsRequestHandler;
//   "energy"            the energy rules (DefaultEnergyConfig() unless an EnergyConfig is
//                       bound), the energy record of its RecordFile (EnergyFileName),
//                       InstallEnergy, the file that keeps the record, and the inventory that
//                       reaches the energy system (an EnergyInventoryDecorator over the inventory:
//                       EnergyItemId is the energy, InfiniteEnergyItemIdPrefix and a number of
//                       seconds infinite energy) under InjectionIds::EnergyInventory;
//   "notification settings"  the notification permission over the bound preferences (with a
//                       prompt nobody answers yet: there is no permission dialog on the
//                       desktop), a NotificationSettingsController over the record of its
//                       RecordFile (NotificationSettingsFileName), that permission, the cloud
//                       kit's documents and messaging and the cloud user id of the sign-in
//                       (CloudUserIdKey), as INotificationSettingsController, and its
//                       NotificationSettingsSaveDataController; needs the sign-in;
//   "live ops"          the random shop of DefaultRandomShopConfig() unless a RandomShopConfig
//                       is bound, then, after giving every battle pass's bought track the
//                       store's product of its id, InstallLiveOps; needs the two steps above it,
//                       the inventory, the rewards pop-up and the advertisements.
//   "level upgrades", "income generators", "idle income"  the idle part of the game
//                       (IdleIncomeFeatures::Steps(), over IdleIncomeFeatures'
//                       ConfigurationAssets(), which HolderAssets() holds);
//   "daily login rewards", "scene analytics", "celebration texts", "ad and performance
//                       analytics", "app rating"  the daily login rewards over
//                       the saved record and the rewards pop-up, the page and pop-up events of
//                       analytics, the celebration banners with their trigger, the rewarded
//                       advertisements' and the frame rate's analytics and the app-rating
//                       prompt with its trigger (ProgressionFeatures::Steps()).
// Further steps go into the list by name (InsertAfter) where their dependencies are met.
class AllFeatures final {
public:
    AllFeatures() = delete;

    using Step = BootstrapProjectInternal::ExtraInstallStep;

    // The scenes the features open that the game's start-up binds no loader for: the lucky
    // wheel pop-up, the energy offer pop-up and the app-rating pop-up (pop-ups shown at once), the
    // lucky draw page and
    // the battle pass page.
    static const std::vector<std::string>& PopUps();
    static const std::vector<std::string>& Pages();
    // The scene of the energy offer pop-up.
    static constexpr const char* EnergyOfferPopUp = "s_EnergyOfferPopUp";

    // The steps above, in order.
    static std::vector<Step> Steps();
    // Puts `step` right after the step named `after` (at the end when there is none).
    static void InsertAfter(std::vector<Step>& steps, const std::string& after, Step step);

    static constexpr const char* EnergyFileName = "energy.save";
    static constexpr const char* NotificationSettingsFileName = "notification-settings.save";
    static constexpr const char* EnergyItemId = "energy";
    static constexpr const char* InfiniteEnergyItemIdPrefix = "infinite-energy-";

    // The holders the steps fill, for the game's runner: the collection of live-ops events', and
    // the active lucky wheel's, battle pass's, quest reset handler's, random shop's and lucky
    // draw's, each with the empty id, and the idle income's configuration. (The energy's holders
    // are the presentation's: Energy::Presentation::EnergyPresentationAssets.)
    static Qor::Bootstrapping::BootstrappingContainer::AssetList HolderAssets();

    // Signs the player in, puts the battle pass's product into the store's catalogues
    // (`sellsBattlePass`), appends Steps() to the project's extra install steps, then the ad-free
    // mode (AdFreeMode::Apply, which gives the project its ad-free flag).
    static void Apply(BootstrapProjectInternal& project);

    // The energy of a game without energy rules of its own: 5 units, one more every 30 minutes,
    // a new player starting full, a level costing 1.
    static Qor::Energy::EnergyConfig DefaultEnergyConfig();
    // The random shop of a game without one of its own: "random-shop", three offers drawn from
    // five (one of them free), a reroll for 10 "hard-currency" or three with an advertisement.
    static std::shared_ptr<RandomShop::RandomShopConfig> DefaultRandomShopConfig();
};

}  // namespace Qor::Falvenor::Bootstrapping
