// Every courier's entries in the delivery menus, by store and order state:
// names, texts and order, and the dialog each send entry opens.
#include "selvo_deroruda/src/orders/order_delivery_menus/tests/delivery_menus_fixture.h"

namespace selvo::ui::testing {

namespace {

const char* const allCouriers[] = {"yalidine", "ecotrack",   "procolis",  "noest",      "orderdz",
                                   "zimou",    "ecomanager", "zrexpress", "mdmExpress", "maystroDelivery"};

ordered_json integrationsOf(std::initializer_list<const char*> keys, bool active = true)
{
    ordered_json out = ordered_json::object();
    for (const char* key : keys)
        out[key] = courier(key, {{"active", active}});
    return out;
}

ordered_json everyCourier(bool active)
{
    ordered_json out = ordered_json::object();
    for (const char* key : allCouriers)
        out[key] = courier(key, {{"active", active}});
    return out;
}

// "objectName: text" of each entry, in order.
std::vector<std::string> entriesOf(const QMenu& menu)
{
    std::vector<std::string> out;
    for (QAction* a : menu.actions())
        out.push_back(a->objectName().toStdString() + ": " + a->text().toStdString());
    return out;
}

ordered_json withMember(const char* member, const ordered_json& value)
{
    return {{"metadata", {{member, value}}}};
}

}  // namespace

TEST_F(DeliveryMenusTest, RowEntriesByCourierAndOrderState)
{
    const std::vector<std::string> sends = {
        "rowSendYalidine: Send to Yalidine",      "rowSendEcotrack: Send to Ecotrack",
        "rowSendProcolis: Send to Procolis",      "rowSendNoest: Send to Noest",
        "rowSendOrderdz: Send to OrderDZ",        "rowSendZimou: Send to Zimou Express",
        "rowSendZrexpress: Send to ZR Express",   "rowSendMdmExpress: Send to MDM Express",
        "rowSendMaystro: Send to Maystro",        "rowSendEcomanager: Send to Ecomanager"};
    const std::vector<std::string> yalidine = {"rowPrintYalidine: Print Label (Yalidine)",
                                               "rowCancelYalidine: Cancel Link with Yalidine"};
    const std::vector<std::string> ecotrack = {"rowPrintEcotrack: Print Label (Ecotrack)",
                                               "rowOpenEcotrack: Open (Ecotrack)", "rowReturnRisk: Return Risk",
                                               "rowCancelEcotrack: Cancel Link with Ecotrack"};
    const std::vector<std::string> zrexpress = {"rowPrintZrexpress: Print Label (ZR Express)",
                                                "rowCancelZrexpress: Cancel Link with ZR Express"};
    const std::vector<std::string> mdm = {"rowCopyMdmTracking: Copy MDM tracking id",
                                          "rowCancelMdmExpress: Cancel Link with MDM Express"};
    const std::vector<std::string> maystro = {"rowPrintMaystro: Print Label (Maystro)",
                                              "rowCancelMaystro: Cancel Link with Maystro"};
    const std::vector<std::string> noest = {"rowPrintNoest: Print Label (Noest)", "rowOpenNoest: Open (Noest)",
                                            "rowCancelNoest: Cancel Link with Noest"};
    const std::vector<std::string> ecomanager = {"rowOpenEcomanager: Open Ecomanager",
                                                 "rowCancelEcomanager: Cancel Ecomanager Link"};
    const auto join = [](std::initializer_list<std::vector<std::string>> groups) {
        std::vector<std::string> out;
        for (const auto& g : groups)
            out.insert(out.end(), g.begin(), g.end());
        return out;
    };
    struct OrderState {
        const char* name;
        ordered_json changes;
        std::vector<std::string> whenOn;   // every courier connected and on
        std::vector<std::string> whenOff;  // every courier connected and off
    } states[] = {
        {"unsent", {}, sends, {}},
        {"link cancelled", {{"metadata", {{"delivery", nullptr}}}}, sends, {}},
        {"malformed delivery", {{"metadata", {{"delivery", "ecotrack"}}}}, sends, {}},
        {"yalidine", linked("yalidine", {{"tracking", "Y1"}}), yalidine, yalidine},
        {"ecotrack", linked("ecotrack", {{"tracking", "E1"}}), ecotrack, ecotrack},
        {"zr express", linked("zrexpress", {{"parcelId", "P1"}, {"trackingNumber", "T1"}}), zrexpress, zrexpress},
        {"zr express without parcel id", linked("zrexpress", {{"trackingNumber", "T1"}}), {}, {}},
        {"mdm express", linked("mdmExpress", {{"trackingId", "M1"}}), mdm, {}},
        {"maystro", linked("maystroDelivery", {{"orderId", "9"}, {"trackingNumber", "MS1"}}), maystro, maystro},
        {"procolis", linked("procolis", {{"tracking", "PC1"}}), {"rowCancelProcolis: Cancel Link with Procolis"},
         {"rowCancelProcolis: Cancel Link with Procolis"}},
        {"noest", linked("noest", {{"tracking", "N1"}}), noest, noest},
        {"another service", linked("elsewhere", {{"tracking", "X1"}}), {}, {}},
        {"ecomanager", withMember("ecomanager", {{"id", 4}}), ecomanager, ecomanager},
        {"yalidine and ecomanager",
         {{"metadata",
           {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "Y"}}}}}, {"ecomanager", {{"id", 4}}}}}},
         join({yalidine, ecomanager}), join({yalidine, ecomanager})},
        // Zimou's and OrderDZ's own marks do not count as sent.
        {"zimou mark", withMember("zimou", {{"tracking", "ZM1"}}), sends, {}},
        {"orderdz mark", withMember("orderdz", {{"id", "OD1"}}), sends, {}},
    };
    for (const bool on : {true, false}) {
        setStore(everyCourier(on));
        for (const OrderState& s : states) {
            QMenu menu;
            fillRow(menu, makeOrder("o1", s.changes));
            EXPECT_EQ(entriesOf(menu), on ? s.whenOn : s.whenOff) << s.name << (on ? ", couriers on" : ", couriers off");
        }
    }
    // One courier at a time offers its own send alone.
    for (std::size_t i = 0; i < std::size(allCouriers); ++i) {
        setStore(integrationsOf({allCouriers[i]}));
        QMenu menu;
        fillRow(menu, makeOrder("o1"));
        EXPECT_EQ(entriesOf(menu), std::vector<std::string>{sends[i == 6 ? 9 : i < 6 ? i : i - 1]}) << allCouriers[i];
    }
}

