// The pixel event dialogs and the block-customer panel against the stand-in.
#include "selvo/core/model/parse.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/order_actions/block_customer_panel.h"
#include "selvo_deroruda/src/orders/order_actions/pixel_event_dialogs.h"
#include "selvo_deroruda/src/orders/order_actions/tests/order_actions_fixture.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_calls.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

Order dialogOrder(ordered_json extra = ordered_json::object())
{
    ordered_json o = {{"id", "o9"}, {"createdAt", "2026-03-01T10:00:00.000Z"}, {"updatedAt", "2026-03-01T10:00:00.000Z"},
                      {"items", ordered_json::array()}, {"subtotal", 0}, {"total", 0}, {"calculatedTotal", 0},
                      {"storeId", "s1"}, {"status", "pending"}, {"customerPhone", "0770112233"}};
    o.update(extra);
    return parseModel<Order>(o.dump());
}

Store securityStore(bool fingerprintOption)
{
    ordered_json s = StoresTestEnv::server().item("stores", "s1");
    s["integrations"]["security"] = {{"active", true},
                                     {"options", {{"ip", {{"active", true}}}, {"phone", {{"active", true}}},
                                                  {"fingerprint", {{"active", fingerprintOption}}}}}};
    return parseModel<Store>(s.dump());
}

class OrderActionsDialogsTest : public OrderActionsFixture {
public:
    const ListActionsCallsRef calls = sdkListActionsCalls();
};

TEST_F(OrderActionsDialogsTest, AMetaEventIsSentAndASendFailureClosesTheDialog)
{
    auto& server = StoresTestEnv::server();
    const Store store = parseModel<Store>(server.find("stores", "s1")->dump());
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openScreen(900, 700, language);
        auto running = showMetaPixelEventDialog(window.get(), dialogOrder(), store, calls->sendMetaPixelEvent);
        settle();
        ASSERT_NE(visible<QRadioButton>(QStringLiteral("event_purchase")), nullptr);
        EXPECT_TRUE(visible<QRadioButton>(QStringLiteral("event_purchase"))->isChecked());
        advance(400);
        shot(QStringLiteral("pixel_event_dialog_") + QString::fromLatin1(code));
        Route::of(visible<QWidget>(QStringLiteral("pixelEventDialog")))->dismiss();
        advance(600);
    }
    // English: Initiate Checkout, Send.
    server.clearLog();
    auto running = showMetaPixelEventDialog(window.get(), dialogOrder(), store, calls->sendMetaPixelEvent);
    settle();
    visible<QRadioButton>(QStringLiteral("event_initiateCheckout"))->click();
    buttonWithText(QStringLiteral("Send"))->click();
    ASSERT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("Event Initiate Checkout sent successfully")); }));
    const auto sent = server.requests("POST", "/actions/sendEventToMetaPixel");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body, R"({"event":"InitiateCheckout","storeId":"s1","orderId":"o9"})");
    advance(600);
    EXPECT_EQ(visible<QWidget>(QStringLiteral("pixelEventDialog")), nullptr);
    advance(4000);  // the success snack bar goes

    server.script("POST", "/actions/sendEventToTiktokPixel", Answer::json(500, {{"message", "down"}}), 1);
    auto tiktok = showTiktokPixelEventDialog(window.get(), dialogOrder(), store, calls->sendTiktokPixelEvent);
    settle();
    buttonWithText(QStringLiteral("Send"))->click();
    // The server's words, never its status line.
    ASSERT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("Error sending event: down")); }))
        << visibleText().toStdString();
    EXPECT_EQ(server.requests("POST", "/actions/sendEventToTiktokPixel").back().body,
              R"({"event":"Purchase","storeId":"s1","orderId":"o9"})");
    advance(600);
    EXPECT_EQ(visible<QWidget>(QStringLiteral("pixelEventDialog")), nullptr);
}

