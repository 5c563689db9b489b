#pragma once
#include "common/Initalizables/Object.h"

namespace Qor::Factories {

namespace Detail {

// The interface of a factory of Result from Args.
template <class Result, class... Args>
class FactoryInterface : public virtual Object {
public:
    virtual Result Create(Args... args) = 0;
};

template <class... Types>
struct TypeList {};

// Splits a list of types into its argument types and its last type, the result.
template <class Arguments, class... Rest>
struct SplitLast;
template <class... Arguments, class Last>
struct SplitLast<TypeList<Arguments...>, Last> {
    using Type = FactoryInterface<Last, Arguments...>;
};
template <class... Arguments, class Next, class... Rest>
struct SplitLast<TypeList<Arguments...>, Next, Rest...>
    : SplitLast<TypeList<Arguments..., Next>, Rest...> {};

}  // namespace Detail

// The factory interfaces with zero to eight arguments: IFactory<TResult>,
// IFactory<TArg, TResult>, ... IFactory<TArg1, ..., TArg8, TResult>, each with one operation,
// Create, that takes one value of each argument type in order and returns a TResult. A class may
// implement several forms (each adds its own Create overload).
template <class... Types>
requires(sizeof...(Types) >= 1 &&
         sizeof...(Types) <=
             9) using IFactory = typename Detail::SplitLast<Detail::TypeList<>, Types...>::Type;

}  // namespace Qor::Factories
