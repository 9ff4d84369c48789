// The shipping price editor and its add-states sheet against the stand-in:
// the loaded fields, the bodies sent, a failed load, the sheet's selection.

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_create_view.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "testing/lost_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::shipping_prices {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresTestEnv;

class ShippingPriceEditorTest : public ui::testing::StoreSettingsFixture {
protected:
    QWidget* openEditor(std::optional<QString> id)
    {
        openStore(QStringLiteral("s1"));
        QWidget* view = show(createShippingPriceCreateView(QStringLiteral("s1"), id, sdkShippingPricesCalls(), nullptr));
        return view;
    }
    bool waitLoaded()
    {
        return waitFor([&] {
            settle();
            auto* scroll = find<QWidget>(QStringLiteral("shippingPriceScroll"));
            return scroll && scroll->isVisible();
        });
    }
    [[nodiscard]] QLineEdit* rate(const char* state, const char* kind) const
    {
        auto* row = find<QWidget>(QStringLiteral("stateCard-") + QLatin1String(state));
        return row ? row->findChild<QLineEdit*>(QStringLiteral("rate-") + QLatin1String(kind)) : nullptr;
    }
    void expand(const char* country)
    {
        click(find<QWidget>(QStringLiteral("countryCard-") + QLatin1String(country))->findChild<QToolButton*>(QStringLiteral("countryToggle")));
        settle();
    }
    // The add-states sheet of DZ without `held`; `chosen` takes what it
    // closes with and `done` turns true then.
    QCoro::Task<> openSheet(std::vector<QString> held, std::optional<std::vector<QString>>& chosen, bool& done)
    {
        auto sheet = showAddStatesSheet(window.get(), sdkShippingPricesCalls(), QStringLiteral("DZ"), std::move(held));
        chosen = co_await std::move(sheet);
        done = true;
    }
    void closeRoutes()
    {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                route->dismiss();
        advance(400);
    }
};

TEST_F(ShippingPriceEditorTest, EditingShowsTheStoredRatesAndSendsOnlyTheEditKeys)
{
    openEditor(QStringLiteral("sp-express"));
    ASSERT_TRUE(waitLoaded());
    ASSERT_EQ(StoresTestEnv::server().requests("GET", "/shipping_prices/sp-express").size(), 1u);
    EXPECT_EQ(find<QLabel>(QStringLiteral("shippingPriceTitle"))->text(), QStringLiteral("Express"));
    EXPECT_EQ(rate("75", "home"), nullptr);  // countries start collapsed
    expand("FR");
    ASSERT_NE(rate("75", "home"), nullptr);
    EXPECT_EQ(rate("75", "home")->text(), QStringLiteral("2500"));
    EXPECT_EQ(rate("75", "pickup")->text(), QStringLiteral("1800.5"));
    expand("DZ");
    EXPECT_EQ(rate("16", "pickup")->text(), QString());
    rate("16", "pickup")->clear();
    QTest::keyClicks(rate("16", "pickup"), QStringLiteral(" 350 "));
    QTest::keyClicks(rate("16", "desk"), QStringLiteral("nan"));  // "600nan": not a number
    // A logo and a status written elsewhere while the editor is open stay.
    ordered_json stored = StoresTestEnv::server().item("shipping_prices", "sp-express");
    stored["logoUrl"] = "https://cdn.example.dz/express-new.png";
    stored["status"] = "draft";
    StoresTestEnv::server().put("shipping_prices", stored);
    // A rate that reads as no number refuses the save, sends nothing and takes the focus to be mended;
    // Enter there saves once it reads.
    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == rate("16", "desk"); }));
    EXPECT_TRUE(bodies("PUT", "/shipping_prices/sp-express").empty());
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/shipping_prices/sp-express").size(), 1u);  // nor read again
    rate("16", "desk")->selectAll();
    QTest::keyClicks(rate("16", "desk"), QStringLiteral("600"));
    QTest::keyClick(rate("16", "desk"), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/shipping_prices/sp-express").empty(); }));
    const ordered_json body = bodies("PUT", "/shipping_prices/sp-express")[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::string>{"prices"});
    ASSERT_TRUE(waitFor([&] {
        return StoresTestEnv::server().find("shipping_prices", "sp-express")->at("prices")["DZ"]["16"]["pickup"] == 350;
    }));
    const ordered_json kept = StoresTestEnv::server().item("shipping_prices", "sp-express");
    EXPECT_EQ(kept["logoUrl"], "https://cdn.example.dz/express-new.png");
    EXPECT_EQ(kept["status"], "draft");
    EXPECT_EQ(body["prices"]["DZ"]["16"].dump(), R"({"home":900,"desk":600,"pickup":350})");
    EXPECT_EQ(body["prices"]["FR"]["75"]["pickup"], 1800.5);
    ASSERT_TRUE(waitFor([&] { return navigation->pops == 1; }));
}

