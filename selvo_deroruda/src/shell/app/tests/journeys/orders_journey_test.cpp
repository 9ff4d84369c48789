// A merchant takes an order by phone: two items, a new status, a parcel for
// the courier, then the list exported.

#include "selvo_deroruda/src/shell/app/tests/journeys/order_rows.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/shared/pickers/picker_list.h"
#include "testing/courier_book.h"
#include "testing/file_dialog.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QPointer>

#include <cstring>
#include <functional>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;

class OrdersJourney : public Journey {
public:
    // Opens a form section unless it shows already.
    static void openSection(const QString& section, const QString& field)
    {
        if (!shown(field))
            clickNamed(section + QStringLiteral("Header"));
        ASSERT_NE(waitShown(field), nullptr) << field.toStdString();
    }

    static std::optional<double> shownAmount(const QString& name)
    {
        auto* label = shown<QLabel>(name);
        return label ? amountIn(label->text()) : std::nullopt;
    }

    // Adds the product at `row` of the picker and waits until the items total moved.
    static void addItem(int row)
    {
        const std::optional<double> before = shownAmount(QStringLiteral("itemsTotal"));
        clickNamed(QStringLiteral("addItemButton"));
        PickerList* list = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (list = shown<PickerList>(QStringLiteral("pickerList"))) && list->count() > row; }))
            << "the product picker shows no products";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->entryRect(row).center());
        ASSERT_TRUE(waitUntil([&] { return shownAmount(QStringLiteral("itemsTotal")) != before; }))
            << "the items total stayed at " << before.value_or(-1);
        // The picker has gone before the next one opens.
        ASSERT_TRUE(waitUntil([] { return shown<PickerList>(QStringLiteral("pickerList")) == nullptr; }));
    }
};

