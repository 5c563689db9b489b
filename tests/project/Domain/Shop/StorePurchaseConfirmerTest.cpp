/*
 * Plays purchases through the local store, the purchase manager, an offer and the confirmer, with
 * a small text file as the saved game. A purchase grants gems and notes its transaction in the
 * record; the store's transaction is confirmed after a save holding both, and the note is then
 * removed and saved again. Each GameRun on the same folder acts as a new start of the game, which
 * is how the tests check that a kill or a failed save neither repeats a reward nor loses the open
 * transaction.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/Inventory/Inventory.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopOfferController.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/services/Files.h"
#include "platform/tasks/FrameLoop.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Shop/StorePurchaseConfirmer.h"

namespace Qor::Falvenor::Shop {
namespace {

namespace StoreKit = Platform::Kits::Store;
using Platform::Tasks::Task;

// The purchase product needs a scene loader; this one does nothing and holds a null scene.
class SilentLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override {}
    void Unload() override {}
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

constexpr const char* Product = "com.qor.falvenor.gems1";

// One run of the game as far as the shop and the store go. The "saved game" is a small text file
// of the gem amount and the granted transactions, written whole.
struct GameRun {
    // Wires the objects, loads the save and then initializes them. The confirmer keeps a lambda
    // holding this, so a GameRun must stay at its address while the confirmer can still save.
    explicit GameRun(const std::filesystem::path& folder, std::function<void()> afterSave = {})
        : folder(folder), afterSave(std::move(afterSave)) {
        StoreKit::LocalStoreSettings settings;
        settings.Catalogue = {{Product, "$0.99"}};
        // Kept in the run's folder, so a later GameRun on that folder finds transactions left open
        // by an earlier one.
        settings.PendingPurchasesFile = folder / "store-pending.json";
        store = std::make_shared<StoreKit::LocalStore>(settings, dialog);
        manager = std::make_shared<InAppPurchases::InAppPurchaseManager>(
            store, std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>());
        product = std::make_shared<InAppPurchases::ConsumableInAppPurchase>(
            Product, manager, std::make_shared<SilentLoader>());
        option = std::make_shared<Qor::Shop::InAppPurchasePurchaseOption>(product);
        auto reward = std::make_shared<Qor::Shop::CurrencyPurchaseReward>(
            inventory, "hard-currency", BigDouble(80), Product);
        offer = std::make_shared<Qor::Shop::ShopOfferController>(
            Product, "", "HardCurrencyOffers", 0,
            std::vector<Qor::Shop::ShopOfferController::RewardPointer>{reward}, option);
        // Loaded before anything is initialized: the record must already name the granted
        // transactions when the store reports its pending ones, or the confirmer could not tell
        // that their reward was given.
        LoadSave();
        confirmer =
            std::make_shared<StorePurchaseConfirmer>(manager, record, [this] { return Save(); });
        manager->Initialize();
        product->Initialize();
        option->Initialize();
        confirmer->Initialize();
    }

    void LoadSave() {
        const auto text = files.TryReadAllText(folder / "save.txt");
        // No file means a first run: inventory and record stay as they were made.
        if (!text) return;
        std::istringstream in(*text);
        double gems = 0;
        in >> gems;
        // The text is the gem amount followed by transaction ids, such as "80.000000 id1 id2". Ids
        // are split at white space, so they must not contain any. The product is not in the file;
        // each id gets the one Product of this test.
        inventory->Add("hard-currency", BigDouble(gems), "load");
        std::string transaction;
        while (in >> transaction) record->GrantedTransactions.Add(transaction, Product);
    }

    // Writes at the end of the frame, as the game's save controller does.
    Task<void> Save() {
        Task<void> endOfFrame =
            Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate);
        co_await endOfFrame;
        // Thrown before anything is written, so a failed save leaves the previous file as it was
        // and does not call afterSave.
        if (failSaves) throw Platform::IOException("disk full");
        // Amount and transactions are read after the wait, so the file holds the state at the end
        // of the frame, and both go into one write. Saved apart, a kill between them could keep
        // the gems without the note that they were granted.
        std::string text = std::to_string(inventory->GetItem("hard-currency")->Amount().ToDouble());
        for (const auto& [transaction, product] : record->GrantedTransactions)
            text += " " + transaction;
        files.WriteAllTextAtomic(folder / "save.txt", text);
        // Runs once the file is in place, which lets a test look at the store, or end the process,
        // exactly between the save and the confirmation.
        if (afterSave) afterSave();
    }

    double Gems() const { return inventory->GetItem("hard-currency")->Amount().ToDouble(); }

    std::filesystem::path folder;
    std::function<void()> afterSave;
    bool failSaves = false;
    Platform::Services::Files files;
    Platform::Tasks::FrameLoop loop;
    std::shared_ptr<StoreKit::ScriptedPurchaseDialog> dialog =
        std::make_shared<StoreKit::ScriptedPurchaseDialog>();
    std::shared_ptr<StoreKit::LocalStore> store;
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> manager;
    std::shared_ptr<InAppPurchases::ConsumableInAppPurchase> product;
    std::shared_ptr<Qor::Shop::InAppPurchasePurchaseOption> option;
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<Qor::Shop::ShopOfferController> offer;
    std::shared_ptr<ShopSaveData> record = std::make_shared<ShopSaveData>();
    std::shared_ptr<StorePurchaseConfirmer> confirmer;
};

class StorePurchases : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs apart. The path is fixed before the test body
        // forks, so parent and child use the same folder.
        folder = std::filesystem::temp_directory_path() /
                 ("qor-store-purchases-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    Platform::LogCapture capture;
};

TEST_F(StorePurchases, AreConfirmedOnlyAfterTheSaveThatHoldsTheirRewards) {
    GameRun run(folder);
    run.loop.RunFrames(1);
    std::vector<std::string> seenAtSave;
    // Notes how many transactions the store still holds open at the moment of each save.
    run.afterSave = [&] {
        seenAtSave.push_back(std::to_string(run.store->PendingTransactions().size()));
    };
    auto purchase = run.offer->TryPurchase(run.option);
    run.loop.RunFrames(4);
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_TRUE(purchase.Result().IsSuccess);
    EXPECT_EQ(run.Gems(), 80.0);
    // The first save still had the transaction open; the second, after the confirmation, not.
    EXPECT_EQ(seenAtSave, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(run.record->GrantedTransactions.Count(), 0u);
}

TEST_F(StorePurchases, AKillBetweenTheSaveAndTheConfirmationGrantsNothingTwice) {
    // The child process stands for a game that is killed. _exit runs no destructors and no
    // TearDown, so the files stay for the parent.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The first run: buy, and die right after the saved game holding the reward was written.
        GameRun first(folder, [] { _exit(0); });
        first.loop.RunFrames(1);
        auto purchase = first.offer->TryPurchase(first.option);
        first.loop.RunFrames(10);
        _exit(3);  // never reached: the save ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 comes from the exit in afterSave; 3 would mean that ten frames passed without a finished
    // save.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    GameRun next(folder);
    // The gems come from the file alone, as no frame has run yet.
    EXPECT_EQ(next.Gems(), 80.0);
    ASSERT_EQ(next.record->GrantedTransactions.Count(), 1u);
    ASSERT_EQ(next.store->PendingTransactions().size(), 0u);  // not read until initialised
    // The store now reports the open transaction. Its id is in the record, so it is confirmed
    // without a second grant: still 80, not 160.
    next.loop.RunFrames(3);
    EXPECT_EQ(next.Gems(), 80.0);
    EXPECT_TRUE(next.store->PendingTransactions().empty());
    EXPECT_EQ(next.record->GrantedTransactions.Count(), 0u);

    // A third start shows that the cleanup was saved too: no open transaction and no further gems.
    GameRun third(folder);
    third.loop.RunFrames(3);
    EXPECT_EQ(third.Gems(), 80.0);
    EXPECT_TRUE(third.store->PendingTransactions().empty());
}

TEST_F(StorePurchases, ATransactionWithoutASavedRecordIsKeptByTheStore) {
    {
        GameRun first(folder);
        // The saves of this run fail, so the confirmer gets no save to confirm after and the
        // transaction stays open.
        first.failSaves = true;
        first.loop.RunFrames(1);
        auto purchase = first.offer->TryPurchase(first.option);
        first.loop.RunFrames(4);
        EXPECT_EQ(first.store->PendingTransactions().size(), 1u);
    }
    GameRun next(folder);
    next.loop.RunFrames(3);
    // The first run's gems were never written. With no record of the transaction, the new run
    // neither grants nor confirms it, so the store still holds it.
    EXPECT_EQ(next.Gems(), 0.0);
    EXPECT_EQ(next.store->PendingTransactions().size(), 1u);
}

}  // namespace
}  // namespace Qor::Falvenor::Shop
