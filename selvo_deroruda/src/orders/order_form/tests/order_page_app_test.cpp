// The order page in the running application against the stand-in server.
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_view.h"
#include "selvo_deroruda/src/orders/order_form/order_form_parts.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/orders/order_form/order_item_card.h"
#include "selvo_deroruda/src/orders/orders_list/order_form_pane.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "testing/painted_list_focus.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableView>
#include <QTimeEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace selvo::ui::testing {
namespace {

using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

AuthBloc& authBloc()
{
    return *AppFixture::application->scope()->holder<AuthBloc>();
}

void useLanguage(const char* code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code));
    }));
}

void signInAs(const char* email, const char* password)
{
    if (authBloc().state()->signedIn()) {
        authBloc().add(AuthSignout{});
        ASSERT_TRUE(waitUntil([] { return !authBloc().state()->signedIn(); }));
    }
    authBloc().add(AuthSignin{email, password});
    ASSERT_TRUE(waitUntil([] { return authBloc().state()->signedIn(); }));
}

void signInDemo()
{
    signInAs("demo@selvo.dz", "demo1234");
}

// Store s9 (countries, custom fields, order o-review) belongs to Sofia.
void signInSofia()
{
    signInAs("sofia@selvo.dz", "sofia1234");
}

// No page is sliding in: the one it replaced has gone or hidden.
bool pageSettled()
{
    return !AppFixture::application->router()->isResolving()
        && AppFixture::window->findChildren<QWidget*>(QStringLiteral("routerOutgoingCover")).isEmpty();
}

// The owner's onboarding wizard may open over a store page: close it.
void closeWizards()
{
    for (auto* view : AppFixture::window->findChildren<StoreOnboardingView*>())
        if (Route* route = Route::of(view); route && !route->isCompleted())
            route->dismiss();
    ASSERT_TRUE(waitUntil([] { return visible<StoreOnboardingView>() == nullptr; }));
}

// The store page at `location` settled: its slide over and its store the
// current one (the dashboard opens the owner's wizard then, when the store
// wants it), the wizard closed. False when the store never became current.
bool settleStorePage(const QString& location)
{
    const std::string storeId = storeIdOfLocation(location).value_or(std::string());
    auto* stores = AppFixture::application->scope()->holder<ReraviriStoresBloc>();
    const bool current = waitUntil([&] {
        return pageSettled() && stores->runningHandlers() == 0 && stores->state().store
            && stores->state().store->id == storeId;
    }, 8000);
    closeWizards();
    return current;
}

// The stores list, its slide over: the next store page slides in from it.
void goToTheStoresList()
{
    auto& router = *AppFixture::application->router();
    router.go(QStringLiteral("/stores"));
    ASSERT_TRUE(waitUntil([&] { return router.location() == QLatin1String("/stores") && pageSettled(); }, 8000));
}

CreateOrUpdateOrderForm* openForm(const QString& location)
{
    goToTheStoresList();
    // A form the sign-in's refresh showed leaves once its transition ends: never take that one.
    waitUntil([] { return AppFixture::window->findChildren<CreateOrUpdateOrderForm*>().isEmpty(); }, 8000);
    AppFixture::application->router()->go(location);
    CreateOrUpdateOrderForm* form = nullptr;
    waitUntil([&] { return (form = visible<CreateOrUpdateOrderForm>()) != nullptr; }, 8000);
    if (!settleStorePage(location))
        return nullptr;
    return form;
}

// What the form asks for at its opening has come in: the lines' products and
// their shipping tables, the places to ship to, the price.
bool openingLoaded(const CreateOrUpdateOrderForm* form)
{
    const OrderFormState& s = form->state();
    const auto waiting = [](const auto& list) {
        return list && list->phase == std::decay_t<decltype(*list)>::Phase::waiting;
    };
    if (waiting(s.countries()) || waiting(s.states()) || waiting(s.cities()) || waiting(s.shippingPriceList()))
        return false;
    for (const auto& line : s.values().items)
        if (!s.productCache().contains(line.productId))
            return false;
    // The countries are asked for last, once the tables are in.
    const bool countriesAsked = s.enabledCountries().empty() || s.countries();
    return s.shippingPriceIds() && countriesAsked && !s.isRecalculating();
}

// Whether `widget` shows whole inside the scroll area's viewport.
bool shownWhole(const QScrollArea* scroll, const QWidget* widget)
{
    const QRect at(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
    return scroll->viewport()->rect().contains(at);
}

QString labelText(const QString& name)
{
    auto* label = visible<QLabel>(name);
    return label ? label->text() : QString();
}

TEST_F(AppFixture, OrderPageCreatesInAStoreWithoutCountries)
{
    useLanguage("en");
    signInDemo();
    server->clearLog();
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->state().values().shippingCountry == QLatin1String("DZ"); }));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("orderFormTitle"))->text(), QStringLiteral("Create New Order"));
    EXPECT_EQ(labelText(QStringLiteral("controlSummary")), QStringLiteral("Draft • Unpaid • Pending"));
    form->setSectionOpen(QStringLiteral("history"), true);
    EXPECT_TRUE(waitUntil([] {
        auto* none = visible<QLabel>(QStringLiteral("noOrderHistory"));
        return none && none->text().contains(QStringLiteral("No order history"));
    }));
    EXPECT_TRUE(server->requests("GET", "/countries").empty());
    EXPECT_TRUE(server->requests("GET", "/states").empty());
    EXPECT_TRUE(server->requests("GET", "/cities").empty());

    // The customer's phone is checked while its section is open; a Save from
    // the bottom of the form brings the wrong phone into view and focuses it.
    for (const char* section : {"customer", "shipping", "control"})
        form->setSectionOpen(QString::fromLatin1(section), true);
    QLineEdit* phone = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (phone = visible<QLineEdit>(QStringLiteral("customerPhone"))) != nullptr; }));
    QTest::keyClicks(phone, QStringLiteral("0661-22-33-44"));
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("orderFormScroll"));
    ASSERT_NE(scroll, nullptr);
    const auto phoneInView = [&] { return shownWhole(scroll, phone); };
    const auto phoneWarned = [&] {
        auto* error = visible<QLabel>(QStringLiteral("customerPhoneError"));
        return error && error->text() == QLatin1String("Invalid phone number") && phone->hasFocus() && phoneInView();
    };
    for (int again = 0; again < 2; ++again) {
        // At the bottom once the opened sections are laid out: the phone out of view.
        ASSERT_TRUE(waitUntil([&] {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            return !phoneInView();
        }));
        visible<QWidget>(QStringLiteral("saveOrderButton"))->setFocus();
        form->saveAction();
        EXPECT_TRUE(waitUntil(phoneWarned));
        EXPECT_EQ(labelText(QStringLiteral("customerPhoneError")), QStringLiteral("Invalid phone number"));
        EXPECT_TRUE(phone->hasFocus());
        EXPECT_TRUE(phoneInView());
        EXPECT_TRUE(phone->property("invalid").toBool());
    }
    EXPECT_TRUE(server->requests("POST", "/orders").empty());
    for (const char* section : {"shipping", "control"})
        form->setSectionOpen(QString::fromLatin1(section), false);

    // A final amount that does not read as a number blocks the save.
    phone->clear();
    QTest::keyClicks(phone, QStringLiteral("0661223344"));
    form->state().edit([](OrderFormValues& v) { v.manualTotal = QStringLiteral("1,500"); });
    form->saveAction();
    EXPECT_TRUE(waitUntil([] { return labelText(QStringLiteral("finalTotalError")) == QLatin1String("Value must be numeric."); }));
    EXPECT_TRUE(server->requests("POST", "/orders").empty());

    form->state().edit([](OrderFormValues& v) { v.manualTotal.clear(); });
    QPointer<CreateOrUpdateOrderForm> created = form;
    form->saveAction();
    ASSERT_TRUE(waitUntil([&] { return !created || created->state().saveStatus() == SaveStatus::success; }, 5000));
    ASSERT_EQ(server->requests("POST", "/orders").size(), 1u);
    const std::string id = server->requests("POST", "/orders")[0].json().value("id", "");
    ASSERT_FALSE(id.empty());

    // The created order's own page takes the create page's place: a next save updates it, saying so.
    auto& router = *AppFixture::application->router();
    const QString own = QStringLiteral("/stores/s1/orders/") + QString::fromStdString(id);
    ASSERT_TRUE(waitUntil([&] { return router.location() == own; }, 5000)) << router.location().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        form = visible<CreateOrUpdateOrderForm>();
        return form && form != created && form->state().order() && form->state().order()->id == id;
    }, 8000));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("orderFormTitle"))->text(), QStringLiteral("Update Order"));
    form->saveAction();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("PUT", "/orders/" + id).empty(); }, 5000));
    EXPECT_EQ(server->requests("POST", "/orders").size(), 1u);
}

