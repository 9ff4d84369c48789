// The languages, currencies and countries pages against the stand-in: the
// working copy, the sheets, the confirmed removals and what each save sends.

#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

// The pages over the SDK's calls.
QWidget* currenciesPage(const QString& storeId, QWidget* parent)
{
    return createCurrenciesSettingsPage(storeId, sdkStoreSettingsCalls(), parent);
}
QWidget* countriesPage(const QString& storeId, QWidget* parent)
{
    return createCountriesSettingsPage(storeId, sdkStoreSettingsCalls(), parent);
}

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresTestEnv;

constexpr const char* kThreeLanguages =
    R"([{"code":"ar","name":"Arabic","nativeName":"العربية","rtl":true},{"code":"fr","name":"French","nativeName":"Français","rtl":false},)"
    R"({"code":"en","name":"English","nativeName":"English","rtl":false}])";

class LocalePagesTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        for (const char* id : {"s1", "s6"})
            m_seed[id] = seedStore(id);
    }
    // `store` with its configs keys replaced (null for none), then the page.
    void open(QWidget* (*create)(const QString&, QWidget*), const QString& prefix,
              std::vector<std::pair<const char*, const char*>> keys, const std::string& store = "s1")
    {
        ordered_json record = m_seed[store];
        for (const auto& [key, value] : keys)
            record["configs"][key] = ordered_json::parse(value);
        StoresTestEnv::server().put("stores", record);
        m_prefix = prefix;
        openStore(QString::fromStdString(store));
        page = show(create(QString::fromStdString(store), nullptr));
        ASSERT_TRUE(waitFor([&] {
            settle();
            return find<QWidget>(m_prefix + QStringLiteral("List")) != nullptr;
        }));
    }
    [[nodiscard]] QWidget* row(const char* code) const
    {
        return find<QWidget>(m_prefix + QStringLiteral("Row-") + QLatin1String(code));
    }
    // The texts a row shows, label by label.
    [[nodiscard]] QStringList rowTexts(const char* code) const
    {
        QStringList shown;
        if (QWidget* entry = row(code))
            for (const QLabel* label : entry->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    shown << label->text();
        return shown;
    }
    void press(const char* code, const QString& button)
    {
        click(row(code)->findChild<QToolButton*>(button));
        advance(300);
    }
    void confirm()
    {
        auto* button = find<QPushButton>(QStringLiteral("localeRemoveConfirm"));
        ASSERT_NE(button, nullptr);
        click(button);
        advance(300);
    }
    [[nodiscard]] bool isDefault(const char* code) const
    {
        return row(code) && row(code)->findChild<QLabel*>(m_prefix + QStringLiteral("DefaultChip")) != nullptr;
    }
    void save()
    {
        click(find<QPushButton>(m_prefix + QStringLiteral("Save")));
        advance(50);
    }
    bool waitForSnack(const std::shared_ptr<std::vector<QString>>& snacks, const QString& text)
    {
        return waitFor([&] {
            advance(50);
            return std::count(snacks->begin(), snacks->end(), text) >= 1;
        });
    }
    void closeRoutes()
    {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                route->dismiss();
        advance(400);
    }
    SettingsSearchableListContent* sheet()
    {
        advance(400);
        return window->findChild<SettingsSearchableListContent*>();
    }

    QWidget* page = nullptr;
    QString m_prefix;
    ordered_json m_seed;
};

