#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/tests/delivery_menus_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "testing/file_dialog.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

namespace selvo::ui::testing {

using selvo::testing::Answer;
using selvo::testing::CourierScript;
using selvo::testing::courierBook;

TEST_F(DeliveryMenusTest, UnsentRowOffersTheSendsAndSendsZimouAtOnce)
{
    setStore({{"noest", courier("noest")}, {"zimou", courier("zimou", {{"silentMode", true}})},
              {"mdmExpress", courier("mdmExpress")}});
    ordered_json item = {{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 2}, {"price", 100}};
    const OrderRef order = serverOrder("o3610", {{"customerName", "Yasmine"}, {"shippingState", "5"},
                                                 {"items", {item, item, item}}});
    QMenu menu;
    fillRow(menu, order);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Send to Noest", "Send to Zimou Express", "Send to MDM Express"}));

    trigger(menu, "rowSendZimou");
    trigger(menu, "rowSendZimou");  // a second press while the send runs does nothing
    ASSERT_TRUE(waitFor([&] { return !requests("POST", "/stores/s1/integrations/zimou/send").empty(); }));
    advance(500);
    const auto posted = requests("POST", "/stores/s1/integrations/zimou/send");
    ASSERT_EQ(posted.size(), 1u);
    const ordered_json body = posted[0].json();
    EXPECT_EQ(body["client_first_name"], "Yasmine");
    EXPECT_EQ(body["client_last_name"], "Yasmine");
    EXPECT_EQ(body["destination_id"], 5);
    EXPECT_EQ(body["quantity"], 3);
    EXPECT_TRUE(dialogs->names().empty());  // sent without a dialog
    EXPECT_TRUE(snackEventually("Order sent successfully"));
    EXPECT_TRUE(snacks.contains("Sending..."));

    // Without a wilaya Zimou knows, the dialog opens and nothing is sent here.
    dialogs->calls.clear();
    const OrderRef noWilaya = serverOrder("o3611", {{"shippingState", nullptr}});
    QMenu other;
    fillRow(other, noWilaya);
    trigger(other, "rowSendZimou");
    advance(300);
    EXPECT_EQ(dialogs->names(), std::vector<std::string>{"sendToZimou"});
    EXPECT_EQ(requests("POST", "/stores/s1/integrations/zimou/send").size(), 1u);
}

TEST_F(DeliveryMenusTest, ZimouDirectSendFailureIsReported)
{
    setStore({{"zimou", courier("zimou", {{"silentMode", true}})}});
    courierBook().script("zimou", "send", CourierScript{.status = 422, .body = ordered_json{{"message", "Wilaya fermée"}}});
    const OrderRef order = serverOrder("o3612", {{"shippingState", "31"}});
    QMenu menu;
    fillRow(menu, order);
    trigger(menu, "rowSendZimou");
    ASSERT_TRUE(waitFor([&] { return !requests("POST", "/stores/s1/integrations/zimou/send").empty(); }));
    // The refusal is shown once its answer is back (the request is logged first).
    EXPECT_TRUE(waitFor([&] {
        advance(50);
        const QStringList snacks = shownSnacks();
        return std::any_of(snacks.begin(), snacks.end(), [](const QString& s) { return s.startsWith("Error: "); });
    }));
}

TEST_F(DeliveryMenusTest, ProcolisCancelOnlyRemovesTheLink)
{
    setStore({{"procolis", courier("procolis")}});
    const OrderRef order = serverOrder("o3613", linked("procolis", {{"tracking", "PC-1"}}));
    QMenu menu;
    fillRow(menu, order);
    EXPECT_EQ(texts(menu), std::vector<std::string>{"Cancel Link with Procolis"});
    StoresTestEnv::server().clearLog();
    trigger(menu, "rowCancelProcolis");
    auto* dialog = find<FormDialog>(QStringLiteral("rowUnlinkDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->submit();
    ASSERT_TRUE(waitFor([&] { return !requests("PUT", "/orders/o3613").empty(); }));
    advance(400);
    const ordered_json sent = requests("PUT", "/orders/o3613")[0].json();
    EXPECT_TRUE(sent["metadata"]["delivery"].is_null());
    EXPECT_EQ(sent["metadata"]["history"][0]["code"], "order.detach:procolis");
    for (const auto& r : StoresTestEnv::server().requests())
        EXPECT_EQ(r.path.find("/integrations/"), std::string::npos) << r.path;
    EXPECT_TRUE(waitFor([&] {
        advance(50);
        return shownSnacks().contains("Link cancelled successfully");
    }));
}

TEST_F(DeliveryMenusTest, EcotrackCancelKeepsTheLinkWhenTheCourierRefuses)
{
    setStore({{"ecotrack", courier("ecotrack")}});
    const OrderRef order = serverOrder("o3614", linked("ecotrack", {{"tracking", "E9"}}));
    courierBook().script("ecotrack", "delete", CourierScript{.status = 500, .body = ordered_json{{"message", "refused"}}});
    QMenu menu;
    fillRow(menu, order);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Print Label (Ecotrack)", "Open (Ecotrack)", "Return Risk",
                                                     "Cancel Link with Ecotrack"}));
    trigger(menu, "rowCancelEcotrack");
    auto* dialog = find<FormDialog>(QStringLiteral("rowUnlinkDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->submit();
    ASSERT_TRUE(waitFor([&] { return dialog->status() == FutureStatus::error; }));
    EXPECT_TRUE(requests("PUT", "/orders/o3614").empty());
    EXPECT_NE(find<FormDialog>(QStringLiteral("rowUnlinkDialog")), nullptr);  // still open with the failure

    // "Open (Ecotrack)" goes to the company's validation page.
    trigger(menu, "rowOpenEcotrack");
    ASSERT_EQ(urls()->launched.size(), 1u);
    EXPECT_EQ(urls()->launched[0], QUrl("https://eco.example/validation/orders"));
}

TEST_F(DeliveryMenusTest, EcomanagerCancelWritesItsHistoryEntry)
{
    setStore({{"ecomanager", courier("ecomanager")}});
    const OrderRef order = serverOrder("o3615", {{"metadata", {{"ecomanager", {{"id", 88}}}}}});
    QMenu menu;
    fillRow(menu, order);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Open Ecomanager", "Cancel Ecomanager Link"}));
    trigger(menu, "rowCancelEcomanager");
    find<FormDialog>(QStringLiteral("rowUnlinkDialog"))->submit();
    ASSERT_TRUE(waitFor([&] { return !requests("PUT", "/orders/o3615").empty(); }));
    const ordered_json metadata = requests("PUT", "/orders/o3615")[0].json()["metadata"];
    EXPECT_TRUE(metadata["ecomanager"].is_null());
    EXPECT_EQ(metadata["history"][0]["code"], "order.detach:ecomanager");
    EXPECT_EQ(metadata["history"][0]["message"], "Ecomanager link cancelled successfully");
}

// A cancel confirmed after the order changed elsewhere (a tag added from its
// card, a note) removes the link from the order as it is then: what was
// written meanwhile stays.
TEST_F(DeliveryMenusTest, ACancelConfirmedLaterKeepsWhatWasWrittenMeanwhile)
{
    struct Case {
        const char* courier;
        const char* action;
        ordered_json link;
        const char* linkKey;
    };
    const Case cases[] = {
        {"procolis", "rowCancelProcolis", linked("procolis", {{"tracking", "PC-2"}})["metadata"], "delivery"},
        {"ecomanager", "rowCancelEcomanager", {{"ecomanager", {{"id", 89}}}}, "ecomanager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.courier);
        const std::string id = std::string("o3620-") + c.courier;
        QMenu menu;
        auto* dialog = openRowCancel(menu, c.courier, c.action, id, c.link);
        ASSERT_NE(dialog, nullptr);
        teammateWrites(id, [](ordered_json& order) {
            order["metadata"]["customOrderTagHistories"] = ordered_json::array({{{"name", "VIP"}}});
        });
        dialog->submit();
        ASSERT_TRUE(waitFor([&] { return !requests("PUT", "/orders/" + id).empty(); }));
        const ordered_json metadata = requests("PUT", "/orders/" + id)[0].json()["metadata"];
        EXPECT_TRUE(metadata[c.linkKey].is_null());
        ASSERT_TRUE(metadata.contains("customOrderTagHistories"));
        EXPECT_EQ(metadata["customOrderTagHistories"][0]["name"], "VIP");
        ASSERT_TRUE(waitFor([&] { return find<FormDialog>(QStringLiteral("rowUnlinkDialog")) == nullptr; }));
    }
}

// A cancel confirmed after a teammate cancelled the link and handed the order
// over again leaves the new link as the teammate made it, and says so in the
// merchant's language; a courier with a cancel of its own is not asked to
// cancel either parcel.
TEST_F(DeliveryMenusTest, ACancelConfirmedAfterTheLinkWasMadeAgainLeavesIt)
{
    struct Case {
        const char* courier;
        const char* action;
        ordered_json link, again;
        const char* linkKey;
        Language language;
    };
    const Case cases[] = {
        {"procolis", "rowCancelProcolis", linked("procolis", {{"tracking", "PC-3"}})["metadata"],
         linked("procolis", {{"tracking", "PC-4"}})["metadata"], "delivery", Language::ar},
        {"ecomanager", "rowCancelEcomanager", {{"ecomanager", {{"status", "sent"}, {"id", 90}}}},
         {{"ecomanager", {{"status", "sent"}, {"id", 91}}}}, "ecomanager", Language::fr},
        {"ecotrack", "rowCancelEcotrack", linked("ecotrack", {{"tracking", "E30"}})["metadata"],
         linked("ecotrack", {{"tracking", "E31"}})["metadata"], "delivery", Language::en},
        {"zrexpress", "rowCancelZrexpress", linked("zrexpress", {{"parcelId", "Z30"}})["metadata"],
         linked("zrexpress", {{"parcelId", "Z31"}})["metadata"], "delivery", Language::ar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.courier);
        openMenus(c.language);
        const QString notice = selvo::testing::textsIn(c.language).ordersView().deliveryServices().linkChangedMeanwhile();
        const std::string id = std::string("o3630-") + c.courier;
        QMenu menu;
        auto* dialog = openRowCancel(menu, c.courier, c.action, id, c.link);
        ASSERT_NE(dialog, nullptr);
        teammateWrites(id, [&c](ordered_json& order) { order["metadata"][c.linkKey] = c.again[c.linkKey]; });
        snacks.clear();
        dialog->submit();
        ASSERT_TRUE(waitFor([&] {
            advance(11000);
            return snacks.contains(notice);
        })) << snacks.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(requests("PUT", "/orders/" + id).empty());
        for (const auto& r : StoresTestEnv::server().requests())
            EXPECT_EQ(r.path.find("/integrations/"), std::string::npos) << r.method << " " << r.path;
        EXPECT_EQ(StoresTestEnv::server().item("orders", id)["metadata"][c.linkKey], c.again[c.linkKey]);
        ASSERT_TRUE(waitFor([&] {
            advance(50);
            return find<FormDialog>(QStringLiteral("rowUnlinkDialog")) == nullptr;
        }));
    }
}

// What the platform records of a hand-over decides the row: once Ecomanager has
// the order the row offers its follow-ups instead of the sends; once OrderDZ has
// it the order carries OrderDZ's mark and a second send is refused unsent.
TEST_F(DeliveryMenusTest, PlatformHandOversShowOnTheRow)
{
    setStore({{"orderdz", courier("orderdz")}, {"ecomanager", courier("ecomanager")}});
    const OrderRef order = serverOrder("o3640");
    QMenu before;
    fillRow(before, order);
    EXPECT_EQ(texts(before), (std::vector<std::string>{"Send to OrderDZ", "Send to Ecomanager"}));

    auto sending = sendEcomanagerOrder(*order, buildDefaultEcomanagerPayload(*order), "Failed to send order");
    selvo::testing::runTask(std::move(sending));
    const OrderRef linked = std::make_shared<const Order>(
        parseModel<Order>(StoresTestEnv::server().find("orders", "o3640")->dump()));
    QMenu after;
    fillRow(after, linked);
    EXPECT_EQ(texts(after), (std::vector<std::string>{"Open Ecomanager", "Cancel Ecomanager Link"}));

    const Store store = *stores->state().store;
    const OrderRef other = serverOrder("o3641");
    selvo::testing::runTask(showSendToOrderdzDialog(window.get(), *other, store));
    auto* submit = find<QPushButton>(QStringLiteral("formDialogSubmit"));
    ASSERT_NE(submit, nullptr);
    click(submit);
    ASSERT_TRUE(snackEventually("Order sent to OrderDZ successfully"));
    const Order marked = parseModel<Order>(StoresTestEnv::server().find("orders", "o3641")->dump());
    EXPECT_TRUE(orderdzSent(marked));
    selvo::testing::runTask(showSendToOrderdzDialog(window.get(), marked, store));
    EXPECT_TRUE(snackEventually("This order has already been sent to OrderDZ"));
    EXPECT_EQ(requests("POST", "/stores/s1/integrations/orderdz/send").size(), 1u);
}

// Ecotrack's row label waits in a loading panel. The panel goes with the
// answer, or first by Escape (the label still opens), a refusal is told, and
// an answer after the page went opens nothing.
TEST_F(DeliveryMenusTest, AnEcotrackRowLabelWaitsInAPanelThatMayCloseFirst)
{
    struct Case {
        const char* name;
        bool escape;
        bool pageGoes;
        int status;
    };
    const Case cases[] = {
        {"answered", false, false, 200},
        {"closed first", true, false, 200},
        {"refused", false, false, 500},
        {"page gone", true, true, 200},  // last: it takes the page
    };
    setStore({{"ecotrack", courier("ecotrack")}});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tracking = "E-6" + std::to_string(n);
        const std::string id = "o365" + std::to_string(n++);
        selvo::testing::AnswerGate gate;
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        auto answered = std::make_shared<std::atomic<bool>>(false);
        const std::string url = "http://127.0.0.1/labels/" + tracking + ".pdf";
        StoresTestEnv::server().route(
            "GET", "/stores/s1/integrations/ecotrack/orders/" + tracking + "/label",
            [held = gate.held(), arrived, answered, url, status = c.status](const selvo::testing::LoggedRequest&)
                -> std::optional<Answer> {
                *arrived = true;
                held.wait_for(std::chrono::seconds(60));
                *answered = true;
                return status == 200 ? Answer::json(200, {{"url", url}}) : Answer::json(status, {{"message", "down"}});
            });
        const std::size_t opened = urls()->launched.size() + urls()->launchedExternally.size();
        snacks.clear();
        QMenu menu;
        fillRow(menu, serverOrder(id, linked("ecotrack", {{"tracking", tracking}})));
        trigger(menu, "rowPrintEcotrack");
        ASSERT_TRUE(waitFor([&] { return arrived->load(); }));
        advance(300);
        ASSERT_NE(find<QWidget>(QStringLiteral("labelLoadingPanel")), nullptr);
        if (c.escape) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
            QTest::keyClick(target, Qt::Key_Escape);
            advance(300);
            EXPECT_EQ(find<QWidget>(QStringLiteral("labelLoadingPanel")), nullptr);
        }
        if (c.pageGoes)
            delete screen.data();
        gate.open();
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return answered->load() && find<QWidget>(QStringLiteral("labelLoadingPanel")) == nullptr;
        }));
        // The answer read: a refusal is told, a label opens while its page is there.
        if (c.status != 200) {
            EXPECT_TRUE(waitFor([&] {
                advance(100);
                return snacks.contains(QStringLiteral("Error loading label: down"));  // the server's words, not its status
            })) << snacks.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(urls()->launched.size() + urls()->launchedExternally.size(), opened);
        } else if (!c.pageGoes) {
            ASSERT_TRUE(waitFor([&] { return urls()->launched.size() + urls()->launchedExternally.size() == opened + 1; }));
        } else {
            selvo::testing::runTask(stores->run(reraviri_stores_event::Load{}));  // one more round trip
            settle();
            EXPECT_EQ(urls()->launched.size() + urls()->launchedExternally.size(), opened);
            EXPECT_TRUE(snacks.isEmpty());
        }
    }
}

