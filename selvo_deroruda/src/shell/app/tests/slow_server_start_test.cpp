#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "testing/stand_in/answer_gate.h"

#include <chrono>

namespace selvo::ui::testing {
namespace {

// The server takes the remote configuration's answer as long as the gate is shut.
class SlowServerStart : public AppFixture {
public:
    static void SetUpTestSuite()
    {
        beforeStart = [] {
            server->route("GET", "/configs", [held = gate().held()](const selvo::testing::LoggedRequest&) {
                held.wait_for(std::chrono::seconds(60));
                return std::optional<selvo::testing::Answer>();  // then the usual answer
            });
        };
        serverWaitAtStart = std::chrono::milliseconds(1000);  // the application's own
        AppFixture::SetUpTestSuite();
    }
    static selvo::testing::AnswerGate& gate()
    {
        static selvo::testing::AnswerGate held;
        return held;
    }
};

TEST_F(SlowServerStart, TheFirstScreenShowsWhileTheServerHasNotAnsweredAndTakesItsAnswerLater)
{
    // The start's steps in their order, the first screen mounted and drawn,
    // while the configuration is still on its way.
    ASSERT_TRUE(selvo::testing::waitUntil([] { return firstFrames() == 1; }));
    EXPECT_EQ(application->router()->location(), "/auth?form=signin&redirect=%2F");
    QStringList steps;
    for (const QString& line : console())
        if (line.startsWith("[M-"))
            steps << line.left(7);
    EXPECT_GE(steps.indexOf("[M-020]"), 0);
    EXPECT_LT(steps.indexOf("[M-014]"), steps.indexOf("[M-020]"));
    auto* provider = ConfigProvider::of(application->rootView());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->config(), nullptr);

    // The answer comes: the screens have the configuration, nothing is reported as failed.
    gate().open();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return provider->config() != nullptr; }));
    EXPECT_FALSE(console().join('\n').contains("[ERROR]"));
    EXPECT_EQ(server->requests("GET", "/configs").size(), 1u);
}

}  // namespace
}  // namespace selvo::ui::testing
