// The embeddable languages and currencies editors against the stand-in: the
// row menus, saves at once, the add panel and the store switch.

#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

// The currencies editor over the SDK's calls.
QWidget* currenciesWidget(QWidget* parent)
{
    return createModularCurrenciesWidget(sdkStoreSettingsCalls(), parent);
}

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresTestEnv;

class ModularLocaleEditorsTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        m_seed = seedStore("s1");
    }
    // s1 with its configs key `key` replaced, then the editor on it.
    void open(QWidget* (*create)(QWidget*), const char* prefix, std::vector<std::pair<const char*, const char*>> keys)
    {
        ordered_json s1 = m_seed;
        for (const auto& [key, value] : keys)
            s1["configs"][key] = ordered_json::parse(value);
        StoresTestEnv::server().put("stores", s1);
        m_prefix = QLatin1String(prefix);
        openStore(QStringLiteral("s1"));
        editor = show(create(nullptr));
        waitShown();
    }
    void waitShown()
    {
        ASSERT_TRUE(waitFor([&] {
            settle();
            return find<QWidget>(m_prefix + QStringLiteral("Loading")) == nullptr &&
                   find<QWidget>(m_prefix + QStringLiteral("Saving")) == nullptr;
        }));
    }
    [[nodiscard]] QWidget* tile(const char* code) const
    {
        return find<QWidget>(m_prefix + QStringLiteral("Tile-") + QLatin1String(code));
    }
    [[nodiscard]] QToolButton* menuButton(const char* code) const
    {
        return tile(code)->findChild<QToolButton*>(m_prefix + QStringLiteral("Menu"));
    }
    [[nodiscard]] QMenu* menu(const char* code) const
    {
        return menuButton(code)->findChild<QMenu*>();
    }
    [[nodiscard]] QStringList menuOf(const char* code) const
    {
        QStringList names;
        for (QAction* action : menu(code)->actions())
            names << action->objectName();
        return names;
    }
    void trigger(const char* code, const QString& action)
    {
        for (QAction* a : menu(code)->actions())
            if (a->objectName() == m_prefix + action)
                a->trigger();
        settle();
    }
    SettingsSearchableListContent* openPanel()
    {
        click(find<SettingsAddButton>(QStringLiteral("settingsAddButton")));
        advance(400);
        return window->findChild<SettingsSearchableListContent*>();
    }

    QWidget* editor = nullptr;
    QString m_prefix;
    ordered_json m_seed;
};

TEST_F(ModularLocaleEditorsTest, LanguagesMenusAndAnImmediateSaveOfTheOtherKeysAsRead)
{
    open(&createModularLanguagesWidget, "language", {{"languages", R"([{"code":"ar","name":"Arabic","nativeName":"العربية","rtl":true}])"}});
    EXPECT_EQ(menuButton("ar"), nullptr);  // the only language, the default: nothing to offer, no button
    EXPECT_NE(tile("ar")->findChild<QWidget*>(QStringLiteral("rtlBadge")), nullptr);

    open(&createModularLanguagesWidget, "language", {});  // the seed: ar (default) and fr
    EXPECT_EQ(menuOf("ar"), QStringList{QStringLiteral("languageDelete")});
    EXPECT_EQ(menuOf("fr"), (QStringList{QStringLiteral("languageSetDefault"), QStringLiteral("languageDelete")}));
    trigger("ar", QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const ordered_json seed = m_seed["configs"];
    const ordered_json configs = storeWrites()[0]["configs"];
    EXPECT_EQ(configs["languages"].dump(), R"([{"code":"fr","name":"French","nativeName":"Français","rtl":false}])");
    EXPECT_EQ(configs["defaultLanguage"], "fr");
    for (const char* key : {"currencies", "selectedCurrency", "selectedCountry"})
        EXPECT_EQ(configs[key], seed[key]) << key;
    ASSERT_EQ(configs["customStatusMappings"].size(), seed["customStatusMappings"].size());
    for (std::size_t i = 0; i < seed["customStatusMappings"].size(); ++i)
        EXPECT_EQ(configs["customStatusMappings"][i]["code"], seed["customStatusMappings"][i]["code"]);
    EXPECT_EQ(configs["countries"], ordered_json::array());
    EXPECT_EQ(configs["customStatusEnabled"], false);
    waitShown();
    EXPECT_EQ(tile("ar"), nullptr);
}

TEST_F(ModularLocaleEditorsTest, TheAddPanelSearchesNativeNamesAndEmptiesWhenAllAreAdded)
{
    open(&createModularLanguagesWidget, "language", {});
    SettingsSearchableListContent* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->searchField(), QStringLiteral("Deutsch"));
    settle();
    ASSERT_EQ(panel->shown().size(), 1u);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["configs"]["languages"][2]["code"], "de");
    EXPECT_EQ(storeWrites()[0]["configs"]["defaultLanguage"], "ar");

    ordered_json all = ordered_json::array();
    for (const StoreLanguageConfig& language : offeredLanguages())
        all.push_back({{"code", language.code}, {"name", language.name}, {"nativeName", language.nativeName}, {"rtl", language.rtl}});
    waitShown();
    delete editor;
    open(&createModularLanguagesWidget, "language", {{"languages", all.dump().c_str()}});
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->showsNoResults());
    shot(QStringLiteral("locale_languages_all_added_en"));
}