TEST_F(DeliveryMenusTest, RowLabels)
{
    setStore({{"maystroDelivery", courier("maystroDelivery")}, {"zrexpress", courier("zrexpress")},
              {"mdmExpress", courier("mdmExpress")}, {"noest", courier("noest")}});
    ordered_json maystro = linked("maystroDelivery", {{"orderId", "71"}});
    maystro["trackingCode"] = "M-9";
    QMenu menu;
    fillRow(menu, serverOrder("o3616", maystro));
    trigger(menu, "rowPrintMaystro");
    ASSERT_TRUE(waitFor([&] { return !urls()->launchedExternally.empty(); }));
    const auto posted = requests("POST", "/stores/s1/integrations/maystroDelivery/labelIndividual");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json(), (ordered_json{{"trackingNumbers", {"M-9"}}, {"format", "A6"}}));
    EXPECT_EQ(urls()->launchedExternally[0], QUrl("http://127.0.0.1/labels/M-9"));

    // ZR Express without any tracking number yet: asked to wait, nothing requested.
    QMenu zr;
    fillRow(zr, serverOrder("o3617", linked("zrexpress", {{"parcelId", "P1"}})));
    trigger(zr, "rowPrintZrexpress");
    advance(300);
    EXPECT_TRUE(requests("POST", "/stores/s1/integrations/zrexpress/labelIndividual").empty());
    // An answer without a label file.
    courierBook().script("zrexpress", "labelIndividual",
                         CourierScript{.body = ordered_json{{"parcelLabelFiles", ordered_json::array()}}});
    QMenu zrTracked;
    fillRow(zrTracked, serverOrder("o3618", linked("zrexpress", {{"parcelId", "P2"}, {"trackingNumber", "T2"}})));
    trigger(zrTracked, "rowPrintZrexpress");
    ASSERT_TRUE(waitFor([&] { return !requests("POST", "/stores/s1/integrations/zrexpress/labelIndividual").empty(); }));
    advance(300);
    EXPECT_EQ(urls()->launchedExternally.size(), 1u);

    // Noest: the address carries the store's token and opens the default way.
    QMenu noest;
    fillRow(noest, serverOrder("o3619", linked("noest", {{"tracking", "N-4"}})));
    trigger(noest, "rowPrintNoest");
    ASSERT_EQ(urls()->launched.size(), 1u);
    EXPECT_EQ(urls()->launched[0].path(), "/api/public/get/order/label");
    EXPECT_EQ(urls()->launched[0].scheme(), "https");

    // MDM Express: the tracking id goes to the clipboard.
    QMenu mdm;
    fillRow(mdm, makeOrder("o3620", linked("mdmExpress", {{"trackingId", "MDM-77"}})));
    trigger(mdm, "rowCopyMdmTracking");
    EXPECT_EQ(urls()->copied, std::vector<QString>{"MDM-77"});

    const QStringList shown = shownSnacks();
    EXPECT_TRUE(shown.contains(
        "No tracking number for this order. Please wait a moment for ZR Express to generate the tracking number."));
    EXPECT_TRUE(shown.contains("Failed to create label. Please try again later."));
    EXPECT_TRUE(shown.contains("MDM tracking id copied"));
}

