#include "selvo_deroruda/src/shell/app/web_views.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "testing/loaded_libraries.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

bool webEngineInProcess()
{
    return selvo::testing::libraryLoaded("libQt6WebEngineCore");
}

// The web engine stays out of the process until a web view is asked for; then
// web_views.so beside the application library gives editor pages and sign-ins.
TEST(WebViewsTest, LoadedFromBesideTheLibraryWhenFirstAsked)
{
    installLazyWebMonacoPages();
    EXPECT_TRUE(code_editor::NativeMonacoBridge::hasPageFactory());
    EXPECT_FALSE(webEngineInProcess());

    const WebViewsModule* module = webViews();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(webEngineInProcess());
    EXPECT_EQ(webViews(), module);  // loaded once

    std::unique_ptr<code_editor::MonacoPage> page = module->makePage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->widget(), nullptr);
    std::unique_ptr<WebAuthSession> session(module->newAuthSession(nullptr));
    EXPECT_NE(session, nullptr);
}

}  // namespace
}  // namespace selvo::ui

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // as the host program does
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    selvo::testing::keepLoadedLibraries();
    return failed;
}