TEST_F(ModularLocaleEditorsTest, AnotherStoreWithTheSameCountAndDefaultIsTakenAgain)
{
    open(&createModularLanguagesWidget, "language", {});  // s1: ar, fr
    ASSERT_NE(tile("fr"), nullptr);
    selvo::testing::runTask(stores->run(reraviri_stores_event::Find{QStringLiteral("s11")}));  // ar, en
    waitShown();
    EXPECT_EQ(tile("fr"), nullptr);
    ASSERT_NE(tile("en"), nullptr);
    SettingsSearchableListContent* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->searchField(), QStringLiteral("german"));
    settle();
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !storeWrites("s11").empty(); }));
    EXPECT_TRUE(storeWrites("s1").empty());
    std::vector<std::string> codes;
    const ordered_json written = storeWrites("s11")[0];
    for (const auto& language : written["configs"]["languages"])
        codes.push_back(language["code"]);
    EXPECT_EQ(codes, (std::vector<std::string>{"ar", "en", "de"}));
}

TEST_F(ModularLocaleEditorsTest, CurrenciesSetAsDefaultAndEveryCurrencyAdded)
{
    open(&currenciesWidget, "currency",
         {{"currencies", R"([{"code":"DZD","symbol":"DA","precision":2,"rate":1.0},{"code":"EUR","symbol":"€","precision":2,"rate":1.0}])"}});
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/currencies").size(), 1u);
    EXPECT_TRUE(StoresTestEnv::server().requests("GET", "/currencies")[0].query.empty());
    trigger("EUR", QStringLiteral("SetDefault"));
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["configs"]["selectedCurrency"], "EUR");
    // Rebuilt from the reference list: its rate and name, in its order.
    EXPECT_EQ(storeWrites()[0]["configs"]["currencies"][1]["rate"], 0.0068);
    waitShown();
    SettingsSearchableListContent* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->searchField(), QStringLiteral("$"));
    settle();
    ASSERT_EQ(panel->shown().size(), 1u);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 2; }));
    waitShown();
    auto snacks = recordSnacks();
    click(find<SettingsAddButton>(QStringLiteral("settingsAddButton")));
    ASSERT_TRUE(waitFor([&] {
        advance(50);
        return std::count(snacks->begin(), snacks->end(), QStringLiteral("All currencies have been added")) == 1;
    }));
}

// A list written elsewhere with as many entries and the same default is taken
// too, so the next change here keeps it.
TEST_F(ModularLocaleEditorsTest, AListWrittenElsewhereIsTheOneTheNextChangeBuildsOn)
{
    open(&currenciesWidget, "currency",
         {{"currencies", R"([{"code":"DZD","symbol":"DA","precision":2,"rate":1.0},{"code":"USD","symbol":"$","precision":2,"rate":1.0}])"},
          {"selectedCurrency", R"("DZD")"}});
    ASSERT_NE(tile("USD"), nullptr);
    writeConfigsElsewhere([](StoreConfigs& configs) {
        configs.currencies = List<StoreCurrencyConfig>({{"DZD", "DA", 2, 1}, {"EUR", "€", 2, 1}});
    });
    ASSERT_TRUE(waitFor([&] {
        settle();
        return tile("EUR") != nullptr;
    }));
    EXPECT_EQ(tile("USD"), nullptr);
    trigger("EUR", QStringLiteral("SetDefault"));
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(codesOf(storeWrites()[0]["configs"]["currencies"]), (std::vector<std::string>{"DZD", "EUR"}));
    EXPECT_EQ(storeWrites()[0]["configs"]["selectedCurrency"], "EUR");
}

