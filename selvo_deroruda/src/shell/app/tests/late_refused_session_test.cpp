#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <chrono>

namespace selvo::ui::testing {
namespace {

// A returning merchant whose saved session the server refuses, and answers
// the session check only once the gate opens.
class LateRefusedSession : public AppFixture {
public:
    static void SetUpTestSuite()
    {
        serverWaitAtStart = std::chrono::milliseconds(1000);  // the application's own
        beforeStart = [] {
            server->route("GET", "/users/auth", [held = gate().held()](const selvo::testing::LoggedRequest&) {
                held.wait_for(std::chrono::seconds(60));
                return std::optional<selvo::testing::Answer>();  // then the usual answer: 401 for this token
            });
            // The session as an earlier build kept it in the preferences: the
            // start moves it into the credential store there is.
            nlohmann::ordered_json user;
            for (const auto& item : server->items("users"))
                if (item.value("id", "") == "u1")
                    user = item;
            ASSERT_TRUE(user.is_object());
            const nlohmann::ordered_json token = {{"type", "bearer"}, {"name", nullptr}, {"token", "expired-token"},
                                                  {"abilities", {"*"}}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}};
            const nlohmann::ordered_json kept = {{"has_seen_language_selection", true},
                                                 {"services.auth.token", "expired-token"},
                                                 {"services.auth.tokenData", token.dump()},
                                                 {"services.auth.user", user.dump()}};
            QFile preferences(folder->filePath("preferences.json"));
            ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
            preferences.write(QByteArray::fromStdString(kept.dump()));
        };
        AppFixture::SetUpTestSuite();
    }
    static selvo::testing::AnswerGate& gate()
    {
        static selvo::testing::AnswerGate held;
        return held;
    }
};

TEST_F(LateRefusedSession, TheStoresHomeShowsFromTheSavedSessionUntilTheServerRefusesIt)
{
    ASSERT_TRUE(selvo::testing::waitUntil([] { return firstFrames() == 1; }));
    auto& auth = *application->scope()->holder<AuthBloc>();
    EXPECT_TRUE(auth.state()->signedIn());
    EXPECT_EQ(application->router()->location(), "/stores");

    // The refusal comes: the session goes and the sign-in form takes the window.
    gate().open();
    ASSERT_TRUE(selvo::testing::waitUntil([] { return application->router()->location().startsWith("/auth"); }))
        << application->router()->location().toStdString();
    EXPECT_FALSE(auth.state()->signedIn());
    EXPECT_EQ(server->appRequests("GET", "/users/auth").size(), 1u);
}

}  // namespace
}  // namespace selvo::ui::testing
