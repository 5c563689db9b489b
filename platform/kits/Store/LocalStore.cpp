/*
 * Runs a local store whose shared State is also the controller handed to the listener. Calls only
 * post work to the frame loop; the work asks the dialog, turns a confirmed answer into a pending
 * transaction, saves it and then delivers it to the listener. A transaction leaves the pending
 * list through Finish, reached when the listener answers Complete or confirms later. Initialize
 * loads the saved list and delivers what is still pending. Posted work and dialog callbacks hold
 * State weakly, so they do nothing once it is gone.
 */
#include "platform/kits/Store/LocalStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Platform::Kits::Store {

std::string_view NameOf(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        // Shares the final return with values outside the enumeration; both read "Unknown".
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

std::string_view NameOf(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

void ScriptedPurchaseDialog::Ask(const Product& product,
                                 std::function<void(PurchaseOutcome)> answer) {
    ++asked;
    askedIds.push_back(product.Id);
    PurchaseOutcome outcome = PurchaseOutcome::Confirmed();
    if (!script.empty()) {
        outcome = std::move(script.front());
        script.pop_front();
    }
    // The script entry is taken before the callback runs, so an Ask made from inside it gets the
    // next entry.
    answer(std::move(outcome));
}

struct Transaction {
    std::string ProductId;
    std::string TransactionId;
};

// Has to be owned by a shared_ptr, because Later and Initialize use weak_from_this and
// shared_from_this. A listener that keeps the controller keeps this state alive after the
// LocalStore itself is destroyed, and posted work then still runs.
class LocalStore::State final : public IStoreController,
                                public std::enable_shared_from_this<LocalStore::State> {
public:
    LocalStoreSettings settings;
    std::shared_ptr<IPurchaseDialog> dialog;
    Services::Files files;
    std::weak_ptr<IStoreListener> listener;
    // Catalogue entries with an empty TransactionId; Deliver fills in the id on a copy. Initialize
    // rebuilds the list, so pointers from FindProduct do not survive it.
    std::vector<Product> products;
    std::vector<Transaction> pending;
    std::uint64_t nextTransaction = 1;
    bool initialized = false;
    // True from an accepted InitiatePurchase until the frame that delivers the dialog's answer. A
    // dialog that does not answer keeps it set, and further purchases are refused.
    bool purchaseInFlight = false;

    State(LocalStoreSettings settings, std::shared_ptr<IPurchaseDialog> dialog,
          Services::Files files)
        : settings(std::move(settings)), dialog(std::move(dialog)), files(std::move(files)) {}

    const std::vector<Product>& Products() const override { return products; }

    const Product* FindProduct(std::string_view productId) const override {
        for (const auto& product : products)
            if (product.Id == productId) return &product;
        return nullptr;
    }

    // Runs `work` on the next frame, unless the store is gone by then.
    void Later(std::function<void(State&)> work) {
        std::weak_ptr<State> weak = weak_from_this();
        auto& loop = Tasks::FrameLoop::Current();
        loop.Post([weak, work = std::move(work)] {
            if (auto self = weak.lock()) work(*self);
        });
    }

    void InitiatePurchase(std::string_view productId) override {
        std::string id(productId);
        const Product* product = FindProduct(id);
        // Before initialisation the product list is empty, so a purchase reports
        // ProductUnavailable. An unknown id reports that too while another purchase is in flight.
        if (!product || purchaseInFlight) {
            const PurchaseFailureReason reason =
                product ? PurchaseFailureReason::ExistingPurchasePending
                        : PurchaseFailureReason::ProductUnavailable;
            Product reported =
                product ? *product : Product{id, ProductType::Consumable, {}, {}, {}, 0, {}};
            Later([reported, reason](State& self) { self.Fail(reported, reason, {}); });
            return;
        }
        // Set here and not in the posted work, so a second call in the same frame is already
        // refused with ExistingPurchasePending.
        purchaseInFlight = true;
        // Copied because the pointer refers into `products`, which an Initialize may rebuild
        // before the work runs.
        Product asked = *product;
        Later([asked](State& self) {
            // The dialog may keep the callback for long, and State owns the dialog; a strong
            // reference here would form a cycle. With a dialog that answers at once, a call in
            // frame 1 asks in frame 2 and reaches the listener in frame 3.
            std::weak_ptr<State> weak = self.weak_from_this();
            self.dialog->Ask(asked, [weak, asked](PurchaseOutcome outcome) {
                // The answer is delivered on the frame after the dialog closed.
                auto self = weak.lock();
                if (!self) return;
                self->Later([asked, outcome = std::move(outcome)](State& state) {
                    // Cleared before the listener hears the answer, so it can start the next
                    // purchase from inside its callback.
                    state.purchaseInFlight = false;
                    state.Answer(asked, outcome);
                });
            });
        });
    }

    void Answer(const Product& product, const PurchaseOutcome& outcome) {
        switch (outcome.What) {
            case PurchaseOutcome::Kind::Cancel:
                Fail(product, PurchaseFailureReason::UserCancelled, {});
                return;
            case PurchaseOutcome::Kind::Decline:
                Fail(product, PurchaseFailureReason::PaymentDeclined, {});
                return;
            case PurchaseOutcome::Kind::Fail:
                Fail(product, PurchaseFailureReason::Unknown, outcome.Message);
                return;
            case PurchaseOutcome::Kind::Confirm:
                break;
        }
        // The counter moves on before Save, so the file holds the next free number: the first
        // purchase is "local-1" and is saved with next = 2.
        Transaction paid{product.Id, Format("local-{0}", nextTransaction++)};
        pending.push_back(paid);
        // Saved before delivery: if the process ends while the listener handles the purchase, the
        // transaction is in the file and comes again after the next initialisation.
        Save();
        Deliver(paid);
    }

    void Fail(const Product& product, PurchaseFailureReason reason, std::string message) {
        auto heard = listener.lock();
        if (!heard) return;
        heard->OnPurchaseFailed(product,
                                PurchaseFailureDescription{product.Id, reason, std::move(message)});
    }

    void Deliver(const Transaction& transaction) {
        auto heard = listener.lock();
        // Without a listener the transaction stays pending and is delivered after a later
        // initialisation.
        if (!heard) return;
        Product product;
        // A kept transaction may name a product the game no longer asks for. It is still
        // delivered, with its two ids and default values for the rest.
        if (const Product* known = FindProduct(transaction.ProductId)) product = *known;
        product.Id = transaction.ProductId;
        product.TransactionId = transaction.TransactionId;
        if (heard->ProcessPurchase(PurchaseEvent{product}) == ProcessingResult::Complete)
            Finish(transaction.TransactionId);
    }

    // Matches by TransactionId, not by product id: pass the product received in ProcessPurchase,
    // since an entry of Products() carries no transaction.
    void ConfirmPendingPurchase(const Product& product) override { Finish(product.TransactionId); }

    void Finish(const std::string& transactionId) {
        const auto found = std::find_if(pending.begin(), pending.end(), [&](const Transaction& t) {
            return t.TransactionId == transactionId;
        });
        // Confirming twice, or confirming after Complete, ends here without another write.
        if (found == pending.end()) return;
        pending.erase(found);
        Save();
    }

    void Load() {
        if (!settings.PendingPurchasesFile) return;
        const auto& path = *settings.PendingPurchasesFile;
        std::optional<std::string> text = files.TryReadAllText(path);
        if (!text) return;
        try {
            const nlohmann::json document = nlohmann::json::parse(*text);
            // Entries are collected apart and taken over only after the whole document has been
            // read, so a bad third entry does not leave the first two in `pending`.
            std::vector<Transaction> read;
            std::uint64_t next = document.at("next").get<std::uint64_t>();
            for (const auto& entry : document.at("pending")) {
                read.push_back({entry.at("product").get<std::string>(),
                                entry.at("transaction").get<std::string>()});
            }
            pending = std::move(read);
            // A stored 0 is raised to 1, keeping "local-1" as the lowest id.
            nextTransaction = std::max<std::uint64_t>(next, 1);
        } catch (const std::exception& error) {
            auto kept = path;
            // Appended to the file name without a separator: "store.json" becomes
            // "store.json.corrupt". The original stays in place until the next Save writes over
            // it.
            kept += ".corrupt";
            files.WriteAllTextAtomic(kept, *text);
            Log::Error(
                Format("The store's pending purchases in {0} could not be read ({1}); kept "
                       "them as {2}",
                       path.string(), error.what(), kept.string()));
            pending.clear();
        }
    }

    void Save() {
        if (!settings.PendingPurchasesFile) return;
        nlohmann::json document;
        document["next"] = nextTransaction;
        // Created even when nothing is pending; without the key, at("pending") in Load would throw
        // and the file would count as corrupt.
        document["pending"] = nlohmann::json::array();
        for (const auto& transaction : pending)
            document["pending"].push_back(
                {{"product", transaction.ProductId}, {"transaction", transaction.TransactionId}});
        files.WriteAllTextAtomic(*settings.PendingPurchasesFile, document.dump(2));
    }
};

LocalStore::LocalStore(LocalStoreSettings settings, std::shared_ptr<IPurchaseDialog> dialog,
                       Services::Files files)
    : state(std::make_shared<State>(std::move(settings), std::move(dialog), std::move(files))) {
    // Tests the member because the parameter has been moved from by now.
    if (!state->dialog) throw ArgumentNullException("dialog");
}

LocalStore::~LocalStore() = default;

void LocalStore::Initialize(std::vector<ProductDefinition> products,
                            std::weak_ptr<IStoreListener> listener) {
    // Replaced at once, not on the next frame: answers already posted for an earlier listener go
    // to this one.
    state->listener = std::move(listener);
    state->Later([products = std::move(products)](State& self) {
        auto heard = self.listener.lock();
        if (!heard) return;
        if (self.settings.InitializationFailure) {
            heard->OnInitializeFailed(*self.settings.InitializationFailure,
                                      self.settings.InitializationFailureMessage);
            return;
        }
        self.products.clear();
        // The outer loop runs over the game's list, which sets the order, and the type comes from
        // there too; the price comes from the catalogue. Asking for b, a, x with a catalogue of a,
        // b gives b, a. No match at all still ends in OnInitialized, with an empty list.
        for (const auto& wanted : products)
            for (const auto& known : self.settings.Catalogue)
                if (known.Id == wanted.Id)
                    self.products.push_back(
                        {known.Id, wanted.Type, known.LocalizedPriceString, {}, {}, 0, {}});
        // Loaded before OnInitialized, so a purchase or confirmation made from that callback works
        // on the restored list and counter.
        self.Load();
        self.initialized = true;
        heard->OnInitialized(self.shared_from_this());
        // Paid but unconfirmed purchases come again on the next frame, in purchase order.
        for (const auto& transaction : self.pending)
            self.Later([transaction](State& state) {
                // The listener may have confirmed the transaction since this was posted; without
                // the check it would be delivered once more after it was finished.
                const bool stillPending = std::any_of(
                    state.pending.begin(), state.pending.end(), [&](const Transaction& t) {
                        return t.TransactionId == transaction.TransactionId;
                    });
                if (stillPending) state.Deliver(transaction);
            });
    });
}

std::vector<std::pair<std::string, std::string>> LocalStore::PendingTransactions() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& transaction : state->pending)
        out.emplace_back(transaction.ProductId, transaction.TransactionId);
    return out;
}

}  // namespace Qor::Platform::Kits::Store