TEST_F(LocalePagesTest, LanguagesAreEditedInAWorkingListAndSentWithSave)
{
    open(&createLanguagesSettingsPage, QStringLiteral("languages"), {{"languages", kThreeLanguages}});
    EXPECT_TRUE(isDefault("ar"));
    press("ar", QStringLiteral("languagesDelete"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("localeRemoveMessage"))->text(), QStringLiteral("Do you want to remove العربية?"));
    confirm();
    EXPECT_EQ(row("ar"), nullptr);
    EXPECT_TRUE(isDefault("fr"));
    settle();
    EXPECT_TRUE(storeWrites().empty());  // nothing before Save

    // A custom language with an empty native name is refused in the dialog.
    click(find<QPushButton>(QStringLiteral("languagesAdd")));
    ASSERT_NE(sheet(), nullptr);
    click(find<QPushButton>(QStringLiteral("languagesCustom")));
    advance(400);
    auto snacks = recordSnacks();
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("customLanguageCode")), QStringLiteral(" KAB "));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("customLanguageName")), QStringLiteral("Kabyle"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("customLanguageName")), Qt::Key_Return);
    advance(100);
    EXPECT_EQ(snackText(), QStringLiteral("Please fill in all fields"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("customLanguageNative")), QStringLiteral("Taqbaylit"));
    click(find<QPushButton>(QStringLiteral("customLanguageAdd")));
    advance(400);
    ASSERT_NE(row("kab"), nullptr);

    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const ordered_json configs = storeWrites()[0]["configs"];
    EXPECT_EQ(configs["defaultLanguage"], "fr");
    EXPECT_EQ(configs["languages"].size(), 3u);
    EXPECT_EQ(configs["languages"][2].dump(), R"({"code":"kab","name":"Kabyle","nativeName":"Taqbaylit","rtl":false})");
    EXPECT_EQ(configs["selectedCurrency"], "DZD");
    EXPECT_TRUE(waitForSnack(snacks, QStringLiteral("Updated successfully")));
}

// A save waiting for another write of the store still goes once the page went
// meanwhile, and how it ended is told over the window.
TEST_F(LocalePagesTest, ASaveWaitingItsTurnGoesAndIsToldOnceThePageWent)
{
    // The store's first write of each round waits until released; the page's answers the round's status.
    ui::testing::HeldStoreWrites writes;
    writes.route("s1");
    for (const auto& [code, told] : {std::pair{200, "Updated successfully"}, std::pair{500, "Error"}}) {
        SCOPED_TRACE(code);
        writes.nextRound(code);
        open(&createLanguagesSettingsPage, QStringLiteral("languages"), {{"languages", kThreeLanguages}});
        press("ar", QStringLiteral("languagesDelete"));
        confirm();
        auto snacks = recordSnacks();
        auto* other = new StoreSettingsWriter(window.get(), stores, QStringLiteral("s1"));
        other->writeDetached([](const Store& store) -> std::optional<StoreUpdate> {
            StoreConfigs configs = configsOf(store);
            configs.customStatusEnabled = !configs.customStatusEnabled;
            return configsUpdate(std::move(configs));
        });
        ASSERT_TRUE(waitFor([&] { return writes.puts == 1; }));
        save();
        QPointer<QWidget> left = page;
        delete page;
        page = nullptr;
        ASSERT_TRUE(left.isNull());
        writes.released = true;
        ASSERT_TRUE(waitForSnack(snacks, QString::fromLatin1(told)));
        EXPECT_EQ(writes.puts.load(), 2);
        const auto languages = seedStore("s1")["configs"]["languages"];
        EXPECT_EQ(languages.size(), code == 200 ? 2u : 3u) << languages.dump();
        ASSERT_TRUE(waitFor([&] { return other->pending() == 0; }));
        delete other;
    }
}

TEST_F(LocalePagesTest, LanguagesWithoutADefaultAndAFailedSave)
{
    open(&createLanguagesSettingsPage, QStringLiteral("languages"), {{"languages", kThreeLanguages}, {"defaultLanguage", "null"}});
    auto snacks = recordSnacks();
    save();
    EXPECT_TRUE(waitForSnack(snacks, QStringLiteral("Please select a default language")));
    EXPECT_TRUE(storeWrites().empty());

    press("en", QStringLiteral("languageSetDefault"));
    StoresTestEnv::server().script("PUT", "/stores/s1", Answer::json(422, {{"errors", {{{"message", "refused here"}}}}}), 1);
    snacks->clear();
    save();
    EXPECT_TRUE(waitForSnack(snacks, QStringLiteral("Error")));
    EXPECT_EQ(std::count(snacks->begin(), snacks->end(), QStringLiteral("refused here")), 0);
    EXPECT_TRUE(isDefault("en"));  // the working list stays for another try
}