TEST_P(OrdersJourney, TakeAnOrderSendItAndExport)
{
    step("sign in and open the orders");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* view = loadedOrders();
    ASSERT_NE(view, nullptr);

    step("open a new order");
    clickNamed(QStringLiteral("addOrderButton"));
    ASSERT_NE(waitShown<CreateOrUpdateOrderForm>(QStringLiteral("orderForm")), nullptr);

    step("the customer and the destination");
    openSection(QStringLiteral("customer"), QStringLiteral("customerName"));
    typeInto(QStringLiteral("customerName"), QStringLiteral("Karim Journey"));
    typeInto(QStringLiteral("customerPhone"), QStringLiteral("0550123456"));
    openSection(QStringLiteral("shipping"), QStringLiteral("wilayaPicker"));
    pick(QStringLiteral("wilayaPicker"), 16);
    auto* commune = shown<QComboBox>(QStringLiteral("communePicker"));
    ASSERT_TRUE(waitUntil([&] { return (commune = shown<QComboBox>(QStringLiteral("communePicker"))) && commune->count() > 0; }));
    pick(QStringLiteral("communePicker"), commune->itemData(0));

    step("the first item: the totals follow");
    openSection(QStringLiteral("items"), QStringLiteral("addItemButton"));
    ASSERT_NO_FATAL_FAILURE(addItem(0));
    const double items1 = shownAmount(QStringLiteral("itemsTotal")).value_or(0);
    EXPECT_GT(items1, 0);
    std::optional<double> total1;
    EXPECT_TRUE(waitUntil([&] { return (total1 = shownAmount(QStringLiteral("finalTotal"))) && *total1 >= items1; }))
        << "final total: " << total1.value_or(-1) << ", items " << items1;

    step("the second item: the totals follow again");
    ASSERT_NO_FATAL_FAILURE(addItem(1));
    const double items2 = shownAmount(QStringLiteral("itemsTotal")).value_or(0);
    EXPECT_GT(items2, items1);
    std::optional<double> total2;
    EXPECT_TRUE(waitUntil([&] {
        return (total2 = shownAmount(QStringLiteral("finalTotal"))) && total1
            && std::abs(*total2 - *total1 - (items2 - items1)) < 0.01;
    })) << "final total " << total2.value_or(-1) << " after " << total1.value_or(-1) << "; items " << items1 << " then "
        << items2;

    step("save the order");
    clickNamed(QStringLiteral("saveOrderButton"));
    ASSERT_TRUE(waitSent("POST", "/orders"));
    const ordered_json posted = sent("POST", "/orders")[0].json();
    EXPECT_EQ(posted["items"].size(), 2u);
    EXPECT_EQ(posted["customerName"], "Karim Journey");
    std::string id;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& order : server->items("orders"))
            if (order.value("customerName", "") == "Karim Journey")
                id = order.value("id", "");
        return !id.empty();
    }));
    ASSERT_TRUE(waitUntil([&] { return orderIn(view, id) != nullptr; }, 10000)) << "the new order is not listed";
    // The form starts the next order blank: a second Save never writes over this one.
    EXPECT_TRUE(waitUntil([] {
        auto* form = shown<CreateOrUpdateOrderForm>(QStringLiteral("orderForm"));
        return form && !form->state().order() && form->state().values().customerName.isEmpty();
    })) << "the form still holds the saved order";
    const std::string before = server->find("orders", id)->value("status", "");
    // The form leaves once saved.
    QTest::keyClick(shown(QStringLiteral("orderForm")) ? shown(QStringLiteral("orderForm")) : view, Qt::Key_Escape);
    waitUntil([] { return shown(QStringLiteral("orderForm")) == nullptr; }, 3000);

    step("change its status from the row");
    ASSERT_NO_FATAL_FAILURE(pickNextStatus(view, id));
    ASSERT_TRUE(waitSent("PUT", "/orders/" + id));
    EXPECT_TRUE(sent("PUT", "/orders/" + id).back().json().contains("status"));
    std::string after;
    ASSERT_TRUE(waitUntil([&] { return (after = server->find("orders", id)->value("status", "")) != before; }));

    step("hand it to Yalidine, pressing Send twice");
    ASSERT_NO_FATAL_FAILURE(clickOrderRow(view, id, OrderCardTarget::card, true));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(QStringLiteral("rowActionsMenu"), QStringLiteral("rowSendYalidine")));
    ASSERT_NE(waitShown(QStringLiteral("yalidineSendPanel")), nullptr);
    settle();
    auto* send = waitShown<QAbstractButton>(QStringLiteral("formDialogSubmit"));
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    if (shown(QStringLiteral("formDialogSubmit")) == send)
        QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("yalidineSendPanel")) == nullptr; }, 10000))
        << "the send panel stayed open";
    settle();
    EXPECT_EQ(selvo::testing::courierBook().parcelsFor("yalidine", id), 1);
    EXPECT_EQ(sent("POST", "/stores/s1/integrations/yalidine/send").size(), 1u);

    step("export the list");
    selvo::testing::useWidgetFileDialogs();
    clickNamed(QStringLiteral("ordersMoreButton"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(QStringLiteral("ordersMoreMenu"), QStringLiteral("exportOrders")));
    ASSERT_NE(waitShown(QStringLiteral("exportOrdersView")), nullptr);
    // One temporary folder serves every case of the program: a file left by an
    // earlier case would make the dialog ask to replace it, in a modal box.
    const QString target = QDir::temp().filePath(QStringLiteral("journey_orders.csv"));
    QFile::remove(target);
    clickNamed(QStringLiteral("exportRun"));
    if (QFileDialog* dialog = selvo::testing::shownFileDialog(8000))
        selvo::testing::acceptFileDialog(dialog, target);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }, 10000)) << "no exported file";
    EXPECT_TRUE(waitUntil([] { return shown(QStringLiteral("exportOrdersView")) == nullptr; }));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Karim Journey")));

    step("leave the orders and come back: the order keeps its status and its parcel");
    openStorePage(QStringLiteral("/stores/s1/products"));
    openStorePage(QStringLiteral("/stores/s1/orders"));
    view = loadedOrders();
    ASSERT_NE(view, nullptr);
    OrderRef shownOrder;
    ASSERT_TRUE(waitUntil([&] { return (shownOrder = orderIn(view, id)) != nullptr; }));
    EXPECT_EQ(std::string(wireString(shownOrder->status)), after);
    const auto stored = server->find("orders", id);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["metadata"]["delivery"].value("service", ""), "yalidine");
}

