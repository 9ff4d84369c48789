// The send panel, the edit dialog and the bulk dialog on screen against the
// stand-in server, with screenshots in Arabic, French and English.
#include "selvo_deroruda/src/orders/delivery_send/yalidine/tests/yalidine_test_env.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_rows_view.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_send.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_edit_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "testing/courier_book.h"
#include "testing/dialog_checks.h"
#include "testing/painted_list_focus.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <atomic>
#include <cstdlib>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::AnswerGate;
using selvo::testing::bringFocus;
using selvo::testing::FocusCame;
using selvo::testing::labelBeside;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;
using selvo::testing::sharedServer;

class YalidineDialogsTest : public KitFixture {
public:
    void SetUp() override
    {
        YalidineTestEnv::reset();
        open(1280, 800);
    }

    // Runs the event loop until `done` holds, at most 5 s of wall time.
    static bool waitUntil(const std::function<bool()>& done) { return selvo::testing::waitUntil(done, 5000); }

    YalidineDestination* openSend(const ordered_json& changes, const ordered_json& integration = {})
    {
        const Order order = YalidineTestEnv::seedOrder("s-1", changes);
        auto task = showSendToYalidineDialog(window.get(), order, YalidineTestEnv::store(integration), sdkDeliveryCalls());
        EXPECT_TRUE(waitUntil([&] { return find<QWidget>(QStringLiteral("yalidineSendPanel")) != nullptr; }));
        auto* destination = window->findChild<YalidineDestination*>();
        EXPECT_TRUE(waitUntil([&] { return destination && destination->communesLoaded() && !destination->loadingCenters(); }));
        advance(400);
        return destination;
    }

    void typeInto(const QString& name, const QString& text)
    {
        auto* edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }

    static std::vector<ordered_json> sentBodies()
    {
        std::vector<ordered_json> out;
        for (const auto& r : sharedServer().requests("POST", "/stores/s1/integrations/yalidine/send"))
            out.push_back(r.json());
        return out;
    }

    QString formCard() const
    {
        auto* card = find<QWidget>(QStringLiteral("formErrorCard"));
        if (!card || !card->isVisible())
            return {};
        QStringList texts;
        for (auto* label : card->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }
};

TEST_F(YalidineDialogsTest, SendPanelPreselectsChecksAndSends)
{
    const struct {
        const char* state;
        const char* code;
    } cases[] = {{"16 - Alger", "16"}, {"5", "05"}, {"Oran", "31"}};
    for (const auto& c : cases) {
        YalidineDestination* d = openSend({{"shippingState", c.state}, {"shippingCity", "Centre"}});
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->selectedStateCode(), QString::fromLatin1(c.code)) << c.state;
        topRoute()->dismiss();
        advance(400);
    }

    YalidineDestination* d = openSend({{"shippingType", "pickup"}, {"shippingCity", "2"}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->request().toCommuneName, "Ain Taya");
    EXPECT_EQ(d->request().stopDeskId, "160201");  // the commune's first centre, chosen for the merchant
    typeInto(QStringLiteral("contactPhone"), QStringLiteral("550123456"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("contactPhoneMessage"))->text(),
              QStringLiteral("Phone number must start with 0 and contain 9-10 digits"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_TRUE(sentBodies().empty());
    typeInto(QStringLiteral("contactPhone"), QStringLiteral("0550123456"));
    shot(QStringLiteral("yalidine_send_panel_en"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitUntil([] { return !sentBodies().empty(); }));
    const ordered_json body = sentBodies().front();
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]["stopdesk_id"], 160201);
    EXPECT_EQ(body[0]["contact_phone"], "0550123456");
    EXPECT_EQ(body[0]["to_wilaya_name"], "Alger");
    EXPECT_TRUE(waitUntil([this] { return find<QWidget>(QStringLiteral("yalidineSendPanel")) == nullptr || !topRoute(); }));
}

TEST_F(YalidineDialogsTest, SendPanelKeepsRefusalsInThePanel)
{
    // Pickup on, a commune without centre: the check stops the send.
    YalidineDestination* d = openSend({{"shippingType", "pickup"}, {"shippingCity", "3"}});
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->request().stopDeskId);
    EXPECT_NE(find<QWidget>(QStringLiteral("yalidineNoCenters")), nullptr);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_TRUE(waitUntil([this] { return !formCard().isEmpty(); }));
    EXPECT_EQ(formCard(), QStringLiteral("Pickup point must be selected when enabled\n• Required when selecting delivery to pickup point"));
    EXPECT_TRUE(sentBodies().empty());
    EXPECT_FALSE(find<BusyButton>(QStringLiteral("formDialogSubmit"))->isBusy());

    // Yalidine's refusal shows in the open panel.
    d->update([](YalidineOrderCreateRequest& r) { r.isStopDesk = false; });
    settle();
    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"message", "Commune non desservie"}};
    courierBook().script("yalidine", "send", refused);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_TRUE(waitUntil([this] { return formCard() == QStringLiteral("Commune non desservie"); })) << formCard().toStdString();
    EXPECT_NE(find<QWidget>(QStringLiteral("yalidineSendPanel")), nullptr);
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "s-1"), 0);
}

