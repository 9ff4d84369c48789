#pragma once

// Work a test program does once its tests have ended, before its statics are
// destroyed: the test mains call runAtEnd() after RUN_ALL_TESTS. The stand-in
// servers stop there, so no server thread answers a call with a static that
// static destruction has already taken (their routes' patterns).

#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace selvo::testing {

namespace at_end_detail {
struct Registry {
    std::mutex mutex;
    std::map<int, std::function<void()>> work;
    int next = 0;
};
// Never destroyed: it is used until the program's very end.
inline Registry& registry()
{
    static auto* registry = new Registry;
    return *registry;
}
}  // namespace at_end_detail

// Registers `work`; the id takes it back with cancelAtEnd.
inline int atEnd(std::function<void()> work)
{
    auto& r = at_end_detail::registry();
    std::lock_guard lock(r.mutex);
    r.work.emplace(++r.next, std::move(work));
    return r.next;
}

inline void cancelAtEnd(int id)
{
    auto& r = at_end_detail::registry();
    std::lock_guard lock(r.mutex);
    r.work.erase(id);
}

inline void runAtEnd()
{
    auto& r = at_end_detail::registry();
    std::map<int, std::function<void()>> work;
    {
        std::lock_guard lock(r.mutex);
        work.swap(r.work);
    }
    for (auto& [id, run] : work)
        run();
}

// Work done before each test of the program (the test mains run it as each
// test starts, before its fixture is set up): the stand-in servers drop the
// scripted answers an earlier test left, whichever fixture it used.
namespace at_end_detail {
inline Registry& beforeEachRegistry()
{
    static auto* registry = new Registry;
    return *registry;
}
}  // namespace at_end_detail

// Registers `work`; the id takes it back with cancelBeforeEachTest.
inline int beforeEachTest(std::function<void()> work)
{
    auto& r = at_end_detail::beforeEachRegistry();
    std::lock_guard lock(r.mutex);
    r.work.emplace(++r.next, std::move(work));
    return r.next;
}

inline void cancelBeforeEachTest(int id)
{
    auto& r = at_end_detail::beforeEachRegistry();
    std::lock_guard lock(r.mutex);
    r.work.erase(id);
}

inline void runBeforeEachTest()
{
    auto& r = at_end_detail::beforeEachRegistry();
    std::map<int, std::function<void()>> work;
    {
        std::lock_guard lock(r.mutex);
        work = r.work;
    }
    for (auto& [id, run] : work)
        run();
}

}  // namespace selvo::testing
