// The wizard as the merchant reaches it in the running application: its
// route over the landing pages page, and a created empty page opening
// the editor route in the wizard's place; screenshots of its first steps in
// the three languages with SCREENSHOT_DIR.
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/settle.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo_deroruda/src/catalogue/product_body/landing_page_tabs.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"
#include "testing/screenshot.h"
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_landing_ai.h"
#include "testing/stand_in/stand_in_landing_images.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using landing_wizard::ProductLandingPageWizardView;
using selvo::testing::waitUntil;
using Type = landing_wizard::ProductLandingPageWizardType;
using Step = landing_wizard::ProductLandingPageWizardStepId;

void tapAndSettle(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
    settle(50);
}

void useWizardLanguage(const QString& code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{code});
    ASSERT_TRUE(waitUntil([&] { return AppFixture::application->scope()->language() == *i18n::localeFromCode(code); }));
    settle(100);
}

void signIn()
{
    auto& auth = *AppFixture::application->scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

void dismissPanels()
{
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    settle(400);
}

// The wizard pushed over the landing pages page, as its button does.
ProductLandingPageWizardView* openWizard()
{
    auto& router = *AppFixture::application->router();
    router.go(QStringLiteral("/stores/s1/orders"));
    // A product editor left behind asks before it is left.
    const auto asking = [] {
        for (auto* route : AppFixture::window->findChildren<Route*>())
            if (!route->isCompleted() && route->inherits("selvo::ui::DialogRoute"))
                return true;
        return false;
    };
    waitUntil([&] { return asking() || router.location() == QStringLiteral("/stores/s1/orders"); });
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted() && route->inherits("selvo::ui::DialogRoute"))
            route->close(std::any(true));
    EXPECT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/orders"), 8000));
    settle(500);
    dismissPanels();
    router.go(QStringLiteral("/stores/s1/productLandingPages"));
    EXPECT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/productLandingPages"), 8000));
    settle(500);
    router.push(QStringLiteral("/stores/s1/productLandingPages/create/wizard"));
    EXPECT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/productLandingPages/create/wizard")));
    ProductLandingPageWizardView* wizard = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        wizard = visible<ProductLandingPageWizardView>(QStringLiteral("productLandingPageWizard"));
        return wizard != nullptr;
    }));
    settle(2300);  // the cards' entrance and the page transition
    return wizard;
}

// Taps a control once it is shown (the cards enter one after another).
void tapShown(const QString& name)
{
    QWidget* widget = nullptr;
    waitUntil([&] { return (widget = visible(name)) != nullptr; }, 8000);
    tapAndSettle(widget);
}

void typeCard(Type type)
{
    tapShown(QStringLiteral("wizardTypeCard_%1").arg(int(type)));
}

// Every press here moves on: wait for the next step, then for its slide.
void pressNext(ProductLandingPageWizardView* wizard)
{
    const Step before = wizard->currentStepId();
    tapAndSettle(wizard->bottomBar()->nextButton());
    waitUntil([&] { return wizard->currentStepId() != before; }, 8000);
    settle(450);
}

// The demo template pictures under the seed's addresses (the test server has its own port).
void installTemplatePictures()
{
    QFile file(QStringLiteral(SELVO_SEED_DIR "/__pictures.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ImageCache* cache = ImageCache::of(AppFixture::window.get());
    ASSERT_NE(cache, nullptr);
    for (const auto& picture : nlohmann::ordered_json::parse(file.readAll().toStdString())) {
        const QString id = QString::fromStdString(picture.value("id", ""));
        if (id.startsWith(QLatin1String("u/templates/")))
            cache->insertBytes(QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/") + id,
                               QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", ""))));
    }
    // The built-in designs' previews, as the stand-in's storage host draws them.
    int tint = 0;
    for (const LandingPageImageTemplate& design : landingPageImageTemplates()) {
        tint += 37;
        cache->insertBytes(design.previewImageUrl,
                           QByteArray::fromStdString(selvo::testing::standInPng(80 + tint % 150, 120, 200 - tint % 120, 180, 320)));
    }
}

Product demoProduct()
{
    Product product;
    product.id = "p1";
    product.name = "Sneakers";
    product.storeId = "s1";
    return product;
}

TEST_F(AppFixture, TheRouteWizardCreatesAnEmptyPageAndTheEditorTakesItsPlace)
{
    signIn();
    window->resize(1280, 800);
    ProductLandingPageWizardView* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(wizard->bottomBar()->nextButton()->isEnabled());
    typeCard(Type::empty);
    pressNext(wizard);
    ASSERT_EQ(wizard->currentStepId(), Step::config);
    wizard->state().selectedProduct = demoProduct();
    wizard->rebuild(true);
    // What was typed goes with the page made: the wizard leaves unasked.
    QLineEdit* name = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (name = visible<QLineEdit>(QStringLiteral("wizardPageNameField"))) != nullptr; }));
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral(" Eid"));
    server->clearLog();
    tapAndSettle(wizard->bottomBar()->nextButton());
    ASSERT_TRUE(waitUntil([] {
        return application->router()->location().startsWith(QStringLiteral("/stores/s1/productLandingPages/")) &&
               !application->router()->location().endsWith(QStringLiteral("create/wizard"));
    }, 5000));
    EXPECT_FALSE(visible(QStringLiteral("confirmAccept")));
    const auto created = server->requests("POST", "/product_landing_pages");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].json()["name"], "New Landing Page Eid");
    EXPECT_EQ(created[0].json()["productId"], "p1");
    // The wizard is gone from the stack: back leads to the landing pages.
    application->router()->pop();
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/productLandingPages")));
}