// With nothing to open a label (no browser), the bar says so and its
// "Save PDF" saves the label where the user chooses, through a save dialog.
TEST_F(DeliveryMenusTest, ALabelNothingCanOpenIsToldAndSavedAsPdf)
{
    // The stand-in serves every label address of its couriers as a small PDF.
    auto& server = StoresTestEnv::server();
    const QString label = QStringLiteral("http://127.0.0.1:%1/labels/Y-5.pdf").arg(server.port());
    setStore({{"yalidine", courier("yalidine")}});
    urls()->answer = false;
    QMenu menu;
    fillRow(menu, serverOrder("o3630", linked("yalidine", {{"tracking", "Y-5"}, {"label", label.toStdString()}})));
    trigger(menu, "rowPrintYalidine");
    ASSERT_EQ(urls()->launched.size(), 1u);
    EXPECT_EQ(urls()->launched[0], QUrl(label));
    advance(400);
    AnimatedSnackBar* bar = scope->snackBars()->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(snacks.join('|').contains("No web browser was found to open this link.")) << snacks.join('|').toStdString();
    auto* save = bar->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save PDF");

    selvo::testing::useWidgetFileDialogs();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Y-5.pdf"));
    QTest::mouseClick(save, Qt::LeftButton);
    QFileDialog* dialog = selvo::testing::shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    selvo::testing::acceptFileDialog(dialog, target);
    // The path as the system writes it (backslashes on Windows).
    ASSERT_TRUE(snackEventually("Saved: " + QDir::toNativeSeparators(target)));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
}

