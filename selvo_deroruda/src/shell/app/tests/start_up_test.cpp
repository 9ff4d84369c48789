#include "selvo/auth/auth_response.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/app/auth_code_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/router/router.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/services/keychain_credential_store.h"
#include "selvo_deroruda/services/shared_preferences_selvo_storage.h"
#include "testing/loaded_libraries.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

AuthBloc& auth()
{
    return *AppFixture::application->scope()->holder<AuthBloc>();
}

// One run of the application, step by step: the steps share the process's
// one SDK root.
TEST_F(AppFixture, StartsSignsInAndGuardsItsLocations)
{
    // The numbered lines, in their fixed order, then the first screen.
    QStringList steps;
    for (const QString& line : console())
        if (line.startsWith("[M-"))
            steps << line.left(7);
    const QStringList expected{"[M-001]", "[M-002]", "[M-003]", "[M-004]", "[M-005]", "[M-006]", "[M-007]",
                               "[M-008]", "[M-009]", "[M-010]", "[M-011]", "[M-012]", "[M-013]", "[M-014]",
                               "[M-021]", "[M-015]", "[M-016]", "[M-020]", "[M-021]", "[M-022]"};
    EXPECT_EQ(steps.mid(0, expected.size()), expected);
    EXPECT_EQ(application->router()->location(), "/auth?form=signin&redirect=%2F");
    ASSERT_TRUE(selvo::testing::waitUntil([] { return firstFrames() == 1; }));
    // The first screen's texts are set in the bundled family: the fonts the start
    // registers on a worker are in place before its first text is measured.
    const QString bundled = QStringLiteral("IBM Plex Sans Arabic");
    if (QFile::exists(QStringLiteral(":/fonts/ibm-plex-sans-arabic-400-normal.ttf"))) {
        int texts = 0;
        for (const QLabel* label : application->rootView()->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || !label->font().family().startsWith(bundled))
                continue;
            ++texts;
            EXPECT_TRUE(QFontInfo(label->font()).family().startsWith(bundled))
                << label->objectName().toStdString() << ": " << QFontInfo(label->font()).family().toStdString();
        }
        EXPECT_GT(texts, 0);
        // The fonts no first screen draws with register on the worker once the
        // first frame is out; asking for them waits for that.
        EXPECT_TRUE(selvo::testing::waitUntil([] { return QFontDatabase::hasFamily(QStringLiteral("Alexandria")); }));
        ensureAllFontsLoaded();
        EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Phosphor")));
    }
    // What the first screen does not use is loaded when first asked for.
    EXPECT_FALSE(selvo::testing::libraryLoaded("libQt6WebEngineCore"));
    EXPECT_FALSE(selvo::testing::libraryLoaded("libQt6Multimedia"));

    // A guarded location comes back after signing in.
    application->router()->go("/stores/s1/orders");
    ASSERT_TRUE(landsOn("/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders"));
    auth().add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(landsOn("/stores/s1/orders"));

    // The session lives in the desktop's keychain where it has one (Windows'
    // credential manager), else in the owner-only credentials file; never in
    // the preferences or on the console.
    const std::string token = sv.users->auth()->token.token.value_or("");
    ASSERT_FALSE(token.empty());
    const QString tokenText = QString::fromStdString(token);
    EXPECT_FALSE(fileText(folder->filePath("preferences.json")).contains(tokenText));
    const QString credentials = folder->filePath("credentials.json");
    if (QFile::exists(credentials)) {
        EXPECT_TRUE(fileText(credentials).contains(tokenText));
        EXPECT_EQ(QFile::permissions(credentials) & 0x0FFF & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
    } else {
        KeychainCredentialStore keychain;
        QString kept;
        for (const QString& key : SharedPreferencesSelvoStorage::sessionKeys)
            kept += selvo::testing::runTask(keychain.get(key)).value_or(QString());
        EXPECT_TRUE(kept.contains(tokenText));
    }
    EXPECT_FALSE(console().join('\n').contains(tokenText));

    // A member without "orders.read" is sent to the store's own page once the
    // store is current; the owner never is.
    server->put("stores", ordered_json::parse(R"({"id":"s9","name":"Ailleurs","slug":"ailleurs","userId":"u77",
        "createdAt":"2024-01-02T09:00:00.000Z","updatedAt":"2024-06-01T09:00:00.000Z",
        "members":{"u1":{"userId":"u1","name":"Amina","role":"editor","createdAt":"2024-01-01T00:00:00Z","scopes":["products","store.read"]}}})"));
    application->router()->go("/stores/s9/orders");
    ASSERT_TRUE(landsOn("/stores/s9"));
    application->router()->go("/stores/s1/settings");
    ASSERT_TRUE(landsOn("/stores/s1/settings"));

    // An auth code while signed in goes straight on, without a consume call.
    server->clearLog();
    application->router()->go("/stores?auth_code=abc&tab=2");
    ASSERT_TRUE(landsOn("/stores?tab=2"));
    EXPECT_TRUE(server->requests("POST", "/users/auth/code/consume").empty());
    EXPECT_TRUE(server->requests("POST", "/users/auth/code/inspect").empty());

    // Signed out, the code is inspected, confirmed once, and never offered again.
    auth().add(AuthSignout{});
    ASSERT_TRUE(landsOn("/auth?form=signin&redirect=%2Fstores%3Ftab%3D2"));
    server->script("POST", "/users/auth/code/inspect",
                   selvo::testing::Answer::json(200, {{"user", {{"name", " Amina "}, {"email", "demo@selvo.dz"}}}}));
    server->script("POST", "/users/auth/code/consume",
                   selvo::testing::Answer::json(200, {{"token", {{"token", token}}}}));
    resetAttemptedAuthCodes();
    application->router()->go("/?auth_code=abc");
    ASSERT_TRUE(landsOn("/auth/code?auth_code=abc&redirect=%2F"));
    QPushButton* confirm = nullptr;
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return (confirm = window->findChild<QPushButton*>("authCodeConfirm")) != nullptr; }));
    EXPECT_EQ(window->findChild<QLabel*>("authCodeName")->text(), "Amina");
    {
        // The panel's lines stack below the avatar, each with the height its text needs.
        QCoreApplication::processEvents();
        QWidget* previous = window->findChild<QWidget*>("authCodeAvatar");
        ASSERT_NE(previous, nullptr);
        for (const char* name : {"authCodeName", "authCodeEmail", "authCodeQuestion"}) {
            auto* line = window->findChild<QLabel*>(name);
            ASSERT_NE(line, nullptr) << name;
            EXPECT_GT(line->geometry().top(), previous->geometry().bottom()) << name;
            EXPECT_GE(line->height(), line->heightForWidth(line->width())) << name;
            previous = line;
        }
    }
    QPointer<QPushButton> button(confirm);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(landsOn("/stores"));
    EXPECT_EQ(server->requests("POST", "/users/auth/code/consume").size(), 1u);
    EXPECT_TRUE(server->requests("POST", "/users/auth/code/consume")[0].header("Authorization").empty());

    auth().add(AuthSignout{});
    ASSERT_TRUE(landsOn("/auth?form=signin&redirect=%2Fstores"));
    application->router()->go("/?auth_code=abc");
    ASSERT_TRUE(selvo::testing::waitUntil([] { return window->findChild<QLabel*>("authCodeError") != nullptr; }));
    EXPECT_EQ(window->findChild<QLabel*>("authCodeError")->text(), QStringLiteral("رمز تسجيل الدخول هذا غير صالح أو سبق استخدامه."));
    EXPECT_EQ(server->requests("POST", "/users/auth/code/consume").size(), 1u);
    EXPECT_FALSE(console().join('\n').contains("auth_code=abc"));
}

}  // namespace
}  // namespace selvo::ui::testing

