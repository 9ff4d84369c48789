#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/core/platform/feedback_entry.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_row.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/shell/stores/utility_bar.h"
#include "testing/locale_texts.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using selvo::testing::runTask;

TEST(WalletAmountTest, MillionsWithOneDecimalElseTheWholeAmount)
{
    struct Case {
        double balance;
        i18n::AppLocale language;
        const char* shown;
    } cases[] = {{0, i18n::AppLocale::en, "0"},          {12500, i18n::AppLocale::en, "12,500"},   {999999, i18n::AppLocale::ar, "999.999"},
                 {1000000, i18n::AppLocale::en, "1.0M"}, {2560000, i18n::AppLocale::fr, "2,6M"},   {3460000, i18n::AppLocale::ar, "3,5M"}};
    for (const auto& c : cases)
        EXPECT_EQ(walletAmountText(c.balance, selvo::testing::textsIn(c.language)), QString::fromUtf8(c.shown))
            << c.balance;
}

class AppBarTest : public StoresFixture {
public:
    // The profile button in a bar at the top end of the window, its menu open.
    ProfileIconButton* openProfileMenu()
    {
        auto* bar = new QWidget;
        auto* row = new QHBoxLayout(bar);
        row->addStretch();
        auto* actions = new AppBarActions(bar);
        row->addWidget(actions);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(bar);
        column->addStretch();
        show(page);
        auto* button = actions->findChild<ProfileIconButton*>();
        button->menuController()->open();
        advance(300);
        return button;
    }
    MenuRow* row(const char* name) const { return find<MenuRow>(QString::fromLatin1(name)); }
    void setZoom(double zoom)
    {
        settings->add(settings_event::ZoomChanged{zoom});
        settle();
        ASSERT_NEAR(settings->state().zoom, zoom, 1e-9);
    }
};

class RecordingFeedbackEntry final : public FeedbackEntry {
public:
    void open(QWidget* context) override { contexts << context; }
    QList<QWidget*> contexts;
};

TEST_F(AppBarTest, TheFeedbackEntryClosesTheMenuAndOpensTheFormForTheButton)
{
    auto* entry = new RecordingFeedbackEntry;
    scope->addHolder<FeedbackEntry>(entry);
    ProfileIconButton* button = openProfileMenu();
    QTest::mouseClick(row("profileMenuFeedback"), Qt::LeftButton);
    advance(300);
    EXPECT_FALSE(button->isMenuOpen());
    EXPECT_EQ(entry->contexts, QList<QWidget*>{button});
}

TEST_F(AppBarTest, TheBadgeShowsTheSignedInBalanceAndZeroWithoutAUser)
{
    auto* badge = show(new WalletBadge);
    EXPECT_TRUE(badge->isVisible());  // the seed's configuration has the wallet
    EXPECT_EQ(badge->amountText(), QStringLiteral("12,500 DA"));
    // The dinar is named in the language shown, also after a switch.
    runTask(scope->setLanguage(i18n::AppLocale::ar));
    EXPECT_EQ(badge->amountText(), QStringLiteral("12.500 دج"));
    runTask(scope->setLanguage(i18n::AppLocale::fr));
    EXPECT_EQ(badge->amountText(), QStringLiteral("12\u202F500 DA"));

    StoresTestEnv::signOut();
    settle();
    EXPECT_EQ(badge->amountText(), QStringLiteral("0 DA"));
    runTask(sv.users->signin(QStringLiteral("owner@selvo.dz"), QStringLiteral("owner1234")));
    EXPECT_TRUE(waitFor([&] { return badge->amountText() == QStringLiteral("3,5M DA"); }));
}

// The title is not in a light face in any language, and it stands over the
// amount without the two lines meeting.
TEST_F(AppBarTest, TheBadgesTitleIsNotFaintAndClearsTheAmount)
{
    auto* badge = show(new WalletBadge);
    for (const Language language : {i18n::AppLocale::ar, i18n::AppLocale::fr, i18n::AppLocale::en}) {
        runTask(scope->setLanguage(language));
        settle();
        SCOPED_TRACE(badge->amountText().toStdString());
        EXPECT_GE(badge->labelFont().weight(), QFont::Medium);
        const QFontMetrics label(badge->labelFont());
        const QFontMetrics amount(badge->amountFont());
        EXPECT_LE(label.ascent() + label.descent() + amount.ascent() + amount.descent(), badge->height() - 8);
    }
}

// The wallet switch as the scope's configuration comes and changes: a badge
// made before it came is shown once it says so.
TEST_F(AppBarTest, TheBadgeFollowsTheWalletSwitchOfTheConfiguration)
{
    auto* provider = scope->addHolder(new ConfigProvider);
    auto* badge = show(new WalletBadge);
    EXPECT_FALSE(badge->isVisible());  // nothing loaded yet
    provider->publish(configWithFeatures(R"({"wallet": {"active": true, "rules": ""}})"));
    EXPECT_TRUE(waitFor([&] { return badge->isVisible(); }));
    provider->publish(configWithFeatures(R"({"wallet": {"active": false, "rules": ""}})"));
    EXPECT_TRUE(waitFor([&] { return !badge->isVisible(); }));
}

