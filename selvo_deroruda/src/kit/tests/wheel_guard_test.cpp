// The wheel over a value control in a scrolled form scrolls the form unless
// the keyboard gave the control its focus.
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace selvo::ui::testing {
namespace {

class WheelGuardTest : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        area = new QScrollArea(window.get());
        area->setGeometry(0, 0, 400, 300);
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        combo = new QComboBox;
        combo->addItems({QStringLiteral("Oran"), QStringLiteral("Gdyel"), QStringLiteral("Ain Kerma")});
        spin = new QSpinBox;
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(50);
        column->addWidget(combo);
        column->addWidget(spin);
        column->addWidget(slider);
        column->addSpacing(2000);
        area->setWidget(form);
        area->setWidgetResizable(true);
        area->show();
        settle();
    }

    // One notch over the middle of `target`, as the mouse sends it (down by default).
    static void wheelDown(QWidget* target, int notch = -120)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
    }

    [[nodiscard]] int scrolled() const { return area->verticalScrollBar()->value(); }

    QScrollArea* area = nullptr;
    QComboBox* combo = nullptr;
    QSpinBox* spin = nullptr;
    QSlider* slider = nullptr;
};

TEST_F(WheelGuardTest, UnfocusedControlsLeaveTheirValueAndTheFormScrolls)
{
    window->setFocus();
    for (QWidget* control : std::initializer_list<QWidget*>{combo, spin, slider}) {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_NE(control->focusPolicy(), Qt::WheelFocus);  // the wheel does not give it the focus
        area->verticalScrollBar()->setValue(0);
        wheelDown(control);
        EXPECT_GT(scrolled(), 0);
        EXPECT_FALSE(control->hasFocus());
    }
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 0);
    EXPECT_EQ(slider->value(), 50);

    // The scroll bar itself is a slider that keeps scrolling.
    area->verticalScrollBar()->setValue(0);
    wheelDown(area->verticalScrollBar());
    EXPECT_GT(scrolled(), 0);
}

TEST_F(WheelGuardTest, AControlTabbedIntoTakesTheWheel)
{
    area->verticalScrollBar()->setValue(0);
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return combo->hasFocus(); }));
    wheelDown(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    spin->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return spin->hasFocus(); }));
    wheelDown(spin, 120);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(scrolled(), 0);

    // Once the mouse takes it over, the wheel scrolls again.
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, spin->height() / 2));
    ASSERT_TRUE(spin->hasFocus());
    wheelDown(spin, 120);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(scrolled(), 0);  // up, already at the top
    wheelDown(spin);
    EXPECT_GT(scrolled(), 0);
    EXPECT_EQ(spin->value(), 1);
}

// A value chosen with the mouse leaves the drop-down focused; the wheel over
// it afterwards scrolls the form and keeps the choice. So does a control that
// code focused (a dialog's first field).
TEST_F(WheelGuardTest, AControlFocusedByTheMouseOrByCodeLeavesItsValue)
{
    area->verticalScrollBar()->setValue(0);
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return list->isVisible(); }));
    list->setCurrentIndex(combo->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !list->isVisible(); }));
    ASSERT_EQ(combo->currentIndex(), 2);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return combo->hasFocus(); }));
    wheelDown(combo, 120);
    wheelDown(combo);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_GT(scrolled(), 0);

    area->verticalScrollBar()->setValue(0);
    slider->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return slider->hasFocus(); }));
    wheelDown(slider);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_GT(scrolled(), 0);
}

}  // namespace
}  // namespace selvo::ui::testing
