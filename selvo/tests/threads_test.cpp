#include "selvo/core/threads.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace selvo;

namespace {

std::atomic<int> g_endedWhole{0};
std::atomic<int> g_endedBroken{0};

// Whether the heap hands out memory under `at` again: then it was freed.
bool heapReuses(const void* at, std::size_t size)
{
    bool reused = false;
    std::vector<void*> blocks;
    for (std::size_t bytes = size; bytes <= size + 64; bytes += 8) {
        for (int i = 0; i < 64; ++i) {
            void* block = std::malloc(bytes);
            const auto* begin = static_cast<const char*>(block);
            const auto* probe = static_cast<const char*>(at);
            reused = reused || (begin < probe + size && probe < begin + bytes);
            blocks.push_back(block);
        }
    }
    for (void* block : blocks)
        std::free(block);
    return reused;
}

// A thread's object that, as it is destroyed, checks its memory is still its own.
struct Probe {
    static constexpr unsigned long long kMark = 0x5e1f0a11c0ffee00ull;
    unsigned long long mark = kMark;
    std::string text = std::string(48, 'p');
    bool used = false;

    ~Probe()
    {
        if (!used)
            return;
        const bool whole = mark == kMark && text == std::string(48, 'p') && !heapReuses(this, sizeof(*this));
        ++(whole ? g_endedWhole : g_endedBroken);
    }
};

PerThread<Probe> g_probes;

}  // namespace

// With MinGW a thread_local is freed before its destructor runs as its
// thread ends: the destructor then reads freed memory the heap hands out again.
TEST(PerThreadTest, AThreadsObjectIsWholeWhenItsThreadEnds)
{
    const struct {
        const char* name;
        std::function<void(std::function<void()>)> runOnThreadThatEnds;
    } cases[] = {
        {"QThread",
         [](std::function<void()> work) {
             std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
             thread->start();
             ASSERT_TRUE(thread->wait(10000));
         }},
        {"std::thread", [](std::function<void()> work) { std::thread(std::move(work)).join(); }},
    };
    // This thread's own object is taken first: a thread's object freed as its
    // thread ends could otherwise come back at the same address.
    const Probe* mine = &g_probes.local();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_endedWhole = 0;
        g_endedBroken = 0;
        // Atomic: a QThread's end reaches wait() through Qt's own lock, which
        // ThreadSanitizer does not see.
        std::atomic<Probe*> first{nullptr};
        std::atomic<Probe*> again{nullptr};
        c.runOnThreadThatEnds([&] {
            first = &g_probes.local();
            first.load()->used = true;
            again = &g_probes.local();
        });
        EXPECT_EQ(first.load(), again.load());
        EXPECT_NE(first.load(), mine);
        EXPECT_EQ(mine, &g_probes.local());
        EXPECT_TRUE(selvo::testing::waitUntil([] { return g_endedWhole + g_endedBroken > 0; }));
        EXPECT_EQ(g_endedWhole, 1);
        EXPECT_EQ(g_endedBroken, 0);
    }
}

// Qt's global pool ends a thread idle for 30 s, and all of them with the
// application: the workers end none before the process does.
TEST(WorkerPoolTest, KeepsItsThreadsForTheWholeProcess)
{
    QThreadPool* pool = workerPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool, workerPool());
    EXPECT_NE(pool, QThreadPool::globalInstance());
    EXPECT_LT(pool->expiryTimeout(), 0);

    QSemaphore ran;
    std::atomic<QThread*> worker{nullptr};  // as above: the semaphore is Qt's
    pool->start([&] {
        worker = QThread::currentThread();
        ran.release();
    });
    ASSERT_TRUE(ran.tryAcquire(1, 10000));
    EXPECT_NE(worker.load(), QThread::currentThread());
    EXPECT_TRUE(selvo::testing::waitUntil([pool] { return pool->activeThreadCount() == 0; }));
    EXPECT_TRUE(worker.load()->isRunning());
}
