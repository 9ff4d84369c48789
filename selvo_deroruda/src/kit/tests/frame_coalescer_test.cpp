#include "selvo_deroruda/src/kit/core/frame_coalescer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace selvo::ui {
namespace {

bool spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A burst of requests: the first runs at once, the rest fold into one run at
// the end of the frame; a run made by other means drops the pending one.
TEST(FrameCoalescer, runsTheFirstRequestAtOnceAndFoldsTheBurstIntoOneMore)
{
    int runs = 0;
    FrameCoalescer frame([&runs] { ++runs; }, nullptr);
    frame.request();
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 50; ++i)
        frame.request();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(frame.pending());
    ASSERT_TRUE(spinUntil([&] { return !frame.pending(); }));
    EXPECT_EQ(runs, 2);

    frame.request();
    frame.ran();  // the step ran directly meanwhile
    EXPECT_FALSE(frame.pending());
    const int before = runs;
    QElapsedTimer quiet;
    quiet.start();
    spinUntil([&] { return quiet.elapsed() > 3 * FrameCoalescer::kFrameMs; });
    EXPECT_EQ(runs, before);
}

}  // namespace
}  // namespace selvo::ui
