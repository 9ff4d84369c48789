// The painted card in a list: hit testing, the status menu, adding a tag
// against the stand-in server, the competition blur, and pictures of the card
// in the three languages.
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/orders/order_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/order_card/competition_badge.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/order_card/order_cards_view.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/painted_texts.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

ordered_json viewOrderJson(const std::string& id, const std::string& status)
{
    return {{"id", id},
            {"createdAt", "2026-03-01T10:00:00.000Z"},
            {"updatedAt", "2026-03-01T10:00:00.000Z"},
            {"customerName", "Amina Benali"},
            {"customerPhone", "0770112233"},
            {"shippingState", "16"},
            {"shippingCity", "3"},
            {"shippingAddress", "12 rue Didouche Mourad"},
            {"items", ordered_json::array({{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 2}, {"price", 2500}}})},
            {"subtotal", 5000},
            {"total", 5600},
            {"calculatedTotal", 5600},
            {"storeId", "s1"},
            {"status", status}};
}

class OrderCardTest : public StoresFixture {
public:
    OrderCardsView* openCards(Language language, std::vector<ordered_json> orders, const std::string& user = "u1")
    {
        openScreen(900, 640, language);
        installCourierRegistry(*scope);
        OrderCardsView::Inputs in;
        in.onStatusChosen = [this](std::string id, OrderUpdate update) { chosen.emplace_back(std::move(id), std::move(update)); };
        in.onTap = [this](const Order& o) { tapped.push_back(o.id); };
        in.hooks.editCustomOrderTagsHistories = [this](QWidget*, const Order&, const std::string& name) { edited.push_back(name); };
        in.tagCalls.findOrder = [](QString id) { return sv.orders.find(std::move(id)); };
        in.tagCalls.updateOrder = [](OrderUpdate update, QString id) { return sv.orders.update(std::move(update), std::move(id)); };
        auto* view = show(new OrderCardsView(std::move(in)));
        const Store store = parseModel<Store>(StoresTestEnv::server().find("stores", "s1")->dump());
        OrderCardStore cardStore = orderCardStoreFor(store, user);
        cardStore.tags = {CustomOrderTag{.name = "VIP", .color = 0xFF9C27B0}, CustomOrderTag{.name = "Rappel demain", .color = 0xFF009688}};
        cardStore.members = OrderedMap<StoreMember>{{"u2", StoreMember{.userId = "u2", .role = StoreMemberRole::confermer}}};
        view->setStore(std::move(cardStore));
        std::vector<std::shared_ptr<const Order>> refs;
        for (const auto& j : orders)
            refs.push_back(std::make_shared<const Order>(parseModel<Order>(j.dump())));
        view->setOrders(std::move(refs));
        settle();
        return view;
    }
    void clickPart(OrderCardsView* view, int row, OrderCardTarget target, int tag = 0)
    {
        const QRectF part = OrderStandardCard::partRect(target, view->cardRect(row), *view->orderAt(row), view->context(), tag);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, part.center().toPoint());
        settle();
    }
    QMenu* openMenu(const char* name) const
    {
        for (auto* menu : window->findChildren<QMenu*>(QString::fromLatin1(name)))
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    static QAction* actionNamed(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    [[nodiscard]] QString visibleText() const
    {
        QString all;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisible())
                all += label->text() + QLatin1Char('\n');
        return all;
    }

    std::vector<std::pair<std::string, OrderUpdate>> chosen;
    std::vector<std::string> tapped;
    std::vector<std::string> edited;
};