// The control section's three pickers list their statuses in the merchant's
// language, each with its icon.
TEST_F(AppFixture, TheStatusPickersShowEachStatusWithItsIcon)
{
    useLanguage("fr");
    signInDemo();
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("control"), true);
    // In the merchant's language, never the codes the platform sends.
    const struct {
        const char* picker;
        QStringList texts;
    } cases[] = {
        {"orderStatus", {"Brouillon", "Nouveau", "En révision", "Confirmé", "En livraison", "Terminé", "Échoué"}},
        {"paymentStatus", {"Non payé", "Payé", "Paiement reçu"}},
        {"deliveryStatus", {"En attente", "En cours de livraison", "Livré", "Retourné"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picker);
        QComboBox* box = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (box = visible<QComboBox>(QString::fromLatin1(c.picker))) != nullptr; }));
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) {
            shown << box->itemText(i);
            EXPECT_FALSE(box->itemIcon(i).isNull()) << box->itemText(i).toStdString();
        }
        EXPECT_EQ(shown, c.texts);
    }
    // A language switch names them again, the collapsed section's summary too.
    useLanguage("ar");
    auto* delivery = visible<QComboBox>(QStringLiteral("deliveryStatus"));
    ASSERT_NE(delivery, nullptr);
    ASSERT_TRUE(waitUntil([&] { return delivery->itemText(1) == QStringLiteral("جاري التوصيل"); }));
    form->setSectionOpen(QStringLiteral("control"), false);
    auto* summary = form->findChild<QLabel*>(QStringLiteral("controlSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), QStringLiteral("مسودة • غير مدفوع • قيد الانتظار"));
}

// Going to the create location again, from the create page or from the page a
// create ended on, starts a blank form that creates another order.
// A question over the page: its Cancel and Confirm, none when no question shows.
QPushButton* leaveAnswer(const char* name)
{
    return visible<QPushButton>(QString::fromLatin1(name));
}

TEST_F(AppFixture, TheCreateLocationAlwaysStartsANewOrder)
{
    useLanguage("en");
    signInDemo();
    server->clearLog();
    auto& router = *AppFixture::application->router();
    const QString create = QStringLiteral("/stores/s1/orders/create");
    QPointer<CreateOrUpdateOrderForm> form = openForm(create);
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("customer"), true);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("customerName")) != nullptr; }));
    QTest::keyClicks(visible<QLineEdit>(QStringLiteral("customerName")), QStringLiteral("First Customer"));

    // Typed but not saved: the same location again asks, then gives a blank form.
    router.go(create);
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    leaveAnswer("confirmAccept")->click();
    ASSERT_TRUE(waitUntil([&] { return !form; }, 5000)) << "the filled form stayed";
    ASSERT_TRUE(waitUntil([&] { return (form = visible<CreateOrUpdateOrderForm>()) != nullptr; }, 5000));
    EXPECT_TRUE(form->state().values().customerName.isEmpty());
    EXPECT_EQ(router.location(), create);

    std::vector<std::string> ids;
    for (const char* name : {"First Customer", "Second Customer"}) {
        SCOPED_TRACE(name);
        form->setSectionOpen(QStringLiteral("customer"), true);
        ASSERT_TRUE(waitUntil([] {
            return visible<QLineEdit>(QStringLiteral("customerName")) && visible<QLineEdit>(QStringLiteral("customerPhone"));
        }));
        QTest::keyClicks(visible<QLineEdit>(QStringLiteral("customerName")), QString::fromLatin1(name));
        QTest::keyClicks(visible<QLineEdit>(QStringLiteral("customerPhone")), QStringLiteral("0661223344"));
        form->saveAction();
        ASSERT_TRUE(waitUntil([&] { return server->requests("POST", "/orders").size() == ids.size() + 1; }, 5000));
        ids.push_back(server->requests("POST", "/orders").back().json().value("id", ""));
        const QString own = QStringLiteral("/stores/s1/orders/") + QString::fromStdString(ids.back());
        ASSERT_TRUE(waitUntil([&] { return router.location() == own; }, 5000));
        router.go(create);
        ASSERT_TRUE(waitUntil([&] {
            form = visible<CreateOrUpdateOrderForm>();
            return router.location() == create && form && !form->state().order();
        }, 8000));
        EXPECT_TRUE(form->state().values().customerName.isEmpty());
        EXPECT_EQ(visible<QLabel>(QStringLiteral("orderFormTitle"))->text(), QStringLiteral("Create New Order"));
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_TRUE(server->requests("PUT", "/orders/" + ids[0]).empty());
    EXPECT_EQ(server->find("orders", ids[0])->value("customerName", ""), "First Customer");
    EXPECT_EQ(server->find("orders", ids[1])->value("customerName", ""), "Second Customer");
}

// The new order page opened from the orders list starts on its first field: its
// customer section's header, the fields folded under it. Space opens them and
// Tab walks the form as it reads, from the start side, in Arabic as in English.
TEST_F(AppFixture, TheNewOrderPageOpensOnItsFirstFieldAndTabWalksItAsItReads)
{
    signInDemo();
    auto& router = *AppFixture::application->router();
    const auto focusName = [] {
        QWidget* focus = AppFixture::window->focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("none");
    };
    const std::vector<std::string> walk = {"customerName", "customerPhone", "customerEmail", "customerNote",
                                           "shippingArrow", "addItemButton", "itemsArrow", "orderItems",
                                           "recalculateButton", "editFinalAmount", "historyArrow", "controlArrow",
                                           "saveOrderButton"};
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        ASSERT_NE(openForm(QStringLiteral("/stores/s1/orders/create")), nullptr);
        router.go(QStringLiteral("/stores/s1/orders"));
        ASSERT_TRUE(waitUntil([&] { return router.location() == QLatin1String("/stores/s1/orders") && pageSettled(); }));
        router.go(QStringLiteral("/stores/s1/orders/create"));
        ASSERT_TRUE(waitUntil([&] { return focusName() == "customerArrow"; })) << focusName();
        // The first Tab shows where the focus stands, as from any home the code gives.
        QTest::keyClick(AppFixture::window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusName(), "customerArrow");
        QTest::keyClick(AppFixture::window->focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("customerName")) != nullptr; }));
        std::vector<std::string> walked;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            QTest::keyClick(AppFixture::window->focusWidget(), Qt::Key_Tab);
            walked.push_back(focusName());
        }
        EXPECT_EQ(walked, walk);
        visible<QWidget>(QStringLiteral("customerArrow"))->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> back;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(AppFixture::window->focusWidget(), Qt::Key_Backtab);
            back.push_back(focusName());
        }
        EXPECT_EQ(back, (std::vector<std::string>{"orderFormSaveIcon", "orderPageBack"}));
    }
}

// Opened by its address from another store's list, the page waits for its
// store, then the owner's wizard opens over it: closed with Escape, the focus
// comes back to the page's home (the folded customer section's header).
TEST_F(AppFixture, TheNewOrderPageOpenedColdGetsTheFocusBackFromTheWizard)
{
    signInDemo();
    const auto focusName = [] {
        QWidget* focus = AppFixture::window->focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("none");
    };
    auto* stores = AppFixture::application->scope()->holder<ReraviriStoresBloc>();
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        goToTheStoresList();
        closeWizards();
        AppFixture::application->router()->go(QStringLiteral("/stores/s1/orders/create"));
        StoreOnboardingView* wizard = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return pageSettled() && stores->runningHandlers() == 0 && stores->state().store &&
                   stores->state().store->id == "s1" && (wizard = visible<StoreOnboardingView>()) != nullptr;
        }, 8000));
        ASSERT_TRUE(waitUntil([&] {
            QWidget* focus = AppFixture::window->focusWidget();
            return focus && Route::of(focus) == Route::of(wizard);
        })) << focusName();
        QTest::keyClick(AppFixture::window->focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return visible<StoreOnboardingView>() == nullptr; })) << focusName();
        EXPECT_TRUE(waitUntil([&] { return focusName() == "customerArrow"; })) << focusName();
    }
}

// Typed in the order page and not saved: every way out asks, Cancel keeps the
// page and what was typed; a form nobody typed in goes without asking.
TEST_F(AppFixture, AnOrderPageWithEditsAsksBeforeEveryWayOut)
{
    useLanguage("en");
    signInDemo();
    auto& router = *AppFixture::application->router();
    const QString create = QStringLiteral("/stores/s1/orders/create");
    QPointer<CreateOrUpdateOrderForm> form = openForm(create);
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("customer"), true);
    QPointer<QLineEdit> name;
    ASSERT_TRUE(waitUntil([&] { return (name = visible<QLineEdit>(QStringLiteral("customerName"))) != nullptr; }));
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("Amina"));

    const auto answerCancel = [&] {
        ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmCancel") != nullptr; }));
        EXPECT_EQ(labelText(QStringLiteral("confirmMessage")), QStringLiteral("The changes you made will be cancelled."));
        leaveAnswer("confirmCancel")->click();
        ASSERT_TRUE(waitUntil([&] { return leaveAnswer("confirmCancel") == nullptr && !router.isAskingToLeave(); }));
        EXPECT_EQ(router.location(), create);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->state().values().customerName, QStringLiteral("Amina"));
        EXPECT_TRUE(AppFixture::window->isVisible());
    };
    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"the side bar", [&] { router.go(QStringLiteral("/stores/s1/analytics")); }},
        {"a store switch", [&] { router.go(QStringLiteral("/stores/s2/orders")); }},
        {"the window's close", [] { AppFixture::window->close(); }},
        {"signing out", [&] { showConfirmLogoutDialog(form); }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        leave();
        if (std::string(way) == "signing out") {
            ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("confirmLogoutConfirm")) != nullptr; }));
            visible<QPushButton>(QStringLiteral("confirmLogoutConfirm"))->click();
        }
        answerCancel();
        EXPECT_TRUE(authBloc().state()->signedIn());
    }

    router.go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    leaveAnswer("confirmAccept")->click();
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));

    // Nothing typed: no question.
    form = openForm(create);
    ASSERT_NE(form, nullptr);
    router.go(QStringLiteral("/stores/s1/analytics"));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
    EXPECT_EQ(leaveAnswer("confirmCancel"), nullptr);
}