TEST_F(LocalePagesTest, CurrenciesRetryTheReferenceListAndRemoveWithASaveAtOnce)
{
    StoresTestEnv::server().script("GET", "/currencies", Answer::json(500, {{"message", "down"}}), 1);
    ordered_json s1 = seedStore("s1");
    s1["configs"]["currencies"] = ordered_json::parse(
        R"([{"code":"USD","symbol":"$","precision":2,"rate":1},{"code":"DZD","symbol":"DA","precision":2,"rate":1}])");
    StoresTestEnv::server().put("stores", s1);
    openStore(QStringLiteral("s1"));
    m_prefix = QStringLiteral("currencies");
    page = show(currenciesPage(QStringLiteral("s1"), nullptr));
    ASSERT_TRUE(waitFor([&] { return find<SettingsErrorState>(QStringLiteral("currenciesReferenceFailed")) != nullptr; }));
    EXPECT_TRUE(StoresTestEnv::server().requests("GET", "/currencies")[0].query.empty());
    click(find<SettingsErrorState>(QStringLiteral("currenciesReferenceFailed"))->retryButton());
    // Both rows shown: a row is made before the list shows it.
    ASSERT_TRUE(waitFor([&] {
        settle();
        return row("DZD") != nullptr && rows(QStringLiteral("currenciesRow-")).size() == 2;
    }));
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/currencies").size(), 2u);
    EXPECT_NE(rows(QStringLiteral("currenciesRow-"))[0], row("DZD"));  // the stored order: USD first

    press("DZD", QStringLiteral("currenciesDelete"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("localeRemoveMessage"))->text(), QStringLiteral("Do you want to remove Algerian Dinar?"));
    confirm();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["configs"]["currencies"].dump(), R"([{"code":"USD","symbol":"$","precision":2,"rate":0.0074}])");
    EXPECT_EQ(storeWrites()[0]["configs"]["selectedCurrency"], "USD");

    // The last one: nothing is sent.
    ASSERT_TRUE(waitFor([&] {
        settle();
        return find<QPushButton>(QStringLiteral("currenciesSave")) && find<QPushButton>(QStringLiteral("currenciesSave"))->isEnabled();
    }));
    auto snacks = recordSnacks();
    press("USD", QStringLiteral("currenciesDelete"));
    confirm();
    EXPECT_TRUE(waitForSnack(snacks, QStringLiteral("Please select at least one currency")));
    EXPECT_EQ(storeWrites().size(), 1u);
    EXPECT_NE(find<QWidget>(QStringLiteral("currenciesEmpty")), nullptr);
}