TEST_F(OrderCardTest, PartsAreHitWhereTheyArePaintedInBothDirections)
{
    ordered_json tagged = viewOrderJson("o1", "pending");
    tagged["metadata"] = {{"customOrderTagHistories", ordered_json::array({
        {{"userId", "u1"}, {"tag", {{"name", "VIP"}, {"color", 0xFF9C27B0}}}, {"createdAt", "2026-03-01T10:00:00.000"}},
        {{"userId", "u1"}, {"tag", {{"name", "#google"}, {"color", 0}}}, {"createdAt", "2026-03-01T10:00:00.000"}},
    })}};
    for (Language language : {Language::en, Language::ar}) {
        chosen.clear();
        tapped.clear();
        edited.clear();
        auto* view = openCards(language, {tagged});
        const OrderCardContext c = view->context();
        const QRect card = view->cardRect(0);
        const QRectF selection = OrderStandardCard::partRect(OrderCardTarget::selection, card, *view->orderAt(0), c);
        // Right to left the selection box sits at the right edge.
        if (language == Language::ar)
            EXPECT_GT(selection.center().x(), card.center().x());
        else
            EXPECT_LT(selection.center().x(), card.center().x());

        clickPart(view, 0, OrderCardTarget::selection);
        EXPECT_EQ(view->selectedIds(), std::set<std::string>{"o1"});
        clickPart(view, 0, OrderCardTarget::selection);
        EXPECT_TRUE(view->selectedIds().empty());
        clickPart(view, 0, OrderCardTarget::tagChip, 1);
        EXPECT_EQ(edited, std::vector<std::string>{"#google"});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(card.center().x(), card.top() + 20));
        EXPECT_EQ(tapped, std::vector<std::string>{"o1"});
    }
}

// The status and add-tag buttons are as wide as their labels in the face they
// are drawn in (a medium weight): the labels show whole, none cut to "Do…".
TEST_F(OrderCardTest, TheStatusAndAddTagButtonsShowTheirLabelsWhole)
{
    std::vector<ordered_json> orders;
    for (const char* status : {"pending", "accepted", "processing", "completed", "cancelled"})
        orders.push_back(viewOrderJson(std::string("o-") + status, status));
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        SCOPED_TRACE(int(language));
        auto* view = openCards(language, orders);
        selvo::testing::PaintedTexts painted;
        {
            QPainter painter(&painted);
            view->viewport()->render(&painter);
        }
        const QStringList lines = painted.lines();
        const OrderCardContext c = view->context();
        for (std::size_t row = 0; row < orders.size(); ++row) {
            const QString label = orderStatusLabel(*c.texts, *view->orderAt(int(row)), std::nullopt);
            EXPECT_TRUE(lines.contains(label)) << label.toStdString() << " in " << lines.join(u'|').toStdString();
        }
        EXPECT_TRUE(lines.contains(c.texts->ordersView().customTags().tag())) << lines.join(u'|').toStdString();
    }
}

TEST_F(OrderCardTest, TheStatusMenuOfAProcolisOrderSendsTheChosenStatus)
{
    ordered_json procolis = viewOrderJson("o5", "processing");
    procolis["metadata"] = {{"delivery", {{"service", "procolis"}, {"status", "created"}, {"payload", {{"tracking", "PR-77"}}}}}};
    auto* view = openCards(Language::en, {procolis});
    clickPart(view, 0, OrderCardTarget::statusButton);
    QMenu* menu = openMenu("orderStatusMenu");
    ASSERT_NE(menu, nullptr);
    QAction* current = actionNamed(menu, QStringLiteral("In Delivery\n(Procolis)"));
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->isEnabled());
    shot(QStringLiteral("order_card_status_menu_en"));
    QAction* done = actionNamed(menu, QStringLiteral("Done"));
    ASSERT_NE(done, nullptr);
    done->trigger();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].first, "o5");
    EXPECT_EQ(toUpdateJson(chosen[0].second).dump(), R"({"storeId":"s1","status":"completed"})");
}

