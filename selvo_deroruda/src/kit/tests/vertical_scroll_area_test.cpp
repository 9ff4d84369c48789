#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace selvo::ui {
namespace {

using testing::KitFixture;

// A block whose height follows its width, as a row of square tiles does:
// taller when wider. A bar that narrows the content makes it fit, and the bar
// going makes it overflow again.
class WidthFedBlock final : public QWidget {
protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        setFixedHeight(width() / 2);
    }
};

// Counts the resizes of the content and, past a bound, swallows them before
// the scroll area sees them: a resize loop ends in a failed expectation, not
// in a stack overflow.
class ResizeCounter final : public QObject {
public:
    using QObject::QObject;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::Resize && ++count > 200;
    }
};

class VerticalScrollAreaTest : public KitFixture {
public:
    // A scroll area holding one width-fed block, its resizes counted.
    VerticalScrollArea* makeArea()
    {
        auto* area = new VerticalScrollArea(window.get());
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new WidthFedBlock);
        column->addStretch(1);
        area->setWidget(content);
        counter = new ResizeCounter(area);
        content->installEventFilter(counter);  // installed last: sees the resizes first
        area->show();
        return area;
    }

    // In `parent`, made in the order the chain walks them: a button, a scroll
    // area (the kit's or a plain one) of twelve buttons in a column, and
    // another button beside the first, under the area.
    struct BetweenButtons {
        QPushButton* before;
        QScrollArea* area;
        std::vector<QPushButton*> buttons;
        QPushButton* after;
    };
    static BetweenButtons areaBetweenButtons(QWidget* parent, bool plain = false)
    {
        BetweenButtons made;
        made.before = new QPushButton(QStringLiteral("before"), parent);
        made.before->setGeometry(0, 310, 190, 40);
        made.area = plain ? new QScrollArea(parent) : new VerticalScrollArea(parent);
        made.area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < 12; ++i) {
            auto* button = new QPushButton(QString::number(i), content);
            button->setFixedHeight(60);
            column->addWidget(button);
            made.buttons.push_back(button);
        }
        made.area->setWidget(content);
        made.area->setGeometry(0, 0, 400, 300);
        made.after = new QPushButton(QStringLiteral("after"), parent);
        made.after->setGeometry(200, 310, 190, 40);
        for (QWidget* w : {static_cast<QWidget*>(made.before), static_cast<QWidget*>(made.area),
                           static_cast<QWidget*>(made.after)})
            w->show();
        return made;
    }

    ResizeCounter* counter = nullptr;
};

// Heights around the one where the block fits only while narrowed by a bar.
TEST_F(VerticalScrollAreaTest, ContentTallerWhenWiderSettlesAtEveryHeight)
{
    constexpr int kWidth = 300;
    VerticalScrollArea* area = makeArea();
    QWidget* content = area->widget();
    for (int height = kWidth / 2 - 24; height <= kWidth / 2 + 4; ++height) {
        SCOPED_TRACE(height);
        counter->count = 0;
        area->resize(kWidth, height);
        settle();
        EXPECT_LT(counter->count, 20) << "the content was resized over and over";
        EXPECT_EQ(content->width(), kWidth);
        EXPECT_EQ(area->viewport()->width(), kWidth);
        const bool taller = kWidth / 2 > height;
        EXPECT_EQ(area->floatingBar()->isVisible(), taller);
        EXPECT_EQ(area->verticalScrollBar()->maximum(), taller ? kWidth / 2 - height : 0);
    }
}

TEST_F(VerticalScrollAreaTest, TheBarFloatsAtTheEndEdgeAndScrollsWithTheContent)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        VerticalScrollArea* area = makeArea();
        area->setLayoutDirection(direction);
        area->setGeometry(50, 20, 300, 100);
        settle();
        QScrollBar* bar = area->floatingBar();
        ASSERT_TRUE(bar->isVisible());
        const QRect placed = bar->geometry();
        EXPECT_EQ(placed.height(), 100);
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(placed.right(), 299);
        else
            EXPECT_EQ(placed.left(), 0);

        bar->setValue(30);
        EXPECT_EQ(area->verticalScrollBar()->value(), 30);
        EXPECT_EQ(area->widget()->y(), -30);
        QWheelEvent down(QPointF(100, 50), area->viewport()->mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &down);
        EXPECT_GT(bar->value(), 30);
        EXPECT_EQ(bar->value(), area->verticalScrollBar()->value());
        delete area;
    }
}

