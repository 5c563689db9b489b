#pragma once
#include <memory>

#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "project/Presentation/ColorPalettes/ApplyButtonColorPalette.h"

namespace Qor::Falvenor::ColorPalettes {

// Swaps a button between two palettes by a flag: SetActive(true) makes the applying component's
// model the active palette, SetActive(false) the inactive one. The model is set through the
// reference's Set, which refuses (with its error log line) a reference bound to an asset. A plain
// settings record placed inside a presenter.
struct ButtonColorPaletteSwitcher {
    Platform::Engine::WeakRef<ApplyButtonColorPalette> applyButtonColorPalette;
    std::shared_ptr<ButtonColorPalette> active;
    std::shared_ptr<ButtonColorPalette> inactive;

    void SetActive(bool isActive) const;
    // SetActive for every value of the stream; the handle is the caller's.
    Platform::Rx::Disposable SetActive(Platform::Rx::Observable<bool> states) const;
};

}  // namespace Qor::Falvenor::ColorPalettes
