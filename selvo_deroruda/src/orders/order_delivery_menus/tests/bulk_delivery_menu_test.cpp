#include "selvo_deroruda/src/orders/order_delivery_menus/tests/delivery_menus_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QAbstractButton>

namespace selvo::ui::testing {

using selvo::testing::Answer;
using selvo::testing::CourierScript;
using selvo::testing::courierBook;

namespace {

const ordered_json kDemoCouriers = {
    {"yalidine", courier("yalidine")},   {"ecotrack", courier("ecotrack")},     {"procolis", courier("procolis")},
    {"noest", courier("noest")},         {"orderdz", courier("orderdz")},       {"zimou", courier("zimou")},
    {"ecomanager", courier("ecomanager")}, {"zrexpress", courier("zrexpress")}, {"mdmExpress", courier("mdmExpress")},
    {"maystroDelivery", courier("maystroDelivery")}};

}  // namespace

TEST_F(DeliveryMenusTest, SendMenuListsTheStoresSwitchedOnCouriers)
{
    setStore({{"yalidine", courier("yalidine")}, {"ecotrack", courier("ecotrack", {{"active", false}})},
              {"zrexpress", courier("zrexpress")}, {"maystroDelivery", courier("maystroDelivery")}});
    selected = {makeOrder("a", linked("zrexpress", {{"parcelId", "P"}})),
                makeOrder("b", linked("maystroDelivery", {{"orderId", "71"}}))};
    QMenu menu;
    fillSend(menu);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Send to Yalidine", "Cancel Link with ZR Express", "Send to ZR Express",
                                                     "Cancel Link with Maystro", "Send to Maystro"}));
    // No selected order linked to a courier: no cancel of its links is offered.
    selected = {makeOrder("c"), makeOrder("d", linked("yalidine", {{"tracking", "Y"}}))};
    QMenu unlinked;
    fillSend(unlinked);
    EXPECT_EQ(texts(unlinked), (std::vector<std::string>{"Send to Yalidine", "Send to ZR Express", "Send to Maystro"}));
    setStore(ordered_json::object());
    QMenu empty;
    fillSend(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// The orders shown are s1's: while the holder has another store current (a
// switch on its way), no menu offers that store's couriers for them.
TEST_F(DeliveryMenusTest, MenusOfferOnlyTheScreensStoresCouriers)
{
    const OrderRef unsent = makeOrder("u1");
    selected = {unsent};
    visible = selected;
    const struct Case {
        const char* store;
        bool entries;
    } cases[] = {{"s2", false}, {"s1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        setStore(kDemoCouriers, c.store);
        ASSERT_EQ(stores->state().store->id, c.store);
        QMenu send;
        fillSend(send);
        EXPECT_EQ(send.isEmpty(), !c.entries);
        QMenu rowMenu;
        fillRow(rowMenu, unsent);
        EXPECT_EQ(rowMenu.isEmpty(), !c.entries);
    }
    EXPECT_TRUE(dialogs->calls.empty());
}

TEST_F(DeliveryMenusTest, LinkedCourierSendsSkipWhatIsAlreadyLinked)
{
    setStore(kDemoCouriers);
    // All linked to Maystro: a notice, no dialog, the selection stays.
    selected = {makeOrder("m1", linked("maystroDelivery", {{"orderId", "1"}})),
                makeOrder("m2", linked("maystroDelivery", {{"orderId", "2"}}))};
    QMenu maystro;
    fillSend(maystro);
    trigger(maystro, "sendToMaystro");
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_TRUE(shownSnacks().contains("All selected orders are already sent to Maystro"));

    // One order linked to Yalidine is left out and counted; a live link is never overwritten.
    snacks.clear();
    selected = {makeOrder("a"), makeOrder("b", linked("yalidine", {{"tracking", "Y1"}})),
                makeOrder("c", linked("ecotrack", {{"tracking", "E1"}}))};
    QMenu ecotrack;
    fillSend(ecotrack);
    trigger(ecotrack, "sendToEcotrack");
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].dialog, "bulkSendToEcotrack");
    EXPECT_EQ(dialogs->calls[0].ids, std::vector<std::string>{"a"});
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(shownSnacks().contains("1 order(s) already linked to another courier were left out"));
}