TEST_F(DeliveryMenusTest, ReturnRiskPanel)
{
    setStore({{"ecotrack", courier("ecotrack")}});
    courierBook().setScore("0550000001", 4, 4);
    courierBook().setScore("0550000002", 6, 2);
    const OrderRef row = makeOrder("r", linked("ecotrack", {{"tracking", "E1"}}));
    // The selected orders' numbers, not the row's; a number twice counts once.
    selected = {makeOrder("a", {{"customerPhone", "0550000001"}}), makeOrder("b", {{"customerPhone", "0550000002"}}),
                makeOrder("c", {{"customerPhone", "0550000001"}}), makeOrder("d", {{"customerPhone", "0550000003"}})};
    QMenu menu;
    fillRow(menu, row);
    trigger(menu, "rowReturnRisk");
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("returnRiskChecked")) != nullptr; }));
    const auto scoring = requests("POST", "/stores/s1/integrations/ecotrack/scoring");
    ASSERT_EQ(scoring.size(), 1u);
    EXPECT_EQ(scoring[0].json(), (ordered_json{{"phones", {"0550000001", "0550000002", "0550000003"}}}));
    EXPECT_EQ(find<QLabel>(QStringLiteral("returnRiskTitle"))->text(), "Return Risk (3 number(s))");
    EXPECT_EQ(find<QLabel>(QStringLiteral("returnRiskChecked"))->text(), "Checked 3 phone number(s)");
    EXPECT_EQ(find<QLabel>(QStringLiteral("returnRiskFound"))->text(), "Found data for 2 number(s)");
    ASSERT_NE(topRoute(), nullptr);
    topRoute()->dismiss();
    advance(400);

    // No phone, then Ecotrack switched off: plain notices, no panel.
    selected.clear();
    QMenu noPhone;
    fillRow(noPhone, makeOrder("p", {{"customerPhone", ""}, {"metadata", {{"delivery", {{"service", "ecotrack"}}}}}}));
    trigger(noPhone, "rowReturnRisk");
    setStore({{"ecotrack", courier("ecotrack", {{"active", false}})}});
    QMenu switchedOff;
    fillRow(switchedOff, row);
    trigger(switchedOff, "rowReturnRisk");
    EXPECT_EQ(requests("POST", "/stores/s1/integrations/ecotrack/scoring").size(), 1u);
    const QStringList shown = shownSnacks();
    EXPECT_TRUE(shown.contains("No phone numbers available to check return risk"));
    EXPECT_TRUE(shown.contains("Ecotrack service is not available"));
}

