#pragma once

// A write whose answer is lost as a dropped connection: before the call reached the
// server (`reaches` false) or after the server carried it out. Not `lost`, the call
// as it is. For fakes of the screens' calls:
//
//   calls->createCategory = [inner, tries, lands](CategoryCreate body) {
//       return answerLostIf<Category>((*tries)++ == 0, lands,
//                                     [inner](CategoryCreate b) { return inner->createCategory(std::move(b)); },
//                                     std::move(body));
//   };

#include "selvo/core/http_types.h"

#include <QCoroTask>

#include <utility>

namespace selvo::testing {

template <class T, class Call, class... Args>
QCoro::Task<T> answerLostIf(bool lost, bool reaches, Call call, Args... args)
{
    if (lost && !reaches)
        throw HttpException(HttpException::Kind::Transport, "Connection closed");
    auto sending = call(std::move(args)...);
    T made = co_await std::move(sending);
    if (lost)
        throw HttpException(HttpException::Kind::Transport, "Connection closed");
    co_return made;
}

}  // namespace selvo::testing
