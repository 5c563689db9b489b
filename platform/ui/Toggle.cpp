/*
 * Keeps an on/off value, shows it by enabling a check graphic, and coordinates with an optional
 * group. Clicks and setters meet in Set, which may refuse to switch off, then updates the graphic,
 * tells the group and notifies last. The group is held weakly, and membership ends in SetGroup,
 * OnDestroy or the destructor.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/ToggleGroup.h"

namespace Qor::Platform::UI {

Toggle::~Toggle() {
    if (ToggleGroup* current = group.Get()) current->Remove(*this);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    ToggleGroup* current = group.Get();
    if (!value && current && !current->AllowSwitchOff()) {
        const auto& members = current->Toggles();
        const bool otherOn = std::any_of(members.begin(), members.end(),
                                         [this](const Toggle* t) { return t != this && t->isOn; });
        if (!otherOn) return;  // the group keeps one toggle on
    }
    // Stored before TurnedOn, so if another member is then switched off through Set, its check
    // above finds this one on.
    isOn = value;
    ShowGraphic();
    if (isOn && current) current->TurnedOn(*this);
    if (notify) valueChanged.OnNext(isOn);
}

void Toggle::SetGraphic(Graphic* value) {
    graphic = value ? Engine::WeakRef<Graphic>(*value) : Engine::WeakRef<Graphic>();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Get()) check->SetEnabled(isOn);
}

void Toggle::SetGroup(ToggleGroup* value) {
    ToggleGroup* current = group.Get();
    if (current == value) return;
    if (current) current->Remove(*this);
    group = value ? Engine::WeakRef<ToggleGroup>(*value) : Engine::WeakRef<ToggleGroup>();
    if (value) {
        value->Add(*this);
        // A toggle that is already on when it joins counts as just turned on.
        if (isOn) value->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Set(!isOn, true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    // Leaves the group here, so the destructor then finds none to leave.
    SetGroup(nullptr);
    Selectable::OnDestroy();
}

}  // namespace Qor::Platform::UI
