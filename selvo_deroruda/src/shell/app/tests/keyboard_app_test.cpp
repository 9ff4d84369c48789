// The keyboard at the places a desktop user met it failing, in English and in
// Arabic: keys are given to the window as the window system gives them (the
// QWindow first, then the focused control).

#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/shell/app/auth_code_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/shell/stores/create_store_dialog.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/counter/partner/send_money_dialog.h"
#include "selvo_deroruda/src/shell/profile/profile_edit_dialogs.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QAbstractSpinBox>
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
    void SetUp() override { signInSpeaking(QString::fromLatin1(GetParam())); }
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

    // Whether a dialog, sheet or panel is open (not closing).
    static bool routeOpen()
    {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                return true;
        return false;
    }

    static void go(const QString& location)
    {
        application->router()->go(location);
        ASSERT_TRUE(landsOn(location, 8000)) << location.toStdString();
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
             auto task = partner::showSendMoneyDialog(window.get(), {.calls = partner::sdkPartnerCalls()});
             auto* field = waitShown<QLineEdit>(QStringLiteral("recipientField"));
             ASSERT_NE(field, nullptr);
             field->setFocus();
             QTest::keyClicks(field, QStringLiteral("u2"));
             // The lookup waits out its typing pause, then asks the server.
             ASSERT_TRUE(waitUntil([] { return shown<QPushButton>(QStringLiteral("confirmRecipientButton")) != nullptr; },
                                   10000));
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
    const auto routeGone = [] { return !routeOpen(); };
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

// The link to the other form of the sign-in screen, pressed from the keys,
// leaves the focus on the new form's first field, not on its link of that name.
TEST_P(KeyboardAppTest, TheOtherSignInFormStartsAtItsFirstField)
{
    application->scope()->holder<AuthBloc>()->add(AuthSignout{});
    ASSERT_TRUE(waitUntil([] { return application->router()->location().startsWith(QStringLiteral("/auth")); }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Case {
        const char* form;
        const char* firstField;
    };
    for (const Case c : {Case{"signup_form", "signupName"}, Case{"signin_form", "signinEmail"}}) {
        SCOPED_TRACE(c.form);
        // The form left goes once the new one has come in.
        ASSERT_TRUE(waitUntil([] { return window->findChildren<QWidget*>(QStringLiteral("authSwitchButton")).size() == 1; }));
        QPointer<QAbstractButton> link = waitShown<QAbstractButton>(QStringLiteral("authSwitchButton"));
        ASSERT_NE(link, nullptr);
        link->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return window->focusWidget() == link; }));
        QTest::keyClick(link, Qt::Key_Space);
        ASSERT_NE(waitShown<QWidget>(QString::fromLatin1(c.form)), nullptr);
        EXPECT_TRUE(waitUntil([&] {
            QWidget* focus = window->focusWidget();
            return focus && focus->isVisible() && focus->objectName() == QString::fromLatin1(c.firstField);
        })) << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : std::string("none"));
    }
}

// A settings sub-page and the shipping price editor go back by their arrow and
// by Escape: to the page that pushed them, else the page above them; rates
// typed and not saved are asked about first.
TEST_P(KeyboardAppTest, TheArrowAndEscapeLeaveASubPage)
{
    struct Case {
        const char* name;
        std::function<void()> open;  // lands on the sub-page
        const char* arrow;
        bool byEscape;
        const char* back;
    };
    const Case cases[] = {
        {"members, pushed from the index: Escape pops it",
         [] {
             go(QStringLiteral("/stores/s1/settings"));
             application->router()->push(QStringLiteral("/stores/s1/settings/members"));
             ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/members"), 8000));
         },
         "settingsBack", true, "/stores/s1/settings"},
        {"members, opened by its link: the arrow goes up to the index",
         [] { go(QStringLiteral("/stores/s1/settings/members")); }, "settingsBack", false, "/stores/s1/settings"},
        {"a price, pushed from the prices: Escape pops it",
         [] {
             go(QStringLiteral("/stores/s1/settings/shipping"));
             auto* edit = waitShown<QToolButton>(QStringLiteral("editPrice"));
             ASSERT_NE(edit, nullptr);
             QTest::mouseClick(edit, Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] {
                 return application->router()->location().startsWith(QStringLiteral("/stores/s1/shipping-prices/"));
             }, 8000));
         },
         "shippingPriceBack", true, "/stores/s1/settings/shipping"},
        {"the prices, opened by their link: Escape goes up to the index",
         [] { go(QStringLiteral("/stores/s1/settings/shipping")); }, "shippingSettingsBack", true, "/stores/s1/settings"},
        {"a price, opened by its link: the arrow goes to the prices",
         [] { go(QStringLiteral("/stores/s1/shipping-prices/sp-home")); }, "shippingPriceBack", false,
         "/stores/s1/settings/shipping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        skipOnboarding();
        auto* arrow = waitShown<QToolButton>(QString::fromLatin1(c.arrow));
        ASSERT_NE(arrow, nullptr);
        EXPECT_FALSE(arrow->toolTip().isEmpty());
        if (c.byEscape) {
            if (auto* field = waitShown<QLineEdit>(QString(), 2000))
                field->setFocus(Qt::TabFocusReason);  // Escape from a field goes back too
            press(Qt::Key_Escape);
        } else {
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        EXPECT_TRUE(landsOn(QString::fromLatin1(c.back), 8000)) << application->router()->location().toStdString();
        TearDown();
    }

    // Rates typed: Escape asks first; Escape on the question stays, the arrow asks again.
    go(QStringLiteral("/stores/s1/shipping-prices/sp-home"));
    auto* name = waitShown<QLineEdit>(QStringLiteral("shippingPriceName"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !name->text().isEmpty(); }, 8000));
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral(" 2"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil(routeOpen));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !routeOpen(); }));
    EXPECT_EQ(application->router()->location(), QStringLiteral("/stores/s1/shipping-prices/sp-home"));
    QTest::mouseClick(shown<QToolButton>(QStringLiteral("shippingPriceBack")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(routeOpen));
    press(Qt::Key_Return);  // leave them
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/shipping"), 8000));
}

