#include "selvo_deroruda/src/shell/settings/settings_bloc.h"

#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/language/first_time_setup.h"
#include "selvo_deroruda/src/kit/widgets/language/language_chooser_parts.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>

namespace selvo::ui {
namespace {

// The language views talking to the real settings holder through the scope.
class LanguageFlowTest : public testing::KitFixture {
protected:
    void SetUp() override
    {
        open(800, 600, Language::ar);
        prefs = new PreferencesStore(dir.filePath(QStringLiteral("prefs.json")));
        scope->addHolder(prefs);
        bloc = new SettingsBloc(QStringLiteral("ar"), scope.get(), prefs);
        settle();
    }
    void waitForLanguage(Language language)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return scope->language() == language && bloc->runningHandlers() == 0; }));
    }

    QTemporaryDir dir;
    PreferencesStore* prefs = nullptr;
    SettingsBloc* bloc = nullptr;
};

TEST_F(LanguageFlowTest, ChoosingFrancaisOnFirstStartSwitchesStoresAndFadesTheAppIn)
{
    auto* content = new LangugeMenuButton;
    auto* wrapper = new FirstTimeSetupWrapper(content, prefs, window.get());
    wrapper->setGeometry(window->rect());
    wrapper->show();
    settle();
    ASSERT_EQ(wrapper->currentPage()->objectName(), QStringLiteral("firstTimeLanguageDialog"));

    click(find<QWidget>(QStringLiteral("languageOption_fr")));
    waitForLanguage(Language::fr);
    EXPECT_EQ(bloc->state().locale, QStringLiteral("fr"));
    EXPECT_EQ(bloc->state().kind, SettingsState::Kind::locale);
    EXPECT_EQ(prefs->getString(QStringLiteral("locale")), QStringLiteral("fr"));
    EXPECT_EQ(prefs->getBool(QString::fromLatin1(hasSeenLanguageSelectionKey)), true);
    EXPECT_EQ(window->layoutDirection(), Qt::LeftToRight);
    ASSERT_NE(wrapper->transition(), nullptr);
    advance(350);
    EXPECT_EQ(wrapper->transition(), nullptr);
    EXPECT_EQ(wrapper->currentPage(), content);

    // The app's language menu reads the same holder.
    EXPECT_EQ(content->text(), QStringLiteral("🇫🇷"));
    EXPECT_EQ(content->toolTip(), QStringLiteral("Langue"));
    click(content);
    QWidget* arabic = content->menu()->findChild<QWidget*>(QStringLiteral("languageMenuRow_ar"));
    ASSERT_NE(arabic, nullptr);
    QTest::mouseClick(arabic, Qt::LeftButton);
    waitForLanguage(Language::ar);
    EXPECT_EQ(content->text(), QStringLiteral("🇵🇸"));
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(prefs->getString(QStringLiteral("locale")), QStringLiteral("ar"));
}

}  // namespace
}  // namespace selvo::ui