// The form beside the orders list holds what was typed too: leaving the list,
// by the side bar, a store switch or the window's close, asks first.
TEST_F(AppFixture, TheOrdersListsSideFormWithEditsAsksBeforeThePageGoes)
{
    useLanguage("en");
    signInDemo();
    auto& router = *AppFixture::application->router();
    const QSize before = AppFixture::window->size();
    auto restore = qScopeGuard([&] { AppFixture::window->resize(before); });
    AppFixture::window->resize(1800, 900);  // wide, beside the side bar: the form stands beside the list
    const QString list = QStringLiteral("/stores/s1/orders");
    router.go(list);
    QPointer<CreateOrUpdateOrderForm> form;
    ASSERT_TRUE(waitUntil([&] {
        form = visible<CreateOrUpdateOrderForm>();
        return form && qobject_cast<OrderFormPane*>(form->parentWidget()) && settleStorePage(list);
    }, 8000)) << "no side form beside the list";
    form->setSectionOpen(QStringLiteral("customer"), true);
    QPointer<QLineEdit> name;
    ASSERT_TRUE(waitUntil([&] { return (name = visible<QLineEdit>(QStringLiteral("customerName"))) != nullptr; }));
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("Amina"));

    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"the side bar", [&] { router.go(QStringLiteral("/stores/s1/analytics")); }},
        {"a store switch", [&] { router.go(QStringLiteral("/stores/s2/orders")); }},
        {"the window's close", [] { AppFixture::window->close(); }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        leave();
        ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmCancel") != nullptr; })) << "no question";
        leaveAnswer("confirmCancel")->click();
        ASSERT_TRUE(waitUntil([&] { return leaveAnswer("confirmCancel") == nullptr && !router.isAskingToLeave(); }));
        EXPECT_EQ(router.location(), list);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->state().values().customerName, QStringLiteral("Amina"));
        EXPECT_TRUE(AppFixture::window->isVisible());
    }
    router.go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    leaveAnswer("confirmAccept")->click();
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
}

// A language switch while the merchant types: each field keeps its text, and
// the one typed in keeps the focus and the cursor.
TEST_F(AppFixture, ALanguageSwitchKeepsWhatIsTypedWithTheFocus)
{
    useLanguage("en");
    signInDemo();
    QPointer<CreateOrUpdateOrderForm> form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    for (const char* section : {"customer", "control"})
        form->setSectionOpen(QString::fromLatin1(section), true);
    const std::pair<const char*, QString> typed[] = {{"customerName", QStringLiteral("Amina")},
                                                     {"customerPhone", QStringLiteral("0661223344")},
                                                     {"internalNote", QStringLiteral("Call after 5")}};
    for (const auto& [name, text] : typed) {
        QLineEdit* field = nullptr;
        ASSERT_TRUE(waitUntil([&, name = name] { return (field = visible<QLineEdit>(QString::fromLatin1(name))) != nullptr; }));
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, text);
    }
    QPointer<QLineEdit> last = visible<QLineEdit>(QStringLiteral("internalNote"));
    last->setCursorPosition(4);
    for (const char* code : {"ar", "fr"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        ASSERT_TRUE(form);
        for (const auto& [name, text] : typed) {
            SCOPED_TRACE(name);
            auto* field = visible<QLineEdit>(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), text);
        }
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), QStringLiteral("internalNote"));
        EXPECT_EQ(focused->cursorPosition(), 4);
    }
    EXPECT_EQ(form->state().values().customerName, QStringLiteral("Amina"));
    useLanguage("en");
    // Left as the merchant would leave it: the question confirmed.
    AppFixture::application->router()->go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    leaveAnswer("confirmAccept")->click();
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
}

TEST_F(AppFixture, TheWheelOverAClosedCommuneScrollsTheFormAndKeepsTheCommune)
{
    useLanguage("en");
    signInDemo();
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    for (const char* section : {"customer", "shipping", "items", "control"})
        form->setSectionOpen(QString::fromLatin1(section), true);
    form->state().chooseWilaya(31);
    QComboBox* commune = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (commune = visible<QComboBox>(QStringLiteral("communePicker"))) && commune->count() > 2; }));
    const int picked = commune->itemData(1).toInt();
    form->state().chooseCommune(picked);
    const QString chosen = form->state().values().shippingCity;
    ASSERT_FALSE(chosen.isEmpty());
    // The section is drawn again around the choice: the new picker shows it.
    ASSERT_TRUE(waitUntil([&] {
        commune = visible<QComboBox>(QStringLiteral("communePicker"));
        return commune && commune->currentData().toInt() == picked;
    }));
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("orderFormScroll"));
    ASSERT_NE(scroll, nullptr);
    // The opened sections laid out: taller than the window.
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    scroll->ensureWidgetVisible(commune);
    const int before = scroll->verticalScrollBar()->value();
    const QPointF at(commune->width() / 2.0, commune->height() / 2.0);
    for (const int notch : {-120, 120}) {
        QWheelEvent wheel(at, commune->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(commune, &wheel);
        if (notch < 0) {
            EXPECT_NE(scroll->verticalScrollBar()->value(), before);
        }
    }
    // Nothing to wait for: the commune must stay as it was, the picker unfocused.
    spinEventLoop(100);
    EXPECT_EQ(form->state().values().shippingCity, chosen);
    EXPECT_FALSE(commune->hasFocus());
}

// A choice or a keystroke in the shipping section redraws it around the
// control the user is in: the same drop-down or field keeps the focus.
TEST_F(AppFixture, TheShippingSectionKeepsTheControlTheUserIsIn)
{
    useLanguage("en");
    signInDemo();
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("shipping"), true);
    QPointer<QComboBox> wilaya;
    ASSERT_TRUE(waitUntil([&] { return (wilaya = visible<QComboBox>(QStringLiteral("wilayaPicker"))) != nullptr; }));
    wilaya->setFocus(Qt::TabFocusReason);
    QTest::keyClick(wilaya, Qt::Key_Down);  // the first wilaya, chosen from the keyboard
    ASSERT_EQ(form->state().values().shippingState, QStringLiteral("1"));
    ASSERT_NE(visible<QComboBox>(QStringLiteral("communePicker")), nullptr);
    EXPECT_EQ(visible<QComboBox>(QStringLiteral("wilayaPicker")), wilaya.data());
    EXPECT_TRUE(wilaya && wilaya->hasFocus());

    // A state typed by hand while the states cannot be read.
    signInSofia();
    server->script("GET", "/states", selvo::testing::Answer::json(500, {{"message", "down"}}));
    form = openForm(QStringLiteral("/stores/s9/orders/create"));
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("shipping"), true);
    form->state().chooseCountry(QStringLiteral("FR"));
    QPointer<QLineEdit> typed;
    ASSERT_TRUE(waitUntil([&] { return (typed = visible<QLineEdit>(QStringLiteral("shippingStateText"))) != nullptr; }));
    typed->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(typed, QStringLiteral("Paris"));
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->hasFocus());
    EXPECT_EQ(typed->text(), QStringLiteral("Paris"));
    EXPECT_EQ(form->state().values().shippingState, QStringLiteral("Paris"));
    server->clearScripts();
}

TEST_F(AppFixture, OrderPageWarnsAboutAnotherReviewerAndShowsTheItems)
{
    signInSofia();
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        const QString location = QStringLiteral("/stores/s9/orders/o-review");
        goToTheStoresList();
        AppFixture::application->router()->go(location);
        ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("reviewWarningNext")) != nullptr; }, 8000));
        ASSERT_TRUE(settleStorePage(location));
        const QString warning = visible<QLabel>(QStringLiteral("reviewWarningText"))->text();
        if (QLatin1String(code) == QLatin1String("en")) {
            EXPECT_EQ(warning, QStringLiteral("This order is under review by \"Yacine Confirmer\". Do you want to continue?"));
        }
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("review_warning_") + QLatin1String(code));
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("reviewWarningNext")), Qt::LeftButton);
        CreateOrUpdateOrderForm* form = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (form = visible<CreateOrUpdateOrderForm>()) != nullptr; }, 5000));
        for (const char* section : {"customer", "shipping", "items", "customFields", "history", "control"})
            form->setSectionOpen(QString::fromLatin1(section), true);
        // The warning gone, the order's lines and places in: what the screenshot shows.
        EXPECT_TRUE(waitUntil([&] {
            return !visible<QPushButton>(QStringLiteral("reviewWarningNext")) && visible<QLabel>(QStringLiteral("itemsTotal"))
                && openingLoaded(form);
        }, 5000));
        if (QLatin1String(code) == QLatin1String("en")) {
            EXPECT_EQ(labelText(QStringLiteral("itemsSummary")), QStringLiteral("4 product(s) • 4050.00 DA"));
            EXPECT_EQ(visible<QLabel>(QStringLiteral("itemsTotal"))->text(), QStringLiteral("Subtotal: 4050.00"));
        }
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("edit_form_") + QLatin1String(code));
        if (auto* scroll = form->findChild<QWidget*>(QStringLiteral("orderFormScroll"))) {
            scroll->resize(scroll->width(), 2400);
            form->resize(form->width(), 2400);
        }
    }
}

// The reviewer's own order: no warning, and none comes up over the form (taking
// what was typed with it) while the session is checked and knows no user.
TEST_F(AppFixture, TheReviewersOwnOrderKeepsItsFormWhileTheSessionIsChecked)
{
    useLanguage("en");
    signInAs("confirmer@selvo.dz", "confirm1234");
    const QString location = QStringLiteral("/stores/s9/orders/o-review");
    goToTheStoresList();
    AppFixture::application->router()->go(location);
    ASSERT_TRUE(settleStorePage(location));
    // The page shows a blank form until the order is in: the order's own form.
    QPointer<CreateOrUpdateOrderForm> form;
    ASSERT_TRUE(waitUntil([&] {
        form = visible<CreateOrUpdateOrderForm>();
        return form && form->state().order() && form->state().order()->id == "o-review";
    }, 8000));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("reviewWarningNext")), nullptr);
    form->setSectionOpen(QStringLiteral("customer"), true);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("customerName")) != nullptr; }));
    QTest::keyClicks(visible<QLineEdit>(QStringLiteral("customerName")), QStringLiteral(" Jr"));
    const QString typed = form->state().values().customerName;
    ASSERT_TRUE(typed.endsWith(QStringLiteral(" Jr")));

    bool checking = false;
    const QMetaObject::Connection seen = QObject::connect(&authBloc(), &AuthBloc::stateChanged, [&](const AuthStatePtr& s) {
        checking = checking || !s->signedIn();
    });
    authBloc().add(AuthCheck{});
    ASSERT_TRUE(waitUntil([&] { return checking && authBloc().state()->signedIn(); }, 8000));
    QObject::disconnect(seen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(visible<CreateOrUpdateOrderForm>(), form.data());
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("reviewWarningNext")), nullptr);
    EXPECT_EQ(form->state().values().customerName, typed);
}

