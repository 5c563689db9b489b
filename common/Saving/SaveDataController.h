#pragma once
#include <memory>
#include <utility>

#include "common/Saving/ISaveDataController.h"
#include "platform/rx/Subject.h"

namespace Qor::Saving {

// The base of every feature's save-data controller. It holds the feature's save record (shared
// with the saved game, changed in place) and signals each change, but only while initialised:
// a feature controller first fills its record, then calls SetIsInitialized(true), which signals
// once so that the filled record is written; from then on each change reaches the record through
// OnSaveDataChanged and signals. SetIsInitialized(false) stops the signals without signalling.
// Assignments through OnSaveDataChanged happen whether or not the controller is initialised.
//
// Lifetime: the signal stream is never completed; subscriptions may outlive the controller.
template <class T>
class SaveDataController : public ISaveDataController {
public:
    SaveDataController(const SaveDataController&) = delete;
    SaveDataController& operator=(const SaveDataController&) = delete;

    Platform::Rx::Observable<Platform::Rx::Unit> OnSaveDataChangedAsObservable() override {
        return onSaveDataChangedSubject;
    }

protected:
    explicit SaveDataController(std::shared_ptr<T> saveData) : saveData(std::move(saveData)) {}

    const std::shared_ptr<T>& SaveData() const { return saveData; }
    bool IsInitialized() const { return isInitialized; }

    // Stores the flag; when it is true, then signals once (Save).
    void SetIsInitialized(bool value) {
        isInitialized = value;
        if (value) Save();
    }

    // Signals one change while initialised; does nothing otherwise.
    void Save() {
        if (isInitialized) onSaveDataChangedSubject.OnNext(Platform::Rx::Unit{});
    }

    // Runs `assign(value)`, which copies the value into the record, then Save().
    template <class TValue, class Assign>
    void OnSaveDataChanged(const TValue& value, Assign&& assign) {
        std::forward<Assign>(assign)(value);
        Save();
    }

private:
    std::shared_ptr<T> saveData;
    Platform::Rx::Subject<Platform::Rx::Unit> onSaveDataChangedSubject;
    bool isInitialized = false;
};

}  // namespace Qor::Saving
