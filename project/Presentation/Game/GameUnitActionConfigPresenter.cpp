/*
 * Turns an action config into what its views show: the icon name picks one sprite through the
 * lookup and becomes one label for the texts. Views are held weakly, so a destroyed one is
 * skipped.
 */
#include "project/Presentation/Game/GameUnitActionConfigPresenter.h"

#include <cctype>

#include "common/UI/TextView.h"
#include "platform/engine/Node.h"

namespace Qor::Falvenor::Game::Presentation {

std::string GameUnitActionConfigPresenter::IconLabel(std::string_view icon) {
    constexpr std::string_view Prefix = "icon_";
    if (icon.starts_with(Prefix)) icon.remove_prefix(Prefix.size());
    std::string label;
    bool wordStart = true;
    for (const char c : icon) {
        if (c == '_') {
            // Leading underscores add nothing and a run adds one space: "icon__fire__bolt" loses
            // its prefix, leaving "_fire__bolt", and becomes "Fire Bolt".
            if (!label.empty() && label.back() != ' ') label.push_back(' ');
            wordStart = true;
            continue;
        }
        // The unsigned char cast is needed because toupper is undefined for negative values, which
        // a plain char can hold.
        label.push_back(wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                  : c);
        wordStart = false;
    }
    // Runs are already collapsed, so at most one trailing space can be left.
    if (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

void GameUnitActionConfigPresenter::OnModelChanged(
    const std::shared_ptr<GameUnitActionConfig>& config) {
    if (iconSprites) {
        const Platform::UI::Sprite sprite = iconSprites(config->Icon);
        if (sprite.IsValid())
            for (const auto& icon : icons)
                if (auto* image = icon.Get()) image->SetSprite(sprite);
    }
    const std::string label = IconLabel(config->Icon);
    for (const auto& text : iconTexts)
        if (auto* view = text.Get()) view->Set(label);
    for (const auto& shown : shownWithConfig)
        if (auto* node = shown.Get()) node->SetActive(true);
}

void GameUnitActionConfigPresenter::OnModelChangedToNull() {
    for (const auto& shown : shownWithConfig)
        if (auto* node = shown.Get()) node->SetActive(false);
}

}  // namespace Qor::Falvenor::Game::Presentation
