// The store's template route in the running application builds the editor
// screen on that store and finishes loading; leaving it with edits not saved asks.
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

TemplateEditorView* shownEditor()
{
    for (auto* screen : AppFixture::window->findChildren<TemplateEditorView*>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

TEST_F(AppFixture, TheTemplateRouteOpensTheEditorOnItsStore)
{
    auto& auth = *application->scope()->holder<AuthBloc>();
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    application->router()->go(QStringLiteral("/stores/s1/template"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/template"), 8000));
    ASSERT_TRUE(waitUntil([] { return shownEditor() && !shownEditor()->isLoading(); }, 12000));
    // The route's store was read with its template embedded.
    EXPECT_FALSE(server->requests("GET", "/stores/s1").empty());
}

TemplateEditorView* loadedEditor()
{
    TemplateEditorView* view = nullptr;
    const bool loaded = waitUntil([&] {
        view = shownEditor();
        return view && !view->isLoading() && view->controller() && view->frame();
    }, 12000);
    return loaded ? view : nullptr;
}

QPushButton* leaveAnswer(const char* name) { return visible<QPushButton>(QString::fromLatin1(name)); }

// A theme colour changed and not saved: another page, a store switch and the
// window's close each ask, and Cancel keeps the editor with the change; once
// saved, or with nothing changed, the editor goes without asking.
TEST_F(AppFixture, LeavingTheEditorWithUnsavedEditsAsksFirst)
{
    signInAsDemo();
    auto& router = *application->router();
    // The store's guide, which the store's page offers over its pages, skipped first.
    router.go(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1")));
    skipOnboarding();
    const QString editor = QStringLiteral("/stores/s1/template");
    router.go(editor);
    ASSERT_TRUE(landsOn(editor, 8000));
    QPointer<TemplateEditorView> view = loadedEditor();
    ASSERT_NE(view, nullptr);
    const Json edited("#102030");
    view->controller()->updateThemeProperty("primaryColor", edited);

    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"another page", [&] { router.go(QStringLiteral("/stores/s1/analytics")); }},
        {"a store switch", [&] { router.go(QStringLiteral("/stores/s2/template")); }},
        {"the back arrow", [] { visible<QToolButton>(QStringLiteral("templateEditorBack"))->click(); }},
        {"the window's close", [] { AppFixture::window->close(); }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        leave();
        ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmCancel") != nullptr; }));
        leaveAnswer("confirmCancel")->click();
        ASSERT_TRUE(waitUntil([&] { return leaveAnswer("confirmCancel") == nullptr && !router.isAskingToLeave(); }));
        EXPECT_EQ(router.location(), editor);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->controller()->data().props["primaryColor"], edited);
        EXPECT_TRUE(AppFixture::window->isVisible());
    }

    // Saved: nothing left to lose.
    view->save();
    ASSERT_TRUE(waitUntil([&] { return !server->requests("PUT", "/stores/s1").empty() && view && !view->isSaving(); }, 10000));
    EXPECT_FALSE(view->hasUnsavedEdits());
    router.go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
    EXPECT_EQ(leaveAnswer("confirmCancel"), nullptr);

    // Changed again, then left with Confirm: the change is dropped, the store keeps the saved one.
    router.go(editor);
    ASSERT_TRUE(landsOn(editor, 8000));
    view = loadedEditor();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->hasUnsavedEdits()) << "a document just loaded has nothing to lose";
    view->controller()->updateThemeProperty("primaryColor", Json("#405060"));
    router.go(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    leaveAnswer("confirmAccept")->click();
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
    EXPECT_EQ(server->item("stores", "s1")["metadata"]["templateData"]["props"]["primaryColor"], "#102030");

    // Opened by a go, nothing to pop: an Escape nothing else took, and the back
    // arrow, go to the page above.
    for (const char* way : {"Escape", "the back arrow"}) {
        SCOPED_TRACE(way);
        router.go(editor);
        ASSERT_TRUE(landsOn(editor, 8000));
        ASSERT_NE(loadedEditor(), nullptr);
        if (std::string(way) == "Escape")
            QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Escape);
        else
            visible<QToolButton>(QStringLiteral("templateEditorBack"))->click();
        EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1")));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
