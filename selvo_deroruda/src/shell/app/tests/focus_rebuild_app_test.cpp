// Where the focus stays when a screen rebuilds under the merchant's keys: a
// teammate's change arriving from the hub, a save's answer, a sale ended. The
// merchant put the focus on a control by the keys; after the rebuild it is on
// a shown, enabled control of the active window (never a hidden, disabled or
// retired one, nor nowhere), and on the control of the same name where one
// stands again. In English and in Arabic.

#include "selvo/core/change_notices.h"
#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/counter_steps.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "testing/stand_in/stand_in_instant.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;

class RebuildFocusTest : public AppFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The template editor's code fields are plain text boxes: an offscreen run has no web engine.
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        code_editor::NativeMonacoBridge::setPageFactory({});
    }

    void SetUp() override { signInSpeaking(QString::fromLatin1(GetParam())); }

    static void go(const QString& location)
    {
        application->router()->go(location);
        // An editor left with edits asks first: the merchant leaves.
        if (!landsOn(location, 2000))
            if (auto* leave = visible<QAbstractButton>(QStringLiteral("confirmAccept")))
                leave->click();
        ASSERT_TRUE(landsOn(location, 8000)) << location.toStdString();
        skipOnboarding();
        dismissAllRoutes();
    }

    // The first shown, enabled control named `name` (its name starting so, with a trailing '*').
    template <typename T = QWidget>
    static T* control(const QString& name, int timeoutMs = 8000)
    {
        T* found = nullptr;
        waitUntil([&] {
            for (T* w : window->findChildren<T*>())
                if (w->isVisible() && w->isEnabled() && !onPageLeft(w) &&
                    (name.endsWith(u'*') ? w->objectName().startsWith(name.chopped(1)) : w->objectName() == name))
                    return (found = w) != nullptr;
            return false;
        }, timeoutMs);
        return found;
    }

    // The merchant's Tab reached `w`.
    static void putFocusOn(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([w] { return QApplication::focusWidget() == w; }))
            << auditPlace(w).toStdString() << " not focused, the focus on "
            << (QApplication::focusWidget() ? auditPlace(QApplication::focusWidget()).toStdString() : "nothing");
    }

    static void press(Qt::Key key)
    {
        QTest::keyClick(window->windowHandle(), key);
        QCoreApplication::processEvents();
    }

    // What is wrong with where the rebuild left the focus the merchant had on a control named `name`.
    static QStringList rebuildFaults(const QString& name)
    {
        QStringList faults = focusLeftFaults();
        // A rebuild's new controls show a turn after they are made: the focus lands by then.
        waitUntil([] { return QApplication::focusWidget() && QApplication::focusWidget() != window.get(); }, 1000);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == window.get())
            faults << QStringLiteral("the focus is left nowhere (it was on %1)").arg(name);
        else if (!QApplication::activePopupWidget() && focus->window() != QApplication::activeWindow())
            faults << QStringLiteral("the focus is in a window not active, on %1").arg(auditPlace(focus));
        else if (Route::of(focus) == nullptr && focus->objectName() != name && control(name, 0))
            faults << QStringLiteral("the focus went from %1 to %2").arg(name, auditPlace(focus));
        return faults;
    }

    // A teammate's write of `item`, as the platform broadcasts it on `channel`.
    static void teammateWrites(const std::string& resource, ordered_json item, const std::string& channel)
    {
        // After any copy the app holds: the server's own is the newest.
        const auto stored = server->find(resource, item.value("id", ""));
        item["updatedAt"] = selvo::testing::standInStampAfter(
            stored && (*stored)["updatedAt"].is_string() ? (*stored)["updatedAt"].get<std::string>() : std::string());
        // The screen listens once its subscribe reached the hub: a send before that is lost.
        ASSERT_TRUE(waitUntil([&] { return server->listened(channel); })) << channel << " never subscribed";
        server->put(resource, item);
        server->broadcast(channel, {{"event", "updated"}, {"data", item}});
    }

    static bool shownLabel(const QString& text)
    {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return true;
        return false;
    }

    static OrdersView* ordersView()
    {
        for (OrdersView* view : window->findChildren<OrdersView*>())
            if (view->isVisible() && !onPageLeft(view))
                return view;
        return nullptr;
    }
    static std::string shownCustomer(const char* orderId)
    {
        OrdersView* view = ordersView();
        if (!view || !view->visibleOrders())
            return {};
        for (const OrderRef& order : *view->visibleOrders())
            if (order->id == orderId)
                return order->customerName.value_or("");
        return {};
    }
};

