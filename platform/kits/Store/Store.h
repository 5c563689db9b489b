#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Platform::Kits::Store {

// The in-app store as the game sees it: a catalogue of products with localized prices,
// purchases answered later through a listener, purchases that were paid but not yet confirmed
// delivered again (also after a restart) until the game confirms them.
//
// Everything the store hands over is outside input: ids, prices and messages are plain texts.

enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1 };

enum class InitializationFailureReason : std::int32_t {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

// The reason's name ("UserCancelled"); "Unknown" for a value outside the enumeration.
std::string_view NameOf(PurchaseFailureReason reason);
std::string_view NameOf(InitializationFailureReason reason);

// What the listener answers for a processed purchase: Complete finishes the transaction; Pending
// keeps it until ConfirmPendingPurchase, and it is delivered again at the next initialisation.
enum class ProcessingResult : std::int32_t { Complete = 0, Pending = 1 };

struct ProductDefinition {
    std::string Id;
    ProductType Type = ProductType::Consumable;
};

struct Product {
    std::string Id;
    ProductType Type = ProductType::Consumable;
    std::string LocalizedPriceString;
    // The transaction of the purchase this product value reports; empty outside purchases.
    std::string TransactionId;
    // The store's title of the product and its price as a number in the currency of the ISO
    // 4217 code (empty when the store gives none).
    std::string LocalizedTitle;
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
};

struct PurchaseEvent {
    Product PurchasedProduct;
};

struct PurchaseFailureDescription {
    std::string ProductId;
    PurchaseFailureReason Reason = PurchaseFailureReason::Unknown;
    std::string Message;
};

// Given to the listener once the store is initialised.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The catalogue, in configuration order (only the products the game asked for that the
    // store knows).
    virtual const std::vector<Product>& Products() const = 0;
    // The product of the id, or null.
    virtual const Product* FindProduct(std::string_view productId) const = 0;
    // Starts a purchase; the answer comes on a later frame through the listener.
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Finishes a transaction that was answered Pending. An unknown transaction is ignored.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, std::string message) = 0;
    virtual ProcessingResult ProcessPurchase(const PurchaseEvent& purchaseEvent) = 0;
    virtual void OnPurchaseFailed(const Product& product,
                                  const PurchaseFailureDescription& failure) = 0;
};

class IStore {
public:
    virtual ~IStore() = default;
    // Starts the initialisation; the listener hears OnInitialized or OnInitializeFailed on a later
    // frame. The listener must outlive the store's answers (it is held weakly: answers to a
    // listener that is gone are dropped).
    virtual void Initialize(std::vector<ProductDefinition> products,
                            std::weak_ptr<IStoreListener> listener) = 0;
};

}  // namespace Qor::Platform::Kits::Store