namespace selvo::ui::testing {
namespace {

// The auth code screen, signed out: its question, buttons and refusal in each language.
TEST_F(AppFixture, TheAuthCodeScreenSpeaksTheWindowsLanguage)
{
    auto* settings = application->scope()->holder<SettingsBloc>();
    ASSERT_NE(settings, nullptr);
    const Language before = application->scope()->language();
    struct Case {
        const char* code;
        QStringList confirmPanel;  // question, cancel, confirm
        QString refused;
    } cases[] = {
        {"ar",
         {QStringLiteral("تأكيد تسجيل الدخول بهذا الحساب؟"), QStringLiteral("إلغاء"), QStringLiteral("تأكيد")},
         QStringLiteral("رمز تسجيل الدخول هذا غير صالح أو سبق استخدامه.")},
        {"fr",
         {QStringLiteral("Confirmer la connexion avec ce compte ?"), QStringLiteral("Annuler"), QStringLiteral("Confirmer")},
         QStringLiteral("Ce code de connexion est invalide ou a déjà été utilisé.")},
        {"en",
         {QStringLiteral("Confirm login with this account?"), QStringLiteral("Cancel"), QStringLiteral("Confirm")},
         QStringLiteral("This login code is invalid or has already been used.")},
    };
    if (auth().state()->signedIn()) {
        auth().add(AuthSignout{});
        ASSERT_TRUE(selvo::testing::waitUntil([] { return !auth().state()->signedIn(); }));
    }
    const auto shown = [](const char* name) {
        for (auto* widget : window->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (widget->isVisible())
                return widget;
        return static_cast<QWidget*>(nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        settings->add(settings_event::SetLocale{QString::fromLatin1(c.code)});
        ASSERT_TRUE(selvo::testing::waitUntil(
            [&] { return application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(c.code)); }));
        resetAttemptedAuthCodes();
        server->script("POST", "/users/auth/code/inspect", selvo::testing::Answer::json(200, {{"user", {{"email", "demo@selvo.dz"}}}}));
        application->router()->go("/?auth_code=abc");
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return shown("authCodeConfirm") != nullptr; }));
        EXPECT_EQ((QStringList{static_cast<QLabel*>(shown("authCodeQuestion"))->text(),
                               static_cast<QPushButton*>(shown("authCodeCancel"))->text(),
                               static_cast<QPushButton*>(shown("authCodeConfirm"))->text()}),
                  c.confirmPanel);
        application->router()->go("/auth/code");  // no code
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return shown("authCodeError") != nullptr; }));
        EXPECT_EQ(static_cast<QLabel*>(shown("authCodeError"))->text(), c.refused);
    }
    // The next tests find the language this one found.
    settings->add(settings_event::SetLocale{i18n::languageCode(before)});
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return application->scope()->language() == before; }));
}

