// The generic parcel form against the stand-in's communes and wilayas.
#include "selvo/core/model/parse.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_form_dialog.h"
#include "selvo_deroruda/src/orders/order_actions/tests/order_actions_fixture.h"
#include "selvo_deroruda/src/kit/widgets/switch_tile.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <atomic>
#include <functional>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

Order formOrder(ordered_json extra = ordered_json::object())
{
    ordered_json o = {{"id", "o3301"}, {"createdAt", "2026-03-01T10:00:00.000Z"}, {"updatedAt", "2026-03-01T10:00:00.000Z"},
                      {"items", ordered_json::array({{{"productId", "p1"}, {"productName", "Robe"}, {"variantPath", "M / Rouge"},
                                                      {"quantity", 1}, {"price", 2500}}})},
                      {"subtotal", 2500}, {"total", 2500}, {"calculatedTotal", 2500}, {"storeId", "s1"}, {"status", "pending"},
                      {"customerName", "Amina"}, {"customerPhone", "+213 770 11 22 33"}, {"shippingCountry", "DZ"},
                      {"shippingState", "31"}, {"shippingCity", "15"}, {"shippingAddress", "12 rue Larbi"},
                      {"shippingNote", "Appeler avant"}, {"shippingType", "pickup"}};
    o.update(extra);
    return parseModel<Order>(o.dump());
}

TerritoryIds zrLikeIds(const City& city)
{
    TerritoryIds ids;
    if (city.metadata.contains("zrexpress")) {
        const Json zr = city.metadata["zrexpress"];
        if (zr.contains("territoryId"))
            ids.cityTerritoryId = zr["territoryId"].value().get<std::string>();
        if (zr.contains("hubIds") && zr["hubIds"].size() > 0)
            ids.hubId = zr["hubIds"].at(0).value().get<std::string>();
    }
    return ids;
}

bool zrLikeOffice(const City& city)
{
    return zrLikeIds(city).hubId.has_value();
}

class ParcelSendFormTest : public OrderActionsFixture {
public:
    ParcelSendFormBindings bindings(bool zr)
    {
        ParcelSendFormBindings b;
        b.title = [](const i18n::Translations& t) { return t.app().orders().dialogs().zrexpress().sendToZrExpress(); };
        b.successMessage = [](const i18n::Translations&) { return QStringLiteral("Sent!"); };
        b.send = [this](Order, ParcelSendRequest request) -> QCoro::Task<> {
            sent.push_back(request);
            if (failure)
                std::rethrow_exception(failure);
            co_return;
        };
        if (zr)
            b.cityHasOffice = zrLikeOffice;
        b.wilayaHub = [this](std::string country, std::string code) -> QCoro::Task<std::optional<std::string>> {
            hubAsks.emplace_back(country, code);
            if (code == "31" && hubDelay > 0)
                co_await ClockDelay{&clock, std::chrono::milliseconds(hubDelay)};
            co_return code == "31" ? std::optional<std::string>("hub-31") : std::nullopt;
        };
        b.useParcelSendTexts = !zr;
        return b;
    }
    Store store() const { return parseModel<Store>(StoresTestEnv::server().find("stores", "s1")->dump()); }

    void openForm(ParcelSendFormBindings b, const Order& order)
    {
        auto running = showParcelSendFormDialog(window.get(), std::move(b), order, store(), zrLikeIds);
        ASSERT_TRUE(waitFor([&] { return visible<QWidget>(QStringLiteral("parcelSendForm")) != nullptr; }));
        advance(400);
        ASSERT_TRUE(waitFor([&] { return visible<QWidget>(QStringLiteral("parcelCitiesLoading")) == nullptr; }));
        settle();
    }
    void choose(const QString& combo, const QVariant& value)
    {
        auto* box = visible<QComboBox>(combo);
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(box->findData(value));
        settle();
    }
    void typeInto(const QString& name, const QString& text)
    {
        auto* line = visible<QLineEdit>(name);
        ASSERT_NE(line, nullptr);
        line->clear();
        QTest::keyClicks(line, text);
        settle();
    }