TEST_F(ModularLocaleEditorsTest, ACodeTheReferenceLacksDoesNotCountForDelete)
{
    open(&currenciesWidget, "currency",
         {{"currencies", R"([{"code":"XXX","symbol":"X","precision":2,"rate":1.0},{"code":"DZD","symbol":"DA","precision":2,"rate":1.0}])"},
          {"selectedCurrency", R"("XXX")"}});
    ASSERT_NE(tile("DZD"), nullptr);
    EXPECT_EQ(tile("XXX"), nullptr);
    EXPECT_EQ(menuOf("DZD"), QStringList{QStringLiteral("currencySetDefault")});  // no Delete of the one shown
    trigger("DZD", QStringLiteral("SetDefault"));
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["configs"]["currencies"].size(), 1u);
}

TEST_F(ModularLocaleEditorsTest, AFailedSaveShowsError)
{
    open(&currenciesWidget, "currency",
         {{"currencies", R"([{"code":"DZD","symbol":"DA","precision":2,"rate":1.0},{"code":"EUR","symbol":"€","precision":2,"rate":1.0}])"}});
    StoresTestEnv::server().script("PUT", "/stores/s1", Answer::json(422, {{"errors", {{{"message", "no"}}}}}), 1);
    auto snacks = recordSnacks();
    trigger("DZD", QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([&] {
        advance(50);
        return std::count(snacks->begin(), snacks->end(), QStringLiteral("Error")) == 1;
    }));
    waitShown();
    EXPECT_EQ(tile("DZD"), nullptr);  // the change stays on screen
}

// A row's menu from the keys, in each language: Space opens it under its
// button from the start edge and gives the key back at once (a tool button's
// own menu held it in a nested loop till the menu closed), Enter sets the
// language as the default, Escape gives the focus back to the button.
TEST_F(ModularLocaleEditorsTest, ARowMenuOpensFromTheKeysAndSetsTheDefault)
{
    const std::tuple<Language, const char*, const char*> cases[] = {
        {Language::en, "More", "Set as Default"},
        {Language::fr, "Plus", "Définir par défaut"},
        {Language::ar, "المزيد", "تعيين كافتراضية"},
    };
    for (const auto& [language, more, setAsDefault] : cases) {
        SCOPED_TRACE(setAsDefault);
        openScreen(800, 600, language);
        window->layout()->setContentsMargins(200, 0, 200, 0);  // room for the menu on either side of its button
        open(&createModularLanguagesWidget, "language", {});  // ar (default) and fr
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        const std::size_t writes = storeWrites().size();
        QToolButton* button = menuButton("fr");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(more));
        QPointer<QMenu> shown(menu("fr"));
        ASSERT_TRUE(shown);
        QTimer::singleShot(4000, shown, [shown] { shown->close(); });  // a nested loop would hold the key till then
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(shown && shown->isVisible());
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (language == Language::ar)
            EXPECT_EQ(shown->geometry().right(), under.right());
        else
            EXPECT_EQ(shown->geometry().left(), under.left());
        QTest::keyClick(shown, Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), button);

        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(shown->isVisible());
        ASSERT_FALSE(shown->actions().isEmpty());
        EXPECT_EQ(shown->actions()[0]->text(), QString::fromUtf8(setAsDefault));
        QTest::keyClick(shown, Qt::Key_Down);
        QTest::keyClick(shown, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return storeWrites().size() == writes + 1; }));
        EXPECT_EQ(storeWrites().back()["configs"]["defaultLanguage"], "fr");
        waitShown();
        delete editor;
        settle();
    }
}

TEST_F(ModularLocaleEditorsTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(520, 640, language);
        open(&createModularLanguagesWidget, "language", {});
        shot(QStringLiteral("locale_languages_editor_") + suffixOf(language));
        openPanel();
        shot(QStringLiteral("locale_languages_panel_") + suffixOf(language));
        for (Route* route : window->findChildren<Route*>())
            route->dismiss();
        advance(400);
        delete editor;
        settle();
        open(&currenciesWidget, "currency",
             {{"currencies", R"([{"code":"DZD","symbol":"DA","precision":2,"rate":1.0},{"code":"EUR","symbol":"€","precision":2,"rate":1.0}])"}});
        shot(QStringLiteral("locale_currencies_editor_") + suffixOf(language));
        delete editor;
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
