#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <QLabel>

namespace selvo::ui::testing {
namespace {

using TextBadges = KitFixture;

TEST_F(TextBadges, OnlyAnAbsentOrEmptyValueShowsTheBadge)
{
    struct Case {
        std::optional<QString> value;
        std::optional<QString> placeholder;
        bool flag;
        QString shown;
    };
    const Case cases[] = {
        {"Boutique", "No title", false, "Boutique"},
        {"   ", "No title", false, "   "},  // spaces are a value
        {"", "No title", true, "No title"},
        {std::nullopt, "No title", true, "No title"},
        {std::nullopt, std::nullopt, true, "Empty"},
        {"", "", true, "Empty"},
    };
    for (Language language : {Language::en, Language::ar}) {
        open(400, 200, language);
        for (const Case& c : cases) {
            TextOrFlag view(c.value, c.placeholder, window.get());
            EXPECT_EQ(view.showsFlag(), c.flag) << c.shown.toStdString();
            EXPECT_EQ(view.shownText(), c.shown);
            EXPECT_EQ(view.findChild<Flag*>() != nullptr, c.flag);
            if (!c.flag) {
                EXPECT_EQ(view.label()->textFormat(), Qt::PlainText);
            }
        }
    }
    EXPECT_EQ(Flag().text(), QStringLiteral("Empty"));  // the same in every language
}

TEST_F(TextBadges, TheBadgeKeepsItsWidthAtTheStartEdge)
{
    for (Language language : {Language::en, Language::ar}) {
        open(400, 200, language);
        auto* view = new TextOrFlag(std::nullopt, QStringLiteral("No title"), window.get());
        view->setGeometry(0, 0, 300, 30);
        view->show();
        settle();
        auto* flag = view->findChild<Flag*>();
        ASSERT_NE(flag, nullptr);
        EXPECT_LT(flag->width(), 120);
        if (language == Language::ar)
            EXPECT_EQ(flag->geometry().right(), view->rect().right());
        else
            EXPECT_EQ(flag->geometry().left(), 0);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