// A focused button that hides (a disconnect once pressed) hands the focus to
// the next control, moved up into its place: the area stays put. Tab to a
// control out of view still brings it into view.
TEST_F(VerticalScrollAreaTest, OnlyATabWalkScrollsToTheFocus)
{
    open(400, 300);
    auto* area = new VerticalScrollArea(window.get());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 12; ++i) {
        auto* button = new QPushButton(QString::number(i));
        button->setFixedHeight(60);
        button->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(button);
        buttons.push_back(button);
    }
    area->setWidget(content);
    area->setGeometry(0, 0, 400, 300);
    area->show();
    window->activateWindow();
    settle();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Button 4 shows at the foot of the viewport; 5 lies below it.
    bar->setValue(buttons[4]->geometry().bottom() - area->viewport()->height() + 2);
    settle();
    const int position = bar->value();
    buttons[4]->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(buttons[4]->hasFocus());
    buttons[4]->hide();
    settle();
    // The next button, moved up into its place, takes the focus there, and
    // the page does not move.
    EXPECT_TRUE(buttons[5]->hasFocus());
    EXPECT_EQ(bar->value(), position);

    QTest::mouseClick(buttons[5], Qt::LeftButton);
    settle();
    EXPECT_EQ(bar->value(), position);
    QTest::keyClick(buttons[5], Qt::Key_Tab);
    settle();
    EXPECT_TRUE(buttons[6]->hasFocus());
    const QRect shown(buttons[6]->mapTo(area->viewport(), QPoint(0, 0)), buttons[6]->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown));
}

// Tab at the edges of a scroll area. Out of it, to a control beside it: the
// content stays where the user had scrolled it (QScrollArea scrolled back to
// the control the focus had left). Into it from beside it (from the shell
// around a page, after the walk went round): the control reached comes into
// view, in the kit's area as in a plain one.
TEST_F(VerticalScrollAreaTest, TabAtTheEdgesOfTheArea)
{
    open(400, 400);
    using Pick = QPushButton* (*)(const BetweenButtons&);
    struct Case {
        const char* name;
        bool plain;
        Pick from;
        Qt::Key key;
        Pick to;
        bool scrolledToEnd;  // where the content was left, else at its start
        bool keepsScroll;    // else the control reached shows whole
    };
    const Pick before = [](const BetweenButtons& m) { return m.before; };
    const Pick after = [](const BetweenButtons& m) { return m.after; };
    const Pick first = [](const BetweenButtons& m) { return m.buttons.front(); };
    const Pick last = [](const BetweenButtons& m) { return m.buttons.back(); };
    const Case cases[] = {
        {"Tab out", false, last, Qt::Key_Tab, after, false, true},
        {"Backtab out", false, first, Qt::Key_Backtab, before, true, true},
        {"Tab in", false, before, Qt::Key_Tab, first, true, false},
        {"Backtab in", false, after, Qt::Key_Backtab, last, false, false},
        {"Tab in, plain", true, before, Qt::Key_Tab, first, true, false},
        {"Backtab in, plain", true, after, Qt::Key_Backtab, last, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = new QWidget(window.get());
        page->setGeometry(0, 0, 400, 400);
        const BetweenButtons made = areaBetweenButtons(page, c.plain);
        page->show();
        window->activateWindow();
        settle();
        QScrollBar* bar = made.area->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        QPushButton* from = c.from(made);
        QPushButton* to = c.to(made);
        from->setFocus(Qt::TabFocusReason);
        settle();
        const int scrolledTo = c.scrolledToEnd ? bar->maximum() : 0;
        bar->setValue(scrolledTo);
        settle();
        QTest::keyClick(from, c.key);
        settle();
        ASSERT_TRUE(to->hasFocus());
        if (c.keepsScroll) {
            EXPECT_EQ(bar->value(), scrolledTo);
        } else {
            const QRect shown(to->mapTo(made.area->viewport(), QPoint(0, 0)), to->size());
            EXPECT_TRUE(made.area->viewport()->rect().contains(shown)) << bar->value();
        }
        delete page;
    }
}

// Tab out of a strip of the kit (a row of cards with its arrows) to a control
// further down the column brings that control into view: the strip does not
// scroll the column back to the control the focus left.
TEST_F(VerticalScrollAreaTest, TabOutOfAStripShowsTheControlReached)
{
    open(400, 300);
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "QScrollArea" : "VerticalScrollArea");
        QScrollArea* area = plain ? new QScrollArea(window.get()) : new VerticalScrollArea(window.get());
        area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* card = new QPushButton(QStringLiteral("card"));
        auto* strip = new ScrollableArea(Qt::Horizontal, card);
        strip->setFixedHeight(60);
        column->addWidget(strip);
        column->addSpacing(800);
        auto* below = new QPushButton(QStringLiteral("below"));
        column->addWidget(below);
        area->setWidget(content);
        area->setGeometry(0, 0, 400, 300);
        area->show();
        window->activateWindow();
        settle();
        card->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(card, Qt::Key_Tab);
        settle();
        ASSERT_TRUE(below->hasFocus());
        const QRect shown(below->mapTo(area->viewport(), QPoint(0, 0)), below->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << area->verticalScrollBar()->value();
        delete area;
    }
}

}  // namespace
}  // namespace selvo::ui