TEST_F(DeliveryMenusTest, VisibleOnlyCouriersOpenWhatTheListShows)
{
    setStore(kDemoCouriers);
    const OrderRef a = makeOrder("a");
    const OrderRef b = makeOrder("b");
    const OrderRef c = makeOrder("c");
    // Noest: two of three visible, two send views, the selection cleared at once.
    selected = {a, b, c};
    visible = OrderRefs{a, c};
    QMenu noest;
    fillSend(noest);
    trigger(noest, "sendToNoest");
    EXPECT_EQ(dialogs->names(), (std::vector<std::string>{"sendToNoest", "sendToNoest"}));
    EXPECT_EQ(dialogs->calls[1].ids, std::vector<std::string>{"c"});
    EXPECT_EQ(cleared, 1);

    // Zimou: one visible order opens the single-order dialog.
    dialogs->calls.clear();
    selected = {a, b};
    visible = OrderRefs{b};
    QMenu zimou;
    fillSend(zimou);
    trigger(zimou, "sendToZimou");
    ASSERT_EQ(dialogs->names(), std::vector<std::string>{"sendToZimou"});
    EXPECT_EQ(dialogs->calls[0].ids, std::vector<std::string>{"b"});
    EXPECT_EQ(cleared, 2);

    // Nothing visible: Ecomanager does nothing and keeps the selection; Yalidine clears it.
    dialogs->calls.clear();
    selected = {a};
    visible = OrderRefs{};
    QMenu more;
    fillSend(more);
    trigger(more, "sendToEcomanager");
    EXPECT_EQ(cleared, 2);
    trigger(more, "sendToYalidine");
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_EQ(cleared, 3);
}

TEST_F(DeliveryMenusTest, MdmExpressSingleOrBulk)
{
    setStore(kDemoCouriers);
    selected = {makeOrder("a"), makeOrder("b", linked("mdmExpress", {{"trackingId", "M"}}))};
    QMenu one;
    fillSend(one);
    trigger(one, "sendToMdmExpress");
    EXPECT_EQ(dialogs->names(), std::vector<std::string>{"sendToMdmExpress"});
    EXPECT_EQ(cleared, 1);
    // Two or more: the bulk dialog, which reloads the list after a send.
    dialogs->calls.clear();
    selected = {makeOrder("a"), makeOrder("c")};
    QMenu two;
    fillSend(two);
    trigger(two, "sendToMdmExpress");
    EXPECT_EQ(dialogs->names(), std::vector<std::string>{"bulkSendToMdmExpress"});
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(cleared, 2);
}

