// The wizard as the merchant reaches it: from the product editor's media
// section of the running application, against the stand-in server.
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"
#include "selvo_deroruda/src/shared/media/tests/media_picker_steps.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "testing/screenshot.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void pause(int ms)
{
    spinEventLoop(ms);
}

// Signs in, opens product p120's editor and its wizard from the media
// section; the wizard once its templates are listed, else none.
ProductImagePromptWizardView* openTheWizardFromTheEditor(AppFixture& f)
{
    const QString location = QStringLiteral("/stores/s11/products/p120");
    auto& auth = *f.application->scope()->holder<AuthBloc>();
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    if (!waitUntil([&] { return auth.state()->signedIn(); }))
        return nullptr;
    f.window->resize(1280, 800);
    // An editor left by an earlier test with its edits asks first: they go.
    const QString orders = QStringLiteral("/stores/s11/orders");
    f.application->router()->go(orders);
    waitUntil([&] { return f.application->router()->location() == orders || visible<QPushButton>(QStringLiteral("confirmAccept")); },
              8000);
    if (auto* discard = visible<QPushButton>(QStringLiteral("confirmAccept")))
        discard->click();
    if (!f.landsOn(orders, 8000))
        return nullptr;
    pause(500);
    for (auto* route : f.window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    pause(300);
    f.application->router()->go(location);
    if (!f.landsOn(location, 8000)
        || !waitUntil([] { return visible<QPushButton>(QStringLiteral("mediaGenerateWithAi")); }, 5000))
        return nullptr;
    pause(500);
    f.server->clearLog();
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("mediaGenerateWithAi")), Qt::LeftButton);
    ProductImagePromptWizardView* wizard = nullptr;
    waitUntil([&] {
        wizard = visible<ProductImagePromptWizardView>(QStringLiteral("productImagePromptWizard"));
        return wizard && wizard->templates()->itemCount().value_or(0) > 0;
    }, 5000);
    return wizard;
}

TEST_F(AppFixture, TheEditorsMediaOpensTheWizardAndAppliesItsImage)
{
    ProductImagePromptWizardView* wizard = openTheWizardFromTheEditor(*this);
    ASSERT_NE(wizard, nullptr);
    auto* cells = visible(QStringLiteral("mediaSection"))->findChild<QListView*>();
    ASSERT_NE(cells, nullptr);
    const int before = cells->model()->rowCount();
    const auto lists = server->requests("GET", "/image_prompt_templates");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(lists[0].queryValues("limit"), std::vector<std::string>{"20"});
    ASSERT_EQ(wizard->sources().size(), 3u);  // the main image repeats the first gallery entry
    EXPECT_EQ(wizard->width(), 720);
    pause(400);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("ai_image_wizard_in_editor_ar"));

    QTest::mouseClick(visible(QStringLiteral("template_ipt4600")), Qt::LeftButton);
    wizard->handleNext();
    pause(400);
    wizard->handleNext();  // "Generate preview": the stand-in completes on its third read
    ASSERT_TRUE(waitUntil([&] { return !wizard->isGenerating(); }, 10000));
    ASSERT_TRUE(wizard->generatedImageUrl()) << wizard->generationError().value_or(QString()).toStdString();
    EXPECT_EQ(server->requests("POST", "/image_generations/generate").size(), 1u);
    const QString image = *wizard->generatedImageUrl();
    wizard->handleNext();  // "Apply result"
    ASSERT_TRUE(waitUntil([&] { return cells->model()->rowCount() == before + 1; }, 3000));
    EXPECT_TRUE(waitUntil([] { return !visible(QStringLiteral("productImagePromptWizard")); }, 3000));
    EXPECT_TRUE(image.contains(QLatin1String("/__ai/generated/ig")));
}

// The customize step: its "Choose image", the wizard on the template chosen.
QPushButton* chooseImageOf(ProductImagePromptWizardView* wizard)
{
    QTest::mouseClick(visible(QStringLiteral("template_ipt4600")), Qt::LeftButton);
    wizard->handleNext();
    QPushButton* choose = nullptr;
    waitUntil([&] { return (choose = visible<QPushButton>(QStringLiteral("chooseImage"))) != nullptr; });
    return choose;
}

// The customize step's "Choose image" opens the media library's picker on the
// product's folder: Escape gives the focus back to it; stored pictures picked
// there and saved join the references, chosen.
TEST_F(AppFixture, TheCustomizeStepPicksReferencesFromTheLibrary)
{
    for (const char* path : {"products/p120/side.png", "products/p120/top.png"})
        server->put("__files", {{"id", path}, {"path", path}, {"swatch", "#e53935"}, {"side", 48}, {"size", 7033}});
    ProductImagePromptWizardView* wizard = openTheWizardFromTheEditor(*this);
    ASSERT_NE(wizard, nullptr);
    QPushButton* choose = chooseImageOf(wizard);
    ASSERT_NE(choose, nullptr);
    ASSERT_EQ(wizard->sources().size(), 3u);
    const auto picker = [] { return visible<MediaPickerDialog>(QStringLiteral("mediaPicker")); };

    choose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(choose, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return picker() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "chooseImage"; }));
    EXPECT_EQ(wizard->sources().size(), 3u);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return picker() != nullptr; }));
    EXPECT_EQ(picker()->session()->browseStartPath(), QStringLiteral("products/p120"));
    ASSERT_TRUE(pickStoredFiles(picker(), {"products/p120/top.png", "products/p120/side.png"}));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("mediaPickerSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return picker() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return wizard->sources().size() == 5u; }));
    QStringList labels;
    for (const auto& source : wizard->selectedSources())
        labels << source.label;
    EXPECT_TRUE(labels.contains(QStringLiteral("top.png")) && labels.contains(QStringLiteral("side.png"))) << labels.join(", ").toStdString();
    EXPECT_TRUE(waitUntil([] { return QApplication::focusWidget() && QApplication::focusWidget()->isVisible(); }));
    pause(300);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("ai_image_wizard_picked_references_ar"));
}

}  // namespace
}  // namespace selvo::ui::testing
