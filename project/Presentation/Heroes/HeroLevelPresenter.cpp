/*
 * Turns a hero's level and cumulative experience into label text and a bar fill. A new model
 * clears the cached values and then subscribes to both streams; each callback stores its value and
 * calls Show, which draws once both values are there.
 */
#include "project/Presentation/Heroes/HeroLevelPresenter.h"

#include "platform/rx/Observable.h"

namespace Qor::Falvenor::Heroes::Presentation {

namespace {

// A null table entry counts as a requirement of zero. The index must be inside Levels, which
// Progress checks before it calls.
BigDouble RequiredAt(const HeroConfig& config, std::size_t index) {
    const auto& entry = config.Levels[index];
    return entry ? entry->RequiredExperience : BigDouble();
}

}  // namespace

float HeroLevelPresenter::Progress(const HeroConfig& config, std::int32_t level,
                                   const BigDouble& experience) {
    if (level < 0 || config.Levels.empty()) return 0.0f;
    const auto index = static_cast<std::size_t>(level);
    if (index + 1 >= config.Levels.size()) return 1.0f;  // the last level: nothing left to gain
    // With requirements 0, 100 and 300, level 1 and 150 experience give (150 - 100) / (300 - 100)
    // = 0.25.
    const BigDouble current = RequiredAt(config, index);
    const BigDouble next = RequiredAt(config, index + 1);
    const BigDouble span = next - current;
    if (!(BigDouble() < span)) return 1.0f;
    return static_cast<float>(((experience - current) / span).ToDouble());
}

void HeroLevelPresenter::OnModelChanged(const std::shared_ptr<IHeroLevelController>& model) {
    config = model->Config();
    // Cleared before subscribing, so that the first value from the new model is not combined with
    // the other value left from the previous one.
    experience.reset();
    level.reset();
    for (const auto& text : levelTexts)
        if (auto* view = text.Get())
            ModelSubscriptions().Add(
                view->Set(Platform::Rx::Observable<std::int32_t>(model->CurrentLevel()), 0));
    const Platform::Engine::WeakRef<HeroLevelPresenter> self(*this);
    ModelSubscriptions().Add(model->CurrentExperience().Subscribe([self](const BigDouble& value) {
        if (auto* presenter = self.Get()) {
            presenter->experience = value;
            presenter->Show();
        }
    }));
    ModelSubscriptions().Add(model->CurrentLevel().Subscribe([self](std::int32_t value) {
        if (auto* presenter = self.Get()) {
            presenter->level = value;
            presenter->Show();
        }
    }));
}

void HeroLevelPresenter::Show() {
    if (!experience || !level || !config) return;
    const float progress = Progress(*config, *level, *experience);
    for (const auto& slider : experienceSliders)
        if (auto* live = slider.Get()) live->SetValue(progress);
}

}  // namespace Qor::Falvenor::Heroes::Presentation