    void chooseCity(const QString& name)
    {
        auto* box = visible<QComboBox>(QStringLiteral("parcelCity"));
        ASSERT_NE(box, nullptr);
        ASSERT_GE(box->findText(name), 0) << name.toStdString();
        box->setCurrentIndex(box->findText(name));
        settle();
    }

    std::vector<ParcelSendRequest> sent;
    std::vector<std::pair<std::string, std::string>> hubAsks;  // country, wilaya
    int hubDelay = 0;  // ms on the test clock before wilaya 31's hub answers
    std::exception_ptr failure;
};

TEST_F(ParcelSendFormTest, OpensOnTheOrdersCommuneAndSendsTheEditedRequest)
{
    auto& server = StoresTestEnv::server();
    openForm(bindings(true), formOrder());
    const auto cities = server.requests("GET", "/cities");
    ASSERT_GE(cities.size(), 1u);
    EXPECT_EQ(cities.back().queryValues("stateCode"), std::vector<std::string>{"31"});
    // Commune 15 is the index 14: Gdyel, no office there; the wilaya has a hub.
    EXPECT_EQ(visible<QComboBox>(QStringLiteral("parcelCity"))->currentText(), QStringLiteral("Gdyel"));
    EXPECT_TRUE(visibleText().contains(QStringLiteral("No local office for this commune")));
    EXPECT_TRUE(visibleText().contains(QStringLiteral("Bir El Djir • Oran")));
    EXPECT_EQ(visible<QPlainTextEdit>(QStringLiteral("description"))->toPlainText(), QStringLiteral("Appeler avant"));
    shot(QStringLiteral("parcel_send_form_en"));

    click(buttonWithText(QStringLiteral("Send")));
    ASSERT_TRUE(waitFor([&] { return sent.size() == 1; }));
    const ParcelSendRequest& r = sent[0];
    EXPECT_EQ(r.stateCode, "31");
    EXPECT_EQ(r.cityCode, "14");
    EXPECT_EQ(r.deliveryAddress.city, "Gdyel");
    EXPECT_EQ(r.deliveryAddress.cityTerritoryId, "zr-31-1");
    EXPECT_EQ(r.hubId, "hub-31");  // the commune has none: the wilaya's
    EXPECT_EQ(r.customer.phone.number1, "+213770112233");
    EXPECT_EQ(r.customer.phone.number2, std::nullopt);
    EXPECT_EQ(r.deliveryType, ParcelSendDeliveryType::pickupPoint);
    ASSERT_TRUE(waitFor([&] {
        advance(200);
        return visible<QWidget>(QStringLiteral("parcelSendForm")) == nullptr;
    }));
}

// The notes' length hint reads the window's language and counts what is typed.
TEST_F(ParcelSendFormTest, TheNotesHintSpeaksTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString hint;
    } cases[] = {
        {Language::ar, QStringLiteral("بين 2 و250 حرفًا  ·  13/250")},
        {Language::fr, QStringLiteral("Entre 2 et 250 caractères  ·  13/250")},
        {Language::en, QStringLiteral("Between 2 and 250 characters  ·  13/250")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        openScreen(1100, 800, c.language);
        openForm(bindings(false), formOrder());  // the note "Appeler avant"
        auto* hint = visible<QLabel>(QStringLiteral("notesHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->text(), c.hint);
        Route::of(visible<QWidget>(QStringLiteral("parcelSendForm")))->dismiss();
        advance(600);
    }
}

// A language chosen while the panel is open: its title follows, the amount typed stays.
TEST_F(ParcelSendFormTest, ThePanelTitleFollowsALanguageChosenWhileItIsOpen)
{
    openScreen(1100, 800, Language::en);
    openForm(bindings(false), formOrder());
    typeInto(QStringLiteral("amount"), QStringLiteral("1500"));
    auto* title = visible<QLabel>(QStringLiteral("formDialogTitle"));
    ASSERT_NE(title, nullptr);
    const QString english = title->text();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    const QString french = RootScope::translationsOf(window.get()).app().orders().dialogs().zrexpress().sendToZrExpress();
    EXPECT_NE(english, french);
    EXPECT_EQ(title->text().toStdString(), french.toStdString());
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("amount"))->text(), QStringLiteral("1500"));
    Route::of(visible<QWidget>(QStringLiteral("parcelSendForm")))->dismiss();
    advance(600);
}

