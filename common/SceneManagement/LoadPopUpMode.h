#pragma once
#include <cstdint>

namespace Qor::SceneManagement {

// How a pop-up joins the stack of its layer.
enum class LoadPopUpMode : std::int32_t {
    Immediate = 0,  // to the top of its stack at once
    Delayed = 1,    // behind the open pop-ups of its layer, by priority
};

}  // namespace Qor::SceneManagement
