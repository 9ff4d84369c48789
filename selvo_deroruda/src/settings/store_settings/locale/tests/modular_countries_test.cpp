#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresTestEnv;

class ModularCountriesTest : public ui::testing::StoreSettingsFixture {
protected:
    void withCountries(const char* countries, const char* selected)
    {
        ordered_json s1 = seedStore("s1");
        s1["configs"]["countries"] = ordered_json::parse(countries);
        s1["configs"]["selectedCountry"] = selected ? ordered_json(selected) : ordered_json(nullptr);
        StoresTestEnv::server().put("stores", s1);
        StoresTestEnv::server().clearLog();
        openStore(QStringLiteral("s1"));
        editor = show(createModularCountriesWidget(sdkStoreSettingsCalls(), nullptr));
        ASSERT_TRUE(waitFor([&] {
            settle();  // rows replaced by a render go at the next deferred delete
            return find<QWidget>(QStringLiteral("countryLoading")) == nullptr;
        }));
    }
    [[nodiscard]] QStringList menuOf(const char* code) const
    {
        auto* tile = find<QWidget>(QStringLiteral("countryTile-") + QLatin1String(code));
        QStringList names;
        if (auto* menu = tile->findChild<QMenu*>())
            for (QAction* action : menu->actions())
                names << action->objectName();
        return names;
    }
    void trigger(const char* code, const char* action)
    {
        auto* tile = find<QWidget>(QStringLiteral("countryTile-") + QLatin1String(code));
        for (QAction* a : tile->findChild<QMenu*>()->actions())
            if (a->objectName() == QLatin1String(action))
                a->trigger();
        settle();
    }
    QWidget* editor = nullptr;
};

TEST_F(ModularCountriesTest, ASingleCountryCannotGoAndAddingFindsAlgeriaBySearch)
{
    withCountries(R"([{"code":"FR","name":"France","nativeName":"France"}])", "FR");
    shot(QStringLiteral("locale_countries_en"));
    // The only country, the default: nothing to offer, no button.
    EXPECT_EQ(find<QWidget>(QStringLiteral("countryTile-FR"))->findChild<QToolButton*>(QStringLiteral("countryMenu")), nullptr);
    click(find<SettingsAddButton>(QStringLiteral("settingsAddButton")));
    advance(400);
    auto* list = window->findChild<SettingsSearchableListContent*>();
    ASSERT_NE(list, nullptr);
    QTest::keyClicks(list->searchField(), QStringLiteral("alg"));
    settle();
    ASSERT_EQ(list->shown().size(), 1u);
    shot(QStringLiteral("locale_countries_pick_en"));
    QTest::keyClick(list->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const ordered_json configs = storeWrites()[0]["configs"];
    EXPECT_EQ(configs["countries"].dump(),
              R"([{"code":"DZ","name":"Algeria","nativeName":"Algeria"},{"code":"FR","name":"France","nativeName":"France"}])");
    EXPECT_EQ(configs["selectedCountry"], "FR");
    EXPECT_EQ(configs["selectedCurrency"], "DZD");  // the other keys as stored
    ASSERT_TRUE(waitFor([&] {
        settle();
        return find<QWidget>(QStringLiteral("countryTile-DZ")) != nullptr && find<QWidget>(QStringLiteral("countrySaving")) == nullptr;
    }));
    EXPECT_EQ(menuOf("FR"), QStringList{QStringLiteral("countryDelete")});

    // Set as default; then a refused save shows "Error".
    trigger("DZ", "countrySetDefault");
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 2; }));
    EXPECT_EQ(storeWrites()[1]["configs"]["selectedCountry"], "DZ");
    StoresTestEnv::server().script("PUT", "/stores/s1", Answer::json(500, {{"message", "down"}}), 1);
    auto snacks = recordSnacks();
    ASSERT_TRUE(waitFor([&] {
        settle();
        return find<QWidget>(QStringLiteral("countrySaving")) == nullptr && !menuOf("FR").isEmpty();
    }));
    trigger("FR", "countryDelete");
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return std::count(snacks->begin(), snacks->end(), QStringLiteral("Error")) == 1;
    }));
}

TEST_F(ModularCountriesTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr}) {
        openScreen(520, 640, language);
        withCountries(R"([{"code":"DZ","name":"Algeria","nativeName":"Algeria"},{"code":"FR","name":"France","nativeName":"France"}])",
                      "DZ");
        shot(QStringLiteral("locale_countries_") + suffixOf(language));
        click(find<SettingsAddButton>(QStringLiteral("settingsAddButton")));
        advance(400);
        shot(QStringLiteral("locale_countries_all_added_") + suffixOf(language));  // both reference countries taken: the snack bar
        delete editor;
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