TEST_F(OrderCardTest, AddingATagReadsTheOrderAgainAndKeepsMetadataWrittenMeanwhile)
{
    auto& server = StoresTestEnv::server();
    ordered_json listed = viewOrderJson("o8", "accepted");
    server.put("orders", listed);
    // Meanwhile a courier hand-over wrote "delivery" on the server's copy.
    ordered_json fresh = listed;
    fresh["metadata"] = {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "Y1"}}}}}, {"history", ordered_json::array({{{"event", "sent"}}})}};
    server.put("orders", fresh);
    server.clearLog();

    auto* view = openCards(Language::en, {listed});
    clickPart(view, 0, OrderCardTarget::addTag);
    QMenu* menu = openMenu("addTagMenu");
    ASSERT_NE(menu, nullptr);
    QAction* vip = actionNamed(menu, QStringLiteral("VIP"));
    ASSERT_NE(vip, nullptr);
    vip->trigger();
    ASSERT_TRUE(waitFor([&] { return !server.requests("PUT", "/orders/o8").empty(); }));
    EXPECT_EQ(server.requests("GET", "/orders/o8").size(), 1u);
    const auto body = ordered_json::parse(server.requests("PUT", "/orders/o8")[0].body);
    EXPECT_EQ(body["storeId"], "s1");
    EXPECT_EQ(body["metadata"]["delivery"]["payload"]["tracking"], "Y1");
    EXPECT_EQ(body["metadata"]["history"].size(), 1u);
    ASSERT_EQ(body["metadata"]["customOrderTagHistories"].size(), 1u);
    EXPECT_EQ(body["metadata"]["customOrderTagHistories"][0]["tag"]["name"], "VIP");
    EXPECT_EQ(body["metadata"]["customOrderTagHistories"][0]["userId"], "u1");
    EXPECT_EQ(body["metadata"]["customOrderTagHistories"][0]["note"], nullptr);

    // A refused write is reported.
    server.script("PUT", "/orders/o8", Answer::json(500, {{"message", "down"}}), 1);
    clickPart(view, 0, OrderCardTarget::addTag);
    menu = openMenu("addTagMenu");
    ASSERT_NE(menu, nullptr);
    actionNamed(menu, QStringLiteral("Rappel demain"))->trigger();
    EXPECT_TRUE(waitFor([&] { return !visibleText().isEmpty() && server.requests("PUT", "/orders/o8").size() == 2; }));
    EXPECT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("500")) || visibleText().contains(QStringLiteral("down")); }))
        << visibleText().toStdString();
}

TEST_F(OrderCardTest, TwoTagsAddedToOneOrderAtOnceAreBothKept)
{
    auto& server = StoresTestEnv::server();
    server.put("orders", viewOrderJson("o9", "accepted"));
    auto* view = openCards(Language::en, {viewOrderJson("o9", "accepted")});
    const OrderTagCalls calls{.findOrder = [](QString id) { return sv.orders.find(std::move(id)); },
                              .updateOrder = [](OrderUpdate update, QString id) {
                                  return sv.orders.update(std::move(update), std::move(id));
                              }};
    // The second is chosen while the first is still on its way.
    auto first = addTagToOrder(view, calls, "o9", CustomOrderTag{.name = "VIP", .color = 0xFF9C27B0}, "u1");
    auto second = addTagToOrder(view, calls, "o9", CustomOrderTag{.name = "Rappel demain", .color = 0xFF009688}, "u1");
    ASSERT_TRUE(waitFor([&] { return server.requests("PUT", "/orders/o9").size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return first.isReady() && second.isReady(); }));
    const ordered_json stored = server.find("orders", "o9").value();
    ASSERT_EQ(stored["metadata"]["customOrderTagHistories"].size(), 2u) << stored["metadata"].dump();
    EXPECT_EQ(stored["metadata"]["customOrderTagHistories"][0]["tag"]["name"], "VIP");
    EXPECT_EQ(stored["metadata"]["customOrderTagHistories"][1]["tag"]["name"], "Rappel demain");
}

// The menu offered the tag from the card's copy; a teammate put it on meanwhile.
TEST_F(OrderCardTest, ATagPutOnMeanwhileIsNotAddedTwice)
{
    auto& server = StoresTestEnv::server();
    const ordered_json listed = viewOrderJson("o9", "accepted");
    server.put("orders", listed);
    auto* view = openCards(Language::en, {listed});
    ordered_json tagged = listed;
    tagged["metadata"]["customOrderTagHistories"] = ordered_json::array(
        {{{"userId", "u2"}, {"tag", {{"name", "VIP"}, {"color", 1}}}, {"note", nullptr}, {"createdAt", "2026-01-01T00:00:00.000"}}});
    server.put("orders", tagged);
    server.clearLog();
    const OrderTagCalls calls{.findOrder = [](QString id) { return sv.orders.find(std::move(id)); },
                              .updateOrder = [](OrderUpdate update, QString id) {
                                  return sv.orders.update(std::move(update), std::move(id));
                              }};
    auto adding = addTagToOrder(view, calls, "o9", CustomOrderTag{.name = "VIP", .color = 0xFF9C27B0}, "u1");
    ASSERT_TRUE(waitFor([&] { return adding.isReady(); }));
    EXPECT_EQ(server.requests("GET", "/orders/o9").size(), 1u);
    EXPECT_TRUE(server.requests("PUT", "/orders/o9").empty());
    EXPECT_EQ(server.find("orders", "o9").value()["metadata"]["customOrderTagHistories"].size(), 1u);
}

