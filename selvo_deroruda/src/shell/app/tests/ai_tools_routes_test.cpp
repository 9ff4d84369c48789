// The AI tools' routes open behind the AI agreement gate.

#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QPushButton>
#include <QTest>

namespace selvo::ui::testing {
namespace {

// Its own run of the application: the start-up test takes the suite's first run
// whatever order the units register in.
class AiToolRoutesTest : public AppFixture {};

TEST_F(AiToolRoutesTest, AskForTheAgreementOnce)
{
    application->router()->go("/tools/voiceGen");
    if (!landsOn("/tools/voiceGen", 2000)) {
        application->scope()->holder<AuthBloc>()->add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(landsOn("/tools/voiceGen"));
    }
    auto gate = [] { return window->findChild<AiConsentGate*>(); };
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate() && gate()->dialog(); }));
    EXPECT_EQ(gate()->page(), nullptr);
    auto* agree = window->findChild<QPushButton*>(QStringLiteral("aiConsentAgree"));
    ASSERT_NE(agree, nullptr);
    QTest::mouseClick(agree, Qt::LeftButton);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate() && gate()->isConsented(); }));
    EXPECT_NE(gate()->page(), nullptr);
    EXPECT_EQ(application->scope()->holder<PreferencesStore>()->getBool(QStringLiteral("ai_third_party_consent_v1")),
              true);

    // The next gated page opens without asking, here from a web-app link given on the command line.
    const auto link = Application::startLink({QStringLiteral("https://app.selvo.local/tools/logoStudio")});
    ASSERT_TRUE(link);
    application->rootView()->navigateToDeepLink(*link);
    ASSERT_TRUE(landsOn("/tools/logoStudio"));
    ASSERT_TRUE(selvo::testing::waitUntil([&] {
        return gate() && gate()->isConsented() && gate()->page()->objectName() == QStringLiteral("LogoStudioView");
    }));
    EXPECT_EQ(gate()->dialog(), nullptr);

    // The image studio stands behind the same gate, opened on its generation.
    application->router()->go("/tools/imageGen?generationId=nope");
    ASSERT_TRUE(selvo::testing::waitUntil([&] {
        return gate() && gate()->isConsented() && gate()->page()
               && gate()->page()->objectName() == QStringLiteral("imageGenView");
    }));
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("studioComposer")), nullptr);

    // So does the landing-page image generator, with a product's store and product attached.
    application->router()->go("/tools/imageLandingPageGen",
                              std::any(Json::parse(R"({"initialStoreId": "s1", "initialProductId": "p1"})")));
    ASSERT_TRUE(selvo::testing::waitUntil([&] {
        return gate() && gate()->isConsented() && gate()->page()
               && gate()->page()->objectName() == QStringLiteral("imageLandingPageGenView")
               && window->findChild<AttachmentStrip*>(QStringLiteral("landingAttachments"));
    }));
    EXPECT_EQ(window->findChild<AttachmentStrip*>(QStringLiteral("landingAttachments"))->attachments().size(), 2u);
}

}  // namespace
}  // namespace selvo::ui::testing