// A failure that is no refusal of the fields (the order cannot be read again,
// nothing reaches Yalidine) keeps the panel and what was typed; sending again
// hands the order over once and records it.
TEST_F(YalidineDialogsTest, SendPanelKeepsWhatWasTypedWhenTheSendFails)
{
    YalidineDestination* d = openSend({{"shippingCity", "2"}});
    ASSERT_NE(d, nullptr);
    typeInto(QStringLiteral("customerName"), QStringLiteral("Amina Haddad"));
    find<QPlainTextEdit>(QStringLiteral("address"))->setPlainText(QStringLiteral("7 rue Didouche"));
    selvo::testing::Answer down;
    down.status = 503;
    down.body = "<html>Service Unavailable</html>";
    down.contentType = "text/html";
    sharedServer().script("GET", "/orders/s-1", down, 1);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitUntil([this] { return !formCard().isEmpty(); }));
    EXPECT_NE(find<QWidget>(QStringLiteral("yalidineSendPanel")), nullptr);
    EXPECT_FALSE(find<BusyButton>(QStringLiteral("formDialogSubmit"))->isBusy());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("customerName"))->text(), QStringLiteral("Amina Haddad"));
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("address"))->toPlainText(), QStringLiteral("7 rue Didouche"));
    EXPECT_TRUE(sentBodies().empty());

    // Pressed twice before the answer: one hand-over.
    auto* submit = find<QPushButton>(QStringLiteral("formDialogSubmit"));
    QTest::mouseClick(submit, Qt::LeftButton);
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return find<QWidget>(QStringLiteral("yalidineSendPanel")) == nullptr || !topRoute(); }))
        << formCard().toStdString();
    settle();
    ASSERT_EQ(sentBodies().size(), 1u);
    EXPECT_EQ(sentBodies().front()[0]["firstname"], "Amina Haddad");
    EXPECT_EQ(sentBodies().front()[0]["address"], "7 rue Didouche");
    EXPECT_TRUE(yalidineTrackingId(YalidineTestEnv::serverOrder("s-1")).has_value());
}

// The panel closed by Escape while its send is on its way: the answer still
// tells how the send ended, a refusal as much as a parcel made.
TEST_F(YalidineDialogsTest, SendPanelClosedWhileItsSendIsOnItsWayStillTellsHowItEnded)
{
    struct Case {
        const char* what;
        bool refused;
        QString shown;
    } cases[] = {
        {"refused", true, QStringLiteral("Commune non desservie")},
        {"sent", false, QStringLiteral("Order sent successfully")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused) {
            CourierScript refused;
            refused.status = 422;
            refused.body = ordered_json{{"message", "Commune non desservie"}};
            courierBook().script("yalidine", "send", refused);
        }
        selvo::testing::AnswerGate gate;
        sharedServer().route("POST", "/stores/s1/integrations/yalidine/send", gate.holdThenPass());
        const std::size_t before = sentBodies().size();
        ASSERT_NE(openSend({{"shippingCity", "2"}}), nullptr);
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitUntil([&] { return sentBodies().size() > before; }));
        EXPECT_TRUE(escapeWhileOnItsWay(
            [&] { return find<QWidget>(QStringLiteral("yalidineSendPanel")) == nullptr; }, [&] { gate.open(); },
            [&] { return snackText().contains(c.shown); }))
            << snackText().toStdString();
        advance(12000);
    }
}

// The edit dialog opened with the server's refusals and a pickup point: its
// parts open inside it, never as windows of their own that would take the
// activation (and the keys) from the window, and the refusals show in its card.
TEST_F(YalidineDialogsTest, EditDialogOpensNoWindowOfItsOwn)
{
    const Order order = YalidineTestEnv::seedOrder("e-w", {{"shippingType", "pickup"}, {"shippingCity", "2"}});
    YalidineOrderCreateRequest request;
    request.orderId = "e-w";
    request.firstName = "Amina";
    request.contactPhone = "0555123456";
    request.address = "12 rue des Oliviers";
    request.productList = "Robe kabyle";
    request.price = 2400;
    request.stateCode = "16";
    request.toWilayaName = "Alger";
    request.isStopDesk = true;
    const LaravelValidationError refused("The given data was invalid.", {{"contact_phone", {"The phone is invalid."}}});
    const selvo::testing::WindowsShown windows(window.get());
    auto running = showEditYalidineOrder(window.get(), icons::save(), QStringLiteral("Save changes"), request, refused,
                                         order, YalidineTestEnv::store(), QStringLiteral("Edit order e-w"),
                                         sdkDeliveryCalls());
    auto* d = window->findChild<YalidineDestination*>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(waitUntil([&] { return d->communesLoaded() && !d->loadingCommunes(); }));
    advance(400);
    EXPECT_TRUE(windows.names().isEmpty()) << windows.names().join(QStringLiteral(", ")).toStdString();
    auto* lines = window->findChild<QLabel*>(QStringLiteral("yalidineEditErrorLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isVisibleTo(window.get()));
    EXPECT_TRUE(lines->text().contains(QStringLiteral("The phone is invalid."))) << lines->text().toStdString();
    Route::of(window->findChild<QWidget*>(QStringLiteral("yalidineEditErrors")))->dismiss();
    advance(400);
}

TEST_F(YalidineDialogsTest, EditDialogLoadsOnceAndRefusesDecimals)
{
    const Order order = YalidineTestEnv::seedOrder("e-1", {{"shippingState", nullptr}, {"shippingCity", nullptr}});
    YalidineOrderCreateRequest request;
    request.orderId = "e-1";
    request.firstName = "Amina";
    request.contactPhone = "0555123456";
    request.address = "12 rue des Oliviers";
    request.productList = "Robe kabyle";
    request.price = 2400;
    request.stateCode = "00";
    request.toWilayaName = "unknown";
    sharedServer().clearLog();
    std::optional<YalidineOrderCreateRequest> result;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        result = co_await showEditYalidineOrder(window.get(), icons::save(), QStringLiteral("Save changes"), request,
                                                std::nullopt, order, YalidineTestEnv::store(), QStringLiteral("Edit order e-1"), sdkDeliveryCalls());
        done = true;
    };
    auto running = run();
    auto* d = window->findChild<YalidineDestination*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->selectedStateCode(), QStringLiteral("09"));
    ASSERT_TRUE(waitUntil([&] { return d->communesLoaded(); }));
    typeInto(QStringLiteral("customerName"), QStringLiteral("Amina B."));
    click(find<QCheckBox>(QStringLiteral("insurance")));
    advance(400);
    EXPECT_EQ(YalidineTestEnv::requests("GET", "/cities"),
              std::vector<std::string>{"/api/v1/cities?countryCode=DZ&stateCode=09"});

    typeInto(QStringLiteral("price"), QStringLiteral("1500.5"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("priceMessage"))->text(), QStringLiteral("This field requires a valid integer."));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_FALSE(done);
    EXPECT_EQ(d->request().price, 1500);  // the last whole amount typed; the decimal is never stored
    typeInto(QStringLiteral("price"), QStringLiteral("2600"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->price, 2600);
    EXPECT_EQ(result->firstName, "Amina B.");
    EXPECT_TRUE(result->doInsurance);
    EXPECT_EQ(result->stateCode, "00");  // unchanged until a wilaya is chosen
}

// The edit dialog asks the wilaya's record for the centres of a commune without
// its own; a record that answers after another wilaya was chosen gives that
// wilaya no centre of the first.
TEST_F(YalidineDialogsTest, EditDialogDropsCentresOfTheWilayaLeft)
{
    const Order order = YalidineTestEnv::seedOrder("e-2", {{"shippingState", "31"}, {"shippingCity", nullptr}});
    YalidineOrderCreateRequest request;
    request.orderId = "e-2";
    request.firstName = "Amina";
    request.contactPhone = "0555123456";
    request.address = "12 rue des Oliviers";
    request.productList = "Robe kabyle";
    request.price = 2400;
    request.stateCode = "31";
    request.toWilayaName = "Oran";
    request.toCommuneName = "Gdyel";  // no centre of its own
    auto running = showEditYalidineOrder(window.get(), icons::save(), QStringLiteral("Save changes"), request,
                                         std::nullopt, order, YalidineTestEnv::store(), QStringLiteral("Edit order e-2"),
                                         sdkDeliveryCalls());
    auto* d = window->findChild<YalidineDestination*>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(waitUntil([&] { return d->communesLoaded() && !d->loadingCommunes(); }));
    ASSERT_EQ(d->request().toCommuneName, "Gdyel");

    AnswerGate gate;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    sharedServer().route("GET", "/states", [held = gate.held(), answered](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        held.wait_for(std::chrono::seconds(60));
        *answered = true;
        return std::nullopt;  // the reference record answers
    });
    auto pickup = d->setPickup(true);
    ASSERT_TRUE(waitUntil([&] { return !YalidineTestEnv::requests("GET", "/states").empty(); }));
    d->chooseState(QStringLiteral("16"));
    ASSERT_TRUE(waitUntil([&] { return d->communesLoaded() && !d->loadingCommunes(); }));
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return answered->load() && !d->loadingCenters(); }));
    settle();
    EXPECT_EQ(d->request().stateCode, "16");
    EXPECT_NE(d->request().stopDeskId, std::optional<std::string>("310001"));
    for (const CenterEntry& center : d->centers())
        EXPECT_NE(center.id.toStdString(), "310001");
    topRoute()->dismiss();
    advance(400);
}