TEST_F(AppFixture, OrderPageNewFormScreenshots)
{
    signInDemo();
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
        ASSERT_NE(form, nullptr);
        // A store without countries ships to Algeria once its opening is in.
        EXPECT_TRUE(waitUntil([&] { return openingLoaded(form) && form->state().values().shippingCountry == QLatin1String("DZ"); }));
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("new_form_") + QLatin1String(code));
        // The shipping types: three equal cards whose labels fit in their two lines.
        auto* shipping = visible<OrderSectionCard>(QStringLiteral("shippingSection"));
        ASSERT_NE(shipping, nullptr);
        shipping->setOpen(true);
        std::vector<QWidget*> cards;
        const auto laidOut = [&] {
            cards.clear();
            for (const char* type : {"home", "pickup", "store"})
                cards.push_back(visible<QWidget>(QStringLiteral("shippingType_") + QLatin1String(type)));
            return std::all_of(cards.begin(), cards.end(), [&](QWidget* card) {
                auto* label = card ? card->findChild<QLabel*>(QStringLiteral("shippingTypeLabel")) : nullptr;
                return label && std::abs(card->width() - cards.front()->width()) <= 1
                    && label->height() >= label->heightForWidth(label->width()) && card->rect().contains(label->geometry());
            });
        };
        EXPECT_TRUE(waitUntil(laidOut));
        for (QWidget* card : cards) {
            ASSERT_NE(card, nullptr);
            EXPECT_NEAR(card->width(), cards.front()->width(), 1);
            auto* label = card->findChild<QLabel*>(QStringLiteral("shippingTypeLabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            EXPECT_TRUE(card->rect().contains(label->geometry()));
        }
        if (auto* area = form->findChild<QScrollArea*>()) {
            area->ensureWidgetVisible(cards.front(), 0, 120);
            EXPECT_TRUE(waitUntil([&] { return shownWhole(area, cards.front()); }));
        }
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("new_form_shipping_") + QLatin1String(code));

        // A name typed here that a teammate changed meanwhile: the error card names it.
        const nlohmann::ordered_json seeded = server->item("orders", "o1000");
        CreateOrUpdateOrderForm* edit = openForm(QStringLiteral("/stores/s1/orders/o1000"));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(waitUntil([&] { return openingLoaded(edit); }));
        edit->state().edit([](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); });
        nlohmann::ordered_json theirs = seeded;
        theirs["customerName"] = "Nadia H.";
        server->put("orders", theirs);
        selvo::testing::runTask(edit->state().save());
        spinEventLoop(400);
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("order_changed_meanwhile_") + QLatin1String(code));
        EXPECT_EQ(edit->state().saveStatus(), SaveStatus::error);
        selvo::testing::runTask(edit->state().save());  // told: the second save goes, and the page leaves without asking
        EXPECT_EQ(edit->state().saveStatus(), SaveStatus::success);
        server->put("orders", seeded);
    }
}

// Which side of `widget` its painted text stands on: the ink's distance to the
// left edge against its distance to the right edge.
Qt::LayoutDirection inkSide(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb ground = image.pixel(image.width() - 1, image.height() - 1);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return left < image.width() - 1 - right ? Qt::LeftToRight : Qt::RightToLeft;
}

// A caption stands on its field's start side in every language.
TEST_F(AppFixture, TheFieldCaptionsStandOnTheStartSideOfTheirFields)
{
    signInDemo();
    for (const char* code : {"ar", "fr", "en"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
        ASSERT_NE(form, nullptr);
        for (const char* section : {"customerSection", "controlSection"})
            if (auto* card = form->findChild<OrderSectionCard*>(QString::fromLatin1(section)))
                card->setOpen(true);
        const Qt::LayoutDirection start = QLatin1String(code) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
        // The opened sections laid out: each caption drawn on its side.
        EXPECT_TRUE(waitUntil([&] {
            for (const char* field : {"customerName", "internalNote"}) {
                auto* caption = visible<QLabel>(QString::fromLatin1(field) + QStringLiteral("Caption"));
                if (!caption || caption->text().isEmpty() || !visible<QLineEdit>(QString::fromLatin1(field))
                    || inkSide(caption) != start)
                    return false;
            }
            return true;
        }));
        for (const char* field : {"customerName", "internalNote"}) {
            SCOPED_TRACE(field);
            auto* caption = visible<QLabel>(QString::fromLatin1(field) + QStringLiteral("Caption"));
            ASSERT_NE(caption, nullptr);
            ASSERT_FALSE(caption->text().isEmpty());
            EXPECT_EQ(visible<QLineEdit>(QString::fromLatin1(field))->layoutDirection(), start);
            EXPECT_EQ(inkSide(caption), start) << caption->text().toStdString();
        }
        if (auto* area = form->findChild<QScrollArea*>()) {
            auto* note = visible<QLineEdit>(QStringLiteral("internalNote"));
            area->ensureWidgetVisible(note, 0, 160);
            EXPECT_TRUE(waitUntil([&] { return shownWhole(area, note); }));
        }
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("form_note_caption_") + QLatin1String(code));
    }
}

// Save's check of a custom field speaks the window's language.
TEST_F(AppFixture, ACustomFieldsCheckSpeaksTheWindowsLanguage)
{
    signInSofia();
    struct Case {
        const char* code;
        QString required;
    } cases[] = {{"ar", QStringLiteral("هذا الحقل مطلوب")},
                 {"fr", QStringLiteral("Ce champ est obligatoire")},
                 {"en", QStringLiteral("This field is required")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s9/orders/create"));
        ASSERT_NE(form, nullptr);
        form->setSectionOpen(QStringLiteral("customFields"), true);
        QLineEdit* color = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (color = visible<QLineEdit>(QStringLiteral("customField_color_text"))) != nullptr; }));
        auto* save = visible<QPushButton>(QStringLiteral("saveOrderButton"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("customField_color_error")) != nullptr; }));
        EXPECT_EQ(labelText(QStringLiteral("customField_color_error")), c.required);
    }
    useLanguage("en");
}

// A custom date and a time range picked from the keys, in both reading
// directions: Escape keeps the value and gives the focus back to the box, Enter
// confirms a day or a time, the pick is written and the focus stays on the box
// that shows it; Tab goes from the range's start to its end.
TEST_F(AppFixture, TheCustomFieldPickersWriteTheirValueFromTheKeys)
{
    signInSofia();
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s9/orders/create"));
        ASSERT_NE(form, nullptr);
        form->setSectionOpen(QStringLiteral("customFields"), true);
        QLineEdit* color = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (color = visible<QLineEdit>(QStringLiteral("customField_color_text"))) != nullptr; }));
        const auto value = [&](const char* id) { return form->state().values().customFields[id]; };
        const auto focusIs = [](const char* name) {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->isVisible() && focus->objectName() == QLatin1String(name);
        };
        const auto key = [](Qt::Key pressed) { QTest::keyClick(QApplication::focusWidget(), pressed); };
        const auto pickerOpen = [](const char* name) { return visible<QWidget>(QString::fromLatin1(name)) != nullptr; };

        color->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return focusIs("customField_deliveryDay_pick"); }));
        key(Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return pickerOpen("datePickerCalendar"); }));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !pickerOpen("datePickerCalendar") && focusIs("customField_deliveryDay_pick"); }));
        EXPECT_TRUE(value("deliveryDay").isNull());

        key(Qt::Key_Space);
        QCalendarWidget* calendar = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (calendar = visible<QCalendarWidget>(QStringLiteral("datePickerCalendar"))) != nullptr; }));
        calendar->setSelectedDate(QDate(2026, 3, 9));
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return value("deliveryDay") == Json(std::string("2026-03-09T00:00:00.000")); }));
        EXPECT_FALSE(pickerOpen("datePickerCalendar"));
        EXPECT_TRUE(waitUntil([&] { return focusIs("customField_deliveryDay_pick"); }));

        // The time range: its boxes read from the start side, the end picked first.
        key(Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return focusIs("customField_slot_start"); }));
        auto* start = QApplication::focusWidget();
        key(Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return focusIs("customField_slot_end"); }));
        auto* end = QApplication::focusWidget();
        EXPECT_EQ(QLatin1String(code) == QLatin1String("ar"), start->mapToGlobal(QPoint()).x() > end->mapToGlobal(QPoint()).x());
        key(Qt::Key_Space);
        QTimeEdit* time = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (time = visible<QTimeEdit>(QStringLiteral("timePickerEdit"))) != nullptr; }));
        time->setTime(QTime(17, 30));
        QTest::keyClick(time, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return value("slot") == Json(OrderedJson{{"end", "17:30"}}); }));
        EXPECT_FALSE(pickerOpen("timePickerEdit"));
        EXPECT_TRUE(waitUntil([&] { return focusIs("customField_slot_end"); }));
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("form_custom_pickers_") + QLatin1String(code));
        // Taken back, so the form leaves without asking.
        for (const char* id : {"deliveryDay", "slot"})
            form->state().setCustomField(id, std::nullopt);
    }
    useLanguage("en");
}