TEST_F(AppFixture, TheProductEditorsNewPageEmbedsTheWizardAndTakesTheCreatedPage)
{
    signIn();
    useWizardLanguage(QStringLiteral("en"));
    installLandingPageTabs(*application->scope()->holder<ProductEditorExtensions>(),
                           QString::fromStdString(server->origin()), sdkLandingPageTabsCalls());
    window->resize(1280, 860);
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s11/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s11/orders"), 8000));
    settle(300);
    const QString location = QStringLiteral("/stores/s11/products/p4900");
    router.go(location);
    ASSERT_TRUE(landsOn(location, 8000));
    ASSERT_TRUE(waitUntil([] { return visible<TabChip>(QStringLiteral("landingPageTab_lp4901")); }, 8000));
    dismissPanels();
    auto* newPage = visible<TabChip>(QStringLiteral("tabNewPage"));
    ASSERT_NE(newPage, nullptr);
    QTest::mouseClick(newPage, Qt::LeftButton, {}, QPoint(newPage->width() / 2, newPage->height() / 2));
    ProductLandingPageWizardView* wizard = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        wizard = visible<ProductLandingPageWizardView>(QStringLiteral("productLandingPageWizard"));
        return wizard != nullptr;
    }));
    // The editor's product is taken once the wizard has read it.
    ASSERT_TRUE(waitUntil([&] { return wizard->state().selectedProduct.has_value(); }, 8000));
    EXPECT_EQ(wizard->state().selectedProduct->id, "p4900");
    EXPECT_EQ(wizard->state().name, QString::fromStdString(wizard->state().selectedProduct->name) + " Landing Page");
    EXPECT_EQ(wizard->bottomBar()->nextButton()->text(), QStringLiteral("Create"));
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_in_product_editor_en"));
    server->clearLog();
    tapAndSettle(wizard->bottomBar()->nextButton());
    ASSERT_TRUE(waitUntil([] { return !server->requests("POST", "/product_landing_pages").empty(); }, 5000));
    std::string created;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* chip : window->findChildren<TabChip*>())
            if (chip->isVisible() && chip->objectName().startsWith(QLatin1String("landingPageTab_")) &&
                chip->options().selected)
                created = chip->objectName().mid(15).toStdString();
        return !created.empty() && created != "lp4900" && created != "lp4901";
    }, 5000));
    EXPECT_EQ(server->requests("POST", "/product_landing_pages")[0].json()["storeId"], "s11");
    EXPECT_EQ(router.location(), location);  // no route change
    EXPECT_TRUE(waitUntil([] { return !visible(QStringLiteral("productLandingPageWizard")); }));
}

TEST_F(AppFixture, ScreenshotsOfTheFirstStepsInThreeLanguages)
{
    signIn();
    installTemplatePictures();
    window->resize(1280, 800);
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")}) {
        useWizardLanguage(language);
        ProductLandingPageWizardView* wizard = openWizard();
        ASSERT_NE(wizard, nullptr);
        typeCard(Type::template_);
        settle(300);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_type_") + language);
        pressNext(wizard);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_config_") + language);
        wizard->state().selectedProduct = demoProduct();
        wizard->rebuild(true);
        settle(300);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_config_product_") + language);
        pressNext(wizard);
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("apiTemplate_t6101")); }, 5000));
        tapAndSettle(visible(QStringLiteral("apiTemplate_t6101")));
        settle(1200);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_server_templates_") + language);

        tapAndSettle(wizard->bottomBar()->backButton());
        settle(450);
        tapAndSettle(wizard->bottomBar()->backButton());
        settle(450);
        typeCard(Type::image);
        pressNext(wizard);
        pressNext(wizard);
        ASSERT_EQ(wizard->currentStepId(), Step::template_);
        settle(800);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_builtin_templates_") + language);
        landing_wizard::showWizardTemplatePanel(*wizard);
        settle(600);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_template_panel_") + language);
        dismissPanels();
    }
    window->resize(420, 800);
    settle(200);
    ProductLandingPageWizardView* narrow = openWizard();
    ASSERT_NE(narrow, nullptr);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_wizard_type_narrow_en"));
    window->resize(1280, 800);
}

