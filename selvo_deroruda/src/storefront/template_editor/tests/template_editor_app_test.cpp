// The store's template route in the running application builds the editor
// screen on that store and finishes loading.
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"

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

}  // namespace
}  // namespace selvo::ui::testing