// A field of several dates: the day picked for the second entry is written
// there, and the focus stays on that entry's box, not the first one's.
TEST_F(AppFixture, AnEntryOfSeveralDatesKeepsTheFocusOnItsOwnBox)
{
    const nlohmann::ordered_json seeded = server->item("stores", "s9");
    const auto restore = qScopeGuard([&] { server->put("stores", seeded); });
    nlohmann::ordered_json s9 = seeded;
    s9["integrations"]["customFields"]["fields"] =
        nlohmann::ordered_json::parse(R"([{"id": "days", "label": "Days", "type": "date", "multiple": true}])");
    server->put("stores", s9);
    useLanguage("en");
    signInSofia();
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s9/orders/create"));
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("customFields"), true);
    for (int entries = 1; entries <= 2; ++entries) {
        QPushButton* add = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (add = visible<QPushButton>(QStringLiteral("customField_days_add"))) != nullptr; }));
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return form->state().values().customFields["days"].size() == std::size_t(entries); }));
    }
    QPushButton* second = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (second = visible<QPushButton>(QStringLiteral("customField_days_1_pick"))) != nullptr; }));
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Space);
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = visible<QCalendarWidget>(QStringLiteral("datePickerCalendar"))) != nullptr; }));
    calendar->setSelectedDate(QDate(2026, 3, 9));
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        return form->state().values().customFields["days"] == Json::parse(R"([null, "2026-03-09T00:00:00.000"])");
    }));
    EXPECT_TRUE(waitUntil([] {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->isVisible() && focus->objectName() == QLatin1String("customField_days_1_pick");
    }));
    form->state().setCustomField("days", std::nullopt);  // taken back: the form leaves without asking
}

// The work note's length check reads in the window's language, and again in the one switched to.
TEST_F(AppFixture, AWorkNoteTooLongSaysSoInTheWindowsLanguage)
{
    useLanguage("en");
    signInDemo();
    server->clearLog();
    QPointer<CreateOrUpdateOrderForm> form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("control"), true);
    QLineEdit* note = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (note = visible<QLineEdit>(QStringLiteral("internalNote"))) != nullptr; }));
    note->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(note, QString(1001, u'x'));
    form->saveAction();
    struct Case {
        const char* code;
        QString message;
    } cases[] = {{"en", QStringLiteral("Value must have a length less than or equal to 1000.")},
                 {"fr", QStringLiteral("La valeur doit avoir une longueur inférieure ou égale à 1000.")},
                 {"ar", QStringLiteral("يجب أن لا يزيد طول القيمة المدخلة عن 1000.")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        ASSERT_TRUE(form);
        EXPECT_TRUE(waitUntil([&] { return labelText(QStringLiteral("internalNoteError")) == c.message; }))
            << labelText(QStringLiteral("internalNoteError")).toStdString();
    }
    EXPECT_TRUE(server->requests("POST", "/orders").empty());
    // One character less and the check clears as it is typed.
    QTest::keyClick(note, Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("internalNoteError")) == nullptr; }));
    useLanguage("en");
    AppFixture::application->router()->go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    leaveAnswer("confirmAccept")->click();
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
}

// The totals under the items speak the language switched to while the form is open,
// the store's dinar named as the language names it (Arabic showed "DA" under "دج").
TEST_F(AppFixture, TheTotalsFollowALanguageSwitch)
{
    useLanguage("en");
    signInDemo();
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/create"));
    ASSERT_NE(form, nullptr);
    form->setSectionOpen(QStringLiteral("items"), true);
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("itemsTotal")) != nullptr; }));
    struct Case {
        const char* code;
        QString items, shipping, final;
    } cases[] = {{"fr", QStringLiteral("Sous-total\u202f: 0.00"), QStringLiteral("Livraison\u202f: 0"), QStringLiteral("0 DA")},
                 {"ar", QStringLiteral("المجموع الفرعي: 0.00"), QStringLiteral("الشحن: 0"), QStringLiteral("0 دج")},
                 {"en", QStringLiteral("Subtotal: 0.00"), QStringLiteral("Shipping: 0"), QStringLiteral("0 DA")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        EXPECT_TRUE(waitUntil([&] {
            return labelText(QStringLiteral("itemsTotal")) == c.items && labelText(QStringLiteral("shippingLine")) == c.shipping
                   && labelText(QStringLiteral("finalTotal")) == c.final;
        })) << labelText(QStringLiteral("itemsTotal")).toStdString() << " / " << labelText(QStringLiteral("shippingLine")).toStdString()
            << " / " << labelText(QStringLiteral("finalTotal")).toStdString();
    }
}

// Signed in as Sofia in English: the second store's order under review, past
// the other reviewer's warning, in its form (none when it did not open).
CreateOrUpdateOrderForm* openOrderUnderReview()
{
    useLanguage("en");
    signInSofia();
    const QString location = QStringLiteral("/stores/s9/orders/o-review");
    goToTheStoresList();
    AppFixture::application->router()->go(location);
    if (!waitUntil([] { return visible<QPushButton>(QStringLiteral("reviewWarningNext")) != nullptr; }, 8000))
        return nullptr;
    if (!settleStorePage(location))
        return nullptr;
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("reviewWarningNext")), Qt::LeftButton);
    CreateOrUpdateOrderForm* form = nullptr;
    waitUntil([&] { return (form = visible<CreateOrUpdateOrderForm>()) != nullptr; }, 5000);
    return form;
}

TEST_F(AppFixture, DecreasingTheLastPieceAsksFirst)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    // The opening recalculations (after the products, then after the geography)
    // come first: wait until the form is quiet, then only what Cancel sends counts.
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/orders/calculate").empty() && openingLoaded(form); }, 5000));
    // The price's countdown (500 ms after a change) shows nowhere: quiet means
    // nothing more sent for longer than it.
    for (std::size_t seen = 0, round = 0; seen != server->requests().size() && round < 10; ++round) {
        seen = server->requests().size();
        spinEventLoop(700);
    }
    server->clearLog();
    items->tapPart(1, OrderItemCardPart::decrease);  // the belt: quantity 1
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("deleteItemMessage")) != nullptr; }));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("deleteItemMessage"))->text(), QStringLiteral("Remove this product from the cart?"));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("deleteItemCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("deleteItemMessage")) == nullptr; }));
    // Cancel must send nothing: time for the 500 ms price countdown to have run out.
    spinEventLoop(600);
    EXPECT_EQ(form->state().values().items.size(), 2u);
    std::string sent;
    for (const auto& request : server->requests())
        sent += request.method + " " + request.target + "\n";
    EXPECT_TRUE(server->requests("POST", "/orders/calculate").empty()) << sent;
}

// The form once its opening requests and recalculations are over: nothing more
// sent for longer than the price's countdown (500 ms).
bool formQuiet(const CreateOrUpdateOrderForm* form)
{
    if (!waitUntil([&] { return !AppFixture::server->requests("POST", "/orders/calculate").empty() && openingLoaded(form); }, 5000))
        return false;
    for (std::size_t seen = 0, round = 0; seen != AppFixture::server->requests().size() && round < 10; ++round) {
        seen = AppFixture::server->requests().size();
        spinEventLoop(700);
    }
    return true;
}

// The lines from the keys: the arrows walk them, + and - change the current
// one's quantity (- on its last piece asks first), Delete asks to take it out
// and Enter opens its edit; each question closed gives the focus back to the lines.
TEST_F(AppFixture, TheLinesAnswerTheKeys)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    AppFixture::window->activateWindow();
    items->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == items; }));
    EXPECT_EQ(items->current(), 0);
    QTest::keyClick(items, Qt::Key_Home);  // the keys' mark on the first line
    const auto quantity = [&](std::size_t line) { return form->state().values().items.at(line).quantity.toDouble(); };
    const double first = quantity(0);
    QTest::keyClick(items, Qt::Key_Plus);
    EXPECT_TRUE(waitUntil([&] { return quantity(0) == first + 1; })) << quantity(0);
    QTest::keyClick(items, Qt::Key_Minus);
    EXPECT_TRUE(waitUntil([&] { return quantity(0) == first; })) << quantity(0);
    const auto asks = [](const char* shown) { return waitUntil([&] { return visible<QWidget>(QString::fromLatin1(shown)) != nullptr; }); };
    const auto escapeBackOnLines = [&] {
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Escape);
        return waitUntil([&] { return QApplication::focusWidget() == items; });
    };
    struct Step {
        Qt::Key key;
        int line;
        const char* shown;
    };
    for (const Step& step : {Step{Qt::Key_Minus, 1, "deleteItemMessage"}, Step{Qt::Key_Delete, 0, "deleteItemMessage"},
                             Step{Qt::Key_Return, 0, "orderItemEditCard"}}) {
        SCOPED_TRACE(step.shown);
        QTest::keyClick(items, step.line == 1 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(items->current(), step.line);
        QTest::keyClick(items, step.key);
        EXPECT_TRUE(asks(step.shown));
        EXPECT_TRUE(escapeBackOnLines()) << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    }
    EXPECT_EQ(form->state().values().items.size(), 2u);
}

