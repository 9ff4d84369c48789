#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/language/tests/fake_locale_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QPainter>

namespace selvo::ui {
namespace {

using testing::FakeLocaleController;

class LanguageMenuButtonTest : public testing::KitFixture {
protected:
    LangugeMenuButton* place(Language language, const QString& code)
    {
        open(480, 320, language);
        locale = new FakeLocaleController(scope.get(), code);
        auto* button = new LangugeMenuButton(window.get());
        button->move(window->width() / 2 - 19, 24);
        button->show();
        settle();
        return button;
    }
    [[nodiscard]] QStringList rows(const LangugeMenuButton* button, bool selectedOnly = false) const
    {
        QStringList codes;
        for (const LanguageMenuEntry& entry : button->entries()) {
            auto* row = button->menu()->findChild<QWidget*>(QStringLiteral("languageMenuRow_") + entry.code);
            if (row && row->isVisible() && (!selectedOnly || row->property("selected").toBool()))
                codes.append(entry.code);
        }
        return codes;
    }
    // The window with the open menu drawn where it pops up.
    void shotWithMenu(const LangugeMenuButton* button, const QString& name) const
    {
        settle();
        const QByteArray dir = qgetenv("SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QPixmap picture = window->grab();
        QPainter p(&picture);
        p.drawPixmap(window->mapFromGlobal(button->menu()->geometry().topLeft()), button->menu()->grab());
        p.end();
        picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
    }

    FakeLocaleController* locale = nullptr;
};

TEST_F(LanguageMenuButtonTest, ListsTheLanguagesUnderTheButtonAndSendsEvenTheCurrentOne)
{
    const struct {
        Language language;
        const char* tooltip;
        QStringList labels;
        Qt::Edge sharedEdge;
    } cases[] = {
        {Language::fr, "Langue", {QStringLiteral("عربي"), QStringLiteral("Anglais"), QStringLiteral("Français")},
         Qt::LeftEdge},
        {Language::ar, "اللغة", {QStringLiteral("العربية"), QStringLiteral("English"), QStringLiteral("Français")},
         Qt::RightEdge},
    };
    for (const auto& c : cases) {
        const QString code = i18n::languageCode(c.language);
        LangugeMenuButton* button = place(c.language, code);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(button->text(), button->currentEntry().flag);

        click(button);
        ASSERT_TRUE(button->isMenuOpen());
        EXPECT_EQ(rows(button), (QStringList{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")}));
        EXPECT_EQ(rows(button, true), QStringList{code});
        QStringList labels;
        for (const LanguageMenuEntry& entry : button->entries())
            labels.append(entry.label);
        EXPECT_EQ(labels, c.labels);
        // Hung under the button, from its leading edge.
        const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QRect menu = button->menu()->geometry();
        EXPECT_EQ(menu.top(), anchor.bottom() + 1);
        if (c.sharedEdge == Qt::LeftEdge)
            EXPECT_EQ(menu.left(), anchor.left());
        else
            EXPECT_EQ(menu.right(), anchor.right());
        shotWithMenu(button, QStringLiteral("language_menu_") + code);

        // The current language is sent all the same, after the current frame.
        QWidget* current = button->menu()->findChild<QWidget*>(QStringLiteral("languageMenuRow_") + code);
        QTest::mouseClick(current, Qt::LeftButton);
        EXPECT_FALSE(button->isMenuOpen());
        EXPECT_TRUE(locale->requests.isEmpty());
        settle();
        EXPECT_EQ(locale->requests, QStringList{code});
    }
}

TEST_F(LanguageMenuButtonTest, UnknownCodeShowsTheArabicFlagAndFollowsEveryState)
{
    LangugeMenuButton* button = place(Language::en, QStringLiteral("de"));
    EXPECT_EQ(button->text(), QStringLiteral("🇵🇸"));
    click(button);
    EXPECT_EQ(rows(button).size(), 3);
    EXPECT_TRUE(rows(button, true).isEmpty());

    locale->setCode(QStringLiteral("en"));
    EXPECT_EQ(button->text(), QStringLiteral("🇺🇸"));
    EXPECT_EQ(rows(button, true), QStringList{QStringLiteral("en")});

    click(button);  // pressed again: closes
    EXPECT_FALSE(button->isMenuOpen());
}

}  // namespace
}  // namespace selvo::ui
