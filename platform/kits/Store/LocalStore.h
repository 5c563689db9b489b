#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kits/Store/Store.h"
#include "platform/services/Files.h"

namespace Qor::Platform::Kits::Store {

// How the player answers one purchase dialog.
struct PurchaseOutcome {
    enum class Kind { Confirm, Cancel, Fail, Decline };
    Kind What = Kind::Confirm;
    // For Fail: the store's message, such as "BillingResponseCode: NetworkError".
    std::string Message;

    static PurchaseOutcome Confirmed() { return {Kind::Confirm, {}}; }
    static PurchaseOutcome Cancelled() { return {Kind::Cancel, {}}; }
    static PurchaseOutcome Failed(std::string message) { return {Kind::Fail, std::move(message)}; }
    static PurchaseOutcome Declined() { return {Kind::Decline, {}}; }
};

// Asks the player about one purchase. The answer may come at once or later (a dialog in the
// window); it is used once.
class IPurchaseDialog {
public:
    virtual ~IPurchaseDialog() = default;
    virtual void Ask(const Product& product, std::function<void(PurchaseOutcome)> answer) = 0;
};

// Answers from a script, in order; Confirm once the script is used up.
class ScriptedPurchaseDialog final : public IPurchaseDialog {
public:
    void Push(PurchaseOutcome outcome) { script.push_back(std::move(outcome)); }
    void Ask(const Product& product, std::function<void(PurchaseOutcome)> answer) override;
    int AskedCount() const noexcept { return asked; }
    const std::vector<std::string>& AskedProductIds() const noexcept { return askedIds; }

private:
    std::deque<PurchaseOutcome> script;
    int asked = 0;
    std::vector<std::string> askedIds;
};

struct LocalStoreProduct {
    std::string Id;
    std::string LocalizedPriceString;
};

struct LocalStoreSettings {
    // The catalogue the store knows.
    std::vector<LocalStoreProduct> Catalogue;
    // Where the paid but unconfirmed purchases are kept (written atomically); none: memory only.
    std::optional<std::filesystem::path> PendingPurchasesFile;
    // When set, initialisation fails with this reason and message.
    std::optional<InitializationFailureReason> InitializationFailure;
    std::string InitializationFailureMessage;
};

// The store on one machine. Answers come on the frame after the call (at the frame loop's
// EarlyUpdate point, through the main-thread dispatcher). A purchase the dialog confirms becomes a
// transaction kept in the pending file until the listener answers Complete or confirms it; the
// kept transactions are delivered again after each initialisation, as a real store does.
//
// The pending file is outside input: a file that cannot be read as a list of transactions is
// kept aside as "<name>.corrupt" (with an error in the log) and the store starts with none.
class LocalStore final : public IStore {
public:
    LocalStore(LocalStoreSettings settings, std::shared_ptr<IPurchaseDialog> dialog,
               Services::Files files = Services::Files());
    ~LocalStore() override;

    void Initialize(std::vector<ProductDefinition> products,
                    std::weak_ptr<IStoreListener> listener) override;

    // The transactions kept now (product id, transaction id), in purchase order.
    std::vector<std::pair<std::string, std::string>> PendingTransactions() const;

    class State;

private:
    std::shared_ptr<State> state;
};

}  // namespace Qor::Platform::Kits::Store