// The recalculate button's answer comes after the merchant changed a line and
// that line's own price came in: the older answer leaves the newer price.
TEST_F(AppFixture, ARecalculationOvertakenByAnEditKeepsTheNewerPrice)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    auto gate = std::make_shared<selvo::testing::AnswerGate>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    server->route("POST", "/orders/calculate", [calls, held = gate->held()](const selvo::testing::LoggedRequest&)
                                                    -> std::optional<selvo::testing::Answer> {
        if ((*calls)++ == 0)
            held.wait_for(std::chrono::seconds(60));
        return std::nullopt;
    });
    QTest::mouseClick(visible<QToolButton>(QStringLiteral("recalculateButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return *calls == 1; }));
    items->tapPart(0, OrderItemCardPart::increase);
    ASSERT_TRUE(waitUntil([&] { return *calls == 2 && !form->state().isRecalculating(); }, 5000));
    ASSERT_TRUE(form->state().lastPricing());
    const double newer = form->state().lastPricing()->subtotal.toDouble();
    const QString shown = labelText(QStringLiteral("finalTotal"));
    gate->open();
    ASSERT_TRUE(waitUntil([] { return visible<QToolButton>(QStringLiteral("recalculateButton")) != nullptr; }, 5000));
    spinEventLoop(100);
    EXPECT_EQ(form->state().lastPricing()->subtotal.toDouble(), newer);
    EXPECT_EQ(labelText(QStringLiteral("finalTotal")), shown);
}

// The final amount's delete asks first: Escape keeps it, Delete takes it out
// and the form shows the calculated total again.
TEST_F(AppFixture, TheFinalAmountIsRemovedOnlyOnceConfirmed)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    const QString calculated = labelText(QStringLiteral("finalTotal"));
    QTest::mouseClick(visible<QToolButton>(QStringLiteral("editFinalAmount")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("finalAmountField")) != nullptr; }));
    visible<QLineEdit>(QStringLiteral("finalAmountField"))->selectAll();
    QTest::keyClicks(visible<QLineEdit>(QStringLiteral("finalAmountField")), QStringLiteral("9999"));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("finalAmountSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("finalAmountField")) == nullptr; }));
    EXPECT_TRUE(labelText(QStringLiteral("finalTotal")).startsWith(QStringLiteral("9999 ")));

    const auto askDelete = [] {
        QTest::mouseClick(visible<QToolButton>(QStringLiteral("deleteFinalAmount")), Qt::LeftButton);
        return waitUntil([] { return visible<QPushButton>(QStringLiteral("finalAmountDelete")) != nullptr; });
    };
    ASSERT_TRUE(askDelete());
    QWidget* inDialog = QApplication::focusWidget();
    QTest::keyClick(inDialog ? inDialog : visible<QPushButton>(QStringLiteral("finalAmountDelete")), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("finalAmountDelete")) == nullptr; }));
    EXPECT_EQ(form->state().values().manualTotal, QStringLiteral("9999"));

    ASSERT_TRUE(askDelete());
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("finalAmountDelete")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("finalAmountDelete")) == nullptr; }));
    EXPECT_TRUE(form->state().values().manualTotal.isEmpty());
    EXPECT_EQ(visible<QToolButton>(QStringLiteral("deleteFinalAmount")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return labelText(QStringLiteral("finalTotal")) == calculated; }, 5000))
        << labelText(QStringLiteral("finalTotal")).toStdString();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && focus->isVisible()) << (focus ? focus->objectName().toStdString() : "none");
}

// The edit of an item whose product has neither variants, offers nor add-ons
// is a dialog on its own surface that says so, over its Cancel and Save.
TEST_F(AppFixture, AnItemWithoutOptionsOpensADialogThatSaysSo)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    items->tapPart(1, OrderItemCardPart::chips);  // the belt: no options
    QLabel* none = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (none = visible<QLabel>(QStringLiteral("itemEditNoOptions"))) != nullptr; }, 5000));
    EXPECT_EQ(none->text(), QStringLiteral("This product has no variants, offers or add-ons to choose."));
    auto* card = visible<QWidget>(QStringLiteral("orderItemEditCard"));
    ASSERT_NE(card, nullptr);
    auto* save = visible<QPushButton>(QStringLiteral("itemEditSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(card->isAncestorOf(none) && card->isAncestorOf(save));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditCancel")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
}

// The item's options chosen from the keys: the chip pressed keeps the focus
// while the dialog draws the choice again, so Tab goes on from it.
TEST_F(AppFixture, AnItemsOptionChosenFromTheKeysKeepsTheFocus)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    items->tapPart(0, OrderItemCardPart::chips);  // the evening dress: variants, offers, add-ons
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("variantOption_0_1")) != nullptr; }, 5000));
    auto* card = visible<QWidget>(QStringLiteral("orderItemEditCard"));
    ASSERT_NE(card, nullptr);
    // The dialog holds the keys.
    ASSERT_TRUE(waitUntil([&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && Route::of(focus) && Route::of(focus) == Route::of(card);
    }));
    const auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    for (int i = 0; i < 12 && focusName() != QLatin1String("variantOption_0_1"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("variantOption_0_1"));
    const QPointer<QWidget> pressed = QApplication::focusWidget();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The choice is drawn with new chips: the new one of that name takes the focus.
    EXPECT_TRUE(waitUntil([&] {
        QWidget* focus = QApplication::focusWidget();
        const auto* chip = qobject_cast<QPushButton*>(focus);
        return chip && focus != pressed && chip->objectName() == QLatin1String("variantOption_0_1") && chip->isChecked();
    })) << focusName().toStdString();
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditCancel")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
}

// A line's product opens on top of the order (its title row), and the way
// back finds the order as the merchant left it, what they typed in it too:
// the order page was built anew, blank of it.
TEST_F(AppFixture, TheWayBackFromALinesProductFindsTheOrderAsItWasLeft)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    const QPointer<CreateOrUpdateOrderForm> order(form);
    auto& router = *AppFixture::application->router();
    const QString orderLocation = router.location();
    form->setSectionOpen(QStringLiteral("customer"), true);
    ASSERT_TRUE(waitUntil([] { return visible<QLineEdit>(QStringLiteral("customerName")) != nullptr; }));
    QLineEdit* name = visible<QLineEdit>(QStringLiteral("customerName"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Amina Typed"));
    ASSERT_EQ(form->state().values().customerName, QStringLiteral("Amina Typed"));

    form->findChild<OrderItemsView*>(QStringLiteral("orderItems"))->tapPart(0, OrderItemCardPart::title);
    ASSERT_TRUE(waitUntil([&] { return router.location().startsWith(QLatin1String("/stores/s9/products/")); }, 5000))
        << router.location().toStdString();
    router.pop();
    // The product editor asks before it is left, once it has loaded.
    ASSERT_TRUE(waitUntil([&] {
        return visible<QPushButton>(QStringLiteral("confirmAccept")) || router.location() == orderLocation;
    }, 5000));
    if (auto* leave = visible<QPushButton>(QStringLiteral("confirmAccept")))
        QTest::mouseClick(leave, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.location() == orderLocation && visible<CreateOrUpdateOrderForm>(); }, 5000));
    EXPECT_EQ(visible<CreateOrUpdateOrderForm>(), order.data()) << "the order page was built anew";
    ASSERT_TRUE(order);
    EXPECT_EQ(order->state().values().customerName, QStringLiteral("Amina Typed"));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("customerName")), name);
}

// Another option of a variant keeps the choices below it only where that
// option has them: the line never names a variant the product lacks.
TEST_F(AppFixture, AnotherVariantOptionKeepsOnlyTheChoicesItHas)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    const auto click = [](const QString& name) {
        QPushButton* chip = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (chip = visible<QPushButton>(name)) != nullptr; }, 5000)) << name.toStdString();
        QTest::mouseClick(chip, Qt::LeftButton);
        // The dialog draws the choice again with new chips.
        ASSERT_TRUE(waitUntil([&] {
            auto* drawn = visible<QPushButton>(name);
            return drawn && drawn != chip && drawn->isChecked();
        })) << name.toStdString();
    };
    // The evening dress is Red/M; Red has M and L, Blue has S and M.
    struct Case {
        const char* size;  // the chip of Red's size chosen first
        std::string sent;
    } cases[] = {{"variantOption_1_0", "Bleu/M"}, {"variantOption_1_1", "Bleu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        items->tapPart(0, OrderItemCardPart::chips);
        ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("variantOption_0_0")) != nullptr; }, 5000));
        if (!visible<QPushButton>(QStringLiteral("variantOption_0_0"))->isChecked())
            click(QStringLiteral("variantOption_0_0"));
        if (!visible<QPushButton>(QString::fromLatin1(c.size))->isChecked())
            click(QString::fromLatin1(c.size));
        click(QStringLiteral("variantOption_0_1"));
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditSave")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
        EXPECT_EQ(form->state().values().items[0].variantPath.value_or(std::string()), c.sent);
    }
}

// An add-on's quantity from its own dialog: the stepper stops at the add-on's
// maximum and Enter keeps the quantity; Escape leaves the line and its chips as
// they were.
TEST_F(AppFixture, AnAddonsQuantityGoesIntoTheLine)
{
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    const auto addonsOfLine = [&] {
        QStringList out;
        if (const auto& addons = form->state().values().items[0].addons)
            for (const auto& [title, quantity] : addons->entries())
                out << QString::fromStdString(title) + QLatin1Char('=') + QString::number(quantity.toDouble());
        return out.join(QLatin1Char(','));
    };
    ASSERT_EQ(addonsOfLine(), QStringLiteral("Emballage cadeau=1"));
    items->tapPart(0, OrderItemCardPart::chips);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("addon_1")) != nullptr; }, 5000));
    const auto openAddon = [](const char* name) {
        QTest::mouseClick(visible<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("addonSave")) != nullptr; }));
    };
    const auto closeWith = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("addonSave")) == nullptr; }));
    };
    const auto chipChecked = [](const char* name) { return visible<QPushButton>(QString::fromLatin1(name))->isChecked(); };
    // Escape on the gift wrap taken down to none, and on the embroidery not chosen.
    openAddon("addon_0");
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("addonDecrease")), Qt::LeftButton);
    EXPECT_EQ(labelText(QStringLiteral("addonQuantity")), QStringLiteral("0"));
    closeWith(Qt::Key_Escape);
    EXPECT_TRUE(chipChecked("addon_0"));
    openAddon("addon_1");
    closeWith(Qt::Key_Escape);
    EXPECT_FALSE(chipChecked("addon_1"));
    // The embroidery, at most 2: three presses give 2, then Enter.
    openAddon("addon_1");
    for (int i = 0; i < 3; ++i)
        if (auto* plus = visible<QPushButton>(QStringLiteral("addonIncrease")); plus && plus->isEnabled())
            QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(labelText(QStringLiteral("addonQuantity")), QStringLiteral("2"));
    closeWith(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([] {
        auto* chip = visible<QPushButton>(QStringLiteral("addon_1"));
        return chip && chip->isChecked() && chip->text().endsWith(QStringLiteral("x2"));
    }));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
    EXPECT_EQ(addonsOfLine(), QStringLiteral("Emballage cadeau=1,Broderie=2"));
}

