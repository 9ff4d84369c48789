// The editor route in the running application: by address it fetches the
// page; with the page as route data (the grid, the wizard) it does not.
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/app/root_view.h"
#include "selvo_deroruda/src/app/tests/app_fixture.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/landing_editor/landing_editor_screen.h"
#include "selvo_deroruda/src/landing_wizard/editor_launch.h"

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

ProductLandingPageEditorScreen* shownEditor()
{
    for (auto* screen : AppFixture::window->findChildren<ProductLandingPageEditorScreen*>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

std::size_t pageRequests()
{
    return AppFixture::server->requests("GET", "/product_landing_pages/lp6200").size();
}

TEST_F(AppFixture, TheEditorRouteBuildsTheScreenFromItsRouteData)
{
    auto& auth = *application->scope()->holder<AuthBloc>();
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s11/productLandingPages"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/productLandingPages"), 8000));
    const ProductLandingPage page = selvo::testing::runTask(sv.productLandingPages.find(QStringLiteral("lp6200")));

    server->clearLog();
    router.push(QStringLiteral("/stores/s11/productLandingPages/lp6200"),
                std::any(ProductLandingPageEditorLaunch{page, true}));
    ASSERT_TRUE(waitUntil([] { return shownEditor() != nullptr; }, 8000));
    EXPECT_EQ(shownEditor()->page()->id, "lp6200");
    EXPECT_EQ(pageRequests(), 0u);
    router.pop();
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/productLandingPages"), 8000));

    server->clearLog();
    router.go(QStringLiteral("/stores/s11/productLandingPages/lp6200"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/productLandingPages/lp6200"), 8000));
    ASSERT_TRUE(waitUntil([] { return shownEditor() && shownEditor()->page(); }, 8000));
    EXPECT_EQ(pageRequests(), 1u);
}

}  // namespace
}  // namespace selvo::ui::testing