// An event whose answer is lost may have been counted: the dialog stays with
// the event chosen, told so, and nothing goes again until Send is pressed once more.
TEST_F(OrderActionsDialogsTest, AnEventWhoseAnswerIsLostKeepsTheDialogAndItsChoice)
{
    auto& server = StoresTestEnv::server();
    const Store store = parseModel<Store>(server.find("stores", "s1")->dump());
    const QString told = QStringLiteral("No answer came back: this may have gone through. Check before sending it again.");
    const struct {
        const char* pixel;
        std::string path;
        std::function<QCoro::Task<>()> open;
        const char* choice;
        const char* sent;
    } cases[] = {
        {"Meta", "/actions/sendEventToMetaPixel",
         [&] { return showMetaPixelEventDialog(window.get(), dialogOrder(), store, calls->sendMetaPixelEvent); },
         "event_lead", R"({"event":"Lead","storeId":"s1","orderId":"o9"})"},
        {"TikTok", "/actions/sendEventToTiktokPixel",
         [&] { return showTiktokPixelEventDialog(window.get(), dialogOrder(), store, calls->sendTiktokPixelEvent); },
         "event_search", R"({"event":"Search","storeId":"s1","orderId":"o9"})"},
    };
    openScreen(900, 700, Language::en);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixel);
        server.clearLog();
        server.loseAnswers("POST", c.path);
        auto running = c.open();
        settle();
        visible<QRadioButton>(QString::fromLatin1(c.choice))->click();
        buttonWithText(QStringLiteral("Send"))->click();
        ASSERT_TRUE(waitFor([&] { return visibleText().contains(told); })) << visibleText().toStdString();
        EXPECT_EQ(server.requests("POST", c.path).size(), 1u);
        auto* chosen = visible<QRadioButton>(QString::fromLatin1(c.choice));
        ASSERT_NE(chosen, nullptr) << "the dialog went";
        EXPECT_TRUE(chosen->isChecked());
        advance(9000);  // the warning goes
        buttonWithText(QStringLiteral("Send"))->click();
        ASSERT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("sent successfully")); }))
            << visibleText().toStdString();
        const auto sent = server.requests("POST", c.path);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent.back().body, c.sent);
        advance(4000);  // the bars go
    }
}

