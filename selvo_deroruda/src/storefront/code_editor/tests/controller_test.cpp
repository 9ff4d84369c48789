#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/src/kit/core/clock.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QSignalSpy>

namespace selvo::code_editor {
namespace {

using selvo::testing::runTask;
using selvo::testing::waitUntil;
using testing::FakeMonacoPage;
using testing::FakePages;

MonacoEditorOptions jsonEditorOptions()
{
    return {.fontFamily = QStringLiteral("JetBrains Mono"), .fontSize = 13};
}

MonacoEditorOptions componentCodeOptions()
{
    return {.fontFamily = QStringLiteral("JetBrains Mono"),
            .fontSize = 14,
            .linkedEditing = true,
            .quickSuggestions = true,
            .suggestOnTriggerCharacters = true,
            .wordBasedSuggestions = false,
            .parameterHints = true,
            .extraOptions = Json::object({{"renderValidationDecorations", "on"}, {"tabSize", 4}})};
}

std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object->items())
        keys.push_back(key);
    return keys;
}

TEST(MonacoOptions, CreateOptionsOfBothEditors)
{
    const MonacoController light(QStringLiteral("{}"), QStringLiteral("json"), jsonEditorOptions(), QStringLiteral("vs"));
    const Json options = light.buildCreateOptions();
    EXPECT_EQ(keysOf(options), (std::vector<std::string>{"wordWrap", "lineNumbers", "glyphMargin", "folding", "fontFamily",
                                                         "fontSize", "tabSize", "insertSpaces", "detectIndentation",
                                                         "bracketPairColorization", "minimap", "value", "language",
                                                         "theme", "readOnly", "automaticLayout"}));
    EXPECT_EQ(options.dump(),
              R"({"wordWrap":"on","lineNumbers":"on","glyphMargin":true,"folding":true,"fontFamily":"JetBrains Mono",)"
              R"("fontSize":13,"tabSize":2,"insertSpaces":true,"detectIndentation":true,)"
              R"("bracketPairColorization":{"enabled":true},"minimap":{"enabled":false},"value":"{}","language":"json",)"
              R"("theme":"vs","readOnly":false,"automaticLayout":true})");
    const MonacoController dark(QString(), QStringLiteral("json"), jsonEditorOptions(), QStringLiteral("vs-dark"), true);
    EXPECT_EQ(dark.buildCreateOptions()["theme"], Json("vs-dark"));
    EXPECT_EQ(dark.buildCreateOptions()["readOnly"], Json(true));

    // The code editor's extras come last and override; the controller's five keys override them.
    MonacoEditorOptions code = componentCodeOptions();
    code.extraOptions = code.extraOptions->with("language", Json("css"));
    const MonacoController ts(QStringLiteral("x"), QStringLiteral("typescript"), code, QStringLiteral("vs"));
    const Json tsOptions = ts.buildCreateOptions();
    EXPECT_EQ(tsOptions["quickSuggestions"], Json(true));
    EXPECT_EQ(tsOptions["wordBasedSuggestions"], Json(false));
    EXPECT_EQ(tsOptions["parameterHints"], Json::object({{"enabled", true}}));
    EXPECT_EQ(tsOptions["renderValidationDecorations"], Json("on"));
    EXPECT_EQ(tsOptions["tabSize"], Json(4));
    EXPECT_EQ(tsOptions["fontSize"], Json(14));
    EXPECT_EQ(tsOptions["language"], Json("typescript"));
    EXPECT_EQ(toString(MonacoWordWrap::on), "MonacoWordWrap.on");
    EXPECT_EQ(toString(MonacoLineNumbersStyle::on), "MonacoLineNumbersStyle.on");
}