TEST_F(DeliveryMenusTest, ProcolisAsksOnceThenSendsEveryOrder)
{
    setStore(kDemoCouriers);
    selected = {makeOrder("a"), makeOrder("b")};
    visible = selected;
    QMenu menu;
    fillSend(menu);
    trigger(menu, "sendToProcolis");
    auto* dialog = find<FormDialog>(QStringLiteral("procolisConfirmDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("procolisConfirmText"))->text(), "Send 2 order(s) to Procolis now?");
    // A second press while the question is open does nothing.
    trigger(menu, "sendToProcolis");
    EXPECT_EQ(window->findChildren<FormDialog*>(QStringLiteral("procolisConfirmDialog")).size(), 1);
    EXPECT_TRUE(dialogs->calls.empty());
    dialog->submit();
    advance(400);
    EXPECT_EQ(dialogs->names(), (std::vector<std::string>{"sendToProcolis", "sendToProcolis"}));
    EXPECT_EQ(cleared, 1);
    // Cancelled: nothing sent, the selection kept.
    dialogs->calls.clear();
    selected = {makeOrder("a")};
    visible = selected;
    trigger(menu, "sendToProcolis");
    ASSERT_NE(topRoute(), nullptr);
    topRoute()->dismiss();
    advance(400);
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_EQ(cleared, 1);
}

TEST_F(DeliveryMenusTest, EcotrackLabelsPostTheTrackingsOnce)
{
    setStore(kDemoCouriers);
    selected = {makeOrder("a", linked("ecotrack", {{"tracking", "E7"}})),
                makeOrder("b", linked("ecotrack", {{"tracking", "E8"}})),
                makeOrder("c", linked("ecotrack", {{"tracking", "E7"}}))};
    QMenu menu;
    fillPrint(menu);
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Print Labels", "Print ZR Express Labels"}));
    trigger(menu, "printEcotrackLabels");
    ASSERT_TRUE(waitFor([&] { return !urls()->launchedExternally.empty(); }));
    const auto posted = requests("POST", "/stores/s1/integrations/ecotrack/labels");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json(), (ordered_json{{"trackings", {"E7", "E8"}}}));
    // The document is served by the stand-in itself, port included.
    EXPECT_EQ(urls()->launchedExternally[0],
              QUrl(QString::fromStdString(StoresTestEnv::server().origin() + "/labels/ecotrack-bulk.pdf")));
    EXPECT_EQ(cleared, 0);  // printing keeps the selection

    // A launcher that could not open the document.
    urls()->answer = false;
    trigger(menu, "printEcotrackLabels");
    ASSERT_TRUE(waitFor([&] { return urls()->launchedExternally.size() == 2; }));
    settle();
    EXPECT_TRUE(shownSnacks().contains("Failed to open labels. Please try again.\nNo web browser was found to open this link."));
}

TEST_F(DeliveryMenusTest, LabelRefusalsAndZrFallback)
{
    setStore({{"zrexpress", courier("zrexpress")}});
    // Nothing printable: a notice and no entries.
    selected = {makeOrder("a")};
    QMenu nothing;
    fillPrint(nothing);
    EXPECT_TRUE(nothing.isEmpty());
    // A store without Ecotrack still offers "Print Labels", which refuses.
    ordered_json zr = linked("zrexpress", {{"parcelId", "P1"}});
    zr["trackingCode"] = "ZR-55";
    selected = {makeOrder("z", zr)};
    QMenu menu;
    fillPrint(menu);
    trigger(menu, "printEcotrackLabels");
    trigger(menu, "printZrexpressLabels");
    ASSERT_TRUE(waitFor([&] { return !urls()->launchedExternally.empty(); }));
    const auto posted = requests("POST", "/stores/s1/integrations/zrexpress/labels");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json(), (ordered_json{{"trackingNumbers", {"ZR-55"}}, {"format", "A6"}}));
    // A document address that is not a web address is never handed to the launcher.
    courierBook().script("zrexpress", "labels", CourierScript{.body = ordered_json{{"fileUrl", "file:///etc/passwd"}}});
    trigger(menu, "printZrexpressLabels");
    ASSERT_TRUE(waitFor([&] { return requests("POST", "/stores/s1/integrations/zrexpress/labels").size() == 2; }));
    // The refusal is told once the answer is read, after the request is seen.
    EXPECT_TRUE(waitFor([&] { return shownSnacks().contains("Failed to open labels. Please try again."); }));
    EXPECT_EQ(urls()->launchedExternally.size(), 1u);
    const QStringList shown = shownSnacks();
    EXPECT_TRUE(shown.contains("No orders linked to delivery service for printing"));
    EXPECT_TRUE(shown.contains("Ecotrack service is not available"));
    EXPECT_TRUE(shown.contains("Failed to open labels. Please try again."));
}

