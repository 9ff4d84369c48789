#pragma once

#include <QCoroTask>

namespace selvo {

// A state holder's events form a closed variant; it dispatches them with
// std::visit over an Overloaded set of handlers, so an event left without a
// handler does not compile.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// What a handler that finishes at once returns when the others await.
inline QCoro::Task<> handledNow()
{
    co_return;
}

}
