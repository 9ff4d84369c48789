// Routes keep the keyboard focus inside while on top and give it back to
// the control that opened them; an escape handler replaces the plain dismiss.
#include "selvo_deroruda/tests/kit_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class RouteFocusTest : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        header = new QPushButton(QStringLiteral("Header"), window.get());
        header->move(0, 0);
        header->show();
        opener = new QToolButton(window.get());  // takes no focus when clicked
        opener->move(200, 200);
        opener->show();
        QObject::connect(opener, &QToolButton::clicked, window.get(), [this] {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            first = new QLineEdit;
            second = new QLineEdit;
            column->addWidget(first);
            column->addWidget(second);
            route = new DialogRoute({}, content);
            route->open(overlay());
        });
        header->setFocus();
        settle();
    }

    QPushButton* header = nullptr;
    QToolButton* opener = nullptr;
    QPointer<Route> route;
    QPointer<QLineEdit> first;
    QPointer<QLineEdit> second;
};

TEST_F(RouteFocusTest, FocusStaysInsideWhileOpenAndGoesBackToTheOpener)
{
    ASSERT_EQ(opener->focusPolicy() & Qt::ClickFocus, 0);
    click(opener);
    advance(200);
    ASSERT_TRUE(route);
    second->setFocus();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return second->hasFocus(); }));
    delete second.data();  // the focused control goes: the focus stays in the route
    settle();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == route || route->isAncestorOf(focus));
    header->setFocus();  // nothing behind the route takes it
    settle();
    EXPECT_FALSE(header->hasFocus());

    QTest::keyClick(first, Qt::Key_Escape);
    advance(200);
    EXPECT_FALSE(route);
    EXPECT_TRUE(opener->hasFocus());
}

TEST_F(RouteFocusTest, AnEscapeHandlerRunsInPlaceOfTheDismiss)
{
    click(opener);
    advance(200);
    ASSERT_TRUE(route);
    int asked = 0;
    route->setEscapeHandler([&] { ++asked; });
    QTest::keyClick(first, Qt::Key_Escape);
    advance(200);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(route);
    EXPECT_FALSE(route->isCompleted());
    route->dismiss();
    advance(200);
    EXPECT_TRUE(opener->hasFocus());
}

}  // namespace
}  // namespace selvo::ui::testing