TEST_F(AppBarTest, TheZoomRowKeepsTheZoomWithinItsRange)
{
    openProfileMenu();
    auto* out = find<QToolButton>(QStringLiteral("zoomOutButton"));
    auto* in = find<QToolButton>(QStringLiteral("zoomInButton"));
    auto* value = find<QPushButton>(QStringLiteral("zoomResetButton"));
    ASSERT_TRUE(out && in && value);
    EXPECT_EQ(value->text(), QStringLiteral("100%"));
    EXPECT_EQ(out->toolTip(), QStringLiteral("Decrease zoom"));
    EXPECT_EQ(in->toolTip(), QStringLiteral("Increase zoom"));

    setZoom(0.6);
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(in->isEnabled());
    EXPECT_EQ(value->text(), QStringLiteral("60%"));

    setZoom(1.45);
    click(in);
    settle();
    EXPECT_DOUBLE_EQ(settings->state().zoom, 1.5);
    EXPECT_FALSE(in->isEnabled());
    click(value);
    settle();
    EXPECT_DOUBLE_EQ(settings->state().zoom, 1.0);
}

TEST_F(AppBarTest, MenuEntriesSwitchThemeAndLanguageAndOpenTheProfile)
{
    auto* button = openProfileMenu();
    click(row("profileMenuTheme"));
    click(row("profileMenuTheme_dark"));
    settle();
    EXPECT_EQ(settings->state().themeMode, ThemeMode::dark);
    EXPECT_EQ(row("profileMenuTheme")->title(), QStringLiteral("Dark"));
    EXPECT_EQ(prefs->getString(QStringLiteral("theme_mode")), QStringLiteral("dark"));

    click(row("profileMenuProfile"));
    EXPECT_FALSE(button->isMenuOpen());
    EXPECT_EQ(navigation->pushed, std::vector<QString>{QStringLiteral("/profile")});

    // A language closes the menu first, then switches every text.
    button->menuController()->open();
    advance(300);
    click(row("profileMenuLanguage"));
    click(row("profileMenuLanguage_fr"));
    EXPECT_FALSE(button->isMenuOpen());
    EXPECT_TRUE(waitFor([&] { return scope->language() == i18n::AppLocale::fr; }));
    button->menuController()->open();
    advance(300);
    EXPECT_EQ(row("profileMenuProfile")->title(), QStringLiteral("Profil"));
    EXPECT_EQ(row("profileMenuSignOut")->title(), QStringLiteral("Se déconnecter"));
}