// Rates typed and not saved: leaving asks first and Cancel keeps them; an
// untouched or saved editor goes without asking.
TEST_F(ShippingPriceEditorTest, LeavingWithTypedRatesAsksFirst)
{
    openEditor(QStringLiteral("sp-express"));
    ASSERT_TRUE(waitLoaded());
    ASSERT_TRUE(navigation->leaveCheck);
    std::optional<bool> answer;
    const auto ask = [&]() -> QCoro::Task<> {
        answer.reset();
        auto asking = navigation->leaveCheck(QStringLiteral("/stores/s1/orders"));
        answer = co_await std::move(asking);
    };
    const auto question = [&] { return find<QPushButton>(QStringLiteral("confirmCancel")); };

    auto untouched = ask();
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(question(), nullptr);

    expand("FR");
    rate("75", "home")->clear();
    QTest::keyClicks(rate("75", "home"), QStringLiteral("3000"));
    auto typed = ask();
    ASSERT_TRUE(waitFor([&] { return question() && question()->isVisible(); }));
    click(question());
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(rate("75", "home")->text(), QStringLiteral("3000"));

    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    ASSERT_TRUE(waitFor([&] { return navigation->pops == 1; }));
    auto saved = ask();
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}

// A courier's rates copied into the price (or a teammate's edit) while the
// editor is open: the save sends the state changed here over the server's
// table, so the rate written elsewhere stays.
TEST_F(ShippingPriceEditorTest, ASaveKeepsRatesWrittenElsewhereWhileTheEditorWasOpen)
{
    openEditor(QStringLiteral("sp-express"));
    ASSERT_TRUE(waitLoaded());
    expand("DZ");
    rate("16", "pickup")->clear();
    QTest::keyClicks(rate("16", "pickup"), QStringLiteral("350"));
    ordered_json stored = StoresTestEnv::server().item("shipping_prices", "sp-express");
    stored["prices"]["FR"]["75"]["pickup"] = 1900;
    StoresTestEnv::server().put("shipping_prices", stored);
    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/shipping_prices/sp-express").empty(); }));
    const ordered_json body = bodies("PUT", "/shipping_prices/sp-express")[0];
    EXPECT_EQ(body["prices"]["DZ"]["16"]["pickup"], 350);
    EXPECT_EQ(body["prices"]["FR"]["75"]["pickup"], 1900);
    ASSERT_TRUE(waitFor([&] { return navigation->pops == 1; }));
}

// One state's rates changed here and by a teammate meanwhile: the save sends
// the rate typed here over theirs, so the teammate's other rate of that state
// stays. One they set on the same rate to another value is told first, with
// nothing sent; the save after it sends the rate typed here.
TEST_F(ShippingPriceEditorTest, ASaveKeepsTheOtherRatesOfAStateATeammateChanged)
{
    openEditor(QStringLiteral("sp-express"));
    ASSERT_TRUE(waitLoaded());
    expand("DZ");
    rate("16", "pickup")->clear();
    QTest::keyClicks(rate("16", "pickup"), QStringLiteral("350"));
    ordered_json stored = StoresTestEnv::server().item("shipping_prices", "sp-express");
    stored["prices"]["DZ"]["16"]["home"] = 950;
    stored["prices"]["DZ"]["16"]["pickup"] = 300;
    StoresTestEnv::server().put("shipping_prices", stored);
    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("shippingPriceError"))->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("shippingPriceError"))->text(),
              QStringLiteral("A rate or detail you changed was changed elsewhere meanwhile, so nothing was saved. "
                             "The form keeps your values; saving again puts them in place of those."));
    EXPECT_TRUE(bodies("PUT", "/shipping_prices/sp-express").empty());
    EXPECT_EQ(navigation->pops, 0);
    EXPECT_EQ(rate("16", "pickup")->text(), QStringLiteral("350"));
    shot(QStringLiteral("shipping_price_changed_meanwhile_en"));

    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    ASSERT_TRUE(waitFor([&] { return !bodies("PUT", "/shipping_prices/sp-express").empty(); }));
    const ordered_json sent = bodies("PUT", "/shipping_prices/sp-express")[0]["prices"]["DZ"]["16"];
    EXPECT_EQ(sent["home"], 950);
    EXPECT_EQ(sent["desk"], stored["prices"]["DZ"]["16"]["desk"]);
    EXPECT_EQ(sent["pickup"], 350);
    ASSERT_TRUE(waitFor([&] { return navigation->pops == 1; }));
}

