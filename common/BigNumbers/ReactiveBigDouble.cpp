/*
 * Every instantiation here answers an extern template declaration in the header; without it, users
 * could fail to link.
 */
#include "common/BigNumbers/ReactiveBigDouble.h"

namespace Qor::Platform::Rx {

template class IObservable<BigDouble>;
template class Observable<BigDouble>;
template class IReadOnlyReactiveProperty<BigDouble>;
template class IReactiveProperty<BigDouble>;
template class ReactiveProperty<BigDouble>;
template class ReadOnlyReactiveProperty<BigDouble>;

}  // namespace Qor::Platform::Rx
