// How often the temporaries of a full expression that holds a co_await are
// destroyed. GCC 12 destroys some of them twice: a class value made by a
// conditional operator, a braced aggregate (also as a default argument), a
// closure whose captures have destructors. Written the safe way (the task built
// in a statement of its own) each is destroyed once.

#include "testing/run_task.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <set>
#include <utility>

namespace {
namespace await_temporaries {

// The addresses of the live values, and the destructions of a value not live.
struct Ledger {
    std::set<const void*> live;
    int endedTwice = 0;
};
Ledger ledger;

struct Counted {
    int n = 0;
    Counted(int value = 0) : n(value) { ledger.live.insert(this); }
    Counted(const Counted& other) : n(other.n) { ledger.live.insert(this); }
    Counted& operator=(const Counted&) = default;
    ~Counted()
    {
        if (ledger.live.erase(this) == 0)
            ++ledger.endedTwice;
    }
};

struct Pair {
    Counted counted;
    int n = 0;
};

// Suspends until the event loop's next turn, as a request does.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(0, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

int valueOf(const Counted& counted) { return counted.n; }

QCoro::Task<int> later(int n)
{
    co_await NextTurn{};
    co_return n;
}
QCoro::Task<int> takes(Counted counted)
{
    co_await NextTurn{};
    co_return counted.n;
}
QCoro::Task<int> takesRef(const Counted& counted)
{
    co_await NextTurn{};
    co_return counted.n;
}
QCoro::Task<int> takesPair(Pair pair)
{
    co_await NextTurn{};
    co_return pair.n;
}
QCoro::Task<int> takesFunction(std::function<int()> read)
{
    co_await NextTurn{};
    co_return read();
}
QCoro::Task<int> withPair(int n, Pair pair = {})
{
    co_await NextTurn{};
    co_return n + pair.n;
}
QCoro::Task<Counted> counted(int n)
{
    co_await NextTurn{};
    co_return Counted{n};
}
QCoro::Task<bool> yes()
{
    co_await NextTurn{};
    co_return true;
}

struct Case {
    const char* pattern;
    QCoro::Task<int> (*run)(bool);
    bool endsTwiceOnGcc12;
};

// `no` is false at run time, so that no branch is known at compile time.
const Case kCases[] = {
    {"a constructed argument", [](bool) -> QCoro::Task<int> { co_return co_await takes(Counted{1}); }, false},
    {"a returned argument", [](bool) -> QCoro::Task<int> { co_return co_await takes(Counted(valueOf(Counted{1}))); },
     false},
    {"a temporary bound to a reference parameter",
     [](bool) -> QCoro::Task<int> { co_return co_await takesRef(Counted{1}); }, false},
    {"a temporary in a nested call", [](bool) -> QCoro::Task<int> { co_return co_await later(valueOf(Counted{1})); },
     false},
    {"a temporary beside the co_await",
     [](bool) -> QCoro::Task<int> { co_return valueOf(Counted{1}) + co_await later(1); }, false},
    {"the awaited value", [](bool) -> QCoro::Task<int> { co_return (co_await counted(1)).n; }, false},
    {"a conditional value as the argument",
     [](bool no) -> QCoro::Task<int> { co_return co_await takes(no ? Counted{1} : Counted{2}); }, true},
    {"a conditional value bound to a reference parameter",
     [](bool no) -> QCoro::Task<int> { co_return co_await takesRef(no ? Counted{1} : Counted{2}); }, true},
    {"a conditional value beside the co_await",
     [](bool no) -> QCoro::Task<int> { co_return valueOf(no ? Counted{1} : Counted{2}) + co_await later(1); }, true},
    {"a conditional value chosen by the awaited value",
     [](bool) -> QCoro::Task<int> {
         const Counted chosen = co_await yes() ? Counted{1} : Counted{2};
         co_return chosen.n;
     },
     true},
    {"a braced aggregate argument",
     [](bool) -> QCoro::Task<int> { co_return co_await takesPair({Counted{1}, 2}); }, true},
    {"a named braced aggregate argument",
     [](bool) -> QCoro::Task<int> { co_return co_await takesPair(Pair{.n = 2}); }, true},
    {"a braced aggregate beside the co_await",
     [](bool) -> QCoro::Task<int> { co_return valueOf(Pair{Counted{1}, 2}.counted) + co_await later(1); }, true},
    {"an aggregate default argument", [](bool) -> QCoro::Task<int> { co_return co_await withPair(1); }, true},
    {"an aggregate holding the awaited value",
     [](bool) -> QCoro::Task<int> {
         const Pair pair{co_await counted(1), 2};
         co_return pair.n;
     },
     true},
    {"a closure with a capture that has a destructor",
     [](bool) -> QCoro::Task<int> {
         const Counted captured{1};
         co_return co_await takesFunction([captured] { return captured.n; });
     },
     true},
    {"a closure with a capture by reference",
     [](bool) -> QCoro::Task<int> {
         const Counted captured{1};
         co_return co_await takesFunction([&captured] { return captured.n; });
     },
     false},
};

// Each risky pattern again, its task built in a statement of its own.
const Case kSafeForms[] = {
    {"a conditional value as the argument",
     [](bool no) -> QCoro::Task<int> {
         auto task = takes(no ? Counted{1} : Counted{2});
         co_return co_await std::move(task);
     },
     false},
    {"a conditional value chosen by the awaited value",
     [](bool) -> QCoro::Task<int> {
         const bool chosenFirst = co_await yes();
         const Counted chosen = chosenFirst ? Counted{1} : Counted{2};
         co_return chosen.n;
     },
     false},
    {"a braced aggregate argument",
     [](bool) -> QCoro::Task<int> {
         auto task = takesPair({Counted{1}, 2});
         co_return co_await std::move(task);
     },
     false},
    {"an aggregate default argument",
     [](bool) -> QCoro::Task<int> {
         auto task = withPair(1);
         co_return co_await std::move(task);
     },
     false},
    {"an aggregate holding the awaited value",
     [](bool) -> QCoro::Task<int> {
         Counted first = co_await counted(1);
         const Pair pair{std::move(first), 2};
         co_return pair.n;
     },
     false},
    {"a closure with a capture that has a destructor",
     [](bool) -> QCoro::Task<int> {
         const Counted captured{1};
         auto task = takesFunction([captured] { return captured.n; });
         co_return co_await std::move(task);
     },
     false},
};

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
constexpr bool kGcc12 = true;
#else
constexpr bool kGcc12 = false;
#endif

template <std::size_t N>
void expectEndings(const Case (&cases)[N])
{
    const bool no = ledger.live.size() > 1000;
    for (const Case& c : cases) {
        ledger = {};
        selvo::testing::runTask(c.run(no));
        EXPECT_EQ(ledger.endedTwice, kGcc12 && c.endsTwiceOnGcc12 ? 1 : 0) << c.pattern;
        EXPECT_TRUE(ledger.live.empty()) << c.pattern;
    }
}

}  // namespace await_temporaries
}  // namespace

TEST(AwaitTemporaries, gcc12EndsConditionalAggregateAndClosureTemporariesTwice)
{
    await_temporaries::expectEndings(await_temporaries::kCases);
}

TEST(AwaitTemporaries, aTaskBuiltInAStatementOfItsOwnEndsEachTemporaryOnce)
{
    await_temporaries::expectEndings(await_temporaries::kSafeForms);
}
