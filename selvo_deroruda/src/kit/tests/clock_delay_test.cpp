// A delay ends when its time passes or when its context goes; after a context
// that went, the code after the wait finds its guards gone.
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace selvo::ui {
namespace {

struct AfterWait {
    bool resumed = false;
    bool elapsed = false;
    bool guardHeld = false;
};

QCoro::Task<> waitOn(Clock* clock, QPointer<QWidget> context, AfterWait* after)
{
    after->elapsed = co_await ClockDelay{clock, milliseconds(1000), context.data()};
    after->guardHeld = !context.isNull();
    after->resumed = true;
}

// A widget still reads as there while it tells it goes: a wait resumed then
// would pass its guard and touch a widget being deleted.
TEST(ClockDelayTest, AWaitEndsWithItsTimeOrOnceItsWidgetIsGone)
{
    const struct {
        const char* name;
        bool widgetGoes;
    } cases[] = {{"the time passes", false}, {"the widget goes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        auto widget = std::make_unique<QLabel>();
        AfterWait after;
        auto waiting = waitOn(&clock, widget.get(), &after);
        ASSERT_FALSE(after.resumed);
        if (c.widgetGoes)
            widget.reset();
        else
            clock.advance(milliseconds(1000));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return after.resumed; }, 2000));
        EXPECT_EQ(after.elapsed, !c.widgetGoes);
        EXPECT_EQ(after.guardHeld, !c.widgetGoes);
    }
}

}  // namespace
}  // namespace selvo::ui