// A language chosen while a form is open: its headings, field labels, hints,
// the message under a field, its switches and its pickup centre follow, and
// what was typed stays.
TEST_F(YalidineDialogsTest, FormsFollowALanguageChosenWhileTheyAreOpen)
{
    using i18n::Translations;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<QStringList(const Translations&)> headings;
        std::function<QString(const Translations&)> customerName;
        std::function<QString(const Translations&)> pickup;
    };
    const Order editedOrder = YalidineTestEnv::seedOrder("e-3", {{"shippingState", "16"}, {"shippingCity", "Ain Taya"}});
    const YalidineOrderCreateRequest request{.orderId = "e-3",
                                             .firstName = "Amina",
                                             .contactPhone = "0555123456",
                                             .address = "12 rue des Oliviers",
                                             .toCommuneName = "Ain Taya",
                                             .toWilayaName = "Alger",
                                             .productList = "Robe kabyle",
                                             .price = 2400,
                                             .isStopDesk = true,
                                             .stateCode = "16"};
    std::optional<QCoro::Task<std::optional<YalidineOrderCreateRequest>>> editing;
    const Case cases[] = {
        {"edit dialog",
         [&] {
             editing = showEditYalidineOrder(window.get(), icons::save(), QStringLiteral("Save changes"), request,
                                             std::nullopt, editedOrder, YalidineTestEnv::store(), QStringLiteral("Edit order e-3"),
                                             sdkDeliveryCalls());
         },
         [](const Translations& t) {
             return QStringList{t.yalidine().dialog().customerInformation(), t.yalidine().dialog().deliveryInformation(),
                                t.ordersView().dialogs().parcelInformation()};
         },
         [](const Translations& t) { return t.app().orders().dialogs().yalidine().customerName(); },
         [](const Translations& t) { return t.yalidine().dialog().deliveryToPickupPoint(); }},
        {"send panel", [&] { openSend({{"shippingType", "pickup"}, {"shippingCity", "2"}}); },
         [](const Translations& t) {
             const auto& y = t.yalidine().dialog();
             return QStringList{y.customerInformation(), y.deliveryInformation(), y.productInformation(),
                                y.deliveryInformation()};
         },
         [](const Translations& t) { return t.yalidine().dialog().customerName(); },
         [](const Translations& t) { return t.yalidine().dialog().pickupFromCenter(); }},
    };
    const auto labelsOf = [](QWidget* widget) {
        QStringList texts;
        for (auto* label : widget->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(1280, 800, Language::en);
        c.open();
        auto* d = window->findChild<YalidineDestination*>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(waitUntil([&] { return d->communesLoaded() && !d->loadingCenters(); }));
        settle();
        typeInto(QStringLiteral("price"), QStringLiteral("1500.5"));
        typeInto(QStringLiteral("customerName"), QStringLiteral("Amina B."));
        const Translations& english = i18n::translationsOf(window.get());
        const QString englishHint = english.yalidine().dialog().exampleSmartphoneBooksClothes();
        const QString englishName = c.customerName(english);

        selvo::testing::runTask(scope->setLanguage(Language::fr));
        settle();
        const Translations& french = i18n::translationsOf(window.get());
        ASSERT_NE(c.customerName(french), englishName);
        QStringList headings;
        for (auto* heading : window->findChildren<QLabel*>(QStringLiteral("sectionTitle")))
            if (heading->isVisible())
                headings << heading->text();
        EXPECT_EQ(headings, c.headings(french));
        auto* name = find<QWidget>(QStringLiteral("customerNameField"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(labelsOf(name).contains(c.customerName(french))) << labelsOf(name).join('|').toStdString();
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("customerName"))->text(), QStringLiteral("Amina B."));
        EXPECT_EQ(find<QLabel>(QStringLiteral("priceMessage"))->text(), french.yalidine().fieldRules().wholeNumber());
        QString hint;
        if (auto* line = find<QLineEdit>(QStringLiteral("productList")))
            hint = line->placeholderText();
        else if (auto* area = find<QPlainTextEdit>(QStringLiteral("productList")))
            hint = area->placeholderText();
        EXPECT_EQ(hint, french.yalidine().dialog().exampleSmartphoneBooksClothes());
        EXPECT_NE(hint, englishHint);
        EXPECT_TRUE(labelsOf(find<QWidget>(QStringLiteral("pickupRow"))).contains(c.pickup(french)));
        auto* centre = find<QWidget>(QStringLiteral("yalidineCenterSelect"));
        ASSERT_NE(centre, nullptr);
        EXPECT_TRUE(labelsOf(centre).contains(french.yalidine().dialog().pickupCenter()));
        EXPECT_EQ(find<QComboBox>(QStringLiteral("yalidineCenter"))->itemText(0), french.yalidine().dialog().selectPickupCenter());
        topRoute()->dismiss();
        advance(400);
    }
}