// The first screens of the running application in the three languages, for
// SCREENSHOT_DIR; signing in leads to the stores home in each.
TEST_F(AppFixture, SignInAndStoresHomeInEveryLanguage)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "writes screenshots only";
    auto* settings = application->scope()->holder<SettingsBloc>();
    ASSERT_NE(settings, nullptr);
    for (const char* code : {"ar", "fr", "en"}) {
        settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
        if (auth().state()->signedIn()) {
            auth().add(AuthSignout{});
            ASSERT_TRUE(selvo::testing::waitUntil([] { return !auth().state()->signedIn(); }));
        }
        application->router()->go("/auth");
        ASSERT_TRUE(landsOn("/auth"));
        selvo::testing::spinEventLoop(300);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("app_signin_%1").arg(QLatin1String(code)));
        auth().add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(landsOn("/stores"));
        selvo::testing::spinEventLoop(1200);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("app_stores_%1").arg(QLatin1String(code)));
    }
}

// Dimmed lines of the account and store pages read on the page in each
// brightness, the page opened in either and switched both ways (the dark
// theme's text is white, which a switch cannot tell by its value).
TEST_F(AppFixture, DimmedLinesOfThePagesTakeTheTextColourOfEachBrightness)
{
    auto* settings = application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QStringLiteral("en")});
    ASSERT_TRUE(selvo::testing::waitUntil([] { return application->scope()->language() == Language::en; }));
    signInAsDemo();
    const auto restore = qScopeGuard([] { useBrightness(Brightness::light); });
    struct Line {
        const char* page;
        QString text;  // a label starting with it
        QColor ColorScheme::*role;
        double opacity;
    };
    const Line lines[] = {
        {"/profile", QStringLiteral("For any inquiry or problem"), &ColorScheme::onSurface, 0.6},
        {"/stores/s1/settings/delete", QStringLiteral("For any inquiry"), &ColorScheme::onSurface, 0.6},
        {"/partner", QStringLiteral("Send Money"), &ColorScheme::onSurface, 1.0},
        {"/partner", QStringLiteral("Deposit Balance"), &ColorScheme::onSurface, 1.0},
    };
    const auto shown = [](const QString& start) {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(start))
                return label->palette().color(QPalette::WindowText);
        return QColor();
    };
    for (const Line& line : lines)
        for (const Brightness first : {Brightness::dark, Brightness::light}) {
            SCOPED_TRACE(line.text.toStdString() + (first == Brightness::dark ? " from dark" : " from light"));
            application->router()->go(QStringLiteral("/stores"));
            ASSERT_TRUE(landsOn(QStringLiteral("/stores"), 8000));
            useBrightness(first);
            application->router()->go(QLatin1String(line.page));
            ASSERT_TRUE(landsOn(QLatin1String(line.page), 8000));
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return shown(line.text).isValid(); }, 8000));
            for (const Brightness brightness : {first, first == Brightness::dark ? Brightness::light : Brightness::dark, first}) {
                useBrightness(brightness);
                QColor text = RootScope::themeOf(window.get()).colors.*line.role;
                text.setAlphaF(float(line.opacity));
                EXPECT_TRUE(selvo::testing::waitUntil([&] { return shown(line.text) == text; }))
                    << (brightness == Brightness::dark ? "in dark: " : "in light: ")
                    << shown(line.text).name(QColor::HexArgb).toStdString();
            }
        }
}

}  // namespace
}  // namespace selvo::ui::testing
