#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/tweens/PunchSettings.h"
#include "platform/tweens/Sequence.h"
#include "platform/tweens/ShakeSettings.h"
#include "platform/tweens/TweenSettings.h"
#include "platform/tweens/Tweener.h"

namespace Qor::Platform::Tweens {

// Owns the live tweens and advances them; its owner steps it with the frame's deltas (the engine
// once a frame, tests by hand).
//
// Factories make a tween, register it and return a reference for configuring it; the tween
// plays from the next Step on. The reference stays valid while the tween is live in the runner
// (keep a TweenHandle to hold it longer). Tweens are stepped in the order they were made.
//
// Step safety: tweens made during a step (by a setter, hook, sequence callback or a task that a
// tween's end resumed) first advance on the next step; tweens killed or completed during a step
// are not advanced further, and ended tweens are dropped at the end of the step. An error thrown
// by a tween's setter or hook during a step is logged with the engine log, the tween is killed,
// and the step goes on with the other tweens.
//
// Destroying the runner abandons its live tweens: they end killed without running their hooks,
// and their awaitable ends end canceled (awaiters resume during the destructor and must not use
// the runner). Main thread only.
class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner();

    template <class T>
    using Setter = std::function<void(T)>;
    template <class T>
    using Getter = std::function<T()>;

    // From `start` to `end` over `duration` seconds.
    template <class T>
    Tweener<T>& FromTo(T start, T end, float duration, std::type_identity_t<Setter<T>> setter) {
        return Make<T>(Tweener<T>::Kind::FromTo, std::move(start), std::move(end), duration,
                       nullptr, std::move(setter));
    }
    // From the settings' start to its end with its timing.
    template <class T>
    Tweener<T>& FromSettings(const TweenSettings<T>& settings,
                             std::type_identity_t<Setter<T>> setter) {
        // Configured before it is registered: settings it refuses leave no tween behind.
        auto tween = Create<T>(Tweener<T>::Kind::FromTo, settings.start, settings.end,
                               settings.timing.duration, nullptr, std::move(setter));
        tween->SetTiming(settings.timing);
        auto& reference = *tween;
        Register(std::move(tween));
        return reference;
    }
    // From the value `getter` reads when the tween first plays to `end`.
    template <class T>
    Tweener<T>& To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                   T end, float duration) {
        if (!getter) throw ArgumentNullException("getter");
        return Make<T>(Tweener<T>::Kind::To, T{}, std::move(end), duration, std::move(getter),
                       std::move(setter));
    }
    // Drives `field` of an object whose lifetime `owner` guards (a weak handle of the object, or
    // a LifetimeToken's guard): the field is read and written only while the guard is alive, and
    // the tween stops quietly once it has expired.
    template <class T>
    Tweener<T>& To(std::weak_ptr<const void> owner, T& field, T end, float duration) {
        T* place = &field;
        auto& tween = To<T>([place] { return *place; }, [place](T value) { *place = value; },
                            std::move(end), duration);
        tween.SetTarget(std::move(owner));
        return tween;
    }
    // A punch of the value `getter` reads when it starts (see PunchSettings).
    template <class T>
    Tweener<T>& Punch(std::type_identity_t<Getter<T>> getter,
                      std::type_identity_t<Setter<T>> setter, T strength, float duration,
                      int vibrato = 6, float elasticity = 1.0f) {
        if (!getter) throw ArgumentNullException("getter");
        auto& tween = Make<T>(Tweener<T>::Kind::Punch, T{}, std::move(strength), duration,
                              std::move(getter), std::move(setter));
        tween.definition.vibrato = vibrato;
        tween.definition.elasticity =
            elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
        return tween;
    }
    template <class T>
    Tweener<T>& Punch(std::type_identity_t<Getter<T>> getter,
                      std::type_identity_t<Setter<T>> setter, const PunchSettings& settings) {
        return Punch<T>(std::move(getter), std::move(setter),
                        TweenMath<T>::FromVector3(settings.strength), settings.duration,
                        settings.vibrato, settings.elasticity);
    }
    // A shake around the value `getter` reads when it starts (see ShakeSettings).
    template <class T>
    Tweener<T>& Shake(std::type_identity_t<Getter<T>> getter,
                      std::type_identity_t<Setter<T>> setter, const ShakeSettings& settings) {
        if (!getter) throw ArgumentNullException("getter");
        auto& tween =
            Make<T>(Tweener<T>::Kind::Shake, T{}, TweenMath<T>::FromVector3(settings.strength),
                    settings.duration, std::move(getter), std::move(setter));
        tween.definition.vibrato = settings.vibrato;
        tween.definition.fadeOut = settings.fadeOut;
        tween.definition.seed = settings.seed != 0 ? settings.seed : NextSeed();
        return tween;
    }

    // An empty sequence, to be filled before the next step.
    Sequence& CreateSequence();
    // Runs `callback` once `delay` seconds have passed (a sequence holding only the callback).
    Sequence& DelayedCall(float delay, std::function<void()> callback);

    // Advances every live tween by its clock's delta: scaled tweens by deltaTime, unscaled ones
    // by unscaledDeltaTime. Negative or NaN deltas count as 0. Calling Step from inside a step is
    // an InvalidOperationException "A tween runner cannot be stepped during its own step.".
    void Step(float deltaTime, float unscaledDeltaTime);
    void Step(float deltaTime) { Step(deltaTime, deltaTime); }

    // Live tweens the runner advances (sequences count once; their tweens are theirs).
    int ActiveCount() const;
    // Ends every live tween: completes them (complete = true) or kills them, in the order made.
    void KillAll(bool complete = false);
    // The same for the tweens whose target guard is `target` (the same owner); returns how many.
    int KillTweensOf(const std::weak_ptr<const void>& target, bool complete = false);

private:
    template <class T>
    std::shared_ptr<Tweener<T>> Create(typename Tweener<T>::Kind kind, T start, T end,
                                       float duration, Getter<T> getter, Setter<T> setter) {
        if (!setter) throw ArgumentNullException("setter");
        if (!(duration >= 0.0f) || !std::isfinite(duration))
            throw ArgumentOutOfRangeException("duration");
        typename Tweener<T>::Definition definition;
        definition.kind = kind;
        definition.start = std::move(start);
        definition.end = std::move(end);
        definition.duration = duration;
        definition.getter = std::move(getter);
        definition.setter = std::move(setter);
        return std::make_shared<Tweener<T>>(TweenKey(), std::move(definition));
    }
    template <class T>
    Tweener<T>& Make(typename Tweener<T>::Kind kind, T start, T end, float duration,
                     Getter<T> getter, Setter<T> setter) {
        auto tween = Create<T>(kind, std::move(start), std::move(end), duration, std::move(getter),
                               std::move(setter));
        auto& reference = *tween;
        Register(std::move(tween));
        return reference;
    }
    void Register(std::shared_ptr<Tween> tween);
    std::uint32_t NextSeed();

    std::vector<std::shared_ptr<Tween>> tweens;
    std::vector<std::shared_ptr<Tween>> added;
    std::uint32_t seedCounter = 0;
    bool stepping = false;
};

}  // namespace Qor::Platform::Tweens
