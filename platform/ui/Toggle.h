#pragma once
#include "platform/engine/WeakRef.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Qor::Platform::UI {

class ToggleGroup;

// An on/off control: a click while interactable flips IsOn. OnValueChanged delivers each new
// value synchronously (SetIsOn to the same value delivers nothing; SetIsOnWithoutNotify
// delivers nothing at all). The check graphic, when set, is enabled exactly while the toggle is
// on. In a toggle group, turning one on turns the others off, and a click on the one that is on
// does nothing unless the group allows switching off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    ~Toggle() override;

    bool IsOn() const noexcept { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Rx::Observable<bool> OnValueChanged() { return valueChanged; }

    void SetGraphic(Graphic* graphic);
    // Joins `group` (null leaves the current one).
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group.Get(); }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn = false;
    Rx::Subject<bool> valueChanged;
    Engine::WeakRef<Graphic> graphic;
    Engine::WeakRef<ToggleGroup> group;
};

}  // namespace Qor::Platform::UI