// Tab walks the store's shell from its start side: from nothing, the first Tab
// reaches the sidebar's first entry; its entries and the store switcher come
// before the app bar's "Open My Store", the profile after it. Enter on an
// entry goes there and the focus stays on the entry.
TEST_P(KeyboardAppTest, TabWalksTheShellInReadingOrder)
{
    go(QStringLiteral("/stores/s1/settings/location"));
    skipOnboarding();
    ASSERT_NE(waitShown<QWidget>(QStringLiteral("openMyStoreButton")), nullptr);
    ASSERT_NE(waitShown<QWidget>(QStringLiteral("storeSwitcherAnchor")), nullptr);
    SnackTexts::skip();  // a bar an earlier case left would take the first Tab
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    QStringList walked;
    for (int i = 0; i < 40 && !walked.contains(QStringLiteral("profileIconButton")); ++i) {
        press(Qt::Key_Tab);
        walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
    }
    const std::string order = walked.join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(walked.isEmpty());
    EXPECT_EQ(walked.front(), QStringLiteral("sidebarHeader")) << order;
    const QStringList inOrder = {QStringLiteral("sidebarHeader"), QStringLiteral("sidebarCollapseButton"),
                                 QStringLiteral("sidebarEntry-overview"), QStringLiteral("sidebarEntry-orders"),
                                 QStringLiteral("sidebarEntry-settings"), QStringLiteral("storeSwitcherAnchor"),
                                 QStringLiteral("openMyStoreButton"), QStringLiteral("profileIconButton")};
    qsizetype at = -1;
    for (const QString& name : inOrder) {
        const qsizetype next = walked.indexOf(name, at + 1);
        EXPECT_GT(next, at) << name.toStdString() << " out of order in " << order;
        at = std::max(at, next);
    }

    // Enter on an entry goes there; the rebuilt sidebar keeps the focus on it, marked.
    auto* orders = shown<QWidget>(QStringLiteral("sidebarEntry-orders"));
    ASSERT_NE(orders, nullptr);
    orders->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/orders"), 8000));
    EXPECT_TRUE(waitUntil([] {
        QWidget* focus = window->focusWidget();
        return focus && focus->objectName() == QStringLiteral("sidebarEntry-orders") && focusRingTarget() == focus;
    })) << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "none");
}