// While the answer is on its way the panel shows its progress; a failed check
// shows the error with why, and "No data" only answers a check that found none.
TEST_F(DeliveryMenusTest, ReturnRiskPanelTellsAFailureFromNoData)
{
    setStore({{"ecotrack", courier("ecotrack")}});
    const OrderRef row = makeOrder("r", {{"customerPhone", "0550000009"}, {"metadata", {{"delivery", {{"service", "ecotrack"}}}}}});
    const auto shownBox = [&]() -> std::string {
        for (const char* name : {"returnRiskError", "returnRiskNoData", "returnRiskChecked"})
            if (QWidget* box = find<QWidget>(QString::fromLatin1(name)); box && box->isVisible())
                return name;
        return {};
    };
    const auto boxTexts = [&](const char* name) {
        std::vector<std::string> texts;
        for (QLabel* label : find<QWidget>(QString::fromLatin1(name))->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.push_back(label->text().toStdString());
        return texts;
    };

    selvo::testing::AnswerGate gate;
    StoresTestEnv::server().route("POST", "/stores/s1/integrations/ecotrack/scoring",
                                  [held = gate.held()](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
                                      held.wait_for(std::chrono::seconds(60));
                                      return std::nullopt;
                                  });
    QMenu held;
    fillRow(held, row);
    trigger(held, "rowReturnRisk");
    ASSERT_TRUE(waitFor([&] { return !requests("POST", "/stores/s1/integrations/ecotrack/scoring").empty(); }));
    settle();
    EXPECT_NE(find<QWidget>(QStringLiteral("returnRiskLoading")), nullptr);
    EXPECT_EQ(shownBox(), "");
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !shownBox().empty(); }));
    EXPECT_EQ(shownBox(), "returnRiskNoData");
    EXPECT_EQ(boxTexts("returnRiskNoData"),
              (std::vector<std::string>{"No data available", "No return risk information found for the selected numbers"}));
    topRoute()->dismiss();
    advance(400);

    const std::string title = "An error occurred while checking return risk";
    struct Case {
        const char* name;
        CourierScript script;
        std::string detail;
    };
    const Case cases[] = {
        {"refused with the courier's message", {.status = 500, .body = ordered_json{{"message", "Service indisponible"}}},
         "Service indisponible"},
        {"refused without one", {.status = 502}, "Please try again later."},
        {"the connection dropped", {.dropConnection = true}, "The platform cannot be reached. Try again in a moment."},
        {"an answer that does not read", {.body = ordered_json{{"data", ordered_json::object()}}}, "Please try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        courierBook().script("ecotrack", "scoring", c.script);
        QMenu menu;
        fillRow(menu, row);
        trigger(menu, "rowReturnRisk");
        ASSERT_TRUE(waitFor([&] { return !shownBox().empty(); }));
        EXPECT_EQ(shownBox(), "returnRiskError");
        EXPECT_EQ(boxTexts("returnRiskError"), (std::vector<std::string>{title, c.detail}));
        topRoute()->dismiss();
        advance(400);
    }
}

