#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/src/kit/core/clock.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace selvo::code_editor {
namespace {

using selvo::testing::runTask;
using selvo::testing::waitUntil;
using testing::FakeMonacoPage;
using testing::FakePages;

// Runs a call in the background and keeps what it ended with.
struct CallOutcome {
    bool done = false;
    Json value;
    QString error;
};
QCoro::Task<> track(QCoro::Task<Json> call, std::shared_ptr<CallOutcome> out)
{
    try {
        out->value = co_await std::move(call);
    } catch (const std::exception& e) {
        out->error = QString::fromUtf8(e.what());
    }
    out->done = true;
}
std::shared_ptr<CallOutcome> start(NativeMonacoBridge* bridge, const QString& method, Json args = Json::object(),
                                   std::optional<std::chrono::milliseconds> timeout = std::nullopt)
{
    auto out = std::make_shared<CallOutcome>();
    auto task = track(bridge->invoke(method, std::move(args), timeout), out);
    Q_UNUSED(task);
    return out;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class BridgeTest : public ::testing::Test {
protected:
    NativeMonacoBridge* make()
    {
        NativeMonacoBridge* bridge = runTask(NativeMonacoBridge::create(&owner, &clock));
        return bridge;
    }
    FakePages pages;
    ui::ManualClock clock;
    QObject owner;
};

TEST_F(BridgeTest, BootstrapsThePageAndNumbersCallsPerBridge)
{
    NativeMonacoBridge* bridge = make();
    FakeMonacoPage* page = pages.last();
    ASSERT_NE(page, nullptr);
    MonacoAssetServer* server = runTask(MonacoAssetServer::instance());
    EXPECT_EQ(page->loaded, QUrl(server->baseUrl() + "/packages/code_editor/assets/bridge/monaco_host.html"));
    EXPECT_EQ(page->background, QColor(0x1E, 0x1E, 0x1E));

    // Calls made before the page is ready wait, then go out in order.
    auto first = start(bridge, "editor.create", Json::object({{"containerId", "monaco-root"}}));
    auto second = start(bridge, "selvo.clearCustomPropsTypes");
    settle();
    EXPECT_TRUE(page->scripts.isEmpty());
    page->ready();
    ASSERT_TRUE(waitUntil([&] { return page->scripts.size() == 2; }));
    EXPECT_EQ(page->scripts[0],
              R"(window.__vadDispatch({"method":"editor.create","args":{"containerId":"monaco-root"},"callId":"c-1"}))");
    EXPECT_EQ(page->scripts[1], R"(window.__vadDispatch({"method":"selvo.clearCustomPropsTypes","args":{},"callId":"c-2"}))");

    // Replies match by id, in any order.
    page->reply("c-2", Json());
    page->reply("c-1", Json("e-1"));
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(first->value, Json("e-1"));
    EXPECT_TRUE(first->error.isEmpty());
    EXPECT_EQ(bridge->pendingCalls(), 0u);

    NativeMonacoBridge* other = make();
    other->page()->setObjectName("other");
    pages.last()->ready();
    auto call = start(other, "editor.create");
    ASSERT_TRUE(waitUntil([&] { return pages.last()->scripts.size() == 1; }));
    EXPECT_EQ(FakeMonacoPage::callOf(pages.last()->scripts[0])["callId"], Json("c-1"));
}

TEST_F(BridgeTest, RepliesAndMessagesThatAreDropped)
{
    NativeMonacoBridge* bridge = make();
    FakeMonacoPage* page = pages.last();
    std::vector<BridgeEvent> events;
    StreamSubscription listening = bridge->events().listen([&](const BridgeEvent& e) { events.push_back(e); });
    page->ready();
    page->ready();  // a second one is harmless
    auto call = start(bridge, "editor.create");
    ASSERT_TRUE(waitUntil([&] { return page->scripts.size() == 1; }));

    QStringList logged;
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
        *sink << QString::fromUtf8(c.category) + QStringLiteral(": ") + m;
    });
    page->postText("not json");
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged, QStringList{"selvo.codeEditor.bridge: non-JSON channel message: not json"});

    page->postText("[1,2]");
    page->post(Json::object({{"payload", Json::object()}}));        // no type
    page->post(Json::object({{"type", nullptr}}));                  // null type
    page->post(Json::object({{"type", "_return"}, {"payload", Json::object({{"value", 1}})}}));  // no call id
    page->reply("c-9", Json(1));                                    // nobody waits for c-9
    page->event("editor.focus", Json());                            // no payload
    page->post(Json::object({{"type", 7}, {"payload", Json::array()}}));
    settle();
    EXPECT_FALSE(call->done);

    // An error reply fails the call, even with a value beside it.
    page->post(Json::object({{"type", "_return"},
                             {"payload", Json::object({{"callId", "c-1"}, {"error", "no such element"}, {"value", 1}})}}));
    ASSERT_TRUE(waitUntil([&] { return call->done; }));
    EXPECT_EQ(call->error, "MonacoBridgeException: no such element");

    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, "bridge.ready");
    EXPECT_EQ(events[1].type, "bridge.ready");
    EXPECT_EQ(events[2].toString(), "BridgeEvent(editor.focus, {})");
    EXPECT_EQ(events[2].editorId(), std::nullopt);
    EXPECT_EQ(events[3].type, "7");  // the text form of the type
    EXPECT_EQ(events[3].payload, Json::object());

    const BridgeEvent numbered{.type = "editor.blur", .payload = Json::object({{"editorId", 3}})};
    EXPECT_THROW((void)numbered.editorId(), std::runtime_error);
}

