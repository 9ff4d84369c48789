#pragma once

#include "selvo/core/http_types.h"
#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/auth/auth_calls.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"
#include "transmit_client/transmit.h"

#include <memory>
#include <string>

namespace selvo::ui::testing {

// The SDK's calls with the session reads made through them (`refreshMe`)
// counted in `count`, the next `refused` of them refused with `status` as the
// SDK refuses a read the server refused: the session dropped, then the error.
// The SDK reads the session on its own too (once the hub holds the user's
// channel again after the server's reset, however late a loaded machine makes
// that), so neither the server's log of those reads nor an answer scripted
// there once is a holder's own.
struct CountedSessionReads final {
    std::shared_ptr<int> count = std::make_shared<int>(0);
    std::shared_ptr<int> refused = std::make_shared<int>(0);
    std::shared_ptr<int> status = std::make_shared<int>(401);

    [[nodiscard]] AuthCallsRef calls() const
    {
        auto calls = std::make_shared<AuthCalls>(*sdkAuthCalls());
        calls->refreshMe = [inner = calls->refreshMe, count = count, refused = refused, status = status] {
            ++*count;
            if (*refused == 0)
                return inner();
            --*refused;
            return refusedRead(*status);
        };
        return calls;
    }

    // Refuses the next read with `code` (401, 403 drop the session, as the SDK does).
    void refuseNext(int code) const
    {
        *status = code;
        *refused = 1;
    }

    // Makes the SDK read the session on its own, as a hub back after an
    // outage does: once the SDK holds the user's channel, the stand-in ends
    // its streams, and the SDK's read reaches it after the hub holds the
    // channel again. Whether that read came.
    [[nodiscard]] static bool hubBackReadsTheSession(selvo::testing::StandInServer& server)
    {
        using selvo::testing::waitUntil;
        const auto held = [&] {
            const auto& session = sv.users->auth();
            return session && sv.users->userSubscription() &&
                   sv.realtime->hub().status() == transmit::TransmitStatus::connected &&
                   server.listened("users/" + session->user.id);
        };
        if (!waitUntil(held, 8000))
            return false;
        const std::size_t before = server.requests("GET", "/users/auth").size();
        server.dropStreams();
        return waitUntil([&] { return server.requests("GET", "/users/auth").size() > before; }, 10000);
    }

private:
    static QCoro::Task<> refusedRead(int code)
    {
        if (code == 401 || code == 403) {
            sv.users->setAuth(std::nullopt);
            sv.client.removeHeader("Authorization");
        }
        HttpResponse response;
        response.statusCode = code;
        response.body = R"({"message":"refused"})";
        throw HttpException(HttpException::Kind::BadResponse, "HTTP " + std::to_string(code), response);
        co_return;
    }
};

}  // namespace selvo::ui::testing