TEST_F(DeliveryMenusTest, SelectionEntriesByCourier)
{
    struct Case {
        const char* name;
        ordered_json integrations;
        std::vector<std::string> entries;
    } cases[] = {
        {"every courier on",
         everyCourier(true),
         {"sendToYalidine: Send to Yalidine", "sendToEcotrack: Send to Ecotrack",
          "cancelLinkEcotrack: Cancel Link with Ecotrack", "sendToProcolis: Send to Procolis",
          "sendToNoest: Send to Noest", "sendToOrderdz: Send to OrderDZ", "sendToZimou: Send to Zimou Express",
          "sendToEcomanager: Send to Ecomanager", "cancelLinkZrexpress: Cancel Link with ZR Express",
          "sendToZrexpress: Send to ZR Express", "sendToMdmExpress: Send to MDM Express",
          "cancelLinkMdmExpress: Cancel Link with MDM Express", "cancelLinkMaystro: Cancel Link with Maystro",
          "sendToMaystro: Send to Maystro"}},
        {"every courier off", everyCourier(false), {}},
        {"none", ordered_json::object(), {}},
        {"maystro and yalidine",
         integrationsOf({"maystroDelivery", "yalidine"}),
         {"sendToYalidine: Send to Yalidine", "cancelLinkMaystro: Cancel Link with Maystro",
          "sendToMaystro: Send to Maystro"}},
    };
    // One selected order linked to each courier whose links the selection cancels.
    selected = {makeOrder("e", linked("ecotrack", {{"tracking", "E1"}})), makeOrder("z", linked("zrexpress", {{"parcelId", "P"}})),
                makeOrder("m", linked("mdmExpress", {{"trackingId", "M1"}})),
                makeOrder("y", linked("maystroDelivery", {{"orderId", "71"}}))};
    for (const Case& c : cases) {
        setStore(c.integrations);
        QMenu menu;
        fillSend(menu);
        EXPECT_EQ(entriesOf(menu), c.entries) << c.name;
    }
}

