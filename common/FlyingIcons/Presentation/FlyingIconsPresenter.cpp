/*
 * Turns a show request into particles and keeps a total of the amount they still carry. Show
 * queues one worth per particle and raises the total, then starts a routine that emits the
 * particles over a number of frames. The particle system reports landings back, and each takes the
 * front worth off the queue and the total. The queue is shared by overlapping shows, so a worth is
 * not tied to a particular particle. Registration follows the model, and lastModel remembers where
 * to unregister.
 */
#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"

#include <algorithm>
#include <cmath>

#include "common/FlyingIcons/Presentation/FlyingIconParticles.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"

namespace Qor::FlyingIcons::Presentation {

// Being nested, the coroutine can reach the presenter's private members. It holds a weak reference
// and looks the presenter up again after each wait, since the presenter or its particles may be
// gone by the next frame.
class FlyingIconsPresenter::Routine {
public:
    static Platform::Tasks::Task<void> Emit(Platform::Engine::WeakRef<FlyingIconsPresenter> self,
                                            int frames, int count,
                                            Platform::Tasks::CancellationToken token) {
        // A window of one frame or less has nothing to spread, so the whole burst leaves at once.
        if (count == 1 || frames <= 1) {
            if (auto* presenter = self.Get(); presenter && presenter->particles)
                presenter->particles.Get()->Emit(count);
        } else {
            for (int frame = 0; frame < frames; ++frame) {
                if (frame > 0) co_await Platform::Tasks::NextFrame(token);
                auto* presenter = self.Get();
                if (!presenter || !presenter->particles) co_return;
                // Differences of rounded-down running totals add up to exactly count: 3 particles
                // over 4 frames give 0, 1, 1, 1.
                const int now = (frame + 1) * count / frames - frame * count / frames;
                if (now > 0) presenter->particles.Get()->Emit(now);
            }
        }
        // Waits until no particle is live, whichever show it came from, then settles the worth
        // that landings did not take, as after the particles were cleared.
        for (;;) {
            auto* presenter = self.Get();
            if (!presenter || !presenter->particles) co_return;
            if (presenter->particles.Get()->LiveCount() == 0) {
                presenter->Settle();
                co_return;
            }
            co_await Platform::Tasks::NextFrame(token);
        }
    }
};

void FlyingIconsPresenter::SetParticles(FlyingIconParticles* value) {
    particles = value ? Platform::Engine::WeakRef<FlyingIconParticles>(*value)
                      : Platform::Engine::WeakRef<FlyingIconParticles>();
    if (value) {
        // The callback is stored in the particles, so it holds the presenter weakly in case they
        // outlive it.
        Platform::Engine::WeakRef<FlyingIconsPresenter> self(*this);
        value->SetOnLanded([self](int count) {
            if (auto* presenter = self.Get()) presenter->OnParticlesLanded(count);
        });
        // This replaces the base scale, so a SetBaseScale meant to last has to come after this
        // call.
        baseScale = std::max(value->StartWidth(), value->StartHeight());
    }
}

void FlyingIconsPresenter::OnModelChanged(const std::shared_ptr<IFlyingIconsController>& model) {
    if (!key.empty()) {
        // Leaving the previous controller first means a direct change from one model to another
        // keeps no old registration. Removal uses the current key, so the key must not change
        // while registered.
        if (lastModel) lastModel->RemoveConsumer(key, *this);
        model->AddConsumer(key, *this);
    }
    lastModel = model;
}

void FlyingIconsPresenter::OnModelChangedToNull() {
    routines.Cancel();
    // Later shows take their token from this new source, not from the cancelled one.
    routines = Platform::Tasks::CancellationSource();
    particleWorth.clear();
    if (auto* system = particles.Get()) system->Flight().Clear();
    totalOutstandingAmount.Set(0.0f);
    if (!key.empty() && lastModel) lastModel->RemoveConsumer(key, *this);
    lastModel.reset();
}

void FlyingIconsPresenter::OnDestroy() {
    routines.Cancel();
    // The controller keeps a plain pointer, so the presenter has to leave it before it is
    // destroyed.
    if (!key.empty() && lastModel) lastModel->RemoveConsumer(key, *this);
    lastModel.reset();
    ReactiveAssetReferenceComponent::OnDestroy();
}

void FlyingIconsPresenter::Show(const Platform::Vector3& source, std::int32_t amount,
                                const Platform::UI::Sprite& icon) {
    FlyingIconParticles* system = particles.Get();
    if (!system || amount <= 0 || maxParticleCountPerBurst <= 0) return;
    const Platform::UI::Sprite& shown = icon.IsValid() ? icon : defaultIcon;
    system->SetIcon(shown);
    float width = baseScale;
    float height = baseScale;
    if (shown.IsValid()) {
        // A sprite without a rect size is measured by its texture. With a base scale of 48, a 64
        // by 32 icon draws at 48 by 24; without usable sizes it stays square.
        const float w = shown.rect.width > 0.0f ? shown.rect.width : shown.textureSize.x;
        const float h = shown.rect.height > 0.0f ? shown.rect.height : shown.textureSize.y;
        if (w > 0.0f && h > 0.0f) {
            const float aspect = w / h;
            if (aspect < 1.0f)
                width = baseScale * aspect;
            else
                height = baseScale / aspect;
        }
    }
    system->SetStartSize(width, height);

    amountPerParticle = 1.0f;
    if (maxParticleCountPerBurst < amount)
        amountPerParticle =
            static_cast<float>(amount) / static_cast<float>(maxParticleCountPerBurst);

    if (sourceToLocal) {
        system->SetShapePosition(sourceToLocal(source));
    } else {
        const Platform::Vector3 local = system->GetNode().InverseTransformPoint(source);
        system->SetShapePosition({local.x, local.y});
    }

    const int count = std::min(maxParticleCountPerBurst, amount);
    const int frames = static_cast<int>(std::floor(system->Duration() * TargetFrameRate));
    // Worths and total are recorded before the routine starts, so that every landing finds its
    // worth already queued.
    for (int i = 0; i < count; ++i) particleWorth.push_back(amountPerParticle);
    totalOutstandingAmount.Set(totalOutstandingAmount.Value() + static_cast<float>(amount));
    Platform::Tasks::Forget(Routine::Emit(Platform::Engine::WeakRef<FlyingIconsPresenter>(*this),
                                          frames, count, routines.Token()));
}

void FlyingIconsPresenter::OnParticlesLanded(int count) {
    for (int i = 0; i < count; ++i) {
        if (particleWorth.empty()) {
            Platform::Log::Warning("No particle worth to dequeue");
            return;
        }
        const float worth = particleWorth.front();
        particleWorth.pop_front();
        // Worths are rounded floats, so their sum can slightly exceed the amount added; the floor
        // keeps the total from going negative.
        totalOutstandingAmount.Set(std::max(0.0f, totalOutstandingAmount.Value() - worth));
    }
}

// Sums the leftovers first, so watchers of the total see one fall instead of one per particle.
void FlyingIconsPresenter::Settle() {
    float rest = 0.0f;
    while (!particleWorth.empty()) {
        rest += particleWorth.front();
        particleWorth.pop_front();
    }
    if (rest > 0.0f)
        totalOutstandingAmount.Set(std::max(0.0f, totalOutstandingAmount.Value() - rest));
}

}  // namespace Qor::FlyingIcons::Presentation
