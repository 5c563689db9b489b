#pragma once
#include <memory>

#include "common/Factories/IFactory.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Factories {

namespace Detail {

template <class Result, class... Args>
class FactoryAssetInterface : public FactoryInterface<Result, Args...> {
public:
    using FactoryInterface<Result, Args...>::Create;
    // Creates as Create(args) does and hands out a handle that ends what was created.
    virtual Result Create(Args... args, std::shared_ptr<Platform::Rx::IDisposable>& disposable) = 0;
};

template <class Arguments, class... Rest>
struct SplitLastAsset;
template <class... Arguments, class Last>
struct SplitLastAsset<TypeList<Arguments...>, Last> {
    using Type = FactoryAssetInterface<Last, Arguments...>;
};
template <class... Arguments, class Next, class... Rest>
struct SplitLastAsset<TypeList<Arguments...>, Next, Rest...>
    : SplitLastAsset<TypeList<Arguments..., Next>, Rest...> {};

}  // namespace Detail

// A factory configured as a data asset, with zero to four arguments (FactoryAsset<TResult> to
// FactoryAsset<TArg1, ..., TArg4, TResult>): the IFactory of the same form, and a second Create
// that also hands out a disposable handle.
template <class... Types>
requires(sizeof...(Types) >= 1 && sizeof...(Types) <= 5) using FactoryAsset =
    typename Detail::SplitLastAsset<Detail::TypeList<>, Types...>::Type;

}  // namespace Qor::Factories
