// The wheel over a value control in a scrolled form scrolls the form unless
// the control has the focus.
#include "selvo_deroruda/tests/kit_fixture.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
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

TEST_F(WheelGuardTest, AFocusedControlTakesTheWheel)
{
    area->verticalScrollBar()->setValue(0);
    combo->setFocus();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return combo->hasFocus(); }));
    wheelDown(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    spin->setFocus();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return spin->hasFocus(); }));
    wheelDown(spin, 120);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(scrolled(), 0);
}

}  // namespace
}  // namespace selvo::ui::testing