// A row removed from the keys: the row below takes its place, and the focus
// goes to none of its buttons (Enter there would remove that one too).
TEST_F(LocalePagesTest, ARowRemovedFromTheKeysLeavesTheFocusOffTheNextRow)
{
    struct Case {
        QWidget* (*create)(const QString&, QWidget*);
        const char* prefix;
        std::pair<const char*, const char*> key;
        const char* gone;
        const char* next;
    };
    const Case cases[] = {
        {&createLanguagesSettingsPage, "languages", {"languages", kThreeLanguages}, "ar", "fr"},
        {&currenciesPage, "currencies",
         {"currencies", R"([{"code":"USD","symbol":"$","precision":2,"rate":1},{"code":"DZD","symbol":"DA","precision":2,"rate":1}])"},
         "USD", "DZD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        open(c.create, QString::fromLatin1(c.prefix), {c.key});
        ASSERT_TRUE(waitFor([&] {
            settle();
            return row(c.gone) && row(c.next) && rows(m_prefix + QStringLiteral("Row-"))[0] == row(c.gone);
        }));
        ASSERT_TRUE(deleteFromTheKeys(row(c.gone)->findChild<QToolButton*>(m_prefix + QStringLiteral("Delete")),
                                      QStringLiteral("localeRemoveConfirm")));
        ASSERT_TRUE(waitFor([&] {
            settle();
            return row(c.gone) == nullptr && row(c.next) && topRoute() == nullptr;
        }));
        advance(400);
        EXPECT_FALSE(focusIn(row(c.next)));
    }
}

// A page open while another screen writes the same list shows what was
// written, and its save keeps it beside the changes made on the page.
TEST_F(LocalePagesTest, AListWrittenElsewhereStaysBesideTheChangesMadeHere)
{
    open(&createLanguagesSettingsPage, QStringLiteral("languages"), {{"languages", kThreeLanguages}});
    press("en", QStringLiteral("languagesDelete"));
    confirm();  // not saved yet
    writeConfigsElsewhere([](StoreConfigs& configs) {
        std::vector<StoreLanguageConfig> languages(configs.languages.begin(), configs.languages.end());
        languages.push_back({"de", "German", "Deutsch", false});
        configs.languages = List<StoreLanguageConfig>(std::move(languages));
    });
    ASSERT_TRUE(waitFor([&] {
        settle();
        return row("de") != nullptr;
    }));
    EXPECT_EQ(row("en"), nullptr);
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(codesOf(storeWrites()[0]["configs"]["languages"]), (std::vector<std::string>{"ar", "fr", "de"}));

    // The currencies: a removal saved at once keeps a currency added meanwhile.
    delete page;
    open(&currenciesPage, QStringLiteral("currencies"),
         {{"currencies", R"([{"code":"USD","symbol":"$","precision":2,"rate":1},{"code":"DZD","symbol":"DA","precision":2,"rate":1}])"},
          {"selectedCurrency", R"("DZD")"}});
    writeConfigsElsewhere([](StoreConfigs& configs) {
        std::vector<StoreCurrencyConfig> currencies(configs.currencies.begin(), configs.currencies.end());
        currencies.push_back({"EUR", "€", 2, 1});
        configs.currencies = List<StoreCurrencyConfig>(std::move(currencies));
    });
    ASSERT_TRUE(waitFor([&] {
        settle();
        return row("EUR") != nullptr;
    }));
    press("USD", QStringLiteral("currenciesDelete"));
    confirm();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(codesOf(storeWrites()[0]["configs"]["currencies"]), (std::vector<std::string>{"DZD", "EUR"}));
    EXPECT_EQ(storeWrites()[0]["configs"]["selectedCurrency"], "DZD");
}

TEST_F(LocalePagesTest, CurrenciesAllAddedAndTheSheetAddsWithoutSaving)
{
    open(&currenciesPage, QStringLiteral("currencies"), {});
    click(find<QPushButton>(QStringLiteral("currenciesAdd")));
    SettingsSearchableListContent* list = sheet();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->searchField()->isVisible());
    ASSERT_EQ(list->shown().size(), 2u);  // EUR and USD
    shot(QStringLiteral("locale_currencies_sheet_en"));
    list->choose(0);
    advance(400);
    ASSERT_NE(row("EUR"), nullptr);
    EXPECT_TRUE(isDefault("DZD"));
    click(find<QPushButton>(QStringLiteral("currenciesAdd")));
    sheet()->choose(0);
    advance(400);
    EXPECT_TRUE(storeWrites().empty());
    auto snacks = recordSnacks();
    click(find<QPushButton>(QStringLiteral("currenciesAdd")));
    EXPECT_TRUE(waitForSnack(snacks, QStringLiteral("All the currencies are already added")));
}

// The dinar's badge and line read as each language names the dinar, whatever
// symbol the store's record holds ("DA"), also after a switch; another currency
// keeps its own symbol.
TEST_F(LocalePagesTest, CurrencySymbolsNameTheDinarInTheLanguageShown)
{
    const auto texts = [&](const char* code) { return rowTexts(code).join(QLatin1Char('|')); };
    openScreen(900, 700, Language::ar);
    open(&currenciesPage, QStringLiteral("currencies"),
         {{"currencies", R"([{"code":"USD","symbol":"$","precision":2,"rate":1},{"code":"DZD","symbol":"DA","precision":2,"rate":1}])"},
          {"selectedCurrency", R"("DZD")"}});
    const struct {
        Language language;
        QString dinar;
    } cases[] = {{Language::ar, QStringLiteral("دج")}, {Language::fr, QStringLiteral("DA")}, {Language::ar, QStringLiteral("دج")}};
    for (const auto& c : cases) {
        selvo::testing::runTask(scope->setLanguage(c.language));
        settle();
        const QString dinar = texts("DZD");
        EXPECT_TRUE(dinar.contains(c.dinar)) << dinar.toStdString();
        if (c.language == Language::ar) {
            EXPECT_FALSE(dinar.contains(QStringLiteral("DA"))) << dinar.toStdString();
        }
        EXPECT_TRUE(texts("USD").contains(QStringLiteral("$"))) << texts("USD").toStdString();
    }
}