TEST_F(ShippingPriceEditorTest, AFailedLoadShowsTheErrorAndSavesNothing)
{
    StoresTestEnv::server().script("GET", "/shipping_prices/sp-express", Answer::json(500, {{"message", "boom"}}), 1);
    openEditor(QStringLiteral("sp-express"));
    ASSERT_TRUE(waitLoaded());
    auto* error = find<QLabel>(QStringLiteral("shippingPriceError"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("boom"));  // the server's words, never its status line
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    shot(QStringLiteral("shipping_price_failed_en"));
    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("shippingPriceName")), Qt::Key_Return);
    settle();
    advance(200);
    EXPECT_TRUE(StoresTestEnv::server().requests("PUT", "/shipping_prices/sp-express").empty());
}

TEST_F(ShippingPriceEditorTest, ACreateSendsTheNewPriceAndCloses)
{
    openEditor(std::nullopt);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(find<QLabel>(QStringLiteral("shippingPriceTitle"))->text(), QStringLiteral("Add a shipping price"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("shippingPriceName")), QStringLiteral("Relais"));
    ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("countrySelector"))->isEnabled(); }));
    auto* selector = find<QPushButton>(QStringLiteral("countrySelector"));
    const auto menus = [&] { return window->findChildren<QMenu*>(QStringLiteral("countrySelectorMenu")); };
    click(selector);
    advance(200);
    ASSERT_EQ(menus().size(), 1);
    QMenu* menu = menus().front();
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    const qsizetype options = menu->actions().size();
    // A second click on the selector closes its menu; the next shows the same options again.
    click(selector);
    EXPECT_TRUE(waitFor([&] { return !menu->isVisible(); }));
    EXPECT_EQ(menus().size(), 1);
    click(selector);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->actions().size(), options);
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("countryOption-TN"))
            action->trigger();
    settle();
    auto snacks = recordSnacks();
    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    ASSERT_TRUE(waitFor([&] { return !bodies("POST", "/shipping_prices").empty(); }));
    EXPECT_EQ(bodies("POST", "/shipping_prices")[0].dump(),
              R"({"id":null,"metadata":{},"name":"Relais","logoUrl":null,"storeId":"s1","prices":{"TN":{}},"status":"published"})");
    ASSERT_TRUE(waitFor([&] {
        advance(50);
        return navigation->pops == 1;
    }));
    EXPECT_NE(std::find(snacks->begin(), snacks->end(), QStringLiteral("Shipping price created")), snacks->end());
}

// A create whose answer was lost may have made the price: the next Save looks
// for it and saves over it, so the store never holds the price twice; one that
// did not land is sent again.
TEST_F(ShippingPriceEditorTest, ASaveAfterALostCreateAnswerMakesThePriceOnce)
{
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "landed" : "not landed");
        StoresTestEnv::server().clearLog();
        const ShippingPricesCallsRef inner = sdkShippingPricesCalls();
        auto calls = std::make_shared<ShippingPricesCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->createPrice = [inner, tries, lands](ShippingPriceCreate body) {
            return selvo::testing::answerLostIf<ShippingPrice>(
                (*tries)++ == 0, lands, [inner](ShippingPriceCreate b) { return inner->createPrice(std::move(b)); },
                std::move(body));
        };
        openStore(QStringLiteral("s1"));
        std::unique_ptr<QWidget> view(show(createShippingPriceCreateView(QStringLiteral("s1"), std::nullopt, calls, nullptr)));
        ASSERT_TRUE(waitLoaded());
        const QString name = lands ? QStringLiteral("Relais perdu") : QStringLiteral("Relais jamais parti");
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("shippingPriceName")), name);
        auto* submit = find<QPushButton>(QStringLiteral("shippingPriceSubmit"));
        click(submit);
        ASSERT_TRUE(waitFor([&] {
            auto* failed = find<QLabel>(QStringLiteral("shippingPriceError"));
            return failed && failed->isVisible();
        }));
        EXPECT_EQ(navigation->pops, 0);
        click(submit);
        ASSERT_TRUE(waitFor([&] {
            advance(50);
            return navigation->pops == 1;
        }));
        int held = 0;
        for (const auto& price : StoresTestEnv::server().items("shipping_prices"))
            held += price["name"] == name.toStdString() ? 1 : 0;
        EXPECT_EQ(held, 1);
        EXPECT_EQ(*tries, lands ? 1 : 2);
        navigation->pops = 0;
        view.reset();
        settle();
    }
}