// Tab walks every form in reading order: the named controls come in the order
// they stand, rows from the top, each from its start side (right to left in
// Arabic). Controls without a name (an eye icon) may come between them.
TEST_P(KeyboardAppTest, TabWalksEachFormInReadingOrder)
{
    // The names Tab reaches from `first`, as long as it stays inside `scope`.
    const auto walk = [](QWidget* first, QWidget* scope) {
        first->setFocus(Qt::TabFocusReason);
        QStringList walked{first->objectName()};
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab);
            QWidget* focus = window->focusWidget();
            const QString name = !focus ? QStringLiteral("none")
                                 : focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                                                 : focus->objectName();
            if (!focus || focus == first || !scope->isAncestorOf(focus)) {
                walked << QStringLiteral("(left to ") + name + QLatin1Char(')');
                break;
            }
            walked << name;
            // Tab stops at controls, never at a part holding them.
            const QList<QWidget*> inside = focus->findChildren<QWidget*>();
            EXPECT_TRUE(std::none_of(inside.begin(), inside.end(), [focus](QWidget* w) {
                return w->window() == focus->window() && isTabStop(w);
            })) << name.toStdString() << " holds Tab stops of its own";
            // The keyboard's focus shows: fields by their border, the rest by the mark.
            const bool field = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus->parentWidget()) ||
                               focus->inherits("QTextEdit") || focus->inherits("QPlainTextEdit");
            const bool ownMark = focus->property("ownFocusMark").toBool();
            EXPECT_TRUE(field || waitUntil([focus, ownMark] {
                return ownMark ? showsFocusMark(focus) : focusRingTarget() == focus;
            }, 2000))
                << name.toStdString() << " shows no focus mark";
        }
        return walked;
    };
    const auto storeS1 = [] {
        auto& stores = *application->scope()->holder<ReraviriStoresBloc>();
        for (int attempt = 0; attempt < 4 && !(stores.state().store && stores.state().store->id == "s1"); ++attempt) {
            stores.add(reraviri_stores_event::Find{QStringLiteral("s1")});
            waitUntil([&] { return stores.state().store && stores.state().store->id == "s1"; }, 4000);
        }
        return stores.state().store;
    };
    const auto firstOrder = []() -> OrderRef {
        OrdersView* view = nullptr;
        waitUntil([&] {
            view = shown<OrdersView>(QString());
            if (!view)
                for (OrdersView* v : window->findChildren<OrdersView*>())
                    if (v->isVisible())
                        view = v;
            return view && view->visibleOrders() && !view->visibleOrders()->empty();
        });
        return view && view->visibleOrders() && !view->visibleOrders()->empty() ? view->visibleOrders()->front() : nullptr;
    };
    struct Case {
        const char* name;
        // Opens the form; answers its first control and the part Tab stays in.
        std::function<std::pair<QWidget*, QWidget*>()> open;
        QStringList order;  // the named controls, in reading order
    };
    const Case cases[] = {
        {"location settings",
         [] {
             go(QStringLiteral("/stores/s1/settings/location"));
             skipOnboarding();
             QWidget* edit = waitShown<QWidget>(QStringLiteral("locationEdit"));
             return std::pair{edit, shown<QWidget>(QStringLiteral("locationSettingsView"))};
         },
         {"locationEdit"}},
        {"create store dialog",
         [] {
             go(QStringLiteral("/stores"));
             showCreateStoreDialog(window.get());
             auto* form = waitShown<QWidget>(QStringLiteral("createStoreForm"));
             return std::pair{form ? form->findChild<QLineEdit*>() : nullptr, form};
         },
         {"storeNameField", "storeSlugField", "swatch_black", "createStoreButton"}},
        {"profile Edit name",
         [] {
             Route* route = showEditFieldDialog(window.get(), ProfileField::name, QStringLiteral("Amina Demo"),
                                                [](QString) -> QCoro::Task<> { co_return; });
             QWidget* field = waitShown<QLineEdit>(QStringLiteral("profileDialogField"));
             return std::pair{field, static_cast<QWidget*>(route)};
         },
         {"profileDialogField", "profileDialogCancel", "profileDialogSave"}},
        {"send money",
         [] {
             go(QStringLiteral("/partner"));
             auto task = partner::showSendMoneyDialog(window.get(), {.calls = partner::sdkPartnerCalls()});
             QWidget* field = waitShown<QLineEdit>(QStringLiteral("recipientField"));
             return std::pair{field, field ? static_cast<QWidget*>(Route::of(field)) : nullptr};
         },
         {"recipientField", "scanCodeButton"}},
        {"order form, create",
         [] {
             go(QStringLiteral("/stores/s1/orders"));
             skipOnboarding();
             auto* add = waitShown<QToolButton>(QStringLiteral("addOrderButton"));
             if (!add)
                 return std::pair<QWidget*, QWidget*>{};
             QTest::mouseClick(add, Qt::LeftButton);
             auto* header = waitShown<QWidget>(QStringLiteral("customerHeader"));
             if (header)
                 QTest::mouseClick(header, Qt::LeftButton);  // the customer section unfolds
             QWidget* name = waitShown<QLineEdit>(QStringLiteral("customerName"));
             return std::pair{name, shown<QWidget>(QStringLiteral("orderFormPane"))};
         },
         {"customerName", "customerPhone", "customerEmail", "customerNote", "shippingArrow", "addItemButton",
          "itemsArrow", "recalculateButton", "editFinalAmount", "historyArrow", "controlArrow", "saveOrderButton"}},
        {"order form, edit",
         [&] {
             go(QStringLiteral("/stores/s1/orders"));
             skipOnboarding();
             OrderRef order = firstOrder();
             OrdersView* view = nullptr;
             for (OrdersView* v : window->findChildren<OrdersView*>())
                 if (v->isVisible())
                     view = v;
             if (!order || !view)
                 return std::pair<QWidget*, QWidget*>{};
             view->handleFocus(order);
             auto* header = waitShown<QWidget>(QStringLiteral("customerHeader"));
             if (header && !shown<QLineEdit>(QStringLiteral("customerName")))
                 QTest::mouseClick(header, Qt::LeftButton);
             QWidget* name = waitShown<QLineEdit>(QStringLiteral("customerName"));
             return std::pair{name, shown<QWidget>(QStringLiteral("orderFormPane"))};
         },
         {"customerName", "customerPhone", "customerEmail", "customerNote", "shippingArrow", "addItemButton"}},
        {"courier send form (Noest)",
         [&] {
             go(QStringLiteral("/stores/s1/orders"));
             skipOnboarding();
             OrderRef order = firstOrder();
             std::optional<Store> store = storeS1();
             if (!order || !store)
                 return std::pair<QWidget*, QWidget*>{};
             store->integrations.noest.emplace();
             auto task = showSendToNoestDialog(window.get(), *order, *store);
             QWidget* first = nullptr;
             Route* route = nullptr;
             waitUntil([&] {
                 for (Route* r : window->findChildren<Route*>())
                     if (!r->isCompleted())
                         route = r;
                 if (route)
                     for (QLineEdit* edit : route->findChildren<QLineEdit*>())
                         if (edit->isVisible() && !first)
                             first = edit;
                 return first != nullptr;
             });
             return std::pair{first, static_cast<QWidget*>(route)};
         },
         {"noestClient", "noestPhone", "noestPhone2", "noestAddress", "noestWeight"}},
        {"products list",
         [] {
             go(QStringLiteral("/stores/s1/products"));
             skipOnboarding();
             if (auto* popup = waitShown<QAbstractButton>(QStringLiteral("popupClose"), 1500))
                 popup->click();
             waitUntil([] {
                 auto* rows = shown<QWidget>(QStringLiteral("productRows"));
                 return rows && !shown<QWidget>(QStringLiteral("productsLoading"));
             });
             QWidget* back = waitShown<QWidget>(QStringLiteral("productsBack"));
             return std::pair{back, shown<QWidget>(QStringLiteral("merchantStoreProductsView"))};
         },
         {"productsBack", "productsTab_all", "productsSearchField", "productRows", "addProductButton"}},
        {"product editor",
         [] {
             go(QStringLiteral("/stores/s1/products/p1"));
             skipOnboarding();
             if (auto* popup = waitShown<QAbstractButton>(QStringLiteral("popupClose"), 1500))
                 popup->click();  // a remote pop-up offered over the page
             QWidget* name = waitShown<QWidget>(QStringLiteral("nameField"));
             waitShown<QWidget>(QStringLiteral("nameAiAssistant"));  // the field's own buttons come with the AI set-up
             if (name && !qobject_cast<QLineEdit*>(name))
                 name = name->findChild<QLineEdit*>();
             return std::pair{name, shown<QWidget>(QStringLiteral("productEditor"))};
         },
         {"nameField", "enhanceWithAi", "nameAiAssistant", "descriptionField", "enhanceWithAi", "priceField",
          "enhanceWithAi", "discountField", "bodyEdit"}},
        // Signs out, so these come last.
        {"sign-in",
         [] {
             application->scope()->holder<AuthBloc>()->add(AuthSignout{});
             waitUntil([] { return application->router()->location().startsWith(QStringLiteral("/auth")); });
             QWidget* email = waitShown<QLineEdit>(QStringLiteral("signinEmail"));
             return std::pair{email, shown<QWidget>(QStringLiteral("signin_form"))};
         },
         {"signinEmail", "signinPassword", "resetPasswordButton", "signinButton", "googleSigninButton",
          "githubSigninButton", "appleSigninButton", "facebookSigninButton"}},
        {"sign-up",
         [] {
             if (auto* toSignup = waitShown<QAbstractButton>(QStringLiteral("authSwitchButton")))
                 toSignup->click();
             auto* form = waitShown<QWidget>(QStringLiteral("signup_form"));
             return std::pair{form ? static_cast<QWidget*>(form->findChild<QLineEdit*>()) : nullptr, form};
         },
         {"signupName", "signupEmail", "signupPhone", "signupPassword", "termsSwitch", "signupButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [first, scope] = c.open();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(scope, nullptr);
        const QStringList walked = walk(first, scope);
        qsizetype at = -1;
        for (const QString& name : c.order) {
            const qsizetype next = walked.indexOf(name, at + 1);
            EXPECT_GT(next, at) << name.toStdString() << " out of order in " << walked.join(QLatin1Char(' ')).toStdString();
            at = std::max(at, next);
        }
        if (std::string(c.name) != "sign-in")
            TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardAppTest, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace selvo::ui::testing