// A currency's name reads in the language shown for a code the texts know,
// also after a switch; one they do not know keeps the platform's name.
TEST_F(LocalePagesTest, CurrencyNamesReadInTheLanguageShown)
{
    StoresTestEnv::server().put("currencies", {{"id", "XAF"}, {"code", "XAF"}, {"name", "Central African Franc"},
                                               {"symbol", "FCFA"}, {"decimals", 0}, {"rate", 0.2},
                                               {"metadata", ordered_json::object()},
                                               {"createdAt", "2026-11-01T09:00:00.000Z"}});
    const auto texts = [&](const char* code) { return rowTexts(code); };
    openScreen(900, 700, Language::fr);
    open(&currenciesPage, QStringLiteral("currencies"),
         {{"currencies", R"([{"code":"USD","symbol":"$","precision":2,"rate":1},{"code":"DZD","symbol":"DA","precision":2,"rate":1},)"
                         R"({"code":"XAF","symbol":"FCFA","precision":0,"rate":1}])"},
          {"selectedCurrency", R"("DZD")"}});
    const struct {
        Language language;
        QString dollar, dinar;
    } cases[] = {
        {Language::fr, QStringLiteral("Dollar américain"), QStringLiteral("Dinar algérien")},
        {Language::ar, QStringLiteral("دولار أمريكي"), QStringLiteral("دينار جزائري")},
        {Language::en, QStringLiteral("US Dollar"), QStringLiteral("Algerian Dinar")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        EXPECT_TRUE(waitFor([&] {
            settle();
            return texts("USD").contains(c.dollar) && texts("DZD").contains(c.dinar);
        })) << texts("USD").join(u'|').toStdString() << " / " << texts("DZD").join(u'|').toStdString();
        EXPECT_TRUE(texts("XAF").contains(QStringLiteral("Central African Franc"))) << texts("XAF").join(u'|').toStdString();
    }
}

// The sheet's handle resizes it; a tap on it keeps the sheet, a drag far below
// its smaller height closes it. Without a search field the list has the focus.
TEST_F(LocalePagesTest, TheSheetHandleClosesOnlyOnADragAndTheListHasTheFocus)
{
    open(&currenciesPage, QStringLiteral("currencies"), {});
    auto* add = find<QPushButton>(QStringLiteral("currenciesAdd"));
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    SettingsSearchableListContent* list = sheet();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->list()->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                          : std::string("none"));
    auto* handle = find<QWidget>(QStringLiteral("sheetDragHandle"));
    ASSERT_NE(handle, nullptr);
    QTest::mouseClick(handle, Qt::LeftButton, {}, handle->rect().center());
    advance(400);
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_FALSE(topRoute()->isCompleted());

    QWidget* frame = find<QWidget>(QStringLiteral("sizedSheetFrame"));
    const int before = frame->height();
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(0, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, 60));
    advance(400);
    EXPECT_LT(frame->height(), before);  // lower, and still open
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_FALSE(topRoute()->isCompleted());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), find<QPushButton>(QStringLiteral("currenciesAdd")));

    click(find<QPushButton>(QStringLiteral("currenciesAdd")));
    ASSERT_NE(sheet(), nullptr);
    handle = find<QWidget>(QStringLiteral("sheetDragHandle"));
    const int window = this->window->height();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(0, window * 6 / 10));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, window * 6 / 10));
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(storeWrites().empty());
}

TEST_F(LocalePagesTest, CountriesSaveInReferenceOrderAndTheLastRemovalClearsTheDefault)
{
    open(&countriesPage, QStringLiteral("countries"), {}, "s6");  // no configs
    EXPECT_NE(find<QPushButton>(QStringLiteral("countriesEmptySave")), nullptr);
    for (const char* wanted : {"France", "Algeria"}) {
        click(find<QPushButton>(QStringLiteral("countriesAdd")));
        SettingsSearchableListContent* list = sheet();
        ASSERT_NE(list, nullptr);
        // The candidates keep the reference order (DZ, FR, TN, MA) minus those chosen.
        const int at = std::string(wanted) == "France" ? 1 : 0;
        list->choose(at);
        advance(400);
    }
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("countriesRow-")).size() == 2; }));
    EXPECT_NE(rows(QStringLiteral("countriesRow-"))[0], row("DZ"));  // France shown first
    EXPECT_TRUE(isDefault("FR"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites("s6").size() == 1; }));
    const ordered_json configs = storeWrites("s6")[0]["configs"];
    EXPECT_EQ(configs["countries"].dump(),
              R"([{"code":"DZ","name":"Algeria","nativeName":"Algeria"},{"code":"FR","name":"France","nativeName":"France"}])");
    EXPECT_EQ(configs["selectedCountry"], "FR");
    EXPECT_EQ(configs["currencies"], ordered_json::array());
    EXPECT_EQ(configs["customStatusEnabled"], false);
}

