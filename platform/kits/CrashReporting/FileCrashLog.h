#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Services {
class JsonLinesFile;
}

namespace Qor::Platform::Kits::CrashReporting {

// The local crash reporter: its lines and reports go to a JSON-lines file (in the game,
// "crash.log" in the data folder, rotated at 1 MB), one object a line:
//     {"kind":"log","message":"Retry bootstrap 2"}
//     {"kind":"exception","type":"IOException","message":"..."}
//     {"kind":"user_id","value":"..."}
// Nothing is written (sent) before both the collection switch is on and the player's consent
// allows data collection: until then the entries are held in memory, at most HeldLimit of them
// (the oldest are dropped first, and the first entry written afterwards says how many with
// {"kind":"dropped","count":N}); they are written in order once both allow it. Switching
// collection off or consent being withdrawn holds new entries again. A line that cannot be
// written is dropped with the warning "Could not write the crash log: <reason>". Thread-safe
// for Log and RecordException; the consent is followed on the thread that changes it.
class FileCrashLog final : public ICrashReporter {
public:
    static constexpr std::size_t HeldLimit = 256;

    // A null file or consent is an ArgumentNullException.
    FileCrashLog(std::shared_ptr<Services::JsonLinesFile> file,
                 std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed);
    ~FileCrashLog() override;

    void Log(std::string_view message) override;
    void RecordException(std::exception_ptr error) override;
    void SetUserId(std::string_view id) override;
    void SetCollectionEnabled(bool enabled) override;

    // The entries waiting for the switch and the consent.
    std::size_t HeldCount() const;
    const std::shared_ptr<Services::JsonLinesFile>& File() const noexcept { return file; }

private:
    void Add(std::string line);
    void WriteHeldLocked();
    bool AllowedLocked() const;

    std::shared_ptr<Services::JsonLinesFile> file;
    std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed;
    Rx::Disposable consentSubscription;
    mutable std::mutex mutex;
    std::deque<std::string> held;
    std::size_t dropped = 0;
    bool collectionEnabled = false;
    bool consentAllowed = false;
    bool warned = false;
};

}  // namespace Qor::Platform::Kits::CrashReporting
