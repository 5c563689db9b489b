#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "common/Initalizables/Type.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace Qor::Signals {

namespace Detail {

// The subject of one signal type.
class SignalChannel {
public:
    virtual ~SignalChannel() = default;
    virtual void Dispose() = 0;
};

template <class T>
class SignalChannelOf final : public SignalChannel {
public:
    void Dispose() override { subject.Dispose(); }
    Platform::Rx::Subject<T> subject;
};

}  // namespace Detail

// Typed signals between features that do not know each other. Signals are keyed by the type
// named at the call: Fire<T> reaches the observers of AsObservable<T>() alone, so a signal fired
// as a base type reaches only the observers of that base type.
//
// Fire delivers at once, during the call, to every current observer of T in subscription order;
// a signal that nobody observes is dropped. An error raised by an observer reaches the caller of
// Fire, and the observers after it do not receive that signal. Observers receive the signals
// fired after they subscribed; nothing is replayed.
class ISignalBus : public virtual Object {
public:
    template <class T>
    void Fire(const T& signal) {
        // A copy keeps the channel alive while it delivers, whatever the observers do to the bus.
        const std::shared_ptr<Detail::SignalChannel> channel =
            ChannelFor(Type::Of<T>(), &MakeChannel<T>);
        static_cast<Detail::SignalChannelOf<T>&>(*channel).subject.OnNext(signal);
    }

    template <class T>
    Platform::Rx::Observable<T> AsObservable() {
        std::shared_ptr<Detail::SignalChannel> channel = ChannelFor(Type::Of<T>(), &MakeChannel<T>);
        auto& subject = static_cast<Detail::SignalChannelOf<T>&>(*channel).subject;
        return Platform::Rx::Observable<T>(
            std::shared_ptr<Platform::Rx::Subject<T>>(std::move(channel), &subject));
    }

protected:
    using ChannelFactory = std::shared_ptr<Detail::SignalChannel> (*)();

    // The channel of `type`, made with `make` the first time it is asked for.
    virtual const std::shared_ptr<Detail::SignalChannel>& ChannelFor(Type type,
                                                                     ChannelFactory make) = 0;

private:
    template <class T>
    static std::shared_ptr<Detail::SignalChannel> MakeChannel() {
        return std::make_shared<Detail::SignalChannelOf<T>>();
    }
};

}  // namespace Qor::Signals