TEST_F(ParcelSendFormTest, WilayaPicksRulesAndServerErrors)
{
    auto& server = StoresTestEnv::server();
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1100, 800, language);
        openForm(bindings(false), formOrder({{"shippingState", "9"}, {"shippingCity", "5"}, {"shippingNote", "x"}}));
        shot(QStringLiteral("parcel_send_form_") + QString::fromLatin1(code));
        Route::of(visible<QWidget>(QStringLiteral("parcelSendForm")))->dismiss();
        advance(600);
    }
    openScreen(1100, 800, Language::en);
    server.clearLog();
    openForm(bindings(false), formOrder({{"shippingState", "9"}, {"shippingCity", "5"}, {"shippingNote", "x"}}));
    const auto cities = server.requests("GET", "/cities");
    ASSERT_FALSE(cities.empty());
    EXPECT_EQ(cities.back().queryValues("stateCode"), std::vector<std::string>{"09"});
    EXPECT_EQ(cities.back().queryValues("countryCode"), std::vector<std::string>{"DZ"});
    ASSERT_FALSE(hubAsks.empty());
    EXPECT_EQ(hubAsks.back(), (std::pair<std::string, std::string>{"DZ", "09"}));
    EXPECT_EQ(visible<QComboBox>(QStringLiteral("parcelCity"))->currentText(), QStringLiteral("Blida"));  // commune 5 is the index 4
    // A one-character note opens as "**".
    EXPECT_EQ(visible<QPlainTextEdit>(QStringLiteral("description"))->toPlainText(), QStringLiteral("**"));

    server.clearLog();
    choose(QStringLiteral("parcelState"), 9);  // the same wilaya: nothing happens
    EXPECT_TRUE(server.requests("GET", "/cities").empty());
    choose(QStringLiteral("parcelState"), 12);
    ASSERT_TRUE(waitFor([&] { return server.requests("GET", "/cities").size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return visible<QComboBox>(QStringLiteral("parcelCity")) != nullptr; }));
    settle();
    // The old index 4 is Bir El Ater's in wilaya 12.
    EXPECT_EQ(visible<QComboBox>(QStringLiteral("parcelCity"))->currentText(), QStringLiteral("Bir El Ater"));

    typeInto(QStringLiteral("amount"), QStringLiteral("12a"));
    EXPECT_TRUE(visibleText().contains(QStringLiteral("Value must be numeric.")));
    click(buttonWithText(QStringLiteral("Send")));
    EXPECT_TRUE(sent.empty());
    typeInto(QStringLiteral("amount"), QStringLiteral("1500"));

    failure = std::make_exception_ptr(SelvoValidationException(
        {SelvoViolation{.message = "The street is too vague", .field = std::string("deliveryAddress.street")},
         SelvoViolation{.message = "No MDM city", .field = std::string("deliveryAddress.cityTerritoryId")}}));
    click(buttonWithText(QStringLiteral("Send")));
    ASSERT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("The street is too vague")); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].stateCode, "12");
    EXPECT_EQ(sent[0].deliveryAddress.city, "Bir El Ater");
    EXPECT_EQ(sent[0].amount, 1500);
    EXPECT_TRUE(visible<QLineEdit>(QStringLiteral("deliveryStreet"))->styleSheet().contains(QStringLiteral("2px")));
    EXPECT_NE(visible<QWidget>(QStringLiteral("parcelSendForm")), nullptr);
    shot(QStringLiteral("parcel_send_form_errors_en"));
}