TEST_F(DeliveryMenusTest, MaystroBulkUnlinkCountsEachOrder)
{
    setStore(kDemoCouriers);
    selected = {serverOrder("o3601", linked("maystroDelivery", {{"orderId", "71"}})),
                serverOrder("o3602", linked("maystroDelivery", {{"orderId", "72"}}))};
    StoresTestEnv::server().script("PUT", "/orders/o3601", Answer::json(500, {{"message", "down"}}));
    QMenu menu;
    fillSend(menu);
    trigger(menu, "cancelLinkMaystro");
    auto* dialog = find<FormDialog>(QStringLiteral("bulkUnlinkDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("unlinkConfirmText"))->text(),
              "Cancelling the link will remove the order from Maystro\n\n2 orders");
    dialog->submit();
    ASSERT_TRUE(waitFor([&] { return cleared == 1; }));
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(requests("DELETE", "/stores/s1/integrations/maystroDelivery/orders").size(), 2u);
    const auto puts = requests("PUT", "/orders/o3602");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_TRUE(puts[0].json()["metadata"]["delivery"].is_null());
    EXPECT_TRUE(shownSnacks().contains("Link cancelled for 1 order(s), failed 1"));
}

TEST_F(DeliveryMenusTest, EcotrackBulkUnlinkReadsTheSummary)
{
    setStore(kDemoCouriers);
    selected = {serverOrder("a", linked("ecotrack", {{"tracking", "E1"}})),
                serverOrder("b", linked("ecotrack", {{"tracking", "E1"}}))};
    courierBook().script("ecotrack", "deleteMany", CourierScript{.body = ordered_json{{"results", ordered_json::array()}}});
    QMenu menu;
    fillSend(menu);
    trigger(menu, "cancelLinkEcotrack");
    // Two orders counted, their one tracking sent once.
    EXPECT_TRUE(find<QLabel>(QStringLiteral("unlinkConfirmText"))->text().endsWith("\n\n2 orders"));
    find<FormDialog>(QStringLiteral("bulkUnlinkDialog"))->submit();
    ASSERT_TRUE(waitFor([&] { return cleared == 1; }));
    const auto posted = requests("POST", "/stores/s1/integrations/ecotrack/orders/deleteMany");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json(), (ordered_json{{"trackings", {"E1"}}}));
    EXPECT_TRUE(requests("PUT", "/orders/a").empty());
    EXPECT_TRUE(shownSnacks().contains("Link cancelled successfully for 0 order(s)"));

    // Nothing linked: a notice, no dialog, the selection stays.
    snacks.clear();
    selected = {makeOrder("c")};
    trigger(menu, "cancelLinkEcotrack");
    EXPECT_EQ(window->findChildren<FormDialog*>(QStringLiteral("bulkUnlinkDialog")).size(), 0);
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_TRUE(shownSnacks().contains("None of the selected orders is linked to Ecotrack"));
}

// The selection's Ecotrack cancel asks the courier for the trackings the links
// hold when it runs: an order a teammate cancelled and handed over again meanwhile
// is left out (its new parcel stays) and counted as failed.
TEST_F(DeliveryMenusTest, EcotrackBulkUnlinkAsksOnlyForTheLinksAsTheyStand)
{
    setStore(kDemoCouriers);
    selected = {serverOrder("o3605", linked("ecotrack", {{"tracking", "E5"}})),
                serverOrder("o3606", linked("ecotrack", {{"tracking", "E6"}}))};
    QMenu menu;
    fillSend(menu);
    trigger(menu, "cancelLinkEcotrack");
    auto* dialog = find<FormDialog>(QStringLiteral("bulkUnlinkDialog"));
    ASSERT_NE(dialog, nullptr);
    teammateWrites("o3606", [](ordered_json& order) { order["metadata"] = linked("ecotrack", {{"tracking", "E7"}})["metadata"]; });
    dialog->submit();
    ASSERT_TRUE(waitFor([&] { return cleared == 1; }));
    const auto posted = requests("POST", "/stores/s1/integrations/ecotrack/orders/deleteMany");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json(), (ordered_json{{"trackings", {"E5"}}}));
    EXPECT_TRUE(shownSnacks().contains("Link cancelled for 1 order(s), failed 1"));
    // The platform unlinks the order whose parcel it deleted, and that one only; the
    // app writes nothing of its own.
    EXPECT_TRUE(StoresTestEnv::server().item("orders", "o3605")["metadata"]["delivery"].is_null());
    EXPECT_EQ(StoresTestEnv::server().item("orders", "o3606")["metadata"]["delivery"]["payload"]["tracking"], "E7");
    EXPECT_TRUE(requests("PUT", "/orders/o3605").empty());
}

