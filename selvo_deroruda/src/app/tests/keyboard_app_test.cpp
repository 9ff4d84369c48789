// The keyboard at the places a desktop user met it failing, in English and in
// Arabic: keys are given to the window as the window system gives them (the
// QWindow first, then the focused control).

#include "selvo_deroruda/src/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/app/auth_code_view.h"
#include "selvo_deroruda/src/app/tests/app_fixture.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/partner/send_money_dialog.h"
#include "selvo_deroruda/src/profile/profile_edit_dialogs.h"
#include "selvo_deroruda/src/settings/settings_bloc.h"
#include "selvo_deroruda/widgets/menu/menu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

class KeyboardAppTest : public AppFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        signInAsDemo();
        const QString code = QString::fromLatin1(GetParam());
        application->scope()->holder<SettingsBloc>()->add(settings_event::SetLocale{code});
        ASSERT_TRUE(waitUntil([&] { return application->scope()->language() == *i18n::localeFromCode(code); }));
        window->activateWindow();
    }
    void TearDown() override
    {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                route->dismiss();
        waitUntil([] { return window->findChildren<Route*>().isEmpty(); });
    }

    // A key as the window system delivers it.
    static void press(Qt::Key key)
    {
        QTest::keyClick(window->windowHandle(), key);
        QCoreApplication::processEvents();
    }

    template <typename T>
    static T* shown(const QString& name)
    {
        for (T* candidate : window->findChildren<T*>(name))
            if (candidate->isVisible() && candidate->isEnabled())
                return candidate;
        return nullptr;
    }
    template <typename T>
    static T* waitShown(const QString& name, int timeoutMs = 8000)
    {
        T* found = nullptr;
        waitUntil([&] { return (found = shown<T>(name)) != nullptr; }, timeoutMs);
        return found;
    }

    static void go(const QString& location)
    {
        application->router()->go(location);
        ASSERT_TRUE(landsOn(location, 8000)) << location.toStdString();
    }

    // The store's onboarding guide, offered over its first screen, is skipped.
    static void skipOnboarding()
    {
        if (auto* skip = waitShown<QAbstractButton>(QStringLiteral("onboardingSkip"), 3000))
            skip->click();
        waitUntil([] { return shown<QWidget>(QStringLiteral("storeOnboardingView")) == nullptr; }, 4000);
    }
};