void shootIn(const QString& name, const QString& language)
{
    settle(400);
    selvo::testing::saveScreenshot(AppFixture::window.get(), name + QStringLiteral("_") + language);
}

// Walks type, configuration and the built-in templates of the image kind.
ProductLandingPageWizardView* openImagePath(const QString& name)
{
    ProductLandingPageWizardView* wizard = openWizard();
    if (!wizard)
        return nullptr;
    typeCard(Type::image);
    pressNext(wizard);
    wizard->state().name = name;
    wizard->state().selectedProduct = demoProduct();
    wizard->rebuild(true);
    pressNext(wizard);
    EXPECT_EQ(wizard->currentStepId(), Step::template_);
    tapShown(QStringLiteral("builtInTemplate_1"));
    return wizard;
}

TEST_F(AppFixture, TheImagePathGeneratesThePictureAndOpensTheEditorOverTheWizard)
{
    signIn();
    installTemplatePictures();
    window->resize(1280, 800);
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")}) {
        useWizardLanguage(language);
        ProductLandingPageWizardView* wizard = openImagePath(QStringLiteral("Sneakers page"));
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->state().selectedTemplateIndex, 1);
        settle(800);
        shootIn(QStringLiteral("landing_wizard_image_templates"), language);
        pressNext(wizard);
        ASSERT_EQ(wizard->currentStepId(), Step::images);
        Attachment picture;
        picture.value = "https://cdn.example/sneakers.png";
        picture.label = "Sneakers";
        wizard->state().curatedImages = {picture};
        wizard->rebuild(true);
        shootIn(QStringLiteral("landing_wizard_image_images"), language);
        pressNext(wizard);
        ASSERT_EQ(wizard->currentStepId(), Step::length);
        shootIn(QStringLiteral("landing_wizard_image_length"), language);
        pressNext(wizard);
        ASSERT_EQ(wizard->currentStepId(), Step::confirm);
        EXPECT_TRUE(wizard->bottomBar()->showsPriceChip());
        shootIn(QStringLiteral("landing_wizard_image_confirm"), language);
        landing_wizard::showImageGenerationOptions(*wizard);
        shootIn(QStringLiteral("landing_wizard_image_options"), language);
        dismissPanels();
        landing_wizard::showWizardTemplatePanel(*wizard);
        shootIn(QStringLiteral("landing_wizard_image_confirm_template_panel"), language);
        dismissPanels();

        server->clearLog();
        tapAndSettle(wizard->bottomBar()->nextButton());
        ASSERT_EQ(wizard->currentStepId(), Step::generate);
        // The stand-in logs the start before it makes the run: advance once the run's id came back.
        ASSERT_TRUE(waitUntil([&] {
            return !server->requests("POST", "/actions/generateImageLandingPage").empty()
                   && wizard->state().imageGenerationId;
        }));
        EXPECT_FALSE(wizard->bottomBar()->nextButton()->isEnabled());
        shootIn(QStringLiteral("landing_wizard_image_running"), language);
        advanceLandingImageRuns(*server, std::chrono::seconds(20));
        ASSERT_TRUE(waitUntil([&] { return wizard->state().generationState == landing_wizard::GenerationState::completed; },
                              8000));
        ASSERT_TRUE(wizard->state().generatedImageUrl);
        settle(600);
        shootIn(QStringLiteral("landing_wizard_image_finished"), language);
        EXPECT_TRUE(wizard->bottomBar()->nextButton()->isEnabled());
        const std::string generated = wizard->state().generatedImageUrl->toStdString();
        // The editor is pushed on top; the dashboard shows one page, so the wizard's view goes.
        tapAndSettle(wizard->bottomBar()->nextButton());
        ASSERT_TRUE(waitUntil([] {
            const QString at = application->router()->location();
            return at.startsWith(QStringLiteral("/stores/s1/productLandingPages/")) && !at.endsWith(QStringLiteral("wizard"));
        }, 8000));
        const auto created = server->requests("POST", "/product_landing_pages");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_NE(created[0].body.find(generated), std::string::npos);
        application->router()->pop();  // back to the wizard's route
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/productLandingPages/create/wizard")));
    }
}