TEST_F(AppBarTest, ProfileMenuPictures)
{
    for (Language language : {i18n::AppLocale::ar, i18n::AppLocale::fr, i18n::AppLocale::en}) {
        openScreen(900, 640, language);
        openProfileMenu();
        click(row("profileMenuTheme"));
        advance(300);
        const char* code = language == i18n::AppLocale::ar ? "ar" : language == i18n::AppLocale::fr ? "fr" : "en";
        shot(QStringLiteral("stores_profile_menu_") + QString::fromLatin1(code));
        EXPECT_EQ(window->layoutDirection(), language == i18n::AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

// In a low window the account menu, its language and theme lists open, keeps
// each row at its own height and scrolls: every row the keys reach shows whole
// inside the menu, in either reading direction.
TEST_F(AppBarTest, ALowWindowScrollsTheAccountMenuRowByRow)
{
    const QSize sizes[] = {QSize(1024, 600), QSize(1024, 420), QSize(480, 360)};
    for (Language language : {i18n::AppLocale::en, i18n::AppLocale::ar})
        for (QSize size : sizes) {
            SCOPED_TRACE(::testing::Message() << int(language) << ' ' << size.height());
            openScreen(size.width(), size.height(), language);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            openProfileMenu();
            click(row("profileMenuLanguage"));
            click(row("profileMenuTheme"));
            advance(300);
            QWidget* panel = find<QWidget>(QStringLiteral("menuPanel"));
            ASSERT_NE(panel, nullptr);
            const QRect shown = panel->geometry();
            EXPECT_TRUE(window->rect().contains(shown));

            QList<MenuRow*> rows = panel->findChildren<MenuRow*>();
            rows.removeIf([](MenuRow* r) { return !r->isVisible(); });
            ASSERT_EQ(rows.size(), 11);
            std::sort(rows.begin(), rows.end(), [panel](MenuRow* a, MenuRow* b) {
                return a->mapTo(panel, QPoint()).y() < b->mapTo(panel, QPoint()).y();
            });
            for (qsizetype i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i]->height(), rows[i]->sizeHint().height()) << rows[i]->objectName().toStdString();
                if (i > 0) {
                    EXPECT_GE(rows[i]->mapTo(panel, QPoint()).y(),
                              rows[i - 1]->mapTo(panel, QPoint()).y() + rows[i - 1]->height());
                }
            }

            // Tab from the first row walks every control once, each shown whole when current.
            rows.front()->setFocus(Qt::TabFocusReason);
            settle();
            QList<QWidget*> reached;
            for (int i = 0; i < 20 && !reached.contains(QApplication::focusWidget()); ++i) {
                QWidget* current = QApplication::focusWidget();
                ASSERT_NE(current, nullptr);
                ASSERT_TRUE(panel->isAncestorOf(current));
                reached << current;
                EXPECT_EQ(current->visibleRegion().boundingRect(), current->rect()) << current->objectName().toStdString();
                EXPECT_TRUE(shown.contains(QRect(current->mapTo(window.get(), QPoint()), current->size())))
                    << current->objectName().toStdString();
                QTest::keyClick(current, Qt::Key_Tab);
                settle();
            }
            for (MenuRow* r : rows)
                EXPECT_TRUE(reached.contains(r)) << r->objectName().toStdString();
            window.reset();
        }
}

TEST_F(AppBarTest, TheThemeButtonCyclesAndStoresEachMode)
{
    auto* toggle = show(new ThemeToggleButton);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("System"));
    std::vector<QString> stored;
    std::vector<QString> tips;
    for (int i = 0; i < 3; ++i) {
        click(toggle);
        settle();
        stored.push_back(prefs->getString(QStringLiteral("theme_mode")).value_or(QString()));
        tips.push_back(toggle->toolTip());
    }
    EXPECT_EQ(stored, (std::vector<QString>{QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("system")}));
    EXPECT_EQ(tips, (std::vector<QString>{QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")}));
}

TEST_F(AppBarTest, TheLanguageMenuNamesTheLanguagesInTheInterfaceLanguage)
{
    struct Case {
        Language language;
        std::vector<QString> labels;
    } cases[] = {
        {i18n::AppLocale::fr, {QStringLiteral("عربي"), QStringLiteral("Anglais"), QStringLiteral("Français")}},
        {i18n::AppLocale::en, {QStringLiteral("العربية"), QStringLiteral("English"), QStringLiteral("Français")}},
        {i18n::AppLocale::ar, {QStringLiteral("العربية"), QStringLiteral("English"), QStringLiteral("Français")}},
    };
    for (const auto& c : cases) {
        openScreen(480, 640, c.language);
        auto* button = show(new MobileLanguageButton);
        button->menuController()->open();
        advance(300);
        std::vector<QString> labels;
        for (const char* code : {"ar", "en", "fr"})
            labels.push_back(find<MenuRow>(QStringLiteral("mobileLanguageRow_") + QString::fromLatin1(code))->title());
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(button->currentCode(), codeOf(c.language));
    }
}

// Chosen from the keys, a language of the compact menu becomes the app's: the
// menu closes, the focus goes back to its button and its texts read anew.
TEST_F(AppBarTest, TheCompactLanguageMenuChoosesFromTheKeys)
{
    openScreen(480, 640, i18n::AppLocale::ar);
    auto* button = show(new MobileLanguageButton);
    auto* toggle = find<QToolButton>(QStringLiteral("mobileLanguageToggle"));
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Return);
    advance(300);
    ASSERT_TRUE(button->menuController()->isOpen());
    QStringList walked;
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    ASSERT_EQ(walked, QStringList({"mobileLanguageRow_ar", "mobileLanguageRow_en"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return settings->state().locale == QStringLiteral("en"); }));
    advance(300);
    EXPECT_FALSE(button->menuController()->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), toggle);
    EXPECT_EQ(button->currentCode(), QStringLiteral("en"));
    EXPECT_TRUE(waitFor([&] { return toggle->toolTip() == QStringLiteral("Language"); })) << toggle->toolTip().toStdString();
}

TEST_F(AppBarTest, TheStoreHeaderIsTheSwitcherTileBelow500AndTheOpenButtonFrom500)
{
    const Store store = parseModel<Store>(storeJson("s1", "u1", "Boutique Nour", "nour").dump());
    for (const auto& [width, compact] : {std::pair{499, true}, std::pair{500, false}}) {
        openScreen(width, 400);
        auto* header = show(new StoreHeader(store));
        EXPECT_EQ(header->isCompact(), compact) << width;
        if (!compact) {
            auto* open = find<QPushButton>(QStringLiteral("openMyStoreButton"));
            EXPECT_EQ(open->text(), QStringLiteral("Open My Store"));
            click(open);
            ASSERT_EQ(launcher->launched.size(), 1u);
            EXPECT_EQ(launcher->launched[0].toString(), QStringLiteral("https://nour.selvo.shop"));
            // The button follows a change of language without a resize.
            runTask(scope->setLanguage(i18n::AppLocale::ar));
            EXPECT_TRUE(selvo::testing::waitUntil([&] { return open->text() == QStringLiteral("فتح متجري"); }))
                << open->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