TEST_F(LocalePagesTest, CountriesRemovalsSaveAtOnceOrAskForADefault)
{
    open(&countriesPage, QStringLiteral("countries"),
         {{"countries", R"([{"code":"DZ","name":"Algeria","nativeName":"الجزائر"}])"}, {"selectedCountry", R"("DZ")"}});
    press("DZ", QStringLiteral("countriesDelete"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("localeRemoveMessage"))->text(), QStringLiteral("Do you want to remove Algeria?"));
    confirm();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["configs"]["countries"], ordered_json::array());
    EXPECT_EQ(storeWrites()[0]["configs"]["selectedCountry"], nullptr);
    EXPECT_EQ(storeWrites()[0]["configs"]["selectedCurrency"], "DZD");

    delete page;
    open(&countriesPage, QStringLiteral("countries"),
         {{"countries", R"([{"code":"DZ","name":"Algeria","nativeName":"x"},{"code":"FR","name":"France","nativeName":"y"}])"},
          {"selectedCountry", "null"}});
    StoresTestEnv::server().clearLog();
    auto snacks = recordSnacks();
    press("FR", QStringLiteral("countriesDelete"));
    confirm();
    EXPECT_TRUE(waitForSnack(snacks, QStringLiteral("Please select a default country")));
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(row("FR"), nullptr);  // removed in the page
}

TEST_F(LocalePagesTest, AddBeforeTheCountriesArriveOpensTheSheetWhenTheyDo)
{
    Answer slow = Answer::json(200, ordered_json::parse(
                                        R"([{"id":"DZ","code":"DZ","name":"Algeria","phone":"+213","metadata":{},"createdAt":"2026-11-01T09:00:00.000Z"}])"));
    slow.delay = std::chrono::milliseconds(600);
    StoresTestEnv::server().script("GET", "/countries", slow, 1);
    openStore(QStringLiteral("s6"));
    m_prefix = QStringLiteral("countries");
    page = show(countriesPage(QStringLiteral("s6"), nullptr));
    EXPECT_EQ(find<QLabel>(QStringLiteral("settingsTitle"))->text(), QStringLiteral("Countries"));
    ASSERT_NE(find<QWidget>(QStringLiteral("countriesReferenceLoading")), nullptr);
    click(find<QPushButton>(QStringLiteral("countriesAdd")));
    ASSERT_TRUE(waitFor([&] {
        advance(50);
        return window->findChild<SettingsSearchableListContent*>() != nullptr;
    }));
    EXPECT_EQ(window->findChild<SettingsSearchableListContent*>()->shown().size(), 1u);
}

TEST_F(LocalePagesTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const QString suffix = suffixOf(language);
        openScreen(900, 700, language);
        open(&createLanguagesSettingsPage, QStringLiteral("languages"), {{"languages", kThreeLanguages}});
        shot(QStringLiteral("locale_languages_page_") + suffix);
        click(find<QPushButton>(QStringLiteral("languagesAdd")));
        shot(QStringLiteral("locale_languages_sheet_") + suffix);
        click(find<QPushButton>(QStringLiteral("languagesCustom")));
        advance(400);
        shot(QStringLiteral("locale_languages_custom_") + suffix);
        closeRoutes();
        delete page;
        settle();
        open(&currenciesPage, QStringLiteral("currencies"), {});
        shot(QStringLiteral("locale_currencies_page_") + suffix);
        press("DZD", QStringLiteral("currenciesDelete"));
        shot(QStringLiteral("locale_currencies_remove_") + suffix);
        closeRoutes();
        delete page;
        settle();
        open(&countriesPage, QStringLiteral("countries"),
             {{"countries", R"([{"code":"DZ","name":"Algeria","nativeName":"Algeria"}])"}, {"selectedCountry", R"("DZ")"}});
        shot(QStringLiteral("locale_countries_page_") + suffix);
        click(find<QPushButton>(QStringLiteral("countriesAdd")));
        shot(QStringLiteral("locale_countries_sheet_") + suffix);
        closeRoutes();
        delete page;
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
