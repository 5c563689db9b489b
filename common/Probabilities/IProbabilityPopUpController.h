#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace Qor::Probabilities {

class ProbabilityPopUpController;

// The model of the odds pop-up: a title and named, coloured entries with weights. Its owner fills
// it (SetTitle, Add), opens the pop-up (LoadPopUp, which turns the weights into fractions of their
// sum) and closes it (UnloadPopUp, which also gives the entries back for the next filling).
class IProbabilityPopUpController {
public:
    // One line of the odds. Read-only to all but the model that owns it, which reuses it after a
    // Clear: do not keep one past the next Clear.
    class Entry final {
    public:
        Entry() = default;
        const std::string& Name() const noexcept { return name; }
        // The raw weight after Add; its fraction of the sum after LoadPopUp.
        float Weight() const noexcept { return weight; }
        const Platform::Color& Color() const noexcept { return color; }

    private:
        friend class ProbabilityPopUpController;
        void Set(std::string newName, float newWeight, Platform::Color newColor) {
            name = std::move(newName);
            weight = newWeight;
            color = newColor;
        }

        std::string name;
        float weight = 0.0f;
        Platform::Color color;
    };

    virtual ~IProbabilityPopUpController() = default;

    virtual const std::optional<std::string>& Title() const = 0;
    virtual const std::vector<std::shared_ptr<Entry>>& Entries() const = 0;
    virtual void SetTitle(std::string title) = 0;
    virtual void Add(std::string name, float weight, Platform::Color color) = 0;
    virtual void Clear() = 0;
    virtual void LoadPopUp() = 0;
    virtual void UnloadPopUp() = 0;
};

}  // namespace Qor::Probabilities
