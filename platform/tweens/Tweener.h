#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/tweens/Easing.h"
#include "platform/tweens/Tween.h"
#include "platform/tweens/TweenMath.h"
#include "platform/tweens/TweenTiming.h"

namespace Qor::Platform::Tweens {

// A tween of one value of type T (float, Vector2, Vector3, Color), written to its target through
// a setter on every update. Kinds, as made by TweenRunner:
//   - from-to: from a given start to a given end;
//   - to: from the value a getter reads when the tween first plays (after its start delay) to a
//     given end;
//   - punch and shake: around the value the getter reads when the tween first plays, ending
//     exactly at it (see PunchSettings and ShakeSettings).
// The easing maps each cycle's normalized time to progress (on a yo-yo's backward cycle the
// forward curve is played in reverse). At the end of the last cycle the setter gets exactly the
// end value (or exactly the start value after an even number of yo-yo cycles). During the start
// delay the setter is not called.
//
// The setter may end the tween (Complete or Kill); the rest of that update is then skipped.
template <class T>
class Tweener final : public Tween {
public:
    using Setter = std::function<void(T)>;
    using Getter = std::function<T()>;
    enum class Kind { FromTo, To, Punch, Shake };

    struct Definition {
        Kind kind = Kind::FromTo;
        T start{};
        T end{};  // the end value, or a punch's or shake's strength
        float duration = 0.0f;
        Getter getter;
        Setter setter;
        int vibrato = 0;
        float elasticity = 1.0f;
        bool fadeOut = true;
        std::uint32_t seed = 1;
    };

    Tweener(TweenKey, Definition definition) : definition(std::move(definition)) {}

    Tweener& SetEase(Easing value) {
        easing = std::move(value);
        return *this;
    }
    // Duration, easing, cycles and delays at once, as a settings record gives them.
    Tweener& SetTiming(const TweenTiming& timing) {
        // Everything is checked before anything changes.
        if (!std::isfinite(timing.duration) || timing.duration < 0.0f)
            throw ArgumentOutOfRangeException("duration");
        if (!std::isfinite(timing.startDelay) || timing.startDelay < 0.0f)
            throw ArgumentOutOfRangeException("startDelay");
        if (!std::isfinite(timing.endDelay) || timing.endDelay < 0.0f)
            throw ArgumentOutOfRangeException("endDelay");
        if (timing.cycles < -1) throw ArgumentOutOfRangeException("cycles");
        CheckTimingChangeable();
        Tween::SetDelay(timing.startDelay);
        Tween::SetEndDelay(timing.endDelay);
        Tween::SetLoops(timing.cycles, timing.loopType);
        definition.duration = timing.duration;
        easing = timing.easing;
        return *this;
    }

    Tweener& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Tweener& SetEndDelay(float seconds) {
        Tween::SetEndDelay(seconds);
        return *this;
    }
    Tweener& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Tweener& SetTimeMode(TimeMode mode) {
        Tween::SetTimeMode(mode);
        return *this;
    }
    Tweener& SetTarget(std::weak_ptr<const void> guard) {
        Tween::SetTarget(std::move(guard));
        return *this;
    }
    Tweener& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Tweener& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return *this;
    }

    Kind GetKind() const { return definition.kind; }
    const Easing& GetEasing() const { return easing; }
    // The start value: given, or read when the tween first played.
    const T& StartValue() const { return definition.start; }
    const T& EndValue() const { return definition.end; }
    float Duration() const { return definition.duration; }

    double CycleDuration() const override { return definition.duration; }

protected:
    void Begin() override {
        if (definition.kind != Kind::FromTo && definition.getter)
            definition.start = definition.getter();
        if (definition.kind == Kind::Shake) BuildShake();
    }

    void Render(int cycle, double local) override {
        const double duration = definition.duration;
        float t = duration > 0.0 ? static_cast<float>(local / duration) : 1.0f;
        if (Loop() == LoopType::Yoyo && cycle % 2 == 1) t = 1.0f - t;
        definition.setter(ValueAt(t));
    }

private:
    friend class TweenRunner;
    using Math = TweenMath<T>;

    T ValueAt(float t) const {
        switch (definition.kind) {
            case Kind::FromTo:
            case Kind::To:
                return Math::Lerp(definition.start, definition.end, easing.Evaluate(t));
            case Kind::Punch:
                return Math::Add(definition.start,
                                 Math::Scale(definition.end, PunchWave(easing.Evaluate(t))));
            case Kind::Shake:
                return Math::Add(definition.start, ShakeOffset(easing.Evaluate(t)));
        }
        return definition.end;
    }

    // The punch's displacement as a fraction of its strength at progress p: `vibrato` full
    // swings whose size falls linearly to 0 at p = 1; swings away from the strength are scaled
    // by the elasticity.
    float PunchWave(float p) const {
        if (!(p < 1.0f)) return 0.0f;
        const float swings = static_cast<float>(definition.vibrato < 1 ? 1 : definition.vibrato);
        const float wave = std::sin(2.0f * std::numbers::pi_v<float> * swings * p);
        const float decay = 1.0f - p;
        return wave >= 0.0f ? wave * decay : wave * decay * definition.elasticity;
    }

    void BuildShake() {
        const int count = definition.vibrato < 1 ? 1 : definition.vibrato;
        std::uint32_t state = definition.seed == 0 ? 0x9E3779B9u : definition.seed;
        auto random = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
        };
        shakePoints.assign(static_cast<std::size_t>(count) + 2, T{});
        for (int i = 1; i <= count; ++i) {
            T offset = Math::Multiply(definition.end, Math::RandomUnit(random));
            if (definition.fadeOut)
                offset = Math::Scale(offset,
                                     1.0f - static_cast<float>(i - 1) / static_cast<float>(count));
            shakePoints[static_cast<std::size_t>(i)] = offset;
        }
    }

    T ShakeOffset(float p) const {
        if (shakePoints.size() < 2 || !(p < 1.0f)) return T{};
        if (!(p > 0.0f)) return shakePoints.front();
        const auto segments = static_cast<float>(shakePoints.size() - 1);
        const float position = p * segments;
        const auto index = static_cast<std::size_t>(position);
        if (index + 1 >= shakePoints.size()) return shakePoints.back();
        return Math::Lerp(shakePoints[index], shakePoints[index + 1],
                          position - static_cast<float>(index));
    }

    Definition definition;
    Easing easing{};
    std::vector<T> shakePoints;
};

// Instantiated once, in Tweener.cpp.
extern template class Tweener<float>;
extern template class Tweener<Vector2>;
extern template class Tweener<Vector3>;
extern template class Tweener<Color>;

}  // namespace Qor::Platform::Tweens
