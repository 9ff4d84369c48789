#include "selvo_deroruda/widgets/language/first_time_setup.h"

#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/core/preferences/preferences_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace selvo::ui {
namespace {

class FirstTimeSetupTest : public ::testing::Test {
protected:
    FirstTimeSetupWrapper* open(PreferencesStore* prefs)
    {
        window = std::make_unique<QWidget>();
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("appContent"));
        LanguageSwitch switchLanguage = [this](Language language) { return provider.setLocale(language); };
        auto* wrapper = new FirstTimeSetupWrapper(content, prefs, switchLanguage, window.get());
        window->show();
        return wrapper;
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("prefs.json"));
    i18n::TranslationProvider provider;
    std::unique_ptr<QWidget> window;
};

TEST_F(FirstTimeSetupTest, FirstStartChoosesThenLaterStartsGoStraightOn)
{
    PreferencesStore prefs(path);
    auto* wrapper = open(&prefs);
    EXPECT_TRUE(wrapper->isLoading());
    EXPECT_EQ(wrapper->currentPage()->objectName(), QStringLiteral("firstTimeSetupLoading"));
    QCoreApplication::processEvents();
    ASSERT_EQ(wrapper->currentPage()->objectName(), QStringLiteral("firstTimeLanguageDialog"));

    auto* french = wrapper->findChild<QPushButton*>(QStringLiteral("languageOption_fr"));
    ASSERT_TRUE(french && french->isVisible());
    french->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wrapper->currentPage()->objectName() == QStringLiteral("appContent"); }));
    EXPECT_EQ(provider.locale(), Language::fr);
    EXPECT_EQ(PreferencesStore(path).getBool(QString::fromLatin1(hasSeenLanguageSelectionKey)), true);

    auto* later = open(&prefs);
    QCoreApplication::processEvents();
    EXPECT_EQ(later->currentPage()->objectName(), QStringLiteral("appContent"));
    EXPECT_FALSE(later->findChild<QWidget*>(QStringLiteral("firstTimeLanguageDialog")));
}

TEST_F(FirstTimeSetupTest, FailedWriteKeepsTheChooser)
{
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferencesStore prefs(dir.filePath(QStringLiteral("blocked/prefs.json")));
    auto* wrapper = open(&prefs);
    QCoreApplication::processEvents();
    wrapper->findChild<QPushButton*>(QStringLiteral("languageOption_en"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return provider.locale() == Language::en; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(wrapper->currentPage()->objectName(), QStringLiteral("firstTimeLanguageDialog"));
}

}  // namespace
}  // namespace selvo::ui
