// The studio as the merchant reaches it: the stores home's "Voice Over" tile
// in the running application, behind the AI agreement; pictures of both tabs,
// the speaker menu and the panels in three languages.
#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_gen_view.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "testing/screenshot.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void dismissRoutes()
{
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    spinEventLoop(400);
}

TEST_F(AppFixture, TheStoresHomeTileOpensTheStudioInEveryLanguage)
{
    auto& auth = *application->scope()->holder<AuthBloc>();
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    window->resize(1280, 800);
    const std::pair<Language, const char*> languages[] = {
        {Language::en, "en"}, {Language::fr, "fr"}, {Language::ar, "ar"}};
    bool agreed = false;
    for (const auto& [language, code] : languages) {
        selvo::testing::runTask(application->scope()->setLanguage(language));
        application->router()->go(QStringLiteral("/stores"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores"), 8000));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("aiToolVoiceOver")) != nullptr; }, 8000));
        dismissRoutes();
        QTest::mouseClick(visible(QStringLiteral("aiToolVoiceOver")), Qt::LeftButton);
        ASSERT_TRUE(landsOn(QStringLiteral("/tools/voiceGen"), 8000));
        if (!agreed) {
            ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("aiConsentAgree")) != nullptr; }));
            QTest::mouseClick(visible<QPushButton>(QStringLiteral("aiConsentAgree")), Qt::LeftButton);
            agreed = true;
        }
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("voiceGenView")) != nullptr; }, 8000));
        spinEventLoop(600);
        QWidget* view = visible(QStringLiteral("voiceGenView"));
        voice::VoiceStudioState* state = voice::voiceStudioStateOf(view);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(visible<QTabBar>(QStringLiteral("voiceTabs"))->currentIndex(), 1);
        const QString suffix = QString::fromLatin1(code);
        state->edit([](voice::VoiceStudioInputs& in) {
            in.script = "Discover our new summer collection, free delivery to all 58 wilayas this week.";
        });
        spinEventLoop(300);
        selvo::testing::saveScreenshot(window.get(), "voice_app_generate_" + suffix);
        // The Generate button lies whole inside its pill, clear of the model chip.
        QWidget* bar = visible(QStringLiteral("voiceFloatingBar"));
        QWidget* generate = visible(QStringLiteral("voiceGenerate"));
        ASSERT_TRUE(bar && generate);
        const auto boxIn = [bar](QWidget* w) { return QRect(w->mapTo(bar, QPoint()), w->size()); };
        EXPECT_TRUE(waitUntil([&] { return bar->rect().contains(boxIn(generate)); }, 1000))
            << suffix.toStdString() << ": button " << boxIn(generate).width() << " in a bar of " << bar->width();
        if (QWidget* model = visible(QStringLiteral("voiceModel"))) {
            EXPECT_FALSE(boxIn(model).intersects(boxIn(generate))) << suffix.toStdString();
        }

        QTest::mouseClick(visible<QToolButton>(QStringLiteral("voiceSpeakerMode")), Qt::LeftButton);
        spinEventLoop(500);
        selvo::testing::saveScreenshot(window.get(), "voice_app_speaker_menu_" + suffix);
        auto* toggle = visible<QCheckBox>(QStringLiteral("voiceMultiSpeakerSwitch"));
        ASSERT_NE(toggle, nullptr);
        toggle->click();
        spinEventLoop(500);
        EXPECT_TRUE(state->isDialogue());
        selvo::testing::saveScreenshot(window.get(), "voice_app_dialogue_" + suffix);

        QTest::mouseClick(visible<QToolButton>(QStringLiteral("voiceProfileButton")), Qt::LeftButton);
        spinEventLoop(600);
        selvo::testing::saveScreenshot(window.get(), "voice_app_profile_panel_" + suffix);
        dismissRoutes();
        QTest::mouseClick(visible<QToolButton>(QStringLiteral("voiceExtraButton")), Qt::LeftButton);
        spinEventLoop(600);
        selvo::testing::saveScreenshot(window.get(), "voice_app_extra_panel_" + suffix);
        dismissRoutes();
        state->setMultiSpeakerEnabled(false);
        spinEventLoop(300);
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("voiceVoiceButton")), Qt::LeftButton);
        spinEventLoop(600);
        selvo::testing::saveScreenshot(window.get(), "voice_app_voice_picker_" + suffix);
        dismissRoutes();
        visible<QTabBar>(QStringLiteral("voiceTabs"))->setCurrentIndex(0);
        spinEventLoop(300);
        selvo::testing::saveScreenshot(window.get(), "voice_app_history_" + suffix);

        // Back goes to the root, which leads to the stores home.
        QTest::mouseClick(visible<QToolButton>(QStringLiteral("voiceBack")), Qt::LeftButton);
        ASSERT_TRUE(landsOn(QStringLiteral("/stores"), 8000));
    }
    selvo::testing::runTask(application->scope()->setLanguage(Language::ar));
}

}  // namespace
}  // namespace selvo::ui::testing