// The amount fields name the store's dinar in the language shown, also after a
// switch while the panel is open (the store keeps its own "DA").
TEST_F(YalidineDialogsTest, SendPanelAmountsNameTheCurrencyInTheLanguageShown)
{
    open(1280, 800, Language::en);
    ASSERT_NE(openSend({{"shippingState", "16"}}), nullptr);
    const auto labelsOf = [this](const char* field) {
        QStringList texts;
        if (auto* box = find<QWidget>(QString::fromLatin1(field)))
            for (auto* label : box->findChildren<QLabel*>())
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    };
    EXPECT_TRUE(labelsOf("priceField").contains(QStringLiteral("(DA)"))) << labelsOf("priceField").toStdString();
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    for (const char* field : {"priceField", "declaredValueField"}) {
        const QString labels = labelsOf(field);
        EXPECT_TRUE(labels.contains(QStringLiteral("(دج)"))) << field << ": " << labels.toStdString();
        EXPECT_FALSE(labels.contains(QStringLiteral("DA"))) << field << ": " << labels.toStdString();
    }
}

// Both forms opened from the keys: the first field has the focus, Tab walks the
// fields in reading order to the buttons, Escape closes and the focus goes back
// to the opener, in both directions.
TEST_F(YalidineDialogsTest, FormsFromTheKeys)
{
    const auto walk = [] {
        QStringList walked;
        for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
            walked << QApplication::focusWidget()->objectName();
            if (walked.back() == QStringLiteral("formDialogSubmit"))
                break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return walked.join(QLatin1Char(' ')).toStdString();
    };
    const QString name = QStringLiteral("yalidineSendPanel");
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(1280, 800, language);
        auto* opener = new QPushButton(QStringLiteral("Send"), window.get());
        opener->setObjectName(QStringLiteral("opener"));
        opener->show();
        window->activateWindow();
        opener->setFocus(Qt::TabFocusReason);
        std::function<QCoro::Task<>()> opening;
        std::vector<QCoro::Task<>> running;
        QObject::connect(opener, &QPushButton::clicked, opener, [&] { running.push_back(opening()); });

        const Order order = YalidineTestEnv::seedOrder("s-1", {{"shippingCity", "2"}});
        opening = [&]() { return showSendToYalidineDialog(window.get(), order, YalidineTestEnv::store(), sdkDeliveryCalls()); };
        QTest::keyClick(opener, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return find<QWidget>(name) && find<QWidget>(name)->isVisible(); }));
        auto* d = window->findChild<YalidineDestination*>();
        ASSERT_TRUE(waitUntil([&] { return d && d->communesLoaded() && !d->loadingCenters(); }));
        advance(400);
        EXPECT_EQ(walk(), "customerName contactPhone address yalidineWilayaBox yalidineCommuneBox productList "
                          "weight price length width height declaredValue freeShipping pickup exchange "
                          "formDialogCancel formDialogSubmit");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !topRoute(); }));
        EXPECT_EQ(QApplication::focusWidget(), opener);

        const Order edited = YalidineTestEnv::seedOrder("e-3", {{"shippingState", "09"}});
        YalidineOrderCreateRequest request;
        request.orderId = "e-3";
        request.firstName = "Amina";
        request.stateCode = "09";
        std::optional<YalidineOrderCreateRequest> result;
        bool done = false;
        opening = [&]() -> QCoro::Task<> {
            result = co_await showEditYalidineOrder(window.get(), icons::save(), QStringLiteral("Save"), request, std::nullopt,
                                                    edited, YalidineTestEnv::store(), QStringLiteral("Edit"), sdkDeliveryCalls());
            done = true;
        };
        QTest::keyClick(opener, Qt::Key_Space);
        d = window->findChild<YalidineDestination*>();
        ASSERT_TRUE(waitUntil([&] { return d && d->communesLoaded(); }));
        advance(400);
        EXPECT_EQ(walk(), "customerName contactPhone address yalidineWilayaBox yalidineCommuneBox productList "
                          "price length width height weight insurance freeShipping pickup "
                          "formDialogCancel formDialogSubmit");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return done && !topRoute(); }));
        EXPECT_FALSE(result);
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