// Figures past the int range on the order's lines: the summary counts the
// pieces whole and an add-on's stepper starts at the add-on's most, not at a
// wrapped number.
TEST_F(AppFixture, LineFiguresPastTheIntRangeShowWhole)
{
    useLanguage("en");
    const nlohmann::ordered_json seeded = server->item("orders", "o-review");
    const auto restore = qScopeGuard([&] { server->put("orders", seeded); });  // the later tests' order
    nlohmann::ordered_json stored = seeded;
    stored["items"][0]["addons"]["Emballage cadeau"] = 1e10;  // at most 3 on the product
    stored["items"][1]["quantity"] = 5'000'000'000LL;
    server->put("orders", stored);
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    EXPECT_EQ(labelText(QStringLiteral("itemsSummary")), QStringLiteral("5000000003 product(s) • 2250000003600.00 DA"));
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    items->tapPart(0, OrderItemCardPart::chips);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("addon_0")) != nullptr; }, 5000));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("addon_0")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("addonSave")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("addonQuantity")), QStringLiteral("3"));
    EXPECT_FALSE(visible<QPushButton>(QStringLiteral("addonIncrease"))->isEnabled());
    EXPECT_TRUE(visible<QPushButton>(QStringLiteral("addonDecrease"))->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("addonSave")) == nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
}

// An item whose product cannot be read says so in the window's language.
// A line changed here that a teammate removed meanwhile: the save sends
// nothing and says so, in the language of the moment, and the form keeps the
// change; taken back, the save goes and the line stays removed.
TEST_F(AppFixture, ALineChangedHereAndRemovedElsewhereIsRefusedWithAWord)
{
    useLanguage("en");
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    const nlohmann::ordered_json seeded = server->item("orders", "o-review");
    const auto restore = qScopeGuard([&] { server->put("orders", seeded); });  // the later tests' order
    nlohmann::ordered_json stored = seeded;
    stored["items"].erase(1);  // the belt
    server->put("orders", stored);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    const auto quantity = [&] { return form->state().values().items.at(1).quantity.toDouble(); };
    items->tapPart(1, OrderItemCardPart::increase);
    ASSERT_TRUE(waitUntil([&] { return quantity() == 2; }));
    server->clearLog();
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("saveOrderButton")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] {
        return labelText(QStringLiteral("orderFormErrorText"))
            == QStringLiteral("An item you changed was removed from this order elsewhere meanwhile, so nothing was saved. "
                              "Undo your change to that item, or open the order again to see it as saved.");
    })) << labelText(QStringLiteral("orderFormErrorText")).toStdString();
    useLanguage("fr");
    EXPECT_TRUE(waitUntil([] {
        return labelText(QStringLiteral("orderFormErrorText"))
            == QStringLiteral("Un article que vous avez modifié a été retiré de cette commande ailleurs entre-temps : rien "
                              "n'a été enregistré. Annulez votre modification de cet article, ou rouvrez la commande pour "
                              "la voir telle qu'elle est enregistrée.");
    })) << labelText(QStringLiteral("orderFormErrorText")).toStdString();
    useLanguage("en");
    EXPECT_TRUE(server->requests("PUT", "/orders/o-review").empty());
    ASSERT_EQ(form->state().values().items.size(), 2u);
    EXPECT_EQ(quantity(), 2);

    items->tapPart(1, OrderItemCardPart::decrease);
    ASSERT_TRUE(waitUntil([&] { return quantity() == 1; }));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("saveOrderButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form->state().saveStatus() == SaveStatus::success; }, 5000));
    EXPECT_EQ(server->item("orders", "o-review")["items"].size(), 1u);
    EXPECT_EQ(form->state().values().items.size(), 1u);
}

// A teammate's write of the order; the platform broadcasts it on the store's orders channel when `heard`.
void teammateWritesOrder(nlohmann::ordered_json order, bool heard)
{
    order["updatedAt"] = "2031-01-01T10:00:00.000Z";  // after any copy the app holds
    AppFixture::server->put("orders", order);
    if (heard)
        AppFixture::server->broadcast("stores/" + order["storeId"].get<std::string>() + "/orders",
                                      {{"event", "updated"}, {"data", order}});
}

// The order under review in its form, once the form is quiet and hears the
// store's orders channel (no form nor lines if it does not); the order as the
// server held it then is put back when this goes, for the later tests.
struct HeardReviewOrder final {
    HeardReviewOrder()
    {
        form = openOrderUnderReview();
        if (!form || !formQuiet(form) || !waitUntil([] { return AppFixture::server->listened("stores/s9/orders"); }, 8000)) {
            form = nullptr;
            return;
        }
        seeded = AppFixture::server->item("orders", "o-review");
        items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    }
    ~HeardReviewOrder()
    {
        if (!seeded.is_null())
            AppFixture::server->put("orders", seeded);
    }
    HeardReviewOrder(const HeardReviewOrder&) = delete;
    HeardReviewOrder& operator=(const HeardReviewOrder&) = delete;

    CreateOrUpdateOrderForm* form = nullptr;
    OrderItemsView* items = nullptr;
    nlohmann::ordered_json seeded;
};

// A key acts on a line only once it shows as current: where a teammate took
// out the line the keys were on, with the lines focused by the code or by a
// click on a line's +, or with the line scrolled away, the first + or - shows
// the line the next one changes.
TEST_F(AppFixture, ALineKeyActsOnlyOnALineShownAsCurrent)
{
    const HeardReviewOrder review;
    ASSERT_NE(review.items, nullptr);
    CreateOrUpdateOrderForm* form = review.form;
    OrderItemsView* items = review.items;
    ASSERT_EQ(items->items().size(), 2u);
    AppFixture::window->activateWindow();
    const auto quantity = [&] { return form->state().values().items.at(0).quantity.toDouble(); };
    // The key shows the line and changes nothing; the next one changes it.
    const auto showsThenChanges = [&](Qt::Key key) {
        const double before = quantity();
        QTest::keyClick(items, key);
        spinEventLoop(100);
        EXPECT_EQ(quantity(), before) << "nothing showed as current";
        EXPECT_TRUE(showsFocusMark(items));
        EXPECT_EQ(items->current(), 0);
        QTest::keyClick(items, key);
        EXPECT_TRUE(waitUntil([&] { return quantity() == before + (key == Qt::Key_Plus ? 1 : -1); })) << quantity();
    };

    items->setFocus(Qt::TabFocusReason);
    QTest::keyClick(items, Qt::Key_Home);
    ASSERT_TRUE(showsFocusMark(items));
    nlohmann::ordered_json removed = review.seeded;
    removed["items"].erase(0);
    teammateWritesOrder(removed, true);
    ASSERT_TRUE(waitUntil([&] { return items->items().size() == 1u; }, 8000));
    ASSERT_EQ(QApplication::focusWidget(), items);
    showsThenChanges(Qt::Key_Plus);

    QLabel* beside = selvo::testing::labelBeside(form, items);
    ASSERT_NE(beside, nullptr);
    const auto settle = [] { spinEventLoop(50); };
    selvo::testing::bringFocus(items, beside, selvo::testing::FocusCame::byCode, Qt::Key_Home, settle);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == items; }));
    ASSERT_FALSE(showsFocusMark(items));
    showsThenChanges(Qt::Key_Plus);

    const double clicked = quantity();
    QTest::mouseClick(items, Qt::LeftButton, {}, items->partRect(0, OrderItemCardPart::increase)->center());
    ASSERT_TRUE(waitUntil([&] { return quantity() == clicked + 1; }));
    ASSERT_EQ(QApplication::focusWidget(), items);
    ASSERT_FALSE(showsFocusMark(items));
    showsThenChanges(Qt::Key_Minus);

    selvo::testing::bringFocus(items, nullptr, selvo::testing::FocusCame::scrolledAway, Qt::Key_Home, settle);
    const QRect line = *items->partRect(0, OrderItemCardPart::increase);
    ASSERT_FALSE(items->visibleRegion().intersects(line)) << "the form does not scroll the lines away";
    showsThenChanges(Qt::Key_Minus);
    EXPECT_TRUE(items->visibleRegion().intersects(line));
}

// A line's dialog open while a teammate removes that line: its Save says so in
// the merchant's language and keeps the choices, which "Add it again" puts back
// as a line; nothing is dropped without a word.
TEST_F(AppFixture, ALineRemovedElsewhereWhileItsDialogIsOpenIsToldAndCanBeAddedAgain)
{
    const HeardReviewOrder review;
    ASSERT_NE(review.items, nullptr);
    CreateOrUpdateOrderForm* form = review.form;
    OrderItemsView* items = review.items;
    const std::string dress = form->state().values().items.at(0).productId;

    // The dress (Red/M) taken to Blue in its dialog.
    items->tapPart(0, OrderItemCardPart::chips);
    QPushButton* blue = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (blue = visible<QPushButton>(QStringLiteral("variantOption_0_1"))) != nullptr; }, 5000));
    QTest::mouseClick(blue, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] {
        auto* drawn = visible<QPushButton>(QStringLiteral("variantOption_0_1"));
        return drawn && drawn->isChecked();
    }));
    nlohmann::ordered_json removed = review.seeded;
    removed["items"].erase(0);
    teammateWritesOrder(removed, true);
    ASSERT_TRUE(waitUntil([&] { return form->state().values().items.size() == 1; }, 8000));

    QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("itemEditGone")) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("itemEditGone")),
              QStringLiteral("This item was removed from the order meanwhile. Add it again with your choices, or cancel."));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("itemEditSave"))->text(), QStringLiteral("Add it again"));
    EXPECT_NE(visible<QWidget>(QStringLiteral("orderItemEditCard")), nullptr);
    EXPECT_EQ(form->state().values().items.size(), 1u);
    useLanguage("fr");
    EXPECT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("itemEditSave"))->text() == QStringLiteral("L'ajouter de nouveau"); }));
    EXPECT_EQ(labelText(QStringLiteral("itemEditGone")),
              QStringLiteral("Cet article a été retiré de la commande entre-temps. Ajoutez-le de nouveau avec vos choix, ou annulez."));
    useLanguage("en");

    QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
    ASSERT_EQ(form->state().values().items.size(), 2u);
    const OrderItem& back = form->state().values().items.at(1);
    EXPECT_EQ(back.productId, dress);
    EXPECT_EQ(back.variantPath.value_or(std::string()).rfind("Bleu", 0), 0u) << back.variantPath.value_or("");
}