// A commune without a hub of its own waits for the wilaya's; a choice made
// meanwhile is what gets sent, not the commune whose hub answered late.
TEST_F(ParcelSendFormTest, AHubAnsweredAfterAnotherChoiceLeavesThatChoiceInTheRequest)
{
    struct Case {
        const char* what;
        std::function<void(ParcelSendFormTest&)> meanwhile;
        std::string stateCode;
        std::string city;
        std::string cityCode;
        const char* hubId;  // null: not looked at
    };
    const Case cases[] = {
        {"another commune", [](ParcelSendFormTest& t) { t.chooseCity(QStringLiteral("Oran")); }, "31", "Oran", "21",
         "hub-31-0"},
        // Wilaya 12 has no commune of the picked index 13: no commune.
        {"another wilaya", [](ParcelSendFormTest& t) { t.choose(QStringLiteral("parcelState"), 12); }, "12", "", "13",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        hubDelay = 0;
        openForm(bindings(true), formOrder());
        hubDelay = 1000;
        chooseCity(QStringLiteral("Es Senia"));  // no hub of its own
        c.meanwhile(*this);
        ASSERT_TRUE(waitFor([&] { return visible<QWidget>(QStringLiteral("parcelCitiesLoading")) == nullptr; }));
        advance(1200);
        settle();
        click(buttonWithText(QStringLiteral("Send")));
        ASSERT_TRUE(waitFor([&] { return sent.size() == 1; }));
        const ParcelSendRequest& r = sent[0];
        EXPECT_EQ(r.stateCode, c.stateCode);
        EXPECT_EQ(r.deliveryAddress.city, c.city);
        EXPECT_EQ(r.cityCode, c.cityCode);
        if (c.hubId) {
            EXPECT_EQ(r.hubId, std::string(c.hubId));
        }
        ASSERT_TRUE(waitFor([&] {
            advance(200);
            return visible<QWidget>(QStringLiteral("parcelSendForm")) == nullptr;
        }));
    }
}

// Pickup chosen while the order's communes are on their way: the wilaya's hub,
// answering after the list, does not undo the office of the commune it names.
TEST_F(ParcelSendFormTest, PickupChosenWhileTheCommunesLoadKeepsTheCommunesOwnOffice)
{
    selvo::testing::AnswerGate gate;
    auto asks = std::make_shared<std::atomic<int>>(0);
    StoresTestEnv::server().route(
        "GET", "/cities", [held = gate.held(), asks](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
            if (++*asks >= 2)  // the form's own; the first builds the request
                held.wait_for(std::chrono::seconds(60));
            return std::nullopt;
        });
    // Commune 22 is the index 21: Oran, with an office of its own.
    auto running = showParcelSendFormDialog(window.get(), bindings(true),
                                            formOrder({{"shippingType", "home"}, {"shippingCity", "22"}}), store(), zrLikeIds);
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(QStringLiteral("parcelCitiesLoading")) != nullptr; }));
    hubDelay = 1000;
    auto* pickup = visible<SwitchTile>(QStringLiteral("pickupFromOffice"));
    ASSERT_NE(pickup, nullptr);
    pickup->toggle()->click();
    settle();
    ASSERT_EQ(hubAsks.size(), 1u);
    hubDelay = 0;
    gate.open();
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(QStringLiteral("parcelCitiesLoading")) == nullptr; }));
    settle();
    advance(1200);
    settle();
    click(buttonWithText(QStringLiteral("Send")));
    ASSERT_TRUE(waitFor([&] { return sent.size() == 1; }));
    EXPECT_EQ(sent[0].deliveryType, ParcelSendDeliveryType::pickupPoint);
    EXPECT_EQ(sent[0].deliveryAddress.city, "Oran");
    EXPECT_EQ(sent[0].hubId, "hub-31-0");
}

TEST_F(ParcelSendFormTest, AParcelCreatedButNotRecordedBlocksASecondSubmit)
{
    openForm(bindings(false), formOrder());
    failure = std::make_exception_ptr(
        HandoverException(HandoverOutcome::sentNotRecorded, "o3301", "not recorded", std::string("ZR9")));
    click(buttonWithText(QStringLiteral("Send")));
    ASSERT_TRUE(waitFor([&] { return visibleText().contains(QStringLiteral("tracking ZR9")); }));
    failure = nullptr;
    click(buttonWithText(QStringLiteral("Send")));
    settle();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_NE(visible<QWidget>(QStringLiteral("parcelSendForm")), nullptr);
}

}  // namespace
}  // namespace selvo::ui::testing