// The wilaya, commune and centre chosen from the keys: the control chosen in
// keeps the focus while the destination redraws and loads, so Tab goes on
// from it (the pickers were made again on every change and the focus fell
// back to the first field).
TEST_F(YalidineDialogsTest, DestinationChosenFromTheKeysKeepsTheFocus)
{
    const auto pick = [this](const QString& picker, const QString& startsWith) {
        auto* box = find<QWidget>(picker + QStringLiteral("Box"));
        QTest::keyClick(box, Qt::Key_Space);
        auto* menu = find<QMenu>(picker + QStringLiteral("Menu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(startsWith))
                wanted = action;
        ASSERT_NE(wanted, nullptr) << startsWith.toStdString();
        for (int i = 0; i < 80 && menu->activeAction() != wanted; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), wanted);
        QTest::keyClick(menu, Qt::Key_Return);
        settle();
        window->activateWindow();
    };
    // The window's own focus: the menu's window closing may leave it inactive here.
    const auto focusName = [this] {
        QWidget* f = window->focusWidget();
        return (f ? f->objectName() + QLatin1Char('/') + QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("none"))
            .toStdString();
    };
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(1280, 800, language);
        window->activateWindow();
        YalidineDestination* d = openSend({{"shippingCity", "2"}});
        ASSERT_NE(d, nullptr);
        find<QWidget>(QStringLiteral("address"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(focusName(), "yalidineWilayaBox/QWidget");

        pick(QStringLiteral("yalidineWilaya"), QStringLiteral("09"));
        ASSERT_TRUE(waitUntil([&] { return d->selectedStateCode() == QStringLiteral("09") && d->communesLoaded() && !d->loadingCommunes(); }));
        advance(400);
        EXPECT_EQ(focusName(), "yalidineWilayaBox/QWidget");
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(focusName(), "yalidineCommuneBox/QWidget");
        pick(QStringLiteral("yalidineCommune"), language == Language::ar ? QString() : QStringLiteral("Boufarik"));
        advance(400);
        EXPECT_FALSE(d->request().toCommuneName.empty());
        EXPECT_EQ(focusName(), "yalidineCommuneBox/QWidget");
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusName(), "productList/QPlainTextEdit");
        topRoute()->dismiss();
        advance(400);

        // A centre picked with the arrows in its drop-down.
        d = openSend({{"shippingType", "pickup"}, {"shippingCity", "2"}});
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->request().stopDeskId, "160201");
        auto* centre = find<QComboBox>(QStringLiteral("yalidineCenter"));
        ASSERT_NE(centre, nullptr);
        centre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(centre, Qt::Key_Down);
        advance(400);
        EXPECT_EQ(d->request().stopDeskId, "160202");
        EXPECT_EQ(window->focusWidget(), centre);
        EXPECT_EQ(find<QComboBox>(QStringLiteral("yalidineCenter")), centre);
        topRoute()->dismiss();
        advance(400);
    }
}

// Screenshots of the three forms in each language.
// While its batch is on its way the bulk dialog stays open: Escape, a click
// on the backdrop and its close and cancel buttons wait for the outcome (a
// dialog closed then hid which parcels were made); after it, Escape closes.
TEST_F(YalidineDialogsTest, BulkDialogStaysOpenWhileItsBatchRuns)
{
    std::vector<Order> orders{YalidineTestEnv::seedOrder("q1", {{"shippingState", "16"}, {"shippingCity", "Hydra"}}),
                              YalidineTestEnv::seedOrder("q2", {{"shippingState", "16"}, {"shippingCity", "Hydra"}})};
    CourierScript slow;
    slow.delay = std::chrono::milliseconds(500);  // under the courier time-out
    courierBook().script("yalidine", "sendMany", slow);
    bool ended = false;
    std::function<QCoro::Task<>()> opening = [&]() -> QCoro::Task<> {
        co_await showBulkSendToYalidineDialog(window.get(), orders, YalidineTestEnv::store(), sdkDeliveryCalls());
        ended = true;
    };
    auto running = opening();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineBulkSend*>() != nullptr; }));
    QPointer<YalidineBulkSend> bulk = window->findChild<YalidineBulkSend*>();
    advance(400);
    ASSERT_TRUE(bulk->validateAllOrders() == std::nullopt) << bulk->validateAllOrders()->toStdString();
    click(find<QPushButton>(QStringLiteral("yalidineStartSending")));
    ASSERT_TRUE(waitUntil([&] { return bulk && bulk->sendingAll(); }));

    Route* route = topRoute();
    ASSERT_NE(route, nullptr);
    QTest::keyClick(route, Qt::Key_Escape);
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
    click(find<QToolButton>(QStringLiteral("yalidineBulkClose")));
    click(find<QPushButton>(QStringLiteral("yalidineBulkCancel")));
    settle();
    EXPECT_FALSE(route->isCompleted());
    ASSERT_TRUE(waitUntil([&] { return bulk && !bulk->sendingAll(); }));
    EXPECT_EQ(bulk->successCount(), 2);
    EXPECT_FALSE(ended);

    QTest::keyClick(topRoute(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return ended && !topRoute(); }));
}