TEST_P(RebuildFocusTest, TheFocusStaysWhereTheMerchantWasWhenTheScreenRebuilds)
{
    const ordered_json order = server->item("orders", "o1000");
    const ordered_json store = server->item("stores", "s1");
    std::set<std::string> orders;
    for (const auto& item : server->items("orders"))
        orders.insert(item.value("id", ""));
    // As it was for the next language's run: the sale's new order would push o1000 off the first page.
    const auto restore = qScopeGuard([&] {
        server->put("orders", order);
        server->put("stores", store);
        for (const auto& item : server->items("orders"))
            if (!orders.contains(item.value("id", "")))
                server->remove("orders", item.value("id", ""));
    });
    // o1000 in review by another member: its page warns before the form.
    ordered_json underReview = order;
    underReview["status"] = "review";
    underReview["metadata"]["history"][0]["userId"] = "u2";
    const auto firstNext = std::make_shared<QPointer<QWidget>>();
    struct Case {
        const char* name;
        std::function<QString()> open;  // the screen shown, the focus put; the control's name
        std::function<void()> change;
        std::function<bool()> rebuilt;
    };
    const Case cases[] = {
        {"the orders list, a teammate renames an order's customer",
         [] {
             go(QStringLiteral("/stores/s1/orders"));
             EXPECT_TRUE(waitUntil([] { return !shownCustomer("o1000").empty(); })) << "the list never showed o1000";
             putFocusOn(control(QStringLiteral("orderRows")));
             return QStringLiteral("orderRows");
         },
         [&] {
             ordered_json changed = order;
             changed["customerName"] = "Karima Benali";
             teammateWrites("orders", changed, "stores/s1/orders");
         },
         [] { return shownCustomer("o1000") == "Karima Benali"; }},
        {"the orders list's status tabs, a teammate's order changes status",
         [] {
             go(QStringLiteral("/stores/s1/orders"));
             EXPECT_TRUE(waitUntil([] { return !shownCustomer("o1000").empty(); })) << "the list never showed o1000";
             putFocusOn(control(QStringLiteral("statusTab")));
             return QStringLiteral("statusTab");
         },
         [&] {
             ordered_json changed = order;
             changed["status"] = "pending";
             changed["customerName"] = "Karim Pending";
             teammateWrites("orders", changed, "stores/s1/orders");
         },
         [] { return shownCustomer("o1000") == "Karim Pending"; }},
        {"the order's page opened from the list, a teammate renames its customer",
         [] {
             go(QStringLiteral("/stores/s1/orders"));
             application->router()->push(QStringLiteral("/stores/s1/orders/o1000"));
             EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/orders/o1000"), 8000));
             putFocusOn(control(QStringLiteral("addItemButton")));
             return QStringLiteral("addItemButton");
         },
         [&] {
             ordered_json changed = order;
             changed["customerName"] = "Karim B.";
             teammateWrites("orders", changed, "stores/s1/orders");
         },
         [] {
             // Read again on the notice; its answer laid in over the form.
             if (server->requests("GET", "/orders/o1000").empty())
                 return false;
             for (int turn = 0; turn < 5; ++turn)
                 selvo::testing::spinOnce();
             return true;
         }},
        {"the order's page opened by its address, a teammate renames its customer",
         [] {
             go(QStringLiteral("/stores/s1/orders/o1000"));
             putFocusOn(control(QStringLiteral("addItemButton")));
             return QStringLiteral("addItemButton");
         },
         [&] {
             ordered_json changed = order;
             changed["customerName"] = "Karim Lien";
             teammateWrites("orders", changed, "stores/s1/orders");
         },
         [] {
             auto* form = visible<CreateOrUpdateOrderForm>();
             return form && form->state().values().customerName == QStringLiteral("Karim Lien");
         }},
        {"an order's review warning opened by its address, a teammate renames its customer",
         [&] {
             server->put("orders", underReview);
             go(QStringLiteral("/stores/s1/orders"));  // the page made anew, not the one left open
             go(QStringLiteral("/stores/s1/orders/o1000"));
             *firstNext = control(QStringLiteral("reviewWarningNext"));
             putFocusOn(*firstNext);
             return QStringLiteral("reviewWarningNext");
         },
         [&] {
             ordered_json changed = underReview;
             changed["customerName"] = "Karim Revu";
             teammateWrites("orders", changed, "stores/s1/orders");
         },
         [&] {
             // The warning made again over the copy that came in.
             QWidget* next = control(QStringLiteral("reviewWarningNext"), 0);
             return next && next != *firstNext;
         }},
        {"the custom statuses, a teammate renames one",
         [] {
             go(QStringLiteral("/stores/s1/settings/custom-statuses"));
             putFocusOn(control(QStringLiteral("statusEdit")));
             return QStringLiteral("statusEdit");
         },
         [&] {
             ordered_json changed = store;
             changed["configs"]["customStatusMappings"][0]["name"] = "Confirmée par téléphone";
             teammateWrites("stores", changed, "stores/s1");
         },
         [] { return shownLabel(QStringLiteral("Confirmée par téléphone")); }},
        {"the store's settings, a teammate renames the store",
         [] {
             go(QStringLiteral("/stores/s1/settings"));
             putFocusOn(control(QStringLiteral("settingsEditTitle")));
             return QStringLiteral("settingsEditTitle");
         },
         [&] {
             ordered_json changed = store;
             changed["title"] = "Boutique Nour — Oran";
             teammateWrites("stores", changed, "stores/s1");
         },
         [] { return shownLabel(QStringLiteral("Boutique Nour — Oran")); }},
        {"the store's currencies, a teammate adds one",
         [] {
             go(QStringLiteral("/stores/s1/settings/currencies"));
             putFocusOn(control(QStringLiteral("currenciesDelete")));
             return QStringLiteral("currenciesDelete");
         },
         [&] {
             ordered_json changed = store;
             changed["configs"]["currencies"].push_back({{"code", "EUR"}, {"symbol", "€"}, {"precision", 2}, {"rate", 150.0}});
             teammateWrites("stores", changed, "stores/s1");
         },
         [] { return control(QStringLiteral("currenciesRow-EUR"), 0) != nullptr; }},
        {"the hub's Meta pixel panel, a teammate renames the store",
         [&] {
             go(QStringLiteral("/stores/s1/integrations"));
             // The card's own stop: the card, else its first control taking the keys.
             QWidget* card = control(QStringLiteral("metaPixelCard"));
             if (card && card->focusPolicy() == Qt::NoFocus)
                 for (QWidget* inner : card->findChildren<QWidget*>())
                     if (inner->focusPolicy() & Qt::TabFocus) {
                         card = inner;
                         break;
                     }
             putFocusOn(card);
             press(Qt::Key_Space);
             *firstNext = control(QStringLiteral("metaPixelSettingsTile"));
             putFocusOn(*firstNext);
             return QStringLiteral("metaPixelSettingsTile");
         },
         [&] {
             ordered_json changed = store;
             changed["title"] = "Boutique Nour — Tlemcen";
             teammateWrites("stores", changed, "stores/s1");
         },
         [&] {
             QWidget* tile = control(QStringLiteral("metaPixelSettingsTile"), 0);
             return tile && tile != *firstNext;
         }},
        {"the template editor's theme, a colour picked from the keys",
         [] {
             go(QStringLiteral("/stores/s1/template"));
             putFocusOn(control(QStringLiteral("templateEditorTab-2")));
             press(Qt::Key_Space);
             auto* field = control(QStringLiteral("propertyField_primaryColor"));
             auto* colour = field ? field->findChild<EditorColorButton*>() : nullptr;
             putFocusOn(colour);
             return colour->objectName();
         },
         [] {
             press(Qt::Key_Space);
             QColorDialog* picker = nullptr;
             ASSERT_TRUE(waitUntil([&] { return (picker = openColorPicker(window.get())) != nullptr; }));
             picker->setCurrentColor(QColor::fromRgba(0xFF2A6F4Du));
             picker->accept();
         },
         [] {
             auto* field = control(QStringLiteral("propertyField_primaryColor"), 0);
             auto* colour = field ? field->findChild<EditorColorButton*>() : nullptr;
             return !openColorPicker(window.get()) && colour && colour->colour().rgba() == 0xFF2A6F4Du;
         }},
        {"the shipping prices, Select pressed from the keys",
         [] {
             go(QStringLiteral("/stores/s1/settings/shipping"));
             QWidget* select = nullptr;
             waitUntil([&] {
                 for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                     if (b->objectName().startsWith(QStringLiteral("selectPrice-")) && b->isVisible() &&
                         b->property("variant") == QStringLiteral("filled"))
                         select = b;
                 return select != nullptr;
             });
             putFocusOn(select);
             return select->objectName();
         },
         [] { press(Qt::Key_Space); },
         [] { return !server->requests("PUT", "/stores/s1").empty(); }},
        {"the product editor, saved from the keys",
         [] {
             go(QStringLiteral("/stores/s1/products/p1"));
             auto* name = control<QLineEdit>(QStringLiteral("nameField"));
             putFocusOn(name);
             QTest::keyClick(name, Qt::Key_End);
             QTest::keyClicks(name, QStringLiteral(" 2"));
             putFocusOn(control(QStringLiteral("productEditorSave")));
             return QStringLiteral("productEditorSave");
         },
         [] { press(Qt::Key_Return); },
         [] { return !server->requests("PUT", "/products/p1").empty() && control(QStringLiteral("productEditorSave"), 0); }},
        {"the point of sale, a sale checked out from the keys",
         [] {
             go(QStringLiteral("/stores/s1/pos"));
             QWidget* checkout = counterButtonWithCart(QStringLiteral("posCheckout"))();
             putFocusOn(checkout);
             return QStringLiteral("posCheckout");
         },
         [] { press(Qt::Key_Space); },
         [] {
             auto* counter = visible<pos::POSView>();
             return counter && counter->cart().isEmpty() && !server->requests("POST", "/orders").empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = c.open();
        if (HasFatalFailure())
            return;
        server->clearLog();
        c.change();
        ASSERT_TRUE(waitUntil(c.rebuilt, 10000)) << "the screen never showed the change";
        EXPECT_EQ(rebuildFaults(name).join(QLatin1Char('\n')).toStdString(), "");
        dismissAllRoutes();
    }
}

// A list read again on a change notice (a write here or elsewhere, the hub),
// or shown again from a store a teammate changed, while the merchant's keys
// are on a control of one of its rows. When nothing
// shown changed, nothing is built anew: the control stays, the focus never
// moves. When a record changed or went, the control of that name of the
// row the keys were on (its like made anew), else of the next row, has it.
TEST_P(RebuildFocusTest, AListReadAgainKeepsTheMerchantsPlace)
{
    // Each case starts from the lists as they were, in their order.
    std::map<std::string, ordered_json> held;
    for (const char* resource : {"categories", "shipping_methods", "stores"})
        held[resource] = server->items(resource);
    const auto putBack = [&] {
        for (const auto& [resource, items] : held) {
            for (const auto& item : server->items(resource))
                server->remove(resource, item.value("id", ""));
            for (const auto& item : items)
                server->put(resource, item);
        }
    };
    const auto restore = qScopeGuard(putBack);
    // The More of a category's row; the Edit of a method's card.
    const auto categoryMore = [](const char* id) {
        return [id]() -> QWidget* {
            QWidget* row = control(QStringLiteral("categoryRow-") + QLatin1String(id), 0);
            return row ? row->findChild<QWidget*>(QStringLiteral("categoryMore")) : nullptr;
        };
    };
    const auto methodEdit = [](const char* id) {
        return [id]() -> QWidget* {
            for (QWidget* card : window->findChildren<QWidget*>(QStringLiteral("methodCard")))
                if (card->isVisible() && !onPageLeft(card) && card->property("focusKey").toString() == QLatin1String(id))
                    return card->findChild<QWidget*>(QStringLiteral("methodCardEdit"));
            return nullptr;
        };
    };
    enum class Update { nothingShown, renamed, removed, storeRenamedByATeammate };
    struct Case {
        const char* name;
        QString location;
        std::function<QWidget*()> keysOn;  // the control the keys are on
        std::string resource;
        std::string id;  // the record the notice tells of
        Update update;
        std::function<QWidget*()> focusAfter;  // none: the same control, never left
    };
    const Case cases[] = {
        {"the categories, nothing shown changed", QStringLiteral("/stores/s1/settings/categories"), categoryMore("c2"),
         "categories", "c2", Update::nothingShown, {}},
        {"the categories, the row's category renamed", QStringLiteral("/stores/s1/settings/categories"),
         categoryMore("c2"), "categories", "c2", Update::renamed, categoryMore("c2")},
        {"the categories, the row's category removed", QStringLiteral("/stores/s1/settings/categories"),
         categoryMore("c2"), "categories", "c2", Update::removed, categoryMore("c3")},
        {"the shipping methods, nothing shown changed", QStringLiteral("/stores/s1/shipping_methods"),
         methodEdit("sm2"), "shipping_methods", "sm2", Update::nothingShown, {}},
        {"the shipping methods, the card's method renamed", QStringLiteral("/stores/s1/shipping_methods"),
         methodEdit("sm2"), "shipping_methods", "sm2", Update::renamed, methodEdit("sm2")},
        {"the shipping methods, the card before removed", QStringLiteral("/stores/s1/shipping_methods"),
         methodEdit("sm2"), "shipping_methods", "sm1", Update::removed, methodEdit("sm2")},
        {"the store templates' chips, nothing shown changed", QStringLiteral("/stores/s1/templates"),
         [] { return control(QStringLiteral("templatesChip-Fashion"), 0); }, "store_templates", "st7120",
         Update::nothingShown, {}},
        {"the product's landing page tabs, nothing shown changed", QStringLiteral("/stores/s1/products/p1"),
         [] { return control(QStringLiteral("landingPageMenu_lp2"), 0); }, "product_landing_pages", "lp2",
         Update::nothingShown, {}},
        {"the store's currencies, a teammate renames the store", QStringLiteral("/stores/s1/settings/currencies"),
         [] { return control(QStringLiteral("currenciesDelete"), 0); }, "stores", "s1",
         Update::storeRenamedByATeammate, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go(c.location);
        QWidget* on = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (on = c.keysOn()) != nullptr; }, 8000)) << "its control never showed";
        putFocusOn(on);
        if (HasFatalFailure())
            return;
        const QPointer<QWidget> was(on);
        int moves = 0;
        const QMetaObject::Connection counting =
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [&moves] { ++moves; });
        const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
        if (c.update == Update::renamed) {
            ordered_json changed = server->item(c.resource, c.id);
            changed["name"] = changed.value("name", "") + " (2)";
            server->put(c.resource, changed);
        } else if (c.update == Update::removed) {
            server->remove(c.resource, c.id);
        }
        server->clearLog();
        if (c.update == Update::storeRenamedByATeammate) {
            ordered_json changed = server->item("stores", "s1");
            changed["title"] = "Boutique Nour — Annaba";
            teammateWrites("stores", changed, "stores/s1");
            auto* stores = application->scope()->holder<ReraviriStoresBloc>();
            ASSERT_TRUE(waitUntil([&] {
                const std::optional<Store>& store = stores->state().store;
                return store && store->title == std::optional<std::string>("Boutique Nour — Annaba");
            }, 8000)) << "never heard";
        } else {
            markChange(QString::fromStdString(c.resource), QStringLiteral("s1"), QString::fromStdString(c.id),
                       c.update == Update::removed ? ChangeKind::deleted : ChangeKind::updated);
            const std::string list = "/" + c.resource;
            ASSERT_TRUE(waitUntil([&] { return !server->requests("GET", list).empty(); }, 8000)) << "never read again";
        }
        if (!c.focusAfter) {
            selvo::testing::spinEventLoop(300);  // its answer in, and what it would set off
            EXPECT_TRUE(was) << "built anew";
            EXPECT_EQ(QApplication::focusWidget(), was.data());
            EXPECT_EQ(moves, 0);
        } else {
            ASSERT_TRUE(waitUntil([&] { return !was; }, 8000)) << "never built anew";
            QWidget* expected = nullptr;
            EXPECT_TRUE(waitUntil([&] {
                expected = c.focusAfter();
                return expected && QApplication::focusWidget() == expected;
            }, 4000)) << "the focus on "
                      << (QApplication::focusWidget() ? auditPlace(QApplication::focusWidget()).toStdString() : "nothing")
                      << ", not on " << (expected ? auditPlace(expected).toStdString() : "(none shown)");
        }
        EXPECT_EQ(focusLeftFaults().join(QLatin1Char('\n')).toStdString(), "");
        putBack();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RebuildFocusTest, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace selvo::ui::testing