// The form of the location shown once it holds what the check asks of it.
CreateOrUpdateOrderForm* formWhen(const std::function<bool(const CreateOrUpdateOrderForm&)>& ready)
{
    CreateOrUpdateOrderForm* form = nullptr;
    waitUntil([&] {
        form = Journey::shown<CreateOrUpdateOrderForm>(QStringLiteral("orderForm"));
        return form && !Journey::router().isResolving() && ready(*form);
    }, 10000);
    return form;
}

QString formTitle()
{
    auto* title = Journey::shown<QLabel>(QStringLiteral("orderFormTitle"));
    return title ? title->text() : QString();
}

// The form's two titles in the journey's language: a new order, an order given.
std::pair<QString, QString> formTitles(const char* language)
{
    if (std::strcmp(language, "ar") == 0)
        return {QStringLiteral("إنشاء طلب جديد"), QStringLiteral("تعديل الطلب")};
    if (std::strcmp(language, "fr") == 0)
        return {QStringLiteral("Créer une commande"), QStringLiteral("Modifier la commande")};
    return {QStringLiteral("Create New Order"), QStringLiteral("Update Order")};
}

TEST_P(OrdersJourney, TwoOrdersOneAfterTheOtherThroughTheCreateLocation)
{
    const QString create = QStringLiteral("/stores/s1/orders/create");
    const auto [createTitle, updateTitle] = formTitles(GetParam().language);
    const auto blank = [](const CreateOrUpdateOrderForm& f) {
        return !f.state().order() && f.state().values().customerName.isEmpty();
    };

    step("sign in and open a new order by its link");
    signInDemo();
    openStorePage(create);
    QPointer<CreateOrUpdateOrderForm> form = formWhen(blank);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(formTitle(), createTitle);

    step("begin a customer, then follow the link again: asked first, then a blank form");
    openSection(QStringLiteral("customer"), QStringLiteral("customerName"));
    typeInto(QStringLiteral("customerName"), QStringLiteral("Half Typed"));
    QPointer<CreateOrUpdateOrderForm> typed = form;
    router().go(create);
    clickNamed(QStringLiteral("confirmAccept"));
    ASSERT_TRUE(waitUntil([&] { return !typed; })) << "the filled form stayed";
    ASSERT_NE(form = formWhen(blank), nullptr);

    const QString customers[] = {QStringLiteral("Amina First"), QStringLiteral("Yacine Second")};
    const QString phones[] = {QStringLiteral("0550111111"), QStringLiteral("0660222222")};
    std::vector<std::string> ids;
    for (int n = 0; n < 2; ++n) {
        step("order " + customers[n].toStdString() + ": the customer and two items");
        if (n > 0) {
            open(create);
            ASSERT_NE(form = formWhen(blank), nullptr) << "no blank form at the create location";
            EXPECT_EQ(formTitle(), createTitle);
        }
        openSection(QStringLiteral("customer"), QStringLiteral("customerName"));
        typeInto(QStringLiteral("customerName"), customers[n]);
        typeInto(QStringLiteral("customerPhone"), phones[n]);
        openSection(QStringLiteral("items"), QStringLiteral("addItemButton"));
        ASSERT_NO_FATAL_FAILURE(addItem(0));
        ASSERT_NO_FATAL_FAILURE(addItem(1));

        step("save " + customers[n].toStdString() + ": a new order, shown on its own page");
        clickNamed(QStringLiteral("saveOrderButton"));
        ASSERT_TRUE(waitSent("POST", "/orders", std::size_t(n + 1)));
        const ordered_json posted = sent("POST", "/orders")[std::size_t(n)].json();
        EXPECT_EQ(posted.value("customerName", ""), customers[n].toStdString());
        EXPECT_EQ(posted["items"].size(), 2u);
        ids.push_back(posted.value("id", ""));
        ASSERT_FALSE(ids.back().empty());
        const QString own = QStringLiteral("/stores/s1/orders/") + QString::fromStdString(ids.back());
        ASSERT_TRUE(landsOn(own, 10000)) << "shown: " << router().location().toStdString();
        const std::string id = ids.back();
        ASSERT_NE(form = formWhen([&](const CreateOrUpdateOrderForm& f) { return f.state().order() && f.state().order()->id == id; }),
                  nullptr);
        EXPECT_EQ(formTitle(), updateTitle);
        EXPECT_EQ(form->state().values().customerName, customers[n]);
    }

    step("each order keeps its own customer; the first was never written over");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_TRUE(sent("PUT", "/orders/" + ids[0]).empty());
    for (int n = 0; n < 2; ++n) {
        const auto stored = server->find("orders", ids[std::size_t(n)]);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->value("customerName", ""), customers[n].toStdString());
        EXPECT_EQ(stored->value("customerPhone", ""), phones[n].toStdString());
    }

    step("the orders list holds both");
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* view = loadedOrders();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(waitUntil([&] { return orderIn(view, ids[0]) && orderIn(view, ids[1]); }, 10000));
}