TEST_F(DeliveryMenusTest, RowMenuAndRiskScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openMenus(language, 1000, 700);
        setStore({{"ecotrack", courier("ecotrack")}, {"yalidine", courier("yalidine")}, {"noest", courier("noest")},
                  {"zrexpress", courier("zrexpress")}, {"mdmExpress", courier("mdmExpress")}});
        courierBook().setScore("0550000001", 4, 4);
        courierBook().setScore("0550000002", 6, 2);
        courierBook().setScore("0550000003", 9, 1);
        const QString code = codeOf(language);
        const OrderRef sent = makeOrder("s", linked("ecotrack", {{"tracking", "E1"}}));
        shotMenu(QStringLiteral("orders_row_delivery_send_%1").arg(code), [this](QMenu& m) { fillRow(m, makeOrder("u")); });
        shotMenu(QStringLiteral("orders_row_delivery_follow_up_%1").arg(code), [&](QMenu& m) { fillRow(m, sent); });
        QMenu followUp;
        fillRow(followUp, sent);
        selected = {makeOrder("a", {{"customerPhone", "0550000001"}}), makeOrder("b", {{"customerPhone", "0550000002"}}),
                    makeOrder("c", {{"customerPhone", "0550000003"}}), makeOrder("d", {{"customerPhone", "0550000004"}})};
        trigger(followUp, "rowReturnRisk");
        ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("returnRiskChecked")) != nullptr; }));
        advance(600);
        shot(QStringLiteral("orders_return_risk_panel_%1").arg(code));
        topRoute()->dismiss();
        advance(400);
        selected.clear();
        trigger(followUp, "rowCancelEcotrack");
        advance(400);
        shot(QStringLiteral("orders_row_cancel_link_%1").arg(code));
        topRoute()->dismiss();
        advance(400);
    }
}

}  // namespace selvo::ui::testing
