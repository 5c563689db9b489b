#pragma once
// Observed BigDouble values (amounts, health, experience): the rx templates over BigDouble are
// compiled once (ReactiveBigDouble.cpp). An interface that hands out streams or properties of
// BigDouble includes this header instead of the rx headers, so that no includer instantiates
// them again. It is kept apart from BigDouble.h, whose many includers do not observe values and
// need not parse the rx headers.
#include "common/BigNumbers/BigDouble.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReactiveProperty.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"

namespace Qor::Platform::Rx {

extern template class IObservable<BigDouble>;
extern template class Observable<BigDouble>;
extern template class IReadOnlyReactiveProperty<BigDouble>;
extern template class IReactiveProperty<BigDouble>;
extern template class ReactiveProperty<BigDouble>;
extern template class ReadOnlyReactiveProperty<BigDouble>;

}  // namespace Qor::Platform::Rx
