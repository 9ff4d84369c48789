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

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace selvo::testing {

// The ways a write's answer is lost, as a table of cases: after the write landed
// or on its way, and after it landed with the look for it unreadable once or
// twice before it can be read.
struct LostAnswer {
    const char* name;
    bool reaches;    // the lost write reached the server
    int unreadable;  // looks for it that fail once it was lost
    [[nodiscard]] int writes() const { return reaches ? 1 : 2; }
};

inline constexpr LostAnswer kLostAnswers[] = {
    {"landed, its answer lost", true, 0},
    {"lost on its way", false, 0},
    {"landed, the look unreadable once", true, 1},
    {"landed, the look unreadable twice", true, 2},
};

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

// The same for an action that tells its failures in its result, as the SDK's AI
// actions do: a lost answer is a result whose `failure` is the dropped connection.
template <class R, class Call, class... Args>
QCoro::Task<R> resultLostIf(bool lost, bool reaches, Call call, Args... args)
{
    R answer;
    if (!lost || reaches) {
        auto sending = call(std::move(args)...);
        answer = co_await std::move(sending);
    }
    if (lost) {
        answer = R{};
        answer.failure = std::make_exception_ptr(HttpException(HttpException::Kind::Transport, "Connection closed"));
    }
    co_return answer;
}

// A fake of a call whose first answer is lost as `way` tells: `call` itself
// otherwise. `afterLost` runs once that answer is lost (where a test makes the
// look for it fail); `tries` counts the calls. For an action that tells its
// failures in its result, `firstResultLost`.
template <class T, class Call>
auto firstAnswerLost(LostAnswer way, std::shared_ptr<int> tries, std::function<void()> afterLost, Call call)
{
    return [=](auto... args) -> QCoro::Task<T> {
        const bool lost = (*tries)++ == 0;
        auto sending = answerLostIf<T>(lost, way.reaches, call, std::move(args)...);
        std::exception_ptr failure;
        try {
            co_return co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        if (lost && afterLost)
            afterLost();
        std::rethrow_exception(failure);
    };
}

// A fake of a read that fails as a dropped connection while `*unreadable` is
// above zero, counting it down; `call` itself otherwise. Its failure comes as
// the read's, through its task. Where a test makes the look for a lost write
// fail: `afterLost` sets the count (`lookUnreadable`).
template <class Call, class... Args>
std::invoke_result_t<const Call&, Args...> readUnlessUnreadable(std::shared_ptr<int> unreadable, Call call, Args... args)
{
    if (*unreadable > 0) {
        --*unreadable;
        throw HttpException(HttpException::Kind::Transport, "Connection closed");
    }
    auto reading = call(std::move(args)...);
    co_return co_await std::move(reading);
}

template <class Call>
auto unreadableWhile(std::shared_ptr<int> unreadable, Call call)
{
    return [=](auto... args) { return readUnlessUnreadable(unreadable, call, std::move(args)...); };
}

// An `afterLost` that makes the look for the lost write unreadable as often as `way` tells.
inline std::function<void()> lookUnreadable(LostAnswer way, std::shared_ptr<int> unreadable)
{
    return [way, unreadable = std::move(unreadable)] { *unreadable = way.unreadable; };
}

template <class R, class Call>
auto firstResultLost(LostAnswer way, std::shared_ptr<int> tries, std::function<void()> afterLost, Call call)
{
    return [=](auto... args) -> QCoro::Task<R> {
        const bool lost = (*tries)++ == 0;
        auto sending = resultLostIf<R>(lost, way.reaches, call, std::move(args)...);
        R answer = co_await std::move(sending);
        if (lost && afterLost)
            afterLost();
        co_return answer;
    };
}

}  // namespace selvo::testing