// Without a name nothing is sent: the field says why and takes the focus;
// once named, Enter in it saves.
TEST_F(ShippingPriceEditorTest, ACreateWithoutANameSendsNothing)
{
    openEditor(std::nullopt);
    ASSERT_TRUE(waitLoaded());
    auto* name = find<QLineEdit>(QStringLiteral("shippingPriceName"));
    ASSERT_NE(name, nullptr);
    click(find<QPushButton>(QStringLiteral("shippingPriceSubmit")));
    QTest::keyClick(name, Qt::Key_Return);
    advance(300);
    EXPECT_TRUE(bodies("POST", "/shipping_prices").empty());
    auto* message = find<QLabel>(QStringLiteral("shippingPriceNameMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_FALSE(message->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), name);

    QTest::keyClicks(name, QStringLiteral("Relais"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !bodies("POST", "/shipping_prices").empty(); }));
    EXPECT_EQ(bodies("POST", "/shipping_prices")[0]["name"], "Relais");
}

TEST_F(ShippingPriceEditorTest, TheStatesSheetSelectsWhatItLists)
{
    openEditor(std::nullopt);
    ASSERT_TRUE(waitLoaded());
    std::optional<std::vector<QString>> chosen;
    bool done = false;
    const std::vector<QString> held = {QStringLiteral("16"), QStringLiteral("09")};
    auto run = [&]() -> QCoro::Task<> {
        auto sheet = showAddStatesSheet(window.get(), sdkShippingPricesCalls(), QStringLiteral("DZ"), held);
        chosen = co_await std::move(sheet);
        done = true;
    };
    auto task = run();
    ASSERT_TRUE(waitFor([&] {
        settle();
        auto* list = find<QListWidget>(QStringLiteral("statesList"));
        return list && list->count() == 3;
    }));
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/states")[0].queryValues("countryCode"), std::vector<std::string>{"DZ"});
    click(find<QPushButton>(QStringLiteral("statesSelectAll")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("statesCount"))->text(), QStringLiteral("3 selected"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("statesAdd"))->text(), QStringLiteral("Add 3 state(s)"));
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("statesSelectAllBox"))->isChecked());
    shot(QStringLiteral("shipping_price_states_en"));

    closeRoutes();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(chosen);  // dismissed

    // Two hidden choices and two listed unchosen: the box stays unticked.
    done = false;
    const std::vector<QString> onlyAlgiers = {QStringLiteral("16")};
    auto again = [&]() -> QCoro::Task<> {
        auto sheet = showAddStatesSheet(window.get(), sdkShippingPricesCalls(), QStringLiteral("DZ"), onlyAlgiers);
        chosen = co_await std::move(sheet);
        done = true;
    };
    auto second = again();
    QListWidget* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        settle();
        list = find<QListWidget>(QStringLiteral("statesList"));
        return list && list->isVisible() && list->count() == 4;  // 09, 52, 31, 12
    }));
    auto pickCode = [&](const char* code) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == QLatin1String(code)) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return;
            }
    };
    pickCode("52");
    pickCode("31");
    EXPECT_EQ(find<QLabel>(QStringLiteral("statesCount"))->text(), QStringLiteral("2 selected"));
    find<QLineEdit>(QStringLiteral("statesSearch"))->setText(QStringLiteral("ة"));  // البليدة and تبسة
    settle();
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("statesSelectAllBox"))->isChecked());
    find<QLineEdit>(QStringLiteral("statesSearch"))->clear();
    settle();
    click(find<QPushButton>(QStringLiteral("statesAdd")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (std::vector<QString>{QStringLiteral("52"), QStringLiteral("31")}));  // in the order chosen
}

// The sheet from the keys: the arrows walk the list, Space ticks the state
// under the cursor and counts it, the cursor stays where it was, Enter adds
// what was ticked.
TEST_F(ShippingPriceEditorTest, TheStatesSheetPicksFromTheKeys)
{
    openEditor(std::nullopt);
    ASSERT_TRUE(waitLoaded());
    std::optional<std::vector<QString>> chosen;
    bool done = false;
    auto task = openSheet({QStringLiteral("16")}, chosen, done);
    QListWidget* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        settle();
        list = find<QListWidget>(QStringLiteral("statesList"));
        return list && list->isVisible() && list->count() == 4;  // 09, 52, 31, 12
    }));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("statesCount"))->text(), QStringLiteral("2 selected"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("statesAdd"))->isEnabled());
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("52"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Space);  // and off again
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("statesCount"))->text(), QStringLiteral("2 selected"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (std::vector<QString>{QStringLiteral("09"), QStringLiteral("52")}));
}