TEST_F(OrderCardTest, TheTagMenuOpensTheLabelDialogsTheScopeInstalled)
{
    std::vector<std::string> calls;
    auto* view = openCards(Language::en, {viewOrderJson("o8", "accepted")});
    scope->addHolder(new OrderCardTagDialogs(
        {.showAddCustomTagDialog = [&](QWidget*) { calls.push_back("add"); },
         .showDeleteCustomTagDialog = [&](QWidget*, const CustomOrderTag& tag) { calls.push_back("delete " + tag.name); }}));
    clickPart(view, 0, OrderCardTarget::addTag);
    QMenu* menu = openMenu("addTagMenu");
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("addNewTag"))->trigger();
    clickPart(view, 0, OrderCardTarget::addTag);
    menu = openMenu("addTagMenu");
    ASSERT_NE(menu, nullptr);
    auto* entry = menu->findChild<QWidget*>(QStringLiteral("tagEntry_VIP"));
    ASSERT_NE(entry, nullptr);
    entry->findChild<QToolButton*>(QStringLiteral("deleteTag"))->click();
    settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"add", "delete VIP"}));
}

TEST_F(OrderCardTest, ABlurredCardTakesNoInputAndItsBadgePulses)
{
    ordered_json taken = viewOrderJson("o9", "accepted");
    taken["confirmerId"] = "u3";
    ordered_json mine = viewOrderJson("o10", "accepted");
    mine["confirmerId"] = "u2";
    auto* view = openCards(Language::en, {taken, mine}, "u2");
    EXPECT_EQ(OrderStandardCard::hitTest(view->cardRect(0).center(), view->cardRect(0), *view->orderAt(0), view->context()).target,
              OrderCardTarget::none);
    EXPECT_EQ(OrderStandardCard::hitTest(view->cardRect(1).center(), view->cardRect(1), *view->orderAt(1), view->context()).target,
              OrderCardTarget::card);
    EXPECT_TRUE(view->pulse()->isRunning());
    const double before = view->pulse()->value();
    for (int i = 0; i < 10; ++i)
        advance(75);
    EXPECT_GT(view->pulse()->value(), before + 0.2);

    // The badge's numbers.
    EXPECT_DOUBLE_EQ(competitionPictureOrigin({300, 120}).x(), 50);
    EXPECT_DOUBLE_EQ(competitionPictureOrigin({300, 120}).y(), 10.5);
    EXPECT_DOUBLE_EQ(CompetitionPulse::at(0).arrowShift, 0);
    EXPECT_NEAR(CompetitionPulse::at(1).arrowShift, 0.3, 1e-9);
    EXPECT_NEAR(CompetitionPulse::at(1).glow, 0.8, 1e-9);
}

TEST_F(OrderCardTest, PicturesOfPlainSelectedAndBlurredCards)
{
    ordered_json plain = viewOrderJson("o21", "pending");
    plain["metadata"] = {{"customOrderTagHistories", ordered_json::array({
        {{"tag", {{"name", "#meta"}, {"color", 0}}}, {"createdAt", "2026-03-01T10:00:00.000"}},
        {{"tag", {{"name", "VIP"}, {"color", 0xFF9C27B0}}}, {"createdAt", "2026-03-01T10:00:00.000"}},
    })}};
    plain["paymentStatus"] = "received";
    ordered_json selected = viewOrderJson("o22", "processing");
    selected["metadata"] = {{"delivery", {{"service", "ecotrack"}, {"payload", {{"tracking", "E1"}}}}}};
    selected["deliveryStatus"] = "delivering";
    ordered_json blurred = viewOrderJson("o23", "accepted");
    blurred["confirmerId"] = "u3";
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        auto* view = openCards(language, {plain, selected, blurred}, "u2");
        clickPart(view, 1, OrderCardTarget::selection);
        advance(600);
        shot(QStringLiteral("order_card_") + QString::fromLatin1(code));
        EXPECT_EQ(view->selectedIds(), std::set<std::string>{"o22"});
    }
}

}  // namespace
}  // namespace selvo::ui::testing
