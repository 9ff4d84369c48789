// The screens whose drawing depends most on the reading direction, opened in
// the running app in Arabic, French and English (pictures when SCREENSHOT_DIR
// is set).

#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>

#include <fstream>
#include <sstream>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

void useLanguage(const QString& code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{code});
    ASSERT_TRUE(waitUntil([&] { return AppFixture::application->scope()->language() == *i18n::localeFromCode(code); }));
}

void signIn()
{
    auto& auth = *AppFixture::application->scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

// The visible label showing `text`, once the screen has drawn it.
QLabel* shownLabel(const QString& text)
{
    QLabel* found = nullptr;
    waitUntil([&] {
        for (QLabel* label : AppFixture::window->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return (found = label) != nullptr;
        return false;
    }, 8000);
    return found;
}

// The seed's pictures under the addresses its records name (the demo server's).
void installSeedPictures()
{
    std::ifstream in(std::string(SELVO_SEED_DIR) + "/__pictures.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& picture : nlohmann::ordered_json::parse(text.str()))
        NetworkImageCache::instance().insert(
            QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/") + QString::fromStdString(picture.value("id", "")),
            QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", "")))));
}

struct Stop {
    const char* route;
    const char* picture;
    QString shownText;  // a label the screen shows once loaded
};

class ReadingDirectionTour : public AppFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadingDirectionTour, screensAlignToTheReadingSide)
{
    const QString language = QString::fromLatin1(GetParam());
    const bool rtl = language == QStringLiteral("ar");
    installSeedPictures();
    signIn();
    useLanguage(language);
    window->resize(1280, 720);
    const Stop stops[] = {
        {"/stores/s1/shipping_methods", "shipping_methods", QStringLiteral("Express")},
        {"/stores/s1/settings", "settings_index", {}},
        {"/stores/s1/settings/currencies", "currencies", {}},
        {"/stores/s1/settings/languages", "languages", {}},
        {"/stores/s1/settings/custom-statuses", "custom_statuses", {}},
        {"/stores/s1/settings/members", "members", {}},
        {"/stores/s1/integrations", "integrations", {}},
        {"/stores/s1/integrations/webhooks", "webhooks", {}},
        {"/stores/s1/pos", "pos", {}},
        {"/stores/s1/tools/import/youcan", "youcan", {}},
        {"/partner", "partner", {}},
    };
    for (const Stop& stop : stops) {
        application->router()->go(QString::fromLatin1(stop.route));
        ASSERT_TRUE(landsOn(QString::fromLatin1(stop.route))) << stop.route;
        // Loaded: no loading logo turning on the screen (a picture is taken either way).
        waitUntil([] {
            for (auto* logo : window->findChildren<SelvoAnimatedLogo*>())
                if (logo->isVisible())
                    return false;
            return true;
        }, 4000);
        // The store's onboarding, offered over the first screen, is skipped.
        for (auto* skip : window->findChildren<QAbstractButton*>(QStringLiteral("onboardingSkip")))
            if (skip->isVisible())
                skip->click();
        waitUntil([] {
            for (auto* panel : window->findChildren<QWidget*>(QStringLiteral("storeOnboardingView")))
                if (panel->isVisible())
                    return false;
            return true;
        }, 4000);
        if (!stop.shownText.isEmpty()) {
            QLabel* label = shownLabel(stop.shownText);
            EXPECT_NE(label, nullptr) << stop.route;
            // A Latin name stands at the start side of an Arabic screen, like its neighbours.
            if (label && rtl) {
                EXPECT_TRUE(label->alignment() & Qt::AlignRight) << stop.route;
            }
        }
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("%1_%2").arg(QString::fromLatin1(stop.picture), language));
    }
    useLanguage(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ReadingDirectionTour, ::testing::Values("ar", "fr", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace selvo::ui::testing