// Enter runs what the place shows as its answer, and only that.
TEST_P(KeyboardAppTest, EnterAtTheNamedPlaces)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"send money: Enter in Choose recipient picks the user found and stays open",
         [] {
             go(QStringLiteral("/partner"));
             auto task = partner::showSendMoneyDialog(window.get());
             auto* field = waitShown<QLineEdit>(QStringLiteral("recipientField"));
             ASSERT_NE(field, nullptr);
             field->setFocus();
             QTest::keyClicks(field, QStringLiteral("u2"));
             ASSERT_TRUE(waitUntil([] { return shown<QPushButton>(QStringLiteral("confirmRecipientButton")) != nullptr; }));
             press(Qt::Key_Return);
             auto* amount = waitShown<QLineEdit>(QStringLiteral("amountField"));
             ASSERT_NE(amount, nullptr);
             Route* route = Route::of(amount);
             ASSERT_NE(route, nullptr);
             QCoreApplication::processEvents();
             EXPECT_FALSE(route->isCompleted());
         }},
        {"the AI agreement: Enter agrees",
         [] {
             auto* store = application->scope()->holder<PreferencesStore>();
             store->remove(QStringLiteral("ai_third_party_consent_v1"));
             auto* gate = new AiConsentGate([](QWidget* parent) { return new QWidget(parent); }, window.get());
             gate->setGeometry(0, 0, 400, 300);
             gate->show();
             ASSERT_NE(waitShown<QPushButton>(QStringLiteral("aiConsentAgree")), nullptr);
             press(Qt::Key_Return);
             EXPECT_TRUE(waitUntil([&] { return hasAiThirdPartyConsent(window.get()); }));
             delete gate;
         }},
        {"the profile's Edit name: Enter in the field saves",
         [] {
             int saved = 0;
             QString value;
             showEditFieldDialog(window.get(), ProfileField::name, QStringLiteral("Amina Demo"),
                                 [&](QString typed) -> QCoro::Task<> {
                                     ++saved;
                                     value = typed;
                                     co_return;
                                 });
             ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() && qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
             press(Qt::Key_End);
             press(Qt::Key_S);
             press(Qt::Key_Return);
             EXPECT_TRUE(waitUntil([&] { return saved == 1; }));
             EXPECT_EQ(value, QStringLiteral("Amina Demos"));
         }},
        {"the order form side panel: Escape closes it with the focus outside; Enter in a field saves",
         [] {
             go(QStringLiteral("/stores/s1/orders"));
             skipOnboarding();
             auto* add = waitShown<QToolButton>(QStringLiteral("addOrderButton"));
             ASSERT_NE(add, nullptr);
             QTest::mouseClick(add, Qt::LeftButton);
             ASSERT_NE(waitShown<QPushButton>(QStringLiteral("saveOrderButton")), nullptr);
             if (QWidget* focus = window->focusWidget())
                 focus->clearFocus();  // as after a click on the pane's icon buttons
             press(Qt::Key_Escape);
             EXPECT_TRUE(waitUntil([] { return shown<QWidget>(QStringLiteral("orderFormPane")) == nullptr; }));

             server->clearLog();
             QTest::mouseClick(add, Qt::LeftButton);
             auto* header = waitShown<QWidget>(QStringLiteral("customerHeader"));
             ASSERT_NE(header, nullptr);
             QTest::mouseClick(header, Qt::LeftButton);  // the customer section unfolds
             auto* name = waitShown<QLineEdit>(QStringLiteral("customerName"));
             auto* phone = waitShown<QLineEdit>(QStringLiteral("customerPhone"));
             ASSERT_NE(name, nullptr);
             ASSERT_NE(phone, nullptr);
             QTest::keyClicks(name, QStringLiteral("Amina"));
             QTest::keyClicks(phone, QStringLiteral("0661223344"));
             phone->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Return);
             EXPECT_TRUE(waitUntil([] {
                 for (const auto& request : server->requests())
                     if (request.method == "POST" && request.path.find("/orders") != std::string::npos)
                         return true;
                 return false;
             }));
         }},
        {"the profile menu: Escape closes it and the next click on the sidebar acts",
         [] {
             go(QStringLiteral("/stores/s1/orders"));
             auto* profile = waitShown<QWidget>(QStringLiteral("profileIconButton"));
             ASSERT_NE(profile, nullptr);
             MenuController* controller = nullptr;
             for (Menu* menu : profile->findChildren<Menu*>())
                 controller = menu->controller();
             ASSERT_NE(controller, nullptr);
             controller->open();
             ASSERT_TRUE(waitUntil([] { return shown<QWidget>(QStringLiteral("profileMenu")) != nullptr; }));
             press(Qt::Key_Escape);
             EXPECT_FALSE(controller->isOpen());
             // The overlay may still be fading: the sidebar under it takes the click.
             QWidget* overlay = shown<QWidget>(QStringLiteral("menuOverlay"));
             EXPECT_TRUE(!overlay || overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
         }},
        {"the sign-in code screen: Enter confirms (signs out, so it comes last)",
         [] {
             application->scope()->holder<AuthBloc>()->add(AuthSignout{});
             ASSERT_TRUE(waitUntil([] { return application->router()->location().startsWith(QStringLiteral("/auth")); }));
             server->script("POST", "/users/auth/code/inspect",
                            selvo::testing::Answer::json(200, {{"user", {{"name", "Amina"}, {"email", "demo@selvo.dz"}}}}));
             server->script("POST", "/users/auth/code/consume", selvo::testing::Answer::json(500, {{"message", "down"}}));
             server->clearLog();
             resetAttemptedAuthCodes();
             application->router()->go(QStringLiteral("/?auth_code=abc"));
             ASSERT_NE(waitShown<QPushButton>(QStringLiteral("authCodeConfirm")), nullptr);
             press(Qt::Key_Return);
             EXPECT_TRUE(waitUntil([] { return !server->requests("POST", "/users/auth/code/consume").empty(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardAppTest, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace selvo::ui::testing
