#pragma once

#include "selvo/core/cancel_token.h"

#include <cstdint>
#include <memory>

namespace selvo::ui {

class RequestScope;

// One request started from a `RequestScope`: the token to give the call, and
// whether its answer may still be used. Check `current()` after every
// `co_await`, in a `catch` too, before touching the owner.
class ScopedRequest final {
public:
    ScopedRequest() = default;  // never current

    [[nodiscard]] const CancelToken& token() const { return m_token; }
    // True while this is its scope's latest request, not cancelled, and the
    // scope (so its owner) still lives.
    [[nodiscard]] bool current() const;
    explicit operator bool() const { return current(); }
    // True when this is no longer current while its scope still lives: a later
    // request started, or the scope's cancel() ended it.
    [[nodiscard]] bool overtaken() const;

private:
    friend class RequestScope;
    struct Latest {
        std::uint64_t number = 0;
    };
    ScopedRequest(std::weak_ptr<const Latest> scope, std::uint64_t number, CancelToken token)
        : m_scope(std::move(scope)), m_number(number), m_token(std::move(token))
    {
    }

    std::weak_ptr<const Latest> m_scope;
    std::uint64_t m_number = 0;
    CancelToken m_token;
};

// The requests of one kind that an owner starts (a list's load, a search, a
// preview): the latest wins. `start()` cancels the request before it and hands
// out the new one; destroying the scope, a member of its owner, cancels the
// one in flight and makes every request it gave out answer `current()` false.
//
//     const ScopedRequest request = m_loading.start();
//     auto answer = co_await m_calls->get(path, query, request.token());
//     if (!request)
//         co_return;  // overtaken, or the owner went
class RequestScope final {
public:
    RequestScope() = default;
    ~RequestScope();
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

    // Cancels the previous request and starts the next.
    [[nodiscard]] ScopedRequest start();
    // Cancels the request in flight; none is current afterwards.
    void cancel();

private:
    std::shared_ptr<ScopedRequest::Latest> m_latest = std::make_shared<ScopedRequest::Latest>();
    CancelToken m_token;
};

}  // namespace selvo::ui
