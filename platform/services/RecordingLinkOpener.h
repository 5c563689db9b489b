#pragma once
#include <string>
#include <vector>

#include "platform/services/ILinkOpener.h"

namespace Qor::Platform::Services {

// The link opener of headless runs: opens nothing and keeps every link asked for, in order.
class RecordingLinkOpener final : public ILinkOpener {
public:
    void OpenLink(std::string_view link) override { opened.emplace_back(link); }

    const std::vector<std::string>& OpenedLinks() const { return opened; }
    void Clear() { opened.clear(); }

private:
    std::vector<std::string> opened;
};

}  // namespace Qor::Platform::Services