// Ecotrack's cancel of several links that fails once the platform removed some:
// the bar says how many of all went, then why, in the language shown when it
// shows, over the window once the screen went meanwhile.
TEST_F(DeliveryMenusTest, EcotrackBulkUnlinkStoppedPartWayTellsHowManyWent)
{
    setStore(kDemoCouriers);
    selected = {serverOrder("o3611", linked("ecotrack", {{"tracking", "E11"}})),
                serverOrder("o3612", linked("ecotrack", {{"tracking", "E12"}})),
                serverOrder("o3613", linked("ecotrack", {{"tracking", "E13"}}))};
    courierBook().script("ecotrack", "deleteMany",
                         CourierScript{.status = 500, .delay = std::chrono::milliseconds(300), .doneFirst = 1});
    QMenu menu;
    fillSend(menu);
    trigger(menu, "cancelLinkEcotrack");
    auto* dialog = find<FormDialog>(QStringLiteral("bulkUnlinkDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->submit();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    delete host;
    host = nullptr;
    const QString told = QStringLiteral("Lien annulé pour 1 commande(s) sur 3, puis arrêt : ");
    ASSERT_TRUE(waitFor([&] {
        advance(11000);
        return std::any_of(snacks.begin(), snacks.end(), [&](const QString& s) { return s.startsWith(told); });
    }, 5000)) << snacks.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(StoresTestEnv::server().item("orders", "o3611")["metadata"]["delivery"].is_null());
    EXPECT_EQ(StoresTestEnv::server().item("orders", "o3612")["metadata"]["delivery"]["payload"]["tracking"], "E12");
    EXPECT_EQ(cleared, 0);

    // Nothing removed: the failure alone.
    openMenus(Language::en);
    setStore(kDemoCouriers);
    selected = {serverOrder("o3614", linked("ecotrack", {{"tracking", "E14"}}))};
    courierBook().script("ecotrack", "deleteMany", CourierScript{.status = 500});
    QMenu again;
    fillSend(again);
    trigger(again, "cancelLinkEcotrack");
    find<FormDialog>(QStringLiteral("bulkUnlinkDialog"))->submit();
    ASSERT_TRUE(waitFor([&] {
        advance(11000);
        return !snacks.isEmpty();
    }, 5000));
    EXPECT_FALSE(snacks.front().contains(QStringLiteral("then it stopped"))) << snacks.front().toStdString();
    EXPECT_EQ(StoresTestEnv::server().item("orders", "o3614")["metadata"]["delivery"]["payload"]["tracking"], "E14");
}

TEST_F(DeliveryMenusTest, BulkMenusScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openMenus(language, 900, 640);
        setStore(kDemoCouriers);
        selected = {makeOrder("a", linked("ecotrack", {{"tracking", "E1"}})), makeOrder("b", linked("zrexpress", {{"parcelId", "P"}}))};
        const QString code = codeOf(language);
        shotMenu(QStringLiteral("orders_send_to_delivery_menu_%1").arg(code), [this](QMenu& m) { fillSend(m); });
        shotMenu(QStringLiteral("orders_print_labels_menu_%1").arg(code), [this](QMenu& m) { fillPrint(m); });
        selected = {makeOrder("c", linked("zrexpress", {{"parcelId", "P3"}})), makeOrder("d", linked("zrexpress", {{"parcelId", "P4"}}))};
        QMenu unlink;
        fillSend(unlink);
        trigger(unlink, "cancelLinkZrexpress");
        advance(400);
        // The confirmation counts the orders in the dialog's language.
        const char* counted = language == Language::ar ? "طلبان" : language == Language::fr ? "2 commandes" : "2 orders";
        EXPECT_TRUE(find<QLabel>(QStringLiteral("unlinkConfirmText"))->text().endsWith(QStringLiteral("\n\n") + QString::fromUtf8(counted)))
            << find<QLabel>(QStringLiteral("unlinkConfirmText"))->text().toStdString();
        shot(QStringLiteral("orders_bulk_cancel_link_%1").arg(code));
        ASSERT_NE(topRoute(), nullptr);
        topRoute()->dismiss();
        advance(400);
    }
}

}  // namespace selvo::ui::testing
