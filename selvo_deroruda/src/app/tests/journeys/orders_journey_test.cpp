// A merchant takes an order by phone: two items, a new status, a parcel for
// the courier, then the list exported.

#include "selvo_deroruda/src/app/tests/journeys/order_rows.h"
#include "selvo_deroruda/src/order_form/order_form_view.h"
#include "selvo_deroruda/src/pickers/picker_list.h"
#include "testing/courier_book.h"
#include "testing/file_dialog.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>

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

const JourneyVariant kOrdersVariants[] = {{"en"}, {"ar"}, {"fr", 1400, 900}};
INSTANTIATE_TEST_SUITE_P(Journeys, OrdersJourney, ::testing::ValuesIn(kOrdersVariants), variantName);

}  // namespace
}  // namespace selvo::ui::testing
