// What the kit's style puts right in the state stock widgets keep: a hover
// left behind by a layout that moved a control from under a still pointer,
// and a field showing the end of a value the program set.

#include "kit_fixture.h"

#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

class KitStyleState : public KitFixture {
protected:
    void TearDown() override
    {
        QCursor::setPos(QPoint(-100, -100));  // off every window, for the next test
        KitFixture::TearDown();
    }
    // The pointer put on `widget`'s middle, as the window system moves it.
    static bool pointAt(QWidget* widget)
    {
        QCursor::setPos(QPoint(-100, -100));  // a move to where it is already is no move
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        return waitUntil([widget] { return widget->underMouse(); }, 2000);
    }
};

// A language switch lays the window out mirrored: a scroll bar (stock or the
// kit's floating one) or a button the pointer rested on moves to the other
// side, and no longer draws itself hovered there; one still under the
// pointer stays hovered.
TEST_F(KitStyleState, AControlMovedFromUnderAStillPointerStopsDrawingItselfHovered)
{
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* page)> make;  // the control the pointer rests on
    };
    const auto tallContent = [] {
        auto* content = new QWidget;
        content->setMinimumHeight(3000);
        return content;
    };
    const Case cases[] = {
        {"a scroll area's own bar",
         [&](QWidget* page) -> QWidget* {
             auto* area = new QScrollArea(page);
             area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
             area->setWidget(tallContent());
             page->layout()->addWidget(area);
             return area->verticalScrollBar();
         }},
        {"the kit's floating bar",
         [&](QWidget* page) -> QWidget* {
             auto* area = new VerticalScrollArea(page);
             area->setWidget(tallContent());
             page->layout()->addWidget(area);
             return area->findChild<QScrollBar*>(QStringLiteral("floatingScrollBar"));
         }},
        {"a button at the row's end",
         [&](QWidget* page) -> QWidget* {
             auto* row = new QHBoxLayout;
             row->addStretch(1);
             auto* button = new QPushButton(QStringLiteral("Save"), page);
             row->addWidget(button);
             static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
             static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
             return button;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600, Language::en);
        auto* page = new QWidget(window.get());
        new QVBoxLayout(page);
        QWidget* control = c.make(page);
        page->setGeometry(window->rect());
        page->show();
        settle();
        ASSERT_TRUE(control && control->isVisible());
        ASSERT_TRUE(pointAt(control));
        const QPoint before = control->mapTo(window.get(), QPoint(0, 0));

        selvo::testing::runTask(scope->setLanguage(Language::ar));
        ASSERT_TRUE(waitUntil([&] { return control->mapTo(window.get(), QPoint(0, 0)).x() < before.x(); }, 2000))
            << "mirrored to the other side";
        EXPECT_FALSE(control->underMouse()) << "drawn hovered where the pointer is not";

        // Under the pointer again, and turned round in place: still hovered.
        ASSERT_TRUE(pointAt(control));
        control->setLayoutDirection(Qt::LeftToRight);
        settle();
        EXPECT_TRUE(control->underMouse());
    }
}

// A long value the program puts in a field shows its start, whichever the
// direction and whether the field was filled before or after it showed;
// once used (typed in, focused), the cursor is after the value as Qt had it,
// and a selection the program made stays.
TEST_F(KitStyleState, AFieldShowsTheStartOfAValueTheProgramSet)
{
    const QString email = QStringLiteral("amina.benali.boutique.nour@gmail.com");
    const QString arabic = QStringLiteral("شارع العربي بن مهيدي، الجزائر الوسطى، الجزائر العاصمة");
    struct Case {
        const char* name;
        Language language;
        QString text;
        bool filledBeforeShown;
    };
    const Case cases[] = {
        {"an address, left to right", Language::en, email, false},
        {"an address in a right-to-left form", Language::ar, email, false},
        {"an Arabic street, right to left", Language::ar, arabic, false},
        {"filled before it showed", Language::fr, email, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(400, 200, c.language);
        auto* field = new QLineEdit(window.get());
        field->setFixedWidth(140);
        if (c.filledBeforeShown)
            field->setText(c.text);
        field->show();
        settle();
        if (!c.filledBeforeShown)
            field->setText(c.text);
        (void)field->grab();
        EXPECT_EQ(field->cursorPosition(), 0);
        // The first letter stands at the field's edge where the text starts.
        const bool startsRight = c.text == arabic;
        const QRect inside = field->contentsRect().adjusted(6, 0, -6, 0);
        const int edge = startsRight ? inside.right() : inside.left();
        EXPECT_LE(field->cursorPositionAt(QPoint(edge, field->height() / 2)), 1);

        // The same value set again, as a render does.
        field->setText(c.text);
        EXPECT_EQ(field->cursorPosition(), 0);

        // Typed in, the letters go after the value, as before; and after each other.
        QTest::keyClicks(field, QStringLiteral("xy"));
        EXPECT_EQ(field->text(), c.text + QStringLiteral("xy"));
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        settle();  // the keys handled

        // Focused by the program (a dialog's first field): the cursor is after the value.
        field->setText(c.text);
        EXPECT_EQ(field->cursorPosition(), 0);
        field->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        // While focused, a value set keeps Qt's cursor; out of it, the start shows again.
        field->setText(c.text + QStringLiteral("z"));
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        field->clearFocus();
        field->setText(c.text);
        EXPECT_EQ(field->cursorPosition(), 0);

        // The program selected the whole value (a name to type over).
        field->setText(c.text);
        field->selectAll();
        EXPECT_EQ(field->selectedText(), c.text);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
