/*
 * Gives FileError values their own std::error_category, whose message method supplies the text
 * that error codes and exceptions show.
 */
#include "platform/services/FileError.h"

#include <string>

namespace Qor::Platform::Services {
namespace {

class Category final : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
            case FileError::NotARegularFile:
                return "Not a regular file";
            case FileError::TooLarge:
                return "File too large to read whole";
        }
        return "Unknown file error " + std::to_string(value);
    }
};

}  // namespace

const std::error_category& FileErrorCategory() noexcept {
    // Error categories compare by address, so codes match only if they all refer to this one
    // object.
    static const Category category;
    return category;
}

std::error_code make_error_code(FileError error) noexcept {
    return {static_cast<int>(error), FileErrorCategory()};
}

}  // namespace Qor::Platform::Services