TEST_F(BridgeTest, DisposeFailsWhatIsPendingAndLaterCalls)
{
    NativeMonacoBridge* bridge = make();
    FakeMonacoPage* page = pages.last();
    int heard = 0;
    StreamSubscription listening = bridge->events().listen([&](const BridgeEvent&) { ++heard; });
    page->ready();
    auto pending = start(bridge, "editor.create");
    ASSERT_TRUE(waitUntil([&] { return page->scripts.size() == 1; }));
    runTask(bridge->dispose());
    ASSERT_TRUE(waitUntil([&] { return pending->done; }));
    EXPECT_EQ(pending->error, "bridge disposed");
    auto later = start(bridge, "editor.create");
    ASSERT_TRUE(waitUntil([&] { return later->done; }));
    EXPECT_EQ(later->error, "MonacoBridgeException[editor.create]: bridge disposed");
    page->event("editor.focus", Json::object({{"editorId", "e-1"}}));
    page->reply("c-1", Json("e-1"));
    settle();
    EXPECT_EQ(heard, 1);  // only the ready message before dispose
    EXPECT_EQ(page->scripts.size(), 1);
}

TEST_F(BridgeTest, APageThatNeverBecomesReadyFailsItsCallsOnTheClock)
{
    NativeMonacoBridge* bridge = make();
    QString timedOut;
    QObject::connect(bridge, &NativeMonacoBridge::readyTimedOut, [&](const QString& e) { timedOut = e; });
    auto call = start(bridge, "editor.create");
    clock.advance(std::chrono::milliseconds(14999));
    settle();
    EXPECT_FALSE(call->done);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return call->done; }));
    EXPECT_EQ(call->error, "MonacoBridgeException[editor.create]: the editor page did not become ready within 15 s");
    EXPECT_FALSE(timedOut.isEmpty());
    EXPECT_TRUE(pages.last()->scripts.isEmpty());
    auto later = start(bridge, "editor.dispose");
    ASSERT_TRUE(waitUntil([&] { return later->done; }));
    EXPECT_TRUE(later->error.startsWith("MonacoBridgeException[editor.dispose]: the editor page did not become ready"));
}

TEST_F(BridgeTest, ACallWithATimeOutFailsWhenNoReplyComes)
{
    NativeMonacoBridge* bridge = make();
    pages.last()->ready();
    auto call = start(bridge, "editor.create", Json::object(), std::chrono::milliseconds(15000));
    ASSERT_TRUE(waitUntil([&] { return pages.last()->scripts.size() == 1; }));
    clock.advance(std::chrono::milliseconds(15000));
    ASSERT_TRUE(waitUntil([&] { return call->done; }));
    EXPECT_EQ(call->error, "MonacoBridgeException[editor.create]: no reply within 15 s");
    EXPECT_EQ(bridge->pendingCalls(), 0u);
    pages.last()->reply("c-1", Json("late"));  // ignored
    settle();
}

TEST_F(BridgeTest, CreateNeedsAPageButNotABackgroundColour)
{
    pages.prepare = [](FakeMonacoPage& page) { page.backgroundSupported = false; };
    EXPECT_NE(make(), nullptr);
    NativeMonacoBridge::setPageFactory({});
    EXPECT_THROW(make(), std::runtime_error);
}

}  // namespace
}  // namespace selvo::code_editor