TEST(MonacoEventModels, ReadFromPayloads)
{
    const MonacoSelection selection = MonacoSelection::fromJson(Json::parse(
        R"({"startLine":1,"startColumn":1,"endLine":1,"endColumn":5.9,"selectionStartLine":1,)"
        R"("selectionStartColumn":1,"positionLine":1,"positionColumn":5})"));
    EXPECT_EQ(selection.toString(), "MonacoSelection(1:1-1:5, anchor=1:1, pos=1:5)");
    EXPECT_EQ(MonacoSelection::fromJson(selection.toJson()), selection);
    EXPECT_EQ(MonacoSelection::fromJson(selection.toJson()).hash(), selection.hash());
    EXPECT_THROW(MonacoSelection::fromJson(Json::parse(R"({"startLine":1})")), std::runtime_error);
    EXPECT_EQ(MonacoPosition::fromJson(Json::parse(R"({"line":3,"column":7})")).toString(), "MonacoPosition(3:7)");
    EXPECT_THROW(MonacoPosition::fromJson(Json::parse(R"({"line":"3","column":7})")), std::runtime_error);
    EXPECT_EQ(MonacoScrollEvent::fromJson(Json::parse(R"({"scrollTop":10.5,"scrollLeft":0,"scrollHeight":900,"scrollWidth":300})"))
                  .toString(),
              "MonacoScrollEvent(top=10.5, left=0, h=900, w=300)");

    const std::pair<const char*, const char*> keys[] = {
        {R"({"code":"KeyS","ctrl":true})", "MonacoKeyEvent(Ctrl+KeyS)"},
        {R"({"code":"KeyZ","meta":true,"shift":true,"alt":true,"ctrl":true,"key":"z","keyCode":56})",
         "MonacoKeyEvent(Ctrl+Shift+Alt+Meta+KeyZ)"},
        {R"({"code":"Enter"})", "MonacoKeyEvent(Enter)"},
        {R"({"ctrl":false})", "MonacoKeyEvent()"},
    };
    for (const auto& [payload, text] : keys)
        EXPECT_EQ(MonacoKeyEvent::fromJson(Json::parse(payload)).toString(), QString::fromLatin1(text)) << payload;
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bridge = runTask(NativeMonacoBridge::create(&owner, &clock));
        page = pages.last();
        page->ready();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    FakePages pages;
    ui::ManualClock clock;
    QObject owner;
    NativeMonacoBridge* bridge = nullptr;
    FakeMonacoPage* page = nullptr;
    MonacoController controller{QStringLiteral("{}"), QStringLiteral("json"), jsonEditorOptions(), QStringLiteral("vs")};
};

TEST_F(ControllerTest, FollowsTheEventsOfItsOwnEditor)
{
    controller.attach(bridge, "e-1");
    QSignalSpy content(&controller, &MonacoController::contentChanged);
    QSignalSpy cursor(&controller, &MonacoController::cursorChanged);
    QSignalSpy selection(&controller, &MonacoController::selectionChanged);
    QSignalSpy scroll(&controller, &MonacoController::scrolled);
    QSignalSpy focus(&controller, &MonacoController::focused);
    QSignalSpy blur(&controller, &MonacoController::blurred);
    QSignalSpy down(&controller, &MonacoController::keyDown);
    QSignalSpy up(&controller, &MonacoController::keyUp);

    page->event("editor.contentChange", Json::object({{"editorId", "e-2"}, {"value", "other"}}));
    page->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", 5}}));
    page->event("editor.contentChange", Json::object({{"value", "no id"}}));
    EXPECT_EQ(controller.value(), "{}");
    page->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", "{\"a\":1}"}}));
    EXPECT_EQ(controller.value(), "{\"a\":1}");
    page->event("editor.cursorChange", Json::object({{"editorId", "e-1"}, {"line", 2}, {"column", 3.7}}));
    page->event("editor.cursorChange", Json::object({{"editorId", "e-1"}, {"line", 2}}));  // dropped
    page->event("editor.selectionChange",
                Json::parse(R"({"editorId":"e-1","startLine":1,"startColumn":1,"endLine":1,"endColumn":5,)"
                            R"("selectionStartLine":1,"selectionStartColumn":1,"positionLine":1,"positionColumn":5})"));
    page->event("editor.scrollChange",
                Json::parse(R"({"editorId":"e-1","scrollTop":4,"scrollLeft":0,"scrollHeight":80,"scrollWidth":60,"scrollTopChanged":true})"));
    page->event("editor.focus", Json::object({{"editorId", "e-1"}}));
    page->event("editor.blur", Json::object({{"editorId", "e-1"}}));
    page->event("editor.keyDown", Json::object({{"editorId", "e-1"}, {"code", "KeyS"}, {"ctrl", true}}));
    page->event("editor.keyUp", Json::object({{"editorId", "e-1"}}));
    page->event("editor.actionInvoked", Json::object({{"editorId", "e-1"}, {"actionId", "x"}}));
    page->event("editor.focus", Json::object({{"editorId", 1}}));  // an id that is not text is dropped

    EXPECT_EQ(content.size(), 1);
    ASSERT_EQ(cursor.size(), 1);
    EXPECT_EQ(cursor[0][0].value<MonacoPosition>(), (MonacoPosition{2, 3}));
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0][0].value<MonacoSelection>().toString(), "MonacoSelection(1:1-1:5, anchor=1:1, pos=1:5)");
    EXPECT_EQ(scroll.size(), 1);
    EXPECT_EQ(focus.size(), 1);
    EXPECT_EQ(blur.size(), 1);
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down[0][0].value<MonacoKeyEvent>().toString(), "MonacoKeyEvent(Ctrl+KeyS)");
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0][0].value<MonacoKeyEvent>().code, "");

    controller.detach();
    page->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", "after detach"}}));
    EXPECT_EQ(content.size(), 1);
}

