#pragma once
#include <string>

#include "common/ColorPalettes/ShadedColor.h"
#include "platform/ui/Sprite.h"

namespace Qor::ScreenEffects {
class ICelebrationTextController;
}

namespace Qor::Falvenor::ScreenEffects {

// The texts of the game's celebration banners.
struct CelebrationTextsTriggerConfig {
    struct Settings {
        std::string Header;
        std::string Content;
        ColorPalettes::ShadedColor PrimaryColor;
        ColorPalettes::ShadedColor SecondaryColor;
        Platform::UI::Sprite Icon{};
    };

    Settings NoAds;
    Settings PremiumBattlePass;
    std::string StarLevelUpContentNoSkill;
    std::string StarLevelUpContentWithSkill;
    std::string HeroUnlockContent;
    std::string BlueprintItemCreatedContent;

    // One banner on `controller`: header, content, icon and the two colours' values (white
    // without a palette).
    static void Enqueue(Qor::ScreenEffects::ICelebrationTextController& controller,
                        const Settings& settings);
};

}  // namespace Qor::Falvenor::ScreenEffects