TEST_F(AppFixture, AnOrderPageOpenedByItsAddressFollowsTeammatesAndItsSaveKeepsTheirChanges)
{
    useLanguage("en");
    signInDemo();
    const nlohmann::ordered_json seeded = server->item("orders", "o1000");
    const auto restore = qScopeGuard([&] { server->put("orders", seeded); });  // the later tests' order
    // Opened as a notification or a search hit opens it: no orders list under it.
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/o1000"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    ASSERT_TRUE(waitUntil([] { return AppFixture::server->listened("stores/s1/orders"); }, 8000))
        << "the page never held its channel";

    nlohmann::ordered_json renamed = seeded;
    renamed["customerName"] = "Karima Benali";
    nlohmann::ordered_json entry = seeded["metadata"]["history"][0];
    entry["status"] = "accepted";
    auto& history = renamed["metadata"]["history"];
    history.insert(history.begin(), entry);
    teammateWritesOrder(renamed, true);
    ASSERT_TRUE(waitUntil([&] { return form->state().values().customerName == QStringLiteral("Karima Benali"); }, 8000))
        << form->state().values().customerName.toStdString();
    // Its history too is the copy that came in.
    form->setSectionOpen(QStringLiteral("history"), true);
    EXPECT_TRUE(waitUntil([&] {
        const auto statuses = form->findChildren<QLabel*>(QStringLiteral("historyStatus"));
        return statuses.size() == 3 && statuses.front()->text() == QStringLiteral("Confirmed");
    }));

    // Then a change the page never heard of (the hub away): the first line's price.
    nlohmann::ordered_json repriced = server->item("orders", "o1000");
    const double price = repriced["items"][0]["price"].get<double>() + 100;
    repriced["items"][0]["price"] = price;
    teammateWritesOrder(repriced, false);
    auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
    ASSERT_NE(items, nullptr);
    items->tapPart(0, OrderItemCardPart::increase);
    ASSERT_TRUE(waitUntil([&] { return form->state().values().items.at(0).quantity.toDouble() == 2; }));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("saveOrderButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form->state().saveStatus() == SaveStatus::success; }, 5000));
    const nlohmann::ordered_json saved = server->item("orders", "o1000");
    EXPECT_EQ(saved["customerName"], "Karima Benali");
    EXPECT_EQ(saved["items"][0]["quantity"].get<double>(), 2);
    EXPECT_EQ(saved["items"][0]["price"].get<double>(), price) << "the teammate's price of the line changed here";
}

// What changed while the hub was away never arrives as an event: the page opened
// by its address reads the order again once the hub holds its channel again.
TEST_F(AppFixture, AnOrderPageOpenedByItsAddressReadsTheOrderAgainWhenTheHubIsBack)
{
    useLanguage("en");
    signInDemo();
    const nlohmann::ordered_json seeded = server->item("orders", "o1000");
    const auto restore = qScopeGuard([&] {
        server->setRefuseStreams(false);
        server->put("orders", seeded);
    });
    CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/o1000"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formQuiet(form));
    ASSERT_TRUE(waitUntil([] { return AppFixture::server->listened("stores/s1/orders"); }, 8000))
        << "the page never held its channel";
    const int streamsBefore = server->streamRequests();
    server->setRefuseStreams(true);
    server->dropStreams();
    nlohmann::ordered_json renamed = seeded;
    renamed["customerName"] = "Karima Away";
    teammateWritesOrder(renamed, false);
    ASSERT_TRUE(waitUntil([&] { return server->streamRequests() > streamsBefore; }, 8000));  // a refused attempt
    server->setRefuseStreams(false);
    EXPECT_TRUE(waitUntil([&] { return form->state().values().customerName == QStringLiteral("Karima Away"); }, 15000))
        << form->state().values().customerName.toStdString();
}

// The review warning stands before the form: a teammate's change meanwhile is
// what the form shows once the merchant goes on.
TEST_F(AppFixture, AnOrderUnderReviewTakesATeammatesChangeWhileItsWarningShows)
{
    useLanguage("en");
    signInSofia();
    const nlohmann::ordered_json seeded = server->item("orders", "o-review");
    const auto restore = qScopeGuard([&] { server->put("orders", seeded); });
    const QString location = QStringLiteral("/stores/s9/orders/o-review");
    goToTheStoresList();
    AppFixture::application->router()->go(location);
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("reviewWarningNext")) != nullptr; }, 8000));
    ASSERT_TRUE(settleStorePage(location));
    ASSERT_TRUE(waitUntil([] { return AppFixture::server->listened("stores/s9/orders"); }, 8000))
        << "the page never held its channel";
    const QPointer<QPushButton> first = visible<QPushButton>(QStringLiteral("reviewWarningNext"));
    nlohmann::ordered_json renamed = seeded;
    renamed["customerName"] = "Nadia Teammate";
    teammateWritesOrder(renamed, true);
    // The warning is made again over the copy that came in.
    QPushButton* next = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        next = visible<QPushButton>(QStringLiteral("reviewWarningNext"));
        return next && next != first;
    }, 8000));
    QTest::mouseClick(next, Qt::LeftButton);
    CreateOrUpdateOrderForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visible<CreateOrUpdateOrderForm>()) != nullptr; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return form->state().values().customerName == QStringLiteral("Nadia Teammate"); }))
        << form->state().values().customerName.toStdString();
}

// In the wide layout too: the arrow and Escape go to the list from a page opened
// by its address, and back to the list it was pushed over.
TEST_F(AppFixture, AnOrderPageGoesBackByItsArrowAndByEscape)
{
    useLanguage("en");
    signInDemo();
    ASSERT_GE(AppFixture::window->width(), 960);  // the sidebar heads with the wordmark, no back of its own
    auto& router = *AppFixture::application->router();
    ASSERT_NE(openForm(QStringLiteral("/stores/s1/orders/o1000")), nullptr);
    auto* back = visible<QToolButton>(QStringLiteral("orderPageBack"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.location() == QLatin1String("/stores/s1/orders") && pageSettled(); }, 8000))
        << router.location().toStdString();

    router.push(QStringLiteral("/stores/s1/orders/o1000"));
    CreateOrUpdateOrderForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visible<CreateOrUpdateOrderForm>()) && pageSettled(); }, 8000));
    ASSERT_TRUE(router.canPop());
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return router.location() == QLatin1String("/stores/s1/orders") && !router.canPop(); }, 8000))
        << router.location().toStdString();
}

// The history names each status as the orders list does, a custom one by its name.
TEST_F(AppFixture, TheHistoryNamesStatusesFromTheTables)
{
    const nlohmann::ordered_json seededOrder = server->item("orders", "o1000");
    const nlohmann::ordered_json seededStore = server->item("stores", "s1");
    const auto restore = qScopeGuard([&] {
        server->put("orders", seededOrder);
        server->put("stores", seededStore);
    });
    nlohmann::ordered_json store = seededStore;
    store["configs"]["customStatusEnabled"] = true;
    server->put("stores", store);
    nlohmann::ordered_json order = seededOrder;
    auto& history = order["metadata"]["history"];  // newest first: cancelled, review
    nlohmann::ordered_json custom = history[0];
    custom["customStatus"] = store["configs"]["customStatusMappings"][0]["name"];
    history.insert(history.begin(), custom);
    server->put("orders", order);
    const QString customName = QString::fromStdString(custom["customStatus"].get<std::string>());
    signInDemo();
    const struct {
        const char* language;
        QStringList statuses;
    } cases[] = {
        {"en", {customName, "Failed", "In Review"}},
        {"fr", {customName, "Échoué", "En révision"}},
        {"ar", {customName, "ملغى", "قيد التأكيد"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        CreateOrUpdateOrderForm* form = openForm(QStringLiteral("/stores/s1/orders/o1000"));
        ASSERT_NE(form, nullptr);
        form->setSectionOpen(QStringLiteral("history"), true);
        QStringList shown;
        waitUntil([&] {
            shown.clear();
            for (QLabel* label : form->findChildren<QLabel*>(QStringLiteral("historyStatus")))
                if (label->isVisible())
                    shown << label->text();
            return shown == c.statuses;
        });
        EXPECT_EQ(shown, c.statuses);
    }
    useLanguage("en");
}

TEST_F(AppFixture, AnItemWhoseProductFailsSaysSoInTheWindowsLanguage)
{
    server->script("GET", "/products/p63", {404, R"({"message":"gone"})"});  // also at the form's opening: nothing kept
    CreateOrUpdateOrderForm* form = openOrderUnderReview();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* code;
        QString prefix;
    } cases[] = {{"ar", QStringLiteral("خطأ: ")}, {"fr", QStringLiteral("Erreur : ")}, {"en", QStringLiteral("Error: ")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        auto* items = form->findChild<OrderItemsView*>(QStringLiteral("orderItems"));
        ASSERT_NE(items, nullptr);
        items->tapPart(1, OrderItemCardPart::chips);  // the belt
        QLabel* error = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (error = visible<QLabel>(QStringLiteral("itemEditError"))) != nullptr; }, 5000));
        EXPECT_TRUE(error->text().startsWith(c.prefix)) << error->text().toStdString();
        QTest::mouseClick(visible<QPushButton>(QStringLiteral("itemEditCancel")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return visible<QWidget>(QStringLiteral("orderItemEditCard")) == nullptr; }));
    }
    server->clearScripts();
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
