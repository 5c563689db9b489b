#pragma once
#include "common/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation {

// The game's scene builders place their elements with the shared helpers.
namespace UiBuild = Qor::UI::UiBuild;

}  // namespace Qor::Falvenor::Presentation