TEST_F(AppFixture, AFailedImageRunOffersRetry)
{
    signIn();
    useWizardLanguage(QStringLiteral("en"));
    window->resize(1280, 800);
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")}) {
        useWizardLanguage(language);
        ProductLandingPageWizardView* wizard = openImagePath(QStringLiteral("fail demo"));
        ASSERT_NE(wizard, nullptr);
        pressNext(wizard);
        Attachment picture;
        picture.value = "https://cdn.example/sneakers.png";
        wizard->state().curatedImages = {picture};
        wizard->rebuild(true);
        pressNext(wizard);
        pressNext(wizard);
        ASSERT_EQ(wizard->currentStepId(), Step::confirm);
        tapAndSettle(wizard->bottomBar()->nextButton());
        // The stand-in logs the start before it makes the run: advance once the run's id came back.
        ASSERT_TRUE(waitUntil([&] {
            return !server->requests("POST", "/actions/generateImageLandingPage").empty()
                   && wizard->state().imageGenerationId;
        }));
        advanceLandingImageRuns(*server, std::chrono::seconds(20));
        ASSERT_TRUE(waitUntil([&] { return wizard->state().generationState == landing_wizard::GenerationState::failed; },
                              20000));
        EXPECT_TRUE(wizard->bottomBar()->nextButton()->isEnabled());
        shootIn(QStringLiteral("landing_wizard_image_failed"), language);
        server->clearLog();
    }
}

// Opens the route wizard on `type` with the demo product, past the configuration step.
ProductLandingPageWizardView* openKindPastConfig(Type type)
{
    ProductLandingPageWizardView* wizard = openWizard();
    if (!wizard)
        return nullptr;
    typeCard(type);
    pressNext(wizard);
    wizard->state().selectedProduct = demoProduct();
    wizard->rebuild(true);
    pressNext(wizard);
    return wizard;
}

TEST_F(AppFixture, TheAiPathRunsTheJobAndOpensTheGeneratedPage)
{
    signIn();
    window->resize(1280, 800);
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")}) {
        useWizardLanguage(language);
        ProductLandingPageWizardView* wizard = openKindPastConfig(Type::ai);
        ASSERT_NE(wizard, nullptr);
        ASSERT_EQ(wizard->currentStepId(), Step::aiConfirm);
        shootIn(QStringLiteral("landing_wizard_ai_confirm"), language);
        server->clearLog();
        for (int ordinal = 1; ordinal <= 3; ++ordinal)  // one job per language: each ends at its first read
            selvo::testing::scriptAiLandingRun(*server, ordinal, {.outcome = "completed", .pendingReads = 0});
        tapAndSettle(wizard->bottomBar()->nextButton());
        ASSERT_EQ(wizard->currentStepId(), Step::aiGenerate);
        ASSERT_TRUE(waitUntil([&] { return wizard->state().aiLandingPageId.has_value(); }, 8000));
        shootIn(QStringLiteral("landing_wizard_ai_finished"), language);
        const QString editor = QStringLiteral("/stores/s1/productLandingPages/") + *wizard->state().aiLandingPageId;
        tapAndSettle(wizard->bottomBar()->nextButton());  // the wizard's route gives way to the editor
        ASSERT_TRUE(landsOn(editor, 8000));
        EXPECT_TRUE(waitUntil([] { return !visible(QStringLiteral("productLandingPageWizard")); }));
    }
}

TEST_F(AppFixture, TheAiPlusPathCreatesThePlaceholderPageAndOpensTheEditor)
{
    signIn();
    window->resize(1280, 800);
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")}) {
        useWizardLanguage(language);
        ProductLandingPageWizardView* wizard = openKindPastConfig(Type::aiPlus);
        ASSERT_NE(wizard, nullptr);
        ASSERT_EQ(wizard->currentStepId(), Step::aiPlusStructure);
        shootIn(QStringLiteral("landing_wizard_ai_plus"), language);
        server->clearLog();
        tapAndSettle(wizard->bottomBar()->nextButton());
        ASSERT_TRUE(waitUntil([] {
            const QString at = application->router()->location();
            return at.startsWith(QStringLiteral("/stores/s1/productLandingPages/")) && !at.endsWith(QStringLiteral("wizard"));
        }, 8000));
        const auto created = server->requests("POST", "/product_landing_pages");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_NE(created[0].body.find("selvo_ai_placeholder"), std::string::npos);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