// The bulk dialog's notices (the batch sent, nothing left to send) read in the
// language the merchant switches to while they show.
TEST_F(YalidineDialogsTest, BulkNoticesFollowALanguageSwitch)
{
    std::vector<Order> orders{YalidineTestEnv::seedOrder("n1", {{"shippingState", "16"}, {"shippingCity", "Hydra"}}),
                              YalidineTestEnv::seedOrder("n2", {{"shippingState", "16"}, {"shippingCity", "Hydra"}})};
    auto running = showBulkSendToYalidineDialog(window.get(), orders, YalidineTestEnv::store(), sdkDeliveryCalls());
    ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineBulkSend*>() != nullptr; }));
    QPointer<YalidineBulkSend> bulk = window->findChild<YalidineBulkSend*>();
    advance(400);
    const auto switchTo = [&](Language language) -> const i18n::Translations& {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        return i18n::translationsOf(window.get());
    };
    const auto toldAfterSwitch = [&](const std::function<QString(const YalidineBulkTexts&)>& told) {
        ASSERT_TRUE(waitUntil([&] { return snackText().contains(told(yalidineBulkTexts(i18n::translationsOf(window.get()))));
        })) << snackText().toStdString();
        for (const Language language : {Language::fr, Language::ar}) {
            const QString shown = told(yalidineBulkTexts(switchTo(language)));
            EXPECT_TRUE(snackText().contains(shown)) << snackText().toStdString() << " / " << shown.toStdString();
        }
        switchTo(Language::en);
        while (AnimatedSnackBar* bar = scope->snackBars()->current()) {
            bar->startExit();
            ASSERT_TRUE(waitUntil([&] { return scope->snackBars()->current() != bar; }));
        }
    };
    click(find<QPushButton>(QStringLiteral("yalidineStartSending")));
    ASSERT_TRUE(waitUntil([&] { return bulk && !bulk->sendingAll() && bulk->successCount() == 2; }));
    toldAfterSwitch([](const YalidineBulkTexts& t) { return t.sentAll(2); });
    click(find<QPushButton>(QStringLiteral("yalidineStartSending")));
    toldAfterSwitch([](const YalidineBulkTexts& t) { return t.noOrdersToSend; });
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    advance(400);
}

// A row of the bulk dialog edited from its screen: the last of two edits is the
// one sent, an edit dismissed leaves the row as it was, and only that row's
// data changes; a row the courier refused, edited and resent, is posted once
// and shows the new outcome.
TEST_F(YalidineDialogsTest, BulkRowEditsReachTheirOwnParcel)
{
    std::vector<Order> orders{YalidineTestEnv::seedOrder("r1", {{"shippingState", "16"}, {"shippingCity", "Hydra"}}),
                              YalidineTestEnv::seedOrder("r2", {{"shippingState", "16"}, {"shippingCity", "Hydra"}})};
    CourierScript refused;
    refused.create = false;
    refused.body = ordered_json{{"data",
                                 {{"created", {{{"order_id", "r1"}, {"tracking", "yal-R1"}}}},
                                  {"failed", {{{"order_id", "r2"}, {"error", "Commune inconnue"}}}}}}};
    courierBook().script("yalidine", "sendMany", refused);
    auto running = showBulkSendToYalidineDialog(window.get(), orders, YalidineTestEnv::store(), sdkDeliveryCalls());
    ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineBulkSend*>() != nullptr; }));
    QPointer<YalidineBulkSend> bulk = window->findChild<YalidineBulkSend*>();
    auto* rows = window->findChild<YalidineBulkRowsView*>();
    ASSERT_NE(rows, nullptr);
    advance(400);
    const std::string untouched = bulk->rows()[1].request.firstName;

    // Opens the row's edit form by a click at `point`, types a name and ends
    // it with Enter in the field, or Escape.
    const auto editAt = [&](QPoint point, const QString& name, bool keep) {
        Route* bulkRoute = topRoute();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, point);
        ASSERT_TRUE(waitUntil([&] {
            auto* d = window->findChild<YalidineDestination*>();
            return d && d->communesLoaded() && find<QLineEdit>(QStringLiteral("customerName"));
        }));
        advance(400);
        typeInto(QStringLiteral("customerName"), name);
        if (keep) {
            click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        } else {
            QTest::keyClick(topRoute(), Qt::Key_Escape);
            // The typed name is asked about first; Confirm drops it.
            ASSERT_TRUE(waitUntil([&] {
                advance(100);
                return find<QPushButton>(QStringLiteral("confirmAccept")) != nullptr;
            }));
            click(find<QPushButton>(QStringLiteral("confirmAccept")));
        }
        advance(400);
        ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineDestination*>() == nullptr; }));
        EXPECT_EQ(topRoute(), bulkRoute);
    };
    const QPoint first = rows->visualRect(rows->model()->index(0, 0)).center();
    editAt(first, QStringLiteral("Once"), true);
    editAt(first, QStringLiteral("Twice"), true);
    editAt(first, QStringLiteral("Dropped"), false);
    EXPECT_EQ(bulk->rows()[0].request.firstName, "Twice");
    EXPECT_EQ(bulk->rows()[1].request.firstName, untouched);

    sharedServer().clearLog();
    click(find<QPushButton>(QStringLiteral("yalidineStartSending")));
    ASSERT_TRUE(waitUntil([&] { return bulk && !bulk->sendingAll() && bulk->failedCount() == 1; }));
    const auto batches = sharedServer().requests("POST", "/stores/s1/integrations/yalidine/sendMany");
    ASSERT_EQ(batches.size(), 1U);
    const ordered_json parcels = batches[0].json()["parcels"];
    ASSERT_EQ(parcels.size(), 2U);
    EXPECT_EQ(parcels[0]["firstname"], "Twice");
    EXPECT_EQ(parcels[1]["firstname"], untouched.empty() ? std::string("unknown") : untouched);
    advance(400);

    const QRect resend = rows->resendRect(1);
    ASSERT_FALSE(resend.isEmpty());
    // The resend pill is filled with the theme's light container, not with its label's colour.
    const QImage painted = rows->viewport()->grab().toImage();
    const QColor fill = painted.pixelColor(resend.left() + resend.height(), resend.top() + 3);
    const QColor label = RootScope::themeOf(rows).colors.onSecondaryContainer;
    EXPECT_GT(std::abs(fill.lightness() - label.lightness()), 60) << fill.name().toStdString() << " on " << label.name().toStdString();
    sharedServer().clearLog();
    editAt(resend.center(), QStringLiteral("Corrected"), true);
    ASSERT_TRUE(waitUntil([&] { return bulk->rows()[1].isSent(); }));
    const auto sent = sentBodies();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0][0]["firstname"], "Corrected");
    EXPECT_EQ(sent[0][0]["order_id"], "r2");
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "r2"), 1);
    EXPECT_EQ(bulk->failedCount(), 0);
    EXPECT_EQ(bulk->successCount(), 2);
    topRoute()->dismiss();
    advance(400);
}