TEST_F(DeliveryMenusTest, PrintLabelEntriesBySelection)
{
    const OrderRef eco = makeOrder("e1", linked("ecotrack", {{"tracking", "E1"}}));
    const OrderRef zr = makeOrder("z1", linked("zrexpress", {{"parcelId", "P1"}, {"trackingNumber", "T1"}}));
    const OrderRef plain = makeOrder("p1");
    const std::vector<std::string> both = {"printEcotrackLabels: Print Labels",
                                           "printZrexpressLabels: Print ZR Express Labels"};
    struct Case {
        const char* name;
        OrderRefs selection;
        bool zrOn;
        std::vector<std::string> entries;
    } cases[] = {
        {"ecotrack, zr on", {eco}, true, both},
        {"zr, zr on", {zr}, true, both},
        {"zr, zr off", {zr}, false, {"printEcotrackLabels: Print Labels"}},
        {"unlinked", {plain}, true, {}},
    };
    for (const Case& c : cases) {
        setStore({{"ecotrack", courier("ecotrack")}, {"zrexpress", courier("zrexpress", {{"active", c.zrOn}})}});
        selected = c.selection;
        visible = c.selection;
        QMenu menu;
        fillPrint(menu);
        EXPECT_EQ(entriesOf(menu), c.entries) << c.name;
    }
}

TEST_F(DeliveryMenusTest, EachSendEntryOpensItsCouriersDialog)
{
    setStore(everyCourier(true));
    struct Row {
        const char* entry;
        const char* dialog;
    } rows[] = {{"rowSendYalidine", "sendToYalidine"},   {"rowSendEcotrack", "sendToEcotrack"},
                {"rowSendProcolis", "sendToProcolis"},   {"rowSendNoest", "sendToNoest"},
                {"rowSendOrderdz", "sendToOrderdz"},     {"rowSendZimou", "sendToZimou"},
                {"rowSendZrexpress", "sendToZrexpress"}, {"rowSendMdmExpress", "sendToMdmExpress"},
                {"rowSendMaystro", "sendToMaystro"},     {"rowSendEcomanager", "sendToEcomanager"}};
    for (const Row& r : rows) {
        dialogs->calls.clear();
        QMenu menu;
        fillRow(menu, makeOrder("o1"));
        trigger(menu, r.entry);
        EXPECT_EQ(dialogs->names(), std::vector<std::string>{r.dialog}) << r.entry;
    }
    // Two unsent visible orders selected; Procolis asks first.
    struct Bulk {
        const char* entry;
        std::vector<std::string> dialogs;
    } bulks[] = {{"sendToYalidine", {"bulkSendToYalidine"}},
                 {"sendToEcotrack", {"bulkSendToEcotrack"}},
                 {"sendToNoest", {"sendToNoest", "sendToNoest"}},
                 {"sendToOrderdz", {"sendToOrderdz", "sendToOrderdz"}},
                 {"sendToZimou", {"bulkSendToZimou"}},
                 {"sendToEcomanager", {"bulkSendToEcomanager"}},
                 {"sendToZrexpress", {"bulkSendToZrexpress"}},
                 {"sendToMdmExpress", {"bulkSendToMdmExpress"}},
                 {"sendToMaystro", {"bulkSendToMaystro"}}};
    for (const Bulk& b : bulks) {
        dialogs->calls.clear();
        selected = {makeOrder("a"), makeOrder("b")};
        visible = selected;
        QMenu menu;
        fillSend(menu);
        trigger(menu, b.entry);
        EXPECT_EQ(dialogs->names(), b.dialogs) << b.entry;
        EXPECT_TRUE(selected.empty()) << b.entry << ": the selection is cleared";
    }
}

}  // namespace selvo::ui::testing