TEST_P(OrdersJourney, EditAnOrderAndSeeItsNewTotalInTheList)
{
    step("sign in and open the orders");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* view = loadedOrders();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->bloc().state().orders && !view->bloc().state().orders->empty());
    const std::string id = view->bloc().state().orders->front()->id;
    const double before = view->bloc().state().orders->front()->total.toDouble();
    const double wanted = before + 1234;

    step("open the first order in the form");
    ASSERT_NO_FATAL_FAILURE(clickOrderRow(view, id, OrderCardTarget::card));
    CreateOrUpdateOrderForm* form =
        formWhen([&](const CreateOrUpdateOrderForm& f) { return f.state().order() && f.state().order()->id == id; });
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(formTitle(), formTitles(GetParam().language).second);

    step("set its final amount and save");
    clickNamed(QStringLiteral("editFinalAmount"));
    typeInto(QStringLiteral("finalAmountField"), QString::number(wanted, 'f', 0));
    clickNamed(QStringLiteral("finalAmountSave"));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("finalAmountField")) == nullptr; }));
    clickNamed(QStringLiteral("saveOrderButton"));
    ASSERT_TRUE(waitSent("PUT", "/orders/" + id, 1, 10000));
    const ordered_json put = sent("PUT", "/orders/" + id).back().json();
    ASSERT_TRUE(put.contains("manualTotal"));
    EXPECT_DOUBLE_EQ(put["manualTotal"].get<double>(), wanted);
    EXPECT_TRUE(sent("POST", "/orders").empty());

    step("the list shows the new total, as the server holds it");
    EXPECT_TRUE(waitUntil([&] { return server->find("orders", id)->value("total", 0.0) == wanted; }))
        << "the server holds the total " << server->find("orders", id)->value("total", 0.0);
    EXPECT_TRUE(waitUntil([&] { const OrderRef o = orderIn(view, id); return o && o->total.toDouble() == wanted; }, 10000))
        << "the list shows " << (orderIn(view, id) ? orderIn(view, id)->total.toDouble() : -1);

    step("leave the orders and come back: the new total stays");
    openStorePage(QStringLiteral("/stores/s1/products"));
    openStorePage(QStringLiteral("/stores/s1/orders"));
    view = loadedOrders();
    ASSERT_NE(view, nullptr);
    OrderRef listed;
    ASSERT_TRUE(waitUntil([&] { return (listed = orderIn(view, id)) != nullptr; }));
    EXPECT_EQ(listed->total.toDouble(), wanted);
}

const JourneyVariant kOrdersVariants[] = {{"en"}, {"ar"}, {"fr", 1400, 900}};
INSTANTIATE_TEST_SUITE_P(Journeys, OrdersJourney, ::testing::ValuesIn(kOrdersVariants), variantName);

}  // namespace
}  // namespace selvo::ui::testing
