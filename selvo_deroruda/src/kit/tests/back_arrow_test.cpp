// A sub-page's back arrow and its Escape: where they go, and what takes the
// key before them. Keys are given to the window as the window system gives them.

#include "kit_fixture.h"
#include "recording_navigation.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/back_arrow.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace selvo::ui::testing {
namespace {

TEST(BackArrowPlace, TheLocationAboveDropsTheLastPartOfThePath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/stores/s1/settings/members", "/stores/s1/settings"},
        {"/stores/s1/settings/members/", "/stores/s1/settings"},
        {"/stores/s1/shipping-prices/sp-home?tab=2", "/stores/s1/shipping-prices"},
        {"/stores", "/"},
        {"/", "/"},
    };
    for (const auto& [location, above] : cases)
        EXPECT_EQ(locationAbove(QString::fromLatin1(location)), QString::fromLatin1(above)) << location;
}

class BackArrowTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        navigation = new RecordingNavigation;
        scope->addHolder<Navigation>(navigation);
        navigation->visited.push_back(QStringLiteral("/stores/s1/settings/members"));
        page = new QWidget(window.get());
        page->setGeometry(0, 0, 800, 600);
        auto* column = new QVBoxLayout(page);
        back = addBackArrow(page, page, QStringLiteral("pageBack"));
        column->addWidget(back);
        field = new QLineEdit(page);
        column->addWidget(field);
        page->show();
        navigation->page = page;
        window->activateWindow();
        field->setFocus(Qt::TabFocusReason);
        settle();
    }
    void escape() const
    {
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        settle();
    }
    [[nodiscard]] QString last() const { return navigation->location(); }

    RecordingNavigation* navigation = nullptr;
    QWidget* page = nullptr;
    QToolButton* back = nullptr;
    QLineEdit* field = nullptr;
};

// The arrow and Escape go the same way: a pushed page pops, one opened in
// place goes to the page above it, or to the place its maker named.
TEST_F(BackArrowTest, TheArrowAndEscapePopAPushedPageElseGoUp)
{
    click(back);
    EXPECT_EQ(last(), QStringLiteral("/stores/s1/settings"));
    navigation->visited.push_back(QStringLiteral("/stores/s1/settings/members"));
    field->setFocus(Qt::TabFocusReason);
    escape();
    EXPECT_EQ(last(), QStringLiteral("/stores/s1/settings"));

    navigation->pushed = true;
    const std::size_t visited = navigation->visited.size();
    click(back);
    escape();
    EXPECT_EQ(navigation->pops, 2);
    EXPECT_EQ(navigation->visited.size(), visited) << "a pushed page goes nowhere else";

    navigation->pushed = false;
    auto* named = addBackArrow(page, page, QStringLiteral("namedBack"), QStringLiteral("/stores/s1/settings/shipping"));
    named->show();
    click(named);
    EXPECT_EQ(last(), QStringLiteral("/stores/s1/settings/shipping"));
}

// What is open over the page, or beside it, takes Escape first; a page not
// shown (kept under a push, or left) never goes back.
TEST_F(BackArrowTest, EscapeGoesBackOnlyWhenNothingElseTakesIt)
{
    const std::size_t before = navigation->visited.size();
    const auto wentBack = [&] { return navigation->visited.size() > before; };

    auto* content = new QWidget;
    content->setMinimumSize(200, 100);
    QPointer<Route> route = new DialogRoute({}, content);
    route->open(overlay());
    advance(400);
    escape();
    advance(400);
    EXPECT_TRUE(!route || route->isCompleted());
    EXPECT_FALSE(wentBack()) << "the dialog closed, the page stays";

    auto* panel = new QWidget(page);
    bool panelClosed = false;
    closeOnEscape(panel, [&] {
        panelClosed = true;
        panel->hide();
    });
    panel->setGeometry(400, 0, 200, 200);
    panel->show();
    field->setFocus(Qt::TabFocusReason);
    escape();
    EXPECT_TRUE(panelClosed);
    EXPECT_FALSE(wentBack()) << "the side panel closed, the page stays";

    navigation->page = new QWidget(window.get());  // another page is shown
    escape();
    EXPECT_FALSE(wentBack());

    navigation->page = page;
    escape();
    EXPECT_TRUE(wentBack());
}

// The tip names the arrow in the language shown; the arrow points to the start side.
TEST_F(BackArrowTest, TheTipFollowsTheLanguageAndTheArrowTheDirection)
{
    const std::pair<Language, const char*> cases[] = {
        {Language::fr, "Retour"}, {Language::ar, "رجوع"}, {Language::en, "Back"}};
    for (const auto& [language, tip] : cases) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        EXPECT_EQ(back->toolTip(), QString::fromUtf8(tip));
        const QImage drawn = back->icon().pixmap(22, 22).toImage();
        const QImage expected = glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(back).colors.onSurface, 22,
                                          language == Language::ar)
                                    .pixmap(22, 22)
                                    .toImage();
        EXPECT_EQ(drawn, expected) << "the arrow drawn for this direction";
    }
}

}  // namespace
}  // namespace selvo::ui::testing