// A price keys a wilaya by its number unpadded ("9"), as orders do, while the
// states list pads it ("09"): the row shows the wilaya's name, and the sheet
// does not offer it again.
TEST_F(ShippingPriceEditorTest, AStateKeyedWithoutItsLeadingZeroIsTheListedOne)
{
    ordered_json price = StoresTestEnv::server().item("shipping_prices", "sp-home");
    price["prices"] = ordered_json::parse(R"({"DZ": {"9": {"home": 700, "desk": 450}}})");
    StoresTestEnv::server().put("shipping_prices", price);
    openEditor(QStringLiteral("sp-home"));
    ASSERT_TRUE(waitLoaded());
    expand("DZ");
    ASSERT_TRUE(waitFor([&] {
        settle();
        auto* blida = find<QWidget>(QStringLiteral("stateCard-9"));
        return blida && blida->findChild<QLabel*>(QStringLiteral("stateLabel"))->text() == QStringLiteral("البليدة");
    }));
    EXPECT_EQ(rate("9", "home")->text(), QStringLiteral("700"));

    std::optional<std::vector<QString>> chosen;
    bool done = false;
    auto task = openSheet({QStringLiteral("9")}, chosen, done);
    QListWidget* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        settle();
        list = find<QListWidget>(QStringLiteral("statesList"));
        return list && list->isVisible() && list->count() == 4;  // 16, 52, 31, 12
    }));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_NE(list->item(i)->data(Qt::UserRole).toString(), QStringLiteral("09"));
    closeRoutes();
    ASSERT_TRUE(waitFor([&] { return done; }));
}

// Opened in English, then switched to Arabic: the button, the "Add states"
// buttons and the countries' and states' names follow; the fixed texts stay.
TEST_F(ShippingPriceEditorTest, FollowsALanguageChange)
{
    openEditor(QStringLiteral("sp-express"));
    ASSERT_TRUE(waitLoaded());
    expand("FR");
    auto* submit = find<QPushButton>(QStringLiteral("shippingPriceSubmit"));
    auto* france = find<QWidget>(QStringLiteral("countryCard-FR"));
    ASSERT_TRUE(waitFor([&] {
        settle();
        auto* paris = find<QWidget>(QStringLiteral("stateCard-75"));
        return paris && paris->findChild<QLabel*>(QStringLiteral("stateLabel"))->text() == QStringLiteral("Paris");
    }));
    EXPECT_EQ(submit->text(), QStringLiteral("Save"));
    EXPECT_EQ(france->findChild<QLabel*>(QStringLiteral("countryLabel"))->text(), QStringLiteral("France"));
    EXPECT_EQ(france->findChild<QPushButton*>(QStringLiteral("addStates"))->text(), QStringLiteral("Add states"));

    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    EXPECT_EQ(submit->text(), QStringLiteral("حفظ"));
    EXPECT_EQ(france->findChild<QLabel*>(QStringLiteral("countryLabel"))->text(), QStringLiteral("فرنسا"));
    EXPECT_EQ(france->findChild<QPushButton*>(QStringLiteral("addStates"))->text(), QStringLiteral("إضافة ولايات"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("stateCard-75"))->findChild<QLabel*>(QStringLiteral("stateLabel"))->text(),
              QStringLiteral("باريس"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("shippingPriceTitle"))->text(), QStringLiteral("Express"));
}

TEST_F(ShippingPriceEditorTest, Screenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1000, 720, language);
        openEditor(QStringLiteral("sp-express"));
        ASSERT_TRUE(waitLoaded());
        expand("FR");
        shot(QStringLiteral("shipping_price_edit_") + suffixOf(language));
        click(find<QWidget>(QStringLiteral("countryCard-FR"))->findChild<QPushButton*>(QStringLiteral("addStates")));
        ASSERT_TRUE(waitFor([&] {
            settle();
            auto* list = find<QListWidget>(QStringLiteral("statesList"));
            return list && list->isVisible() && list->count() == 1;  // Rhône; Paris is held
        }));
        shot(QStringLiteral("shipping_price_states_") + suffixOf(language));
        closeRoutes();
        openEditor(std::nullopt);
        ASSERT_TRUE(waitLoaded());
        shot(QStringLiteral("shipping_price_create_") + suffixOf(language));
    }
}

}  // namespace
}  // namespace selvo::ui::shipping_prices
