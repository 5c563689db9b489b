#pragma once

namespace Qor::Platform::Engine {

// Where a frame's input comes from (the pointer, touches, keys). The engine pumps its source once
// per frame, right after the clocks advance and before scene loads finish and anything updates,
// so every component reads the same input for the whole frame. Headless runs have none.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Pump() = 0;

protected:
    IInputSource() = default;
};

}  // namespace Qor::Platform::Engine
