#pragma once
#include <exception>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Rx::Testing {

// What the observers of a test were told, in order, read back as one line ("A1 B1 A2").
class EventLog {
public:
    void Write(std::string entry) { entries.push_back(std::move(entry)); }
    std::string Text() const {
        std::string text;
        for (const std::string& entry : entries) {
            if (!text.empty()) text += ' ';
            text += entry;
        }
        return text;
    }
    void Clear() { entries.clear(); }

private:
    std::vector<std::string> entries;
};

inline std::string MessageOfError(const std::exception_ptr& error) { return MessageOf(error); }

}  // namespace Qor::Platform::Rx::Testing