TEST_F(OrderActionsDialogsTest, TheBlockPanelSendsTheChosenBlockAndKeepsItsStateOnRefusal)
{
    auto& server = StoresTestEnv::server();
    const Order order = dialogOrder({{"customerIp", "41.100.2.3"}});
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1100, 760, language);
        auto running = showSecurityBlockCustomerPanel(window.get(), order, securityStore(false), calls->blockCustomer);
        settle();
        advance(400);
        shot(QStringLiteral("block_customer_panel_") + QString::fromLatin1(code));
    }
    openScreen(1100, 760, Language::en);
    auto running = showSecurityBlockCustomerPanel(window.get(), order, securityStore(false), calls->blockCustomer);
    settle();
    advance(400);
    shot(QStringLiteral("block_customer_panel_en"));
    EXPECT_TRUE(visible<QCheckBox>(QStringLiteral("blockIp"))->isEnabled());
    EXPECT_FALSE(visible<QCheckBox>(QStringLiteral("blockFingerprint"))->isEnabled());
    EXPECT_FALSE(visible<QPushButton>(QStringLiteral("applyBlock"))->isEnabled());
    visible<QCheckBox>(QStringLiteral("blockPhone"))->click();
    auto* duration = visible<QComboBox>(QStringLiteral("blockDuration"));
    duration->setCurrentIndex(duration->findText(QStringLiteral("3 days")));

    server.script("POST", "/stores/s1/integrations/security/block", Answer::json(422, {{"message", "Rate limit"}}), 1);
    visible<QPushButton>(QStringLiteral("applyBlock"))->click();
    ASSERT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("Could not apply block: Rate limit")); }));
    ASSERT_NE(visible<QWidget>(QStringLiteral("blockCustomerPanel")), nullptr);
    EXPECT_TRUE(visible<QCheckBox>(QStringLiteral("blockPhone"))->isChecked());
    ASSERT_TRUE(waitFor([&] { return visible<QPushButton>(QStringLiteral("applyBlock"))->isEnabled(); }));
    advance(4000);  // the error snack bar goes

    // A failure without the server's words is worded, never a status line.
    server.script("POST", "/stores/s1/integrations/security/block", Answer::json(500, ordered_json::object()), 1);
    visible<QPushButton>(QStringLiteral("applyBlock"))->click();
    const QString generic = selvo::testing::textsIn(Language::en).g().somethingWentWrongPleaseTryAgain();
    ASSERT_TRUE(waitFor([&] {
        advance(300);  // the bars queue on the test clock
        return visibleText().contains(QStringLiteral("Could not apply block: ") + generic);
    }, 8000)) << visibleText().toStdString();
    EXPECT_FALSE(visibleText().contains(QStringLiteral("HTTP")));
    ASSERT_TRUE(waitFor([&] { return visible<QPushButton>(QStringLiteral("applyBlock"))->isEnabled(); }));
    advance(4000);

    visible<QPushButton>(QStringLiteral("applyBlock"))->click();
    ASSERT_TRUE(waitFor([&] { return server.requests("POST", "/stores/s1/integrations/security/block").size() == 3; }));
    const auto sent = server.requests("POST", "/stores/s1/integrations/security/block");
    EXPECT_EQ(sent.back().body,
              R"({"orderId":"o9","blockIp":false,"blockPhone":true,"blockFingerprint":false,"ttlSeconds":259200})");
    // The answer arrives on the server's thread; the snack bars queue on the test clock.
    EXPECT_TRUE(waitFor([&] {
        advance(300);
        return visibleText().contains(QStringLiteral("Customer block applied"));
    }, 8000)) << visibleText().toStdString();
    EXPECT_EQ(visible<QWidget>(QStringLiteral("blockCustomerPanel")), nullptr);
}

TEST_F(OrderActionsDialogsTest, BlockPossibilitiesAndMessages)
{
    // IP of spaces, fingerprint option off: nothing possible, no panel.
    const Order blank = dialogOrder({{"customerIp", "  "}});
    auto running = showSecurityBlockCustomerPanel(window.get(), blank, securityStore(false), calls->blockCustomer);
    settle();
    EXPECT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("Not available for this order")); }));
    EXPECT_EQ(visible<QWidget>(QStringLiteral("blockCustomerPanel")), nullptr);

    // An empty fingerprint in the claims hides the metadata's.
    const Order hidden = dialogOrder({{"claims", {{"security", {{"deviceFingerprint", ""}}}}},
                                      {"metadata", {{"deviceFingerprint", "fp-1"}}}});
    EXPECT_EQ(readDeviceFingerprint(hidden), "");
    EXPECT_FALSE(blockPossibilities(hidden, securityStore(true))->canBlockFingerprint);
    EXPECT_TRUE(blockPossibilities(dialogOrder({{"metadata", {{"deviceFingerprint", "fp-1"}}}}), securityStore(true))->canBlockFingerprint);
    ordered_json unguarded = StoresTestEnv::server().item("stores", "s1");
    unguarded["integrations"].erase("security");
    EXPECT_EQ(blockPossibilities(blank, parseModel<Store>(unguarded.dump())), std::nullopt);

    EXPECT_EQ(blockFailureMessage(Json::parse(R"({"errors":[{"message":"Too soon"}]})"), "x"), "Too soon");
    EXPECT_EQ(blockFailureMessage(Json::parse(R"({"errors":[]})"), "x"), "x");
    EXPECT_EQ(blockFailureMessage(Json("text"), "x"), "x");
}

}  // namespace
}  // namespace selvo::ui::testing