// The bulk rows from the keys: Up, Down, Home and End walk them with the kit's
// mark on the current row (left to right and right to left), and Enter opens
// the edit of a row only once it shows as current: with the list focused by
// the code, after a click beside it, or with the row scrolled away, the first
// Enter shows the row the next one opens.
TEST_F(YalidineDialogsTest, BulkRowKeysEditOnlyARowShownAsCurrent)
{
    std::vector<Order> orders;
    for (int i = 1; i <= 8; ++i)
        orders.push_back(
            YalidineTestEnv::seedOrder("m" + std::to_string(i), {{"shippingState", "16"}, {"shippingCity", "Hydra"}}));
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        selvo::testing::runTask(scope->setLanguage(language));
        auto running = showBulkSendToYalidineDialog(window.get(), orders, YalidineTestEnv::store(), sdkDeliveryCalls());
        ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineBulkRowsView*>() != nullptr; }));
        auto* rows = window->findChild<YalidineBulkRowsView*>();
        advance(400);
        const auto rect = [&](int row) { return rows->visualRect(rows->model()->index(row, 0)); };
        const auto inView = [&](int row) { return rows->viewport()->rect().intersects(rect(row)); };
        // The mark's colour at the row's left edge, where the row paints nothing of its own.
        const auto marked = [&](int row) {
            const QImage shown = rows->viewport()->grab().toImage();
            return QColor(shown.pixel(rect(row).left() + 5, rect(row).center().y())) == focusRingColor(rows);
        };
        const auto editShown = [&] { return window->findChild<YalidineDestination*>() != nullptr; };
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(rows, k);
            settle();
        };
        const auto closeEdit = [&] {
            ASSERT_TRUE(waitUntil([&] { return editShown() && find<QLineEdit>(QStringLiteral("customerName")); }));
            advance(400);
            QTest::keyClick(topRoute(), Qt::Key_Escape);
            advance(400);
            ASSERT_TRUE(waitUntil([&] { return !editShown(); }));
        };
        rows->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Down);
        ASSERT_EQ(rows->currentIndex().row(), 1);
        EXPECT_TRUE(marked(1));
        EXPECT_FALSE(marked(0));
        key(Qt::Key_End);
        EXPECT_EQ(rows->currentIndex().row(), 7);
        EXPECT_TRUE(inView(7));
        key(Qt::Key_Home);
        key(Qt::Key_Return);
        closeEdit();

        for (const FocusCame came : {FocusCame::byCode, FocusCame::afterAClickBeside, FocusCame::scrolledAway}) {
            SCOPED_TRACE(int(came));
            QLabel* beside = labelBeside(topRoute(), rows);
            ASSERT_NE(beside, nullptr);
            bringFocus(rows, beside, came, came == FocusCame::scrolledAway ? Qt::Key_Home : Qt::Key_Down, [&] { settle(); });
            ASSERT_EQ(QApplication::focusWidget(), rows);
            const int current = rows->currentIndex().row();
            ASSERT_GE(current, 0);
            ASSERT_EQ(inView(current), came != FocusCame::scrolledAway);
            if (came != FocusCame::scrolledAway) {
                EXPECT_FALSE(marked(current));
            }
            key(Qt::Key_Return);
            EXPECT_FALSE(editShown()) << "nothing showed as current";
            EXPECT_EQ(rows->currentIndex().row(), current);
            EXPECT_TRUE(inView(current));
            EXPECT_TRUE(marked(current));
            key(Qt::Key_Return);
            closeEdit();
        }
        topRoute()->dismiss();
        advance(400);
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

// A refused row's "Edit and resend" from the keys, left to right and right to
// left: the arrow towards the row's end reaches the button (none on a sent
// row), Enter opens the edit that resends, the other arrow comes back to the
// row, whose Enter opens the plain edit; the screen reader and the button's
// tooltip name what it opens.
TEST_F(YalidineDialogsTest, BulkRowResendIsReachedFromTheKeys)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        selvo::testing::runTask(scope->setLanguage(language));
        const std::string sent = language == Language::ar ? "ka1" : "ke1";
        const std::string refusedId = language == Language::ar ? "ka2" : "ke2";
        std::vector<Order> orders{YalidineTestEnv::seedOrder(sent, {{"shippingState", "16"}, {"shippingCity", "Hydra"}}),
                                  YalidineTestEnv::seedOrder(refusedId, {{"shippingState", "16"}, {"shippingCity", "Hydra"}})};
        CourierScript refused;
        refused.create = false;
        refused.body = ordered_json{{"data",
                                     {{"created", {{{"order_id", sent}, {"tracking", "yal-" + sent}}}},
                                      {"failed", {{{"order_id", refusedId}, {"error", "Commune inconnue"}}}}}}};
        courierBook().script("yalidine", "sendMany", refused);
        auto running = showBulkSendToYalidineDialog(window.get(), orders, YalidineTestEnv::store(), sdkDeliveryCalls());
        ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineBulkSend*>() != nullptr; }));
        QPointer<YalidineBulkSend> bulk = window->findChild<YalidineBulkSend*>();
        auto* rows = window->findChild<YalidineBulkRowsView*>();
        advance(400);
        click(find<QPushButton>(QStringLiteral("yalidineStartSending")));
        ASSERT_TRUE(waitUntil([&] { return bulk && !bulk->sendingAll() && bulk->failedCount() == 1; }));
        advance(400);
        ASSERT_FALSE(rows->resendRect(1).isEmpty());

        const auto& t = i18n::translationsOf(rows).ordersView().dialogs().ecotrack();
        const QString id = QString::fromStdString(refusedId);
        const Qt::Key towardsEnd = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key towardsStart = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(rows, k);
            settle();
        };
        // Enter opens the row's form; its title tells which edit it is.
        const auto enterOpens = [&](const QString& title) {
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] {
                auto* shown = find<QLabel>(QStringLiteral("formDialogTitle"));
                return shown && find<QLineEdit>(QStringLiteral("customerName")) && shown->text() == title;
            })) << title.toStdString();
            advance(400);
            QTest::keyClick(topRoute(), Qt::Key_Escape);
            advance(400);
            ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineDestination*>() == nullptr; }));
            EXPECT_EQ(QApplication::focusWidget(), rows);
        };
        rows->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Home);
        key(towardsEnd);
        EXPECT_FALSE(rows->keysOnResend()) << "a sent row has no button";
        key(Qt::Key_Down);
        key(towardsEnd);
        ASSERT_EQ(rows->currentIndex().row(), 1);
        EXPECT_TRUE(rows->keysOnResend());
        EXPECT_TRUE(showsFocusMark(rows));
        EXPECT_EQ(rows->accessibleName(), t.editAndSendOrder(id));
        enterOpens(t.editAndSendOrder(id));
        key(towardsStart);
        EXPECT_FALSE(rows->keysOnResend());
        EXPECT_EQ(rows->accessibleName(), t.editOrder(id));
        enterOpens(t.editOrder(id));

        const QRect button = rows->resendRect(1);
        QHelpEvent help(QEvent::ToolTip, button.center(), rows->viewport()->mapToGlobal(button.center()));
        QCoreApplication::sendEvent(rows->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), t.editAndSendOrder(id));
        QToolTip::hideText();
        topRoute()->dismiss();
        advance(400);
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