TEST_F(ControllerTest, AttachOnceUntilDetached)
{
    controller.attach(bridge, "e-1");
    try {
        controller.attach(bridge, "e-2");
        FAIL() << "a second attach went through";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "MonacoController already attached (editorId=e-1). Detach first before re-attaching.");
    }
    controller.detach();
    controller.attach(bridge, "e-2");
    EXPECT_EQ(controller.editorId(), QString("e-2"));
    runTask(controller.dispose());
    controller.detach();
    try {
        controller.attach(bridge, "e-3");
        FAIL() << "attached after dispose";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "MonacoController.attach called on disposed controller");
    }
    EXPECT_THROW(runTask(controller.setCustomPropsTypeScript("x")), std::logic_error);
}

TEST_F(ControllerTest, DeclarationsSetBeforeAttachingGoOutOnceAfterIt)
{
    bool sent = false;
    auto send = [&]() -> QCoro::Task<> {
        co_await controller.setCustomPropsTypeScript("declare const props: { title: string };");
        sent = true;
    };
    auto task = send();
    settle();
    EXPECT_TRUE(page->scripts.isEmpty());
    controller.attach(bridge, "e-1");
    ASSERT_TRUE(waitUntil([&] { return page->scripts.size() == 1; }));
    const Json call = FakeMonacoPage::callOf(page->scripts[0]);
    EXPECT_EQ(call["method"], Json("selvo.setCustomPropsTypes"));
    EXPECT_EQ(call["args"], Json::object({{"content", "declare const props: { title: string };"}}));
    page->reply("c-1", Json());
    ASSERT_TRUE(waitUntil([&] { return sent; }));
    settle();
    EXPECT_EQ(page->scripts.size(), 1);
}

TEST_F(ControllerTest, DisposeClearsTheDeclarationsAndTheEditorOnce)
{
    controller.attach(bridge, "e-1");
    QSignalSpy content(&controller, &MonacoController::contentChanged);
    runTask(controller.dispose());
    ASSERT_TRUE(waitUntil([&] { return page->scripts.size() == 2; }));
    EXPECT_EQ(page->methods(), (QStringList{"selvo.clearCustomPropsTypes", "editor.dispose"}));
    EXPECT_EQ(FakeMonacoPage::callOf(page->scripts[1])["args"], Json::object({{"editorId", "e-1"}}));
    EXPECT_FALSE(controller.isAttached());
    runTask(controller.dispose());
    page->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", "late"}}));
    settle();
    EXPECT_EQ(page->scripts.size(), 2);
    EXPECT_EQ(content.size(), 0);
}

}  // namespace
}  // namespace selvo::code_editor
