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
             // A real window that becomes active with nothing focused gives its first control the focus.
             auto* cancel = waitShown<QPushButton>(QStringLiteral("authCodeCancel"));
             ASSERT_NE(cancel, nullptr);
             cancel->setFocus(Qt::ActiveWindowFocusReason);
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

// Closing a dialog or sheet gives the focus back to the control that opened
// it, or to the one a save or a test made in its place.
TEST_P(KeyboardAppTest, FocusComesBackToTheOpener)
{
    const auto focusName = [] {
        QWidget* focus = window->focusWidget();
        return focus ? focus->objectName() : QStringLiteral("none");
    };
    const auto routeGone = [] {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                return false;
        return true;
    };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"shipping states: Escape on the wilayas sheet, back on Add states",
         [&] {
             go(QStringLiteral("/stores/s1/shipping-prices/sp-home"));
             skipOnboarding();
             auto* toggle = waitShown<QWidget>(QStringLiteral("countryToggle"));
             ASSERT_NE(toggle, nullptr);
             QTest::mouseClick(toggle, Qt::LeftButton);
             auto* add = waitShown<QPushButton>(QStringLiteral("addStates"));
             ASSERT_NE(add, nullptr);
             QTest::mouseClick(add, Qt::LeftButton);
             ASSERT_NE(waitShown<QWidget>(QStringLiteral("addStatesSheet")), nullptr);
             press(Qt::Key_Escape);
             ASSERT_TRUE(waitUntil(routeGone));
             EXPECT_TRUE(waitUntil([&] { return window->focusWidget() == add; })) << focusName().toStdString();
         }},
        {"custom status: Enter saves, the rows are made anew, back on the edited row's Edit",
         [&] {
             go(QStringLiteral("/stores/s1/settings/custom-statuses"));
             skipOnboarding();
             ASSERT_NE(waitShown<QWidget>(QStringLiteral("statusEdit")), nullptr);
             QWidget* row = nullptr;
             for (QWidget* candidate : window->findChildren<QWidget*>())
                 if (candidate->objectName().startsWith(QStringLiteral("statusRow-")) &&
                     candidate->objectName().endsWith(QStringLiteral("|1")))
                     row = candidate;
             ASSERT_NE(row, nullptr);
             QPointer<QWidget> oldRow = row;
             QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("statusEdit")), Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] { return qobject_cast<QLineEdit*>(window->focusWidget()) != nullptr; }));
             auto* name = qobject_cast<QLineEdit*>(window->focusWidget());  // the editor's first field
             QTest::keyClick(name, Qt::Key_End);
             QTest::keyClicks(name, QStringLiteral(" 2"));
             press(Qt::Key_Return);
             ASSERT_TRUE(waitUntil([&] { return routeGone() && !oldRow; }));
             EXPECT_TRUE(waitUntil([] {
                 QWidget* focus = window->focusWidget();
                 return focus && focus->objectName() == QStringLiteral("statusEdit") &&
                        focus->parentWidget()->objectName().endsWith(QStringLiteral("|1"));
             })) << focusName().toStdString();
         }},
        {"webhook test: OK on the result, back on the webhook's Test",
         [&] {
             const QString id = QStringLiteral("6f1c2a8e-3b4d-4e5f-9a10-2b3c4d5e6f70");
             go(QStringLiteral("/stores/s1/integrations/webhooks"));
             skipOnboarding();
             auto* head = waitShown<QWidget>(QStringLiteral("webhookHead-") + id);
             ASSERT_NE(head, nullptr);
             QTest::mouseClick(head, Qt::LeftButton);
             auto* test = waitShown<QPushButton>(QStringLiteral("webhookTest-") + id);
             ASSERT_NE(test, nullptr);
             QTest::mouseClick(test, Qt::LeftButton);
             ASSERT_NE(waitShown<QWidget>(QStringLiteral("webhookResultDialog"), 10000), nullptr);
             press(Qt::Key_Return);
             ASSERT_TRUE(waitUntil(routeGone));
             EXPECT_TRUE(waitUntil([&] { return focusName() == QStringLiteral("webhookTest-") + id; }))
                 << focusName().toStdString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        TearDown();
    }
}

// Tab walks the store's shell from its start side: the sidebar (its collapse
// button) before the app bar's "Open My Store".
TEST_P(KeyboardAppTest, TabWalksTheShellInReadingOrder)
{
    go(QStringLiteral("/stores/s1/settings/location"));
    skipOnboarding();
    ASSERT_NE(waitShown<QWidget>(QStringLiteral("openMyStoreButton")), nullptr);
    window->setFocus();
    QStringList walked;
    for (int i = 0; i < 40 && !walked.contains(QStringLiteral("openMyStoreButton")); ++i) {
        press(Qt::Key_Tab);
        walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
    }
    const std::string order = walked.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(walked.contains(QStringLiteral("openMyStoreButton"))) << order;
    EXPECT_TRUE(walked.contains(QStringLiteral("sidebarCollapseButton"))) << order;  // reached before Open My Store
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardAppTest, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace selvo::ui::testing
