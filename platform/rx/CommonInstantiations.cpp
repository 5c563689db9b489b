// The rx templates over the value types most streams and properties carry, compiled here once;
// the headers declare them extern, so no other translation unit instantiates them again.
#include <cstdint>
#include <string>

#include "platform/rx/FrameTick.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReactiveProperty.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace Qor::Platform::Rx {

// An explicit instantiation compiles every ordinary member of the class, used or not, so a value
// type listed here must support them all. It does not cover members inherited from a base class,
// so interfaces need lines of their own.
template class IObservable<bool>;
template class IObservable<std::int32_t>;
template class IObservable<float>;
template class IObservable<std::string>;
template class IObservable<Unit>;
template class IObservable<FrameTick>;

template class Observable<bool>;
// Where std::int32_t is int, as on the usual platforms, this is also Observable<int>, the type of
// a collection's count stream.
template class Observable<std::int32_t>;
template class Observable<float>;
template class Observable<std::string>;
template class Observable<Unit>;
template class Observable<FrameTick>;

// FrameTick is instantiated above as a stream but has no Subject here.
template class Subject<bool>;
template class Subject<std::int32_t>;
template class Subject<float>;
template class Subject<std::string>;
template class Subject<Unit>;

// From here on only the four types that carry data are listed; Unit and FrameTick appear as
// streams alone.
template class IReadOnlyReactiveProperty<bool>;
template class IReadOnlyReactiveProperty<std::int32_t>;
template class IReadOnlyReactiveProperty<float>;
template class IReadOnlyReactiveProperty<std::string>;

template class IReactiveProperty<bool>;
template class IReactiveProperty<std::int32_t>;
template class IReactiveProperty<float>;
template class IReactiveProperty<std::string>;

template class ReactiveProperty<bool>;
template class ReactiveProperty<std::int32_t>;
template class ReactiveProperty<float>;
template class ReactiveProperty<std::string>;

template class ReadOnlyReactiveProperty<bool>;
template class ReadOnlyReactiveProperty<std::int32_t>;
template class ReadOnlyReactiveProperty<float>;
template class ReadOnlyReactiveProperty<std::string>;

}  // namespace Qor::Platform::Rx
