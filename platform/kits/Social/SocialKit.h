#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Qor::Platform::Services {
class JsonLinesFile;
}

namespace Qor::Platform::Kits::Social {

// The social network's kit as the game calls it: whether it is initialised, initialisation
// with a completion callback, app activation and purchase logs. Main thread only.
class ISocialKit {
public:
    virtual ~ISocialKit() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogPurchase(double amount, const std::string& currency) = 0;
};

// The local social kit: initialisation is scripted (it succeeds at once by default; `succeeds`
// false leaves the kit uninitialised; `deferred` keeps the callback until CompleteInitialize).
// Each call is kept as a text line ("activate app", "purchase 0.99 EUR") and, when given a
// JSON-lines file (the analytics file in the window), each activation and purchase is written
// there too as {"kind":"social","call":"purchase","amount":0.99,"currency":"EUR"}.
class RecordingSocialKit final : public ISocialKit {
public:
    explicit RecordingSocialKit(std::shared_ptr<Services::JsonLinesFile> file = nullptr);

    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogPurchase(double amount, const std::string& currency) override;

    // Runs the callback kept by a deferred initialisation.
    void CompleteInitialize();

    bool initialized = false;
    bool succeeds = true;
    bool deferred = false;

    const std::vector<std::string>& Calls() const noexcept { return calls; }

private:
    std::shared_ptr<Services::JsonLinesFile> file;
    std::function<void()> pending;
    std::vector<std::string> calls;
    bool warned = false;
};

}  // namespace Qor::Platform::Kits::Social
