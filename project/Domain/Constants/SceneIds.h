#pragma once
#include <string_view>

namespace Qor::Falvenor {

// Scene names given to the scene loaders; every one is "s_" followed by a name. Note the two
// members named Game: SceneIds::Game is the battle scene, SceneIds::Pages::Game the game page.
struct SceneIds final {
    SceneIds() = delete;

    static constexpr std::string_view PopUpBackground = "s_PopUpBackground";
    static constexpr std::string_view OverlayText = "s_OverlayText";
    static constexpr std::string_view OnboardingOverlay = "s_OnboardingOverlay";
    static constexpr std::string_view NavigationBar = "s_NavigationBar";
    static constexpr std::string_view OfferHUD = "s_OfferHUD";
    static constexpr std::string_view TopBar = "s_TopBar";
    static constexpr std::string_view IapRequestOverlay = "s_IapRequestOverlay";
    static constexpr std::string_view ScreenEffectsOverlay = "s_ScreenEffectsOverlay";
    static constexpr std::string_view DebugMenu = "s_DebugMenu";
    // The battle scene.
    static constexpr std::string_view Game = "s_Game";
    static constexpr std::string_view TooltipOverlay = "s_TooltipOverlay";
    static constexpr std::string_view GameHud = "s_GameHud";
    // The loading screen of the start-up, which the bootstrap scene ("s_Bootstrap") loads on top
    // and unloads once the game has started.
    static constexpr std::string_view Loading = "s_Loading";

    struct Pages final {
        Pages() = delete;
        // The game page (not the battle scene).
        static constexpr std::string_view Game = "s_GamePage";
        static constexpr std::string_view Shop = "s_ShopPage";
        static constexpr std::string_view Hero = "s_HeroPage";
        static constexpr std::string_view Gear = "s_GearPage";
        static constexpr std::string_view LuckyDrawPage = "s_LuckyDrawPage";
        static constexpr std::string_view BattlePassPage = "s_BattlePassPage";
    };

    struct PopUps final {
        PopUps() = delete;
        static constexpr std::string_view SettingsPopUp = "s_SettingsPopUp";
        static constexpr std::string_view IdlePopUp = "s_IdlePopUp";
        static constexpr std::string_view RewardsPopUp = "s_RewardsPopUp";
        static constexpr std::string_view CloudSaveOverwritePopUp = "s_CloudSaveOverwritePopUp";
        static constexpr std::string_view NoAdsOfferPopUp = "s_NoAdsOfferPopUp";
        static constexpr std::string_view LuckyWheelPopUp = "s_LuckyWheelPopUp";
        static constexpr std::string_view GearChestPopUp = "s_GearChestPopUp";
    };
};

}  // namespace Qor::Falvenor
