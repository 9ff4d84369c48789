// The AI tools in the whole application: the agreement in front of them, and
// the landing-page image generator's start reaching its history.

#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_composer.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_history.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "testing/screenshot.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;
using landing_images::LandingComposer;
using landing_images::LandingHistoryCanvas;

const QString kConsentKey = QStringLiteral("ai_third_party_consent_v1");

class AiToolsAppTest : public AppFixture {
protected:
    void SetUp() override
    {
        auto& auth = *application->scope()->holder<AuthBloc>();
        if (!auth.state()->signedIn()) {
            auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
            ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
        }
        useLanguage("en");
    }
    void TearDown() override { useLanguage("en"); }

    static void useLanguage(const char* code)
    {
        RootScope* scope = application->scope();
        scope->holder<SettingsBloc>()->add(settings_event::SetLocale{QString::fromLatin1(code)});
        const auto locale = *i18n::localeFromCode(QString::fromLatin1(code));
        // The texts follow once the provider has switched too.
        ASSERT_TRUE(waitUntil([&] {
            return scope->language() == locale && i18n::TranslationProvider::of(window.get()).locale() == locale;
        }));
    }
    static PreferencesStore& preferences() { return *application->scope()->holder<PreferencesStore>(); }

    // The agreements on screen, not yet answered.
    static int openAgreements()
    {
        int open = 0;
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted() && route->content()
                && route->content()->objectName() == QLatin1String("aiConsentDialog"))
                ++open;
        return open;
    }
    // The gate of the page shown, once it has looked for the agreement. A page
    // being left may still slide out, its gate waiting for the same agreement
    // until it goes.
    static AiConsentGate* checkedGate()
    {
        QWidget* page = application->router()->currentScreen();
        auto* gate = qobject_cast<AiConsentGate*>(page);
        if (!gate && page)
            gate = page->findChild<AiConsentGate*>();
        return gate && gate->isVisible() && !gate->isChecking() ? gate : nullptr;
    }
};

TEST_F(AiToolsAppTest, OneAgreementAtATimeAndEscapeDeclinesIt)
{
    preferences().remove(kConsentKey);
    const char* tools[] = {"/tools/voiceGen", "/tools/logoStudio", "/tools/imageGen", "/tools/imageLandingPageGen"};
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        application->router()->go(QString::fromLatin1(tool));
        ASSERT_TRUE(landsOn(QString::fromLatin1(tool)));
        ASSERT_TRUE(waitUntil([] { return checkedGate() && checkedGate()->dialog(); }));
        // The page it replaced goes after its transition; one agreement stays.
        ASSERT_TRUE(waitUntil([] { return window->findChildren<AiConsentGate*>().size() == 1; }));
        EXPECT_EQ(openAgreements(), 1);
    }
    Route* agreement = checkedGate()->dialog();
    ASSERT_TRUE(waitUntil([&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == agreement || agreement->isAncestorOf(focus));
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape declines, as Decline does: nothing stored, back home.
    ASSERT_TRUE(waitUntil([] { return openAgreements() == 0; }));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores")));
    EXPECT_FALSE(preferences().getBool(kConsentKey).value_or(false));

    // Asked again in each language; one Agree opens the page.
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        application->router()->go(QStringLiteral("/stores"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores")));
        application->router()->go(QStringLiteral("/tools/logoStudio"));
        QPointer<Route> asked;
        ASSERT_TRUE(waitUntil([&] {
            AiConsentGate* gate = checkedGate();
            return gate && (asked = gate->dialog()) && asked->transition() >= 1.0;
        }));
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("ai_agreement_%1").arg(QLatin1String(code)));
        if (std::string(code) == "en")
            break;
        asked->dismiss();
        ASSERT_TRUE(waitUntil([] { return openAgreements() == 0; }));
    }
    // The gate of the page shown and the agreement it waits for.
    QPointer<AiConsentGate> gate;
    QPointer<Route> asked;
    ASSERT_TRUE(waitUntil([&] {
        gate = checkedGate();
        asked = gate ? gate->dialog() : nullptr;
        return asked && !asked->isCompleted();
    }));
    auto* agree = asked->findChild<QPushButton*>(QStringLiteral("aiConsentAgree"));
    ASSERT_NE(agree, nullptr);
    QTest::mouseClick(agree, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return gate && gate->isConsented(); }));
    EXPECT_TRUE(waitUntil([] { return openAgreements() == 0; }));
    EXPECT_TRUE(preferences().getBool(kConsentKey).value_or(false));
}

// Generate in the landing-page image generator: the start reaches the server,
// the history reloads with the new generation on top, and the program goes on.
TEST_F(AiToolsAppTest, LandingGenerateShowsTheRunInTheHistory)
{
    preferences().setBool(kConsentKey, true);
    for (const char* code : {"en", "ar", "fr"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        application->router()->go(QStringLiteral("/stores"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores")));
        application->router()->go(QStringLiteral("/tools/imageLandingPageGen"));
        ASSERT_TRUE(landsOn(QStringLiteral("/tools/imageLandingPageGen")));
        LandingHistoryCanvas* canvas = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            canvas = nullptr;
            for (auto* shown : window->findChildren<LandingHistoryCanvas*>())
                if (shown->isVisible() && !shown->data().rows.empty())
                    canvas = shown;
            return canvas != nullptr;
        }, 10000));
        auto* composer = window->findChild<LandingComposer*>(QStringLiteral("landingComposer"));
        ASSERT_NE(composer, nullptr);
        const QString brief = QStringLiteral("Cedar soap bars %1").arg(QLatin1String(code));
        composer->card()->editor()->setPlainText(brief);
        const std::size_t startsBefore = server->requests("POST", "/actions/generateImageLandingPage").size();
        auto* generate = window->findChild<QPushButton*>(QStringLiteral("landingGenerate"));
        ASSERT_NE(generate, nullptr);
        QTest::mouseClick(generate, Qt::LeftButton);
        // Wait for the run itself, as the stand-in stored it.
        std::string started;
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& record : server->items("image_generations"))
                if (record.value("prompt", "") == brief.toStdString())
                    started = record.value("id", "");
            return !started.empty();
        }));
        EXPECT_EQ(server->requests("POST", "/actions/generateImageLandingPage").size(), startsBefore + 1);
        // The reloaded history shows the new generation first, in a list built anew.
        auto topIsTheRun = [&] {
            for (auto* shown : window->findChildren<LandingHistoryCanvas*>()) {
                if (!shown->isVisible() || shown->data().rows.empty())
                    continue;
                const auto* first = std::get_if<ImageGeneration>(&shown->data().rows.front().item);
                if (first && first->id == started)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(waitUntil(topIsTheRun, 10000));
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_gen_after_generate_%1").arg(QLatin1String(code)));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