class YalidineScreenshots : public YalidineDialogsTest, public ::testing::WithParamInterface<Language> {};

TEST_P(YalidineScreenshots, SendEditAndBulk)
{
    const Language language = GetParam();
    const QString suffix = language == Language::ar ? QStringLiteral("ar") : language == Language::fr ? QStringLiteral("fr") : QStringLiteral("en");
    open(1280, 860, language);
    if (language == Language::ar) {
        EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    }

    ASSERT_NE(openSend({{"shippingType", "pickup"}, {"shippingCity", "2"}, {"customerName", "Yasmine Haddad"}}), nullptr);
    shot(QStringLiteral("yalidine_send_panel_") + suffix);
    topRoute()->dismiss();
    advance(400);

    const Order order = YalidineTestEnv::seedOrder("e-2", {{"shippingState", "09"}, {"shippingCity", "7"}});
    YalidineOrderCreateRequest request;
    request.orderId = "e-2";
    request.firstName = "Sofiane Amrani";
    request.contactPhone = "0661234567";
    request.address = "3 rue Ben Boulaid";
    request.productList = "Burnous";
    request.price = 12000;
    request.toCommuneName = "Boufarik";
    request.toWilayaName = "Blida";
    request.stateCode = "09";
    const LaravelValidationError errors("The given data was invalid.", {{"price", {"Le prix dépasse la limite", "Vérifiez le montant"}}});
    const auto& ecotrack = i18n::translationsOf(window.get()).ordersView().dialogs().ecotrack();
    auto editing = showEditYalidineOrder(window.get(), icons::save(), ecotrack.saveChanges(), request, errors, order,
                                         YalidineTestEnv::store(), ecotrack.editOrder(QStringLiteral("e-2")), sdkDeliveryCalls());
    auto* d = window->findChild<YalidineDestination*>();
    ASSERT_TRUE(waitUntil([&] { return d && d->communesLoaded(); }));
    advance(400);
    shot(QStringLiteral("yalidine_edit_dialog_") + suffix);
    topRoute()->dismiss();
    advance(400);

    std::vector<Order> orders{YalidineTestEnv::seedOrder("k1", {{"customerName", "Karim Saidi"}}),
                              YalidineTestEnv::seedOrder("k2", {{"customerName", "Nadia Bouzid"}, {"shippingState", "52"}}),
                              YalidineTestEnv::seedOrder("k3", {{"customerName", "Lina Ferhat"}, {"shippingCity", "Nowhere"}})};
    CourierScript answer;
    answer.create = false;
    answer.body = ordered_json{{"data",
                                {{"created", {{{"order_id", "k1"}, {"tracking", "yal-K1"}}, {{"order_id", "k2"}, {"tracking", "yal-K2"}}}},
                                 {"failed", {{{"order_id", "k3"}, {"error", "Commune inconnue"}}}}}}};
    courierBook().script("yalidine", "sendMany", answer);
    auto bulkOpen = showBulkSendToYalidineDialog(window.get(), orders, YalidineTestEnv::store(), sdkDeliveryCalls());
    ASSERT_TRUE(waitUntil([&] { return window->findChild<YalidineBulkSend*>() != nullptr; }));
    auto* bulk = window->findChild<YalidineBulkSend*>();
    YalidineOrderCreateRequest fixed = bulk->rows()[2].request;
    fixed.toCommuneName = "Hydra";
    bulk->editOrder(2, fixed);
    advance(400);
    click(find<QPushButton>(QStringLiteral("yalidineStartSending")));
    ASSERT_TRUE(waitUntil([&] { return !bulk->sendingAll() && bulk->successCount() == 2; }));
    EXPECT_EQ(bulk->failedCount(), 1);
    advance(400);
    shot(QStringLiteral("yalidine_bulk_dialog_") + suffix);
    topRoute()->dismiss();
    advance(400);
}

INSTANTIATE_TEST_SUITE_P(Languages, YalidineScreenshots, ::testing::Values(Language::ar, Language::fr, Language::en));

}  // namespace
}  // namespace selvo::ui::testing
