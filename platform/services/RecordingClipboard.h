#pragma once
#include <string>
#include <vector>

#include "platform/services/IClipboard.h"

namespace Qor::Platform::Services {

// The clipboard of headless runs: a text in memory, starting empty, that GetText reads back,
// with every text ever set kept in order.
class RecordingClipboard final : public IClipboard {
public:
    std::string GetText() const override { return text; }
    void SetText(std::string_view next) override {
        text = std::string(next);
        history.push_back(text);
    }

    const std::vector<std::string>& History() const { return history; }

private:
    std::string text;
    std::vector<std::string> history;
};

}  // namespace Qor::Platform::Services
