// Every panel and both bulk dialogs in Arabic (right to left), French and English,
// written to $SCREENSHOT_DIR when it is set.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_dialog_fixture.h"

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_form.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"

#include "testing/run_task.h"

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::runTask;

using CouriersScreensTest = CouriersDialogFixture;

TEST_F(CouriersScreensTest, PanelsAndBulkDialogsInEveryLanguage)
{
    const Store store = CouriersTestEnv::connectedStore();
    const ordered_json items = {{{"productId", "p1"}, {"productName", "Robe kabyle brodée main"}, {"variantPath", "M/Rouge"},
                                 {"quantity", 2}, {"price", 2000}, {"sku", "RK-M"}},
                                {{"productId", "p2"}, {"productName", "Foulard en soie"}, {"quantity", 1}, {"price", 800}}};
    const Order order = CouriersTestEnv::seedOrder("o3260", {{"customerName", "Amina Ben Ali"}, {"items", items},
                                                             {"shippingState", "16"}, {"shippingCity", "3"}});
    const std::vector<Order> orders{order, CouriersTestEnv::seedOrder("o3261", {{"customerName", "Karim Saadi"}, {"shippingState", "31"}}),
                                    CouriersTestEnv::seedOrder("o3262", {{"customerName", nullptr}, {"shippingState", "9"}})};
    const std::pair<Language, const char*> languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& [language, code] : languages) {
        openIn(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(code);
        auto shotOf = [&](const QString& name, const QString& widget) {
            ASSERT_TRUE(pumpUntil([&] { return find<QWidget>(widget) != nullptr; })) << widget.toStdString();
            advance(500);
            if (auto* form = static_cast<ZimouSendForm*>(find<QWidget>(QStringLiteral("zimouSendForm"))))
                pumpUntil([form] { return !form->communesLoading(); });
            shot(name + suffix);
            topRoute()->dismiss();
            advance(500);
        };
        runTask(showSendToOrderdzDialog(window.get(), order, store));
        shotOf(QStringLiteral("orderdz_panel"), QStringLiteral("orderdzPanel"));
        runTask(showSendToNoestDialog(window.get(), order, store));
        shotOf(QStringLiteral("noest_panel"), QStringLiteral("noestPanel"));
        runTask(showSendToZimouExpressDialog(window.get(), order, store));
        shotOf(QStringLiteral("zimou_panel"), QStringLiteral("zimouPanel"));
        auto ecomanager = showSendToEcomanagerDialog(window.get(), order, store);
        shotOf(QStringLiteral("ecomanager_form"), QStringLiteral("ecomanagerPanel"));
        auto zimouBulk = showBulkSendToZimouExpressDialog(window.get(), orders, store);
        shotOf(QStringLiteral("zimou_bulk"), QStringLiteral("zimouBulkDialog"));
        auto ecomanagerBulk = showBulkSendToEcomanagerDialog(window.get(), orders, store);
        shotOf(QStringLiteral("ecomanager_bulk"), QStringLiteral("ecomanagerBulkDialog"));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
