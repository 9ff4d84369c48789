// The wizard frame: its pure rules as tables, then the frame on a root view
// against the stand-in server (kinds, preset product, creations, server templates).
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/frame_steps.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_flow.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"
#include "testing/arabic_words.h"
#include "testing/lost_answer.h"
#include "testing/painted_texts.h"
#include "testing/run_task.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace selvo::ui::landing_wizard {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using Step = ProductLandingPageWizardStepId;
using Type = ProductLandingPageWizardType;
namespace ev = reraviri_stores_event;
using selvo::ui::testing::StoresTestEnv;

TEST(WizardFlowRules, StepsOfEachKindWithAndWithoutAPresetProduct)
{
    struct Case {
        Type type;
        bool preset;
        std::vector<Step> flow;
    };
    const Case cases[] = {
        {Type::empty, false, {Step::wizardType, Step::config}},
        {Type::custom, false, {Step::wizardType, Step::config}},
        {Type::empty, true, {Step::wizardType}},
        {Type::custom, true, {Step::wizardType}},
        {Type::image, false,
         {Step::wizardType, Step::config, Step::template_, Step::images, Step::length, Step::confirm, Step::generate}},
        {Type::image, true,
         {Step::wizardType, Step::template_, Step::images, Step::length, Step::confirm, Step::generate}},
        {Type::template_, false, {Step::wizardType, Step::config, Step::template_}},
        {Type::ai, true, {Step::wizardType, Step::aiConfirm, Step::aiGenerate}},
        {Type::aiPlus, false, {Step::wizardType, Step::config, Step::aiPlusStructure}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wizardFlow(c.type, c.preset), c.flow) << int(c.type) << " preset " << c.preset;
    // The index is clamped into the flow.
    const auto flow = wizardFlow(Type::template_, false);
    EXPECT_EQ(stepAt(flow, 7), Step::template_);
    EXPECT_EQ(stepAt(flow, -2), Step::wizardType);
    EXPECT_EQ(stepAt({}, 3), Step::wizardType);
}

TEST(WizardFlowRules, MainButtonOfEachStep)
{
    using L = PrimaryLabel;
    using A = PrimaryAction;
    using G = GenerationState;
    const auto facts = [](Step step, Type type, auto&& change) {
        PrimaryFacts f;
        f.step = step;
        f.type = type;
        f.nameFilled = true;
        f.hasProduct = true;
        change(f);
        return f;
    };
    const auto same = [](PrimaryFacts&) {};
    struct Case {
        const char* what;
        PrimaryFacts facts;
        L label;
        bool enabled;
        A action;
    };
    const Case cases[] = {
        {"route, no kind", facts(Step::wizardType, Type::custom, same), L::next, false, A::next},
        {"route, a kind", facts(Step::wizardType, Type::image, same), L::next, true, A::next},
        {"preset, no kind", facts(Step::wizardType, Type::custom, [](auto& f) { f.hasPresetProduct = true; }),
         L::create, true, A::createEmpty},
        {"preset, blank name",
         facts(Step::wizardType, Type::empty, [](auto& f) { f.hasPresetProduct = true; f.nameFilled = false; }),
         L::create, false, A::createEmpty},
        {"preset, image kind", facts(Step::wizardType, Type::image, [](auto& f) { f.hasPresetProduct = true; }),
         L::next, true, A::next},
        {"config empty", facts(Step::config, Type::empty, same), L::create, true, A::createEmpty},
        {"config without product", facts(Step::config, Type::ai, [](auto& f) { f.hasProduct = false; }),
         L::configNext, false, A::next},
        {"config blank name", facts(Step::config, Type::template_, [](auto& f) { f.nameFilled = false; }),
         L::configNext, false, A::next},
        {"ai plus, no row", facts(Step::aiPlusStructure, Type::aiPlus, same), L::create, false, A::createAiPlus},
        {"ai plus, a row", facts(Step::aiPlusStructure, Type::aiPlus, [](auto& f) { f.anyAiPlusRowEnabled = true; }),
         L::create, true, A::createAiPlus},
        {"server template unchosen", facts(Step::template_, Type::template_, same), L::create, false,
         A::createFromTemplate},
        {"server template chosen", facts(Step::template_, Type::template_, [](auto& f) { f.hasApiTemplate = true; }),
         L::create, true, A::createFromTemplate},
        {"built-in template", facts(Step::template_, Type::image, same), L::configNext, true, A::next},
        {"images uploading", facts(Step::images, Type::image, same), L::configNext, false, A::next},
        {"images ready", facts(Step::images, Type::image, [](auto& f) { f.curatedImagesReady = true; }),
         L::configNext, true, A::next},
        {"length auto", facts(Step::length, Type::image, same), L::configNext, false, A::next},
        {"length ratio", facts(Step::length, Type::image, [](auto& f) { f.aspectRatioHasValue = true; }),
         L::configNext, true, A::next},
        {"confirm", facts(Step::confirm, Type::image, same), L::generate, true, A::startGeneration},
        {"generating", facts(Step::generate, Type::image, [](auto& f) { f.generation = G::generating; }), L::done,
         false, A::none},
        {"generated", facts(Step::generate, Type::image, [](auto& f) {
             f.generation = G::completed;
             f.hasGeneratedImage = true;
         }),
         L::done, true, A::createImagePage},
        {"generated without url", facts(Step::generate, Type::image, [](auto& f) { f.generation = G::completed; }),
         L::done, false, A::none},
        {"generation failed", facts(Step::generate, Type::image, [](auto& f) { f.generation = G::failed; }),
         L::retry, true, A::retryGeneration},
        {"ai confirm", facts(Step::aiConfirm, Type::ai, same), L::aiGenerate, true, A::startAiGeneration},
        {"ai idle", facts(Step::aiGenerate, Type::ai, same), L::done, false, A::none},
        {"ai done without store", facts(Step::aiGenerate, Type::ai, [](auto& f) {
             f.generation = G::completed;
             f.hasAiPageId = true;
         }),
         L::aiOpenEditor, false, A::none},
        {"ai done", facts(Step::aiGenerate, Type::ai, [](auto& f) {
             f.generation = G::completed;
             f.hasAiPageId = f.hasAiStoreId = true;
         }),
         L::aiOpenEditor, true, A::openAiPage},
        {"ai failed", facts(Step::aiGenerate, Type::ai, [](auto& f) { f.generation = G::failed; }), L::aiRetry, true,
         A::retryAiGeneration},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(primaryLabel(c.facts), c.label) << c.what;
        EXPECT_EQ(primaryEnabled(c.facts), c.enabled) << c.what;
        EXPECT_EQ(primaryAction(c.facts), c.action) << c.what;
    }
    EXPECT_FALSE(previousEnabled(0, false, false));
    EXPECT_TRUE(previousEnabled(1, false, false));
    EXPECT_FALSE(previousEnabled(2, true, false));
    EXPECT_FALSE(previousEnabled(2, false, true));
}

TEST(WizardFlowRules, StateFactsAndEstimateCounts)
{
    WizardState state;
    state.name = QStringLiteral("   ");
    state.aspectRatio = ImageAspectRatio::auto_;
    const auto image = [](const char* url) { return Attachment{.kind = AttachmentKind::image, .value = url}; };
    state.curatedImages = {image("https://cdn/a.png"), image(" pending://x ")};
    PrimaryFacts facts = primaryFactsOf(state, Step::images, false);
    EXPECT_FALSE(facts.nameFilled);
    EXPECT_FALSE(facts.curatedImagesReady);  // one is still uploading
    EXPECT_FALSE(facts.aspectRatioHasValue);
    state.curatedImages.pop_back();
    EXPECT_TRUE(primaryFactsOf(state, Step::images, false).curatedImagesReady);

    state.curatedImages = {image("https://cdn/a.png"), image("pending://b"), image("  ")};
    state.composerAttachments = {image("https://cdn/a.png"), image("https://cdn/c.png"), image("pending://d"),
                                 Attachment{.kind = AttachmentKind::audio, .value = "https://cdn/v.mp3"},
                                 Attachment{.kind = AttachmentKind::audio, .value = " "},
                                 Attachment{.kind = AttachmentKind::url, .value = "https://shop"}};
    EXPECT_EQ(estimateReferenceImageCount(state), 2);  // a (curated) and c (composer only)
    EXPECT_EQ(estimateExtraAttachmentCount(state), 1);
    state.selectedProduct = Product{};
    EXPECT_EQ(estimateExtraAttachmentCount(state), 3);  // the store and the product come along

    Product shoe;
    shoe.name = "Shoe";
    EXPECT_EQ(defaultPageName(shoe), QStringLiteral("Shoe Landing Page"));
    EXPECT_EQ(defaultPageName(std::nullopt), QStringLiteral("New Landing Page"));
    EXPECT_DOUBLE_EQ(typeCardEntranceProgress(1.0, 3), 1.0);  // the fourth card ends exactly at the end
    EXPECT_DOUBLE_EQ(typeCardEntranceProgress(1.0, 4), 0.8);
    EXPECT_DOUBLE_EQ(typeCardEntranceProgress(0.1, 1), 0.0);

    // An unnamed built-in template: "Template <position from 1>" in the grid, empty in the panel.
    const LandingPageImageTemplate unnamed;
    EXPECT_EQ(builtInTemplateCardName(unnamed, 2, false), QStringLiteral("Template 3"));
    EXPECT_EQ(builtInTemplateCardName(unnamed, 2, true), QString());
    EXPECT_EQ(builtInTemplateCardName({.name = QStringLiteral("Smart Ecommerce")}, 15, false),
              QStringLiteral("Smart Ecommerce"));
    EXPECT_EQ(templateGridColumns(400), 2);
    EXPECT_EQ(templateGridColumns(1000), 4);
    EXPECT_EQ(templateGridColumns(2000), 6);
}

// The router's place, keeping the data each push carries.
class LaunchRecordingNavigation final : public Navigation {
public:
    void go(const QString& location, std::any) override { gone.push_back(location); }
    void push(const QString& location, std::any extra) override { pushed.emplace_back(location, std::move(extra)); }
    void pop() override { ++pops; }
    [[nodiscard]] bool canPop() const override { return true; }
    void refresh() override {}
    [[nodiscard]] QString location() const override { return {}; }
    std::vector<QString> gone;
    std::vector<std::pair<QString, std::any>> pushed;
    int pops = 0;
};

class WizardFrameTest : public testing::StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        nav = new LaunchRecordingNavigation;
        scope->addHolder<Navigation>(nav);
        ASSERT_TRUE(setCurrentStore("s1"));
        StoresTestEnv::server().clearLog();
    }
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    ProductLandingPageWizardView* openWizard(ProductLandingPageWizardView::Options options = {})
    {
        wizard = show(new ProductLandingPageWizardView(sdkLandingWizardCalls(), std::move(options)));
        advance(2100);  // the type cards' entrance
        return wizard;
    }
    static Product shoe()
    {
        Product p;
        p.id = "p1";
        p.name = "Shoe";
        p.storeId = "s1";
        return p;
    }
    [[nodiscard]] QPushButton* next() const { return wizard->bottomBar()->nextButton(); }
    [[nodiscard]] QPushButton* back() const { return wizard->bottomBar()->backButton(); }
    void tapCard(Type type) { click(find<QWidget>(QStringLiteral("wizardTypeCard_%1").arg(int(type)))); }
    void pressNext()
    {
        ASSERT_TRUE(next()->isEnabled());
        click(next());
        advance(400);
    }
    // A product chosen on the configuration step.
    void chooseProduct()
    {
        wizard->state().selectedProduct = shoe();
        wizard->rebuild(true);
        settle();
    }
    [[nodiscard]] std::vector<selvo::testing::LoggedRequest> creates() const
    {
        return server().requests("POST", "/product_landing_pages");
    }

    LaunchRecordingNavigation* nav = nullptr;
    ProductLandingPageWizardView* wizard = nullptr;
};

TEST_F(WizardFrameTest, FromTheRouteNextWaitsForAKindAndConfigWaitsForNameAndProduct)
{
    openWizard();
    EXPECT_EQ(wizard->state().name, QStringLiteral("New Landing Page"));
    EXPECT_EQ(next()->text(), QStringLiteral("Next"));
    EXPECT_FALSE(next()->isEnabled());
    EXPECT_FALSE(back()->isEnabled());
    tapCard(Type::ai);
    EXPECT_TRUE(next()->isEnabled());
    pressNext();
    EXPECT_EQ(wizard->currentStepId(), Step::config);
    EXPECT_FALSE(next()->isEnabled());  // no product yet
    chooseProduct();
    EXPECT_TRUE(next()->isEnabled());
    auto* name = find<QLineEdit>(QStringLiteral("wizardPageNameField"));
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_FALSE(next()->isEnabled());  // a blank name
    click(find<QWidget>(QStringLiteral("productSelectionClear")));
    EXPECT_FALSE(wizard->state().selectedProduct);
    // Going back keeps the kind; the type step shows it selected.
    click(back());
    advance(400);
    EXPECT_EQ(wizard->currentStepId(), Step::wizardType);
    EXPECT_EQ(wizard->state().wizardType, Type::ai);
}

// The kinds are Tab stops: Space or Enter chooses one as a click does, so the
// keyboard gets past the first step, whose Next waits for a kind; Enter on
// the kind chosen goes on, as Next does (it chose the kind again, and the
// step stayed).
TEST_F(WizardFrameTest, AKindIsChosenFromTheKeys)
{
    openWizard();
    ASSERT_FALSE(next()->isEnabled());
    for (const auto& [type, key] : {std::pair{Type::ai, Qt::Key_Space}, std::pair{Type::image, Qt::Key_Return}}) {
        auto* card = find<QWidget>(QStringLiteral("wizardTypeCard_%1").arg(int(type)));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, key);
        settle();
        EXPECT_EQ(wizard->state().wizardType, type);
        EXPECT_TRUE(next()->isEnabled());
        EXPECT_EQ(wizard->currentStepId(), Step::wizardType);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_NE(wizard->currentStepId(), Step::wizardType);
}

TEST_F(WizardFrameTest, APresetProductCreatesFromTheTypeStepAndSkipsConfiguration)
{
    openWizard({.product = shoe()});
    EXPECT_EQ(wizard->state().name, QStringLiteral("Shoe Landing Page"));
    EXPECT_EQ(next()->text(), QStringLiteral("Create"));
    EXPECT_TRUE(next()->isEnabled());
    tapCard(Type::image);
    EXPECT_EQ(next()->text(), QStringLiteral("Next"));
    EXPECT_EQ(wizard->flow(), (std::vector<Step>{Step::wizardType, Step::template_, Step::images, Step::length,
                                                 Step::confirm, Step::generate}));
    pressNext();
    EXPECT_EQ(wizard->currentStepId(), Step::template_);
    EXPECT_NE(find<QWidget>(QStringLiteral("builtInTemplate_15")), nullptr);
    click(find<QWidget>(QStringLiteral("builtInTemplate_2")));
    EXPECT_EQ(wizard->state().selectedTemplateIndex, 2);
    click(back());
    advance(400);
    tapCard(Type::empty);
    EXPECT_EQ(next()->text(), QStringLiteral("Create"));
    // Picking AI Plus again brings every default row back.
    tapCard(Type::aiPlus);
    wizard->state().aiPlusRows[1].enabled = false;
    std::swap(wizard->state().aiPlusRows[0], wizard->state().aiPlusRows[3]);
    tapCard(Type::aiPlus);
    EXPECT_EQ(wizard->state().aiPlusRows, defaultAiPlusLandingSectionRows());
    EXPECT_EQ(wizard->state().aiPlusRows.size(), 10u);
}

TEST_F(WizardFrameTest, TheEmptyPageSendsTheSevenKeysAndReplacesTheWizardByTheEditor)
{
    openWizard();
    tapCard(Type::empty);
    pressNext();
    chooseProduct();
    auto* name = find<QLineEdit>(QStringLiteral("wizardPageNameField"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("  My page  "));
    EXPECT_EQ(next()->text(), QStringLiteral("Create"));
    click(next());
    ASSERT_TRUE(waitFor([&] { return !nav->pushed.empty(); }));
    ASSERT_EQ(creates().size(), 1u);
    const ordered_json body = creates()[0].json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "description", "templateId", "schema", "defaults", "productId",
                                              "storeId"}));
    EXPECT_EQ(body["name"], "My page");
    EXPECT_TRUE(body["description"].is_null());
    EXPECT_TRUE(body["templateId"].is_null());
    EXPECT_TRUE(body["schema"].is_null());
    EXPECT_TRUE(body["defaults"].contains("pages"));
    EXPECT_EQ(body["productId"], "p1");
    EXPECT_EQ(body["storeId"], "s1");
    EXPECT_EQ(snackText(), QStringLiteral("Landing page created successfully"));

    EXPECT_EQ(nav->pops, 1);
    const auto& [location, extra] = nav->pushed.front();
    const auto* launch = std::any_cast<ProductLandingPageEditorLaunch>(&extra);
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(location, QStringLiteral("/stores/s1/productLandingPages/") + QString::fromStdString(launch->page.id));
    EXPECT_EQ(launch->page.name, "My page");
    EXPECT_FALSE(launch->prefill);
    EXPECT_TRUE(server().requests("GET", "/product_landing_pages/" + launch->page.id).empty());
    EXPECT_FALSE(next()->isEnabled());  // stays busy after a success
}

// Opened for a store the holder has not made current yet (a link, a store
// switch on its way): its templates, its page and the editor are that store's.
TEST_F(WizardFrameTest, TheRoutesStoreIsTheOneThePageIsMadeIn)
{
    Product product = shoe();
    product.storeId = "s11";
    openWizard({.product = product, .storeId = QStringLiteral("s11")});
    tapCard(Type::template_);
    pressNext();
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_page_templates").empty(); }));
    EXPECT_EQ(server().requests("GET", "/product_landing_page_templates")[0].queryValues("store_id"),
              std::vector<std::string>{"s11"});
    click(back());
    advance(400);
    tapCard(Type::empty);
    click(next());
    ASSERT_TRUE(waitFor([&] { return !nav->pushed.empty(); }));
    ASSERT_EQ(creates().size(), 1u);
    EXPECT_EQ(creates()[0].json()["storeId"], "s11");
    EXPECT_TRUE(nav->pushed.front().first.startsWith(QStringLiteral("/stores/s11/productLandingPages/")));
}

// The refusal is told in the server's words, else the kit's, never a status line.
TEST_F(WizardFrameTest, ARejectedCreateSaysSoAndGivesTheButtonBack)
{
    struct Case final {
        const char* name;
        Answer answer;
        QString told;
    };
    const Case cases[] = {
        {"refused field",
         Answer::json(422, {{"errors", ordered_json::array({{{"message", "name taken"}, {"field", "name"}}})}}),
         QStringLiteral("Failed to create: name taken")},
        {"server down", Answer::json(500, ordered_json::object()), QStringLiteral("Failed to create: Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        server().script("POST", "/product_landing_pages", c.answer, 1);
        openWizard({.product = shoe()});
        click(next());
        ASSERT_TRUE(waitFor([&] { return snackText() == c.told; })) << snackText().toStdString();
        EXPECT_FALSE(wizard->state().isCreatingPage);
        EXPECT_TRUE(next()->isEnabled());
        EXPECT_TRUE(nav->pushed.empty());
        // Pressing again sends the same body again.
        click(next());
        ASSERT_TRUE(waitFor([&] { return creates().size() == 2u; }));
        EXPECT_EQ(creates()[0].json(), creates()[1].json());
        ASSERT_TRUE(waitFor([&] { return !nav->pushed.empty(); }));
        nav->pushed.clear();
        while (scope->snackBars()->current()) {
            scope->snackBars()->current()->startExit();
            advance(400);
        }
    }
}

// A create whose answer was lost, and the look after it unreadable: the next
// press looks again first. The page it made is taken when the merchant asks for
// that page again; asked for another product's page, that one is made and opened.
TEST_F(WizardFrameTest, ALostCreateIsTakenAtTheRetryOnlyForThePageItWasFor)
{
    const struct {
        const char* name;
        bool otherProduct;  // the merchant chose another product before pressing again
        std::size_t creates;
    } cases[] = {
        {"the same page asked again", false, 1},
        {"another product's page asked", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        const LandingWizardCallsRef inner = sdkLandingWizardCalls();
        auto calls = std::make_shared<LandingWizardCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->createPage = [inner, tries](ProductLandingPageCreate body) {
            return selvo::testing::answerLostIf<ProductLandingPage>(
                (*tries)++ == 0, true, [inner](ProductLandingPageCreate b) { return inner->createPage(std::move(b)); },
                std::move(body));
        };
        // The pages listed before the first create, then one look that fails.
        auto lists = std::make_shared<int>(0);
        calls->productPages = [inner, lists](QString storeId, QString productId)
            -> QCoro::Task<ListResponse<ProductLandingPage>> {
            if ((*lists)++ == 1)
                throw HttpException(HttpException::Kind::Transport, "Connection closed");
            co_return co_await inner->productPages(std::move(storeId), std::move(productId));
        };
        wizard = show(new ProductLandingPageWizardView(calls, {.product = shoe()}));
        advance(2100);
        click(next());
        ASSERT_TRUE(waitFor([&] { return snackText().startsWith(QStringLiteral("Failed to create")); }))
            << snackText().toStdString();
        ASSERT_EQ(creates().size(), 1u);
        while (scope->snackBars()->current()) {
            scope->snackBars()->current()->startExit();
            advance(400);
        }
        std::string asked = "p1";
        if (c.otherProduct) {
            Product other = shoe();
            other.id = asked = "p2";
            wizard->state().selectedProduct = other;
        }
        click(next());
        ASSERT_TRUE(waitFor([&] { return !nav->pushed.empty(); }));
        EXPECT_EQ(creates().size(), c.creates);
        const auto* launch = std::any_cast<ProductLandingPageEditorLaunch>(&nav->pushed.back().second);
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->page.productId, asked) << "the editor opens the page asked for";
        nav->pushed.clear();
        while (scope->snackBars()->current()) {
            scope->snackBars()->current()->startExit();
            advance(400);
        }
    }
}

TEST_F(WizardFrameTest, EmbeddedTheCreatedPageGoesToTheHostAndNoRouteChanges)
{
    std::vector<ProductLandingPage> received;
    int closes = 0;
    openWizard({.product = shoe(),
                .onCreated = [&](const ProductLandingPage& page) { received.push_back(page); },
                .onClose = [&] { ++closes; }});
    click(next());
    ASSERT_TRUE(waitFor([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].name, "Shoe Landing Page");
    EXPECT_EQ(nav->pops, 0);
    EXPECT_TRUE(nav->pushed.empty());
    click(find<QWidget>(QStringLiteral("wizardClose")));
    EXPECT_EQ(closes, 1);
}

TEST_F(WizardFrameTest, ServerTemplatesLoadTheFirstPageAndTheSelectedCardDeselects)
{
    openWizard({.product = shoe()});
    tapCard(Type::template_);
    EXPECT_EQ(next()->text(), QStringLiteral("Next"));
    pressNext();
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("apiTemplate_t6100")); }));
    const auto lists = server().requests("GET", "/product_landing_page_templates");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(lists[0].queryValues("limit"), std::vector<std::string>{"10"});
    EXPECT_EQ(lists[0].queryValues("store_id"), std::vector<std::string>{"s1"});
    EXPECT_EQ(next()->text(), QStringLiteral("Create"));
    EXPECT_FALSE(next()->isEnabled());

    click(find<QWidget>(QStringLiteral("apiTemplate_t6100")));
    EXPECT_TRUE(next()->isEnabled());
    settle();
    click(find<QWidget>(QStringLiteral("apiTemplate_t6100")));
    EXPECT_FALSE(wizard->state().selectedApiTemplate);
    EXPECT_FALSE(next()->isEnabled());
    settle();
    click(find<QWidget>(QStringLiteral("apiTemplate_t6100")));
    click(next());
    ASSERT_TRUE(waitFor([&] { return !nav->pushed.empty(); }));
    const ordered_json body = creates().at(0).json();
    EXPECT_TRUE(body["templateId"].is_null());
    EXPECT_EQ(body["defaults"]["pages"]["landing_page"]["sections"]["main"]["components"][1]["props"]["title"],
              "Collection d'hiver");
    EXPECT_EQ(nav->pops, 1);
}

TEST_F(WizardFrameTest, ServerTemplatesPastTheFirstTenAreReachedByScrolling)
{
    for (int i = 0; i < 14; ++i)
        server().put("product_landing_page_templates",
                     {{"id", "t61" + std::to_string(10 + i)}, {"createdAt", "2026-11-10T09:00:00.000Z"},
                      {"updatedAt", "2026-11-10T09:00:00.000Z"}, {"name", "Extra " + std::to_string(i)},
                      {"description", "x"}, {"imageUrl", ""}, {"defaults", ordered_json::object()},
                      {"storeId", "s1"}});
    openWizard({.product = shoe()});
    tapCard(Type::template_);
    pressNext();
    const auto controller = [&] { return wizard->state().apiTemplatesController; };
    ASSERT_TRUE(waitFor([&] { return controller() && controller()->itemCount().value_or(0) >= 10; }));
    // 23 in the store: scrolled to the end, the grid asks the next pages.
    for (int round = 0; round < 4 && controller()->itemCount().value_or(0) < 23; ++round) {
        settle();
        QScrollBar* bar = wizard->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        waitFor([&] { return controller()->status() != ResourceStatus::loading; });
    }
    EXPECT_EQ(controller()->itemCount().value_or(0), 23u);
    settle();
    EXPECT_NE(find<QWidget>(QStringLiteral("apiTemplate_t6123")), nullptr);
    const auto lists = server().requests("GET", "/product_landing_page_templates");
    ASSERT_GE(lists.size(), 3u);
    EXPECT_EQ(lists[1].queryValues("page"), std::vector<std::string>{"2"});
}

TEST_F(WizardFrameTest, WithoutAStoreTheServerGridKeepsItsLoadingText)
{
    openScreen(1280, 800);  // fresh holders: no current store
    nav = new LaunchRecordingNavigation;
    scope->addHolder<Navigation>(nav);
    openWizard({.product = shoe()});
    tapCard(Type::template_);
    pressNext();
    settle();
    EXPECT_FALSE(wizard->state().apiTemplatesController);
    auto* loading = find<QLabel>(QStringLiteral("templatesLoadingText"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("Templates are loading…"));
}

TEST_F(WizardFrameTest, ThePriceShowsOnTheConfirmStepOnly)
{
    openWizard({.product = shoe()});
    tapCard(Type::image);
    EXPECT_FALSE(wizard->nextPrimaryEstimatedPriceDzd());
    pressNext();  // the built-in templates
    EXPECT_FALSE(wizard->nextPrimaryEstimatedPriceDzd());
    EXPECT_FALSE(wizard->bottomBar()->showsPriceChip());
    wizard->goToStep(Step::confirm);
    settle();
    ASSERT_EQ(wizard->currentStepId(), Step::confirm);
    QStringList shown{next()->text()};
    for (const QLabel* label : next()->findChildren<QLabel*>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Generate"))) << shown.join(QLatin1Char('|')).toStdString();
    // No image model in the catalogue: the fixed landing page estimate.
    ASSERT_TRUE(unifiedImageModels(wizard).empty());
    const auto price = wizard->nextPrimaryEstimatedPriceDzd();
    ASSERT_TRUE(price);
    EXPECT_DOUBLE_EQ(*price, aiCalculatorFor(wizard).estimateImageLandingPage().userCostDzd);
    EXPECT_EQ(wizard->bottomBar()->showsPriceChip(), *price > 0);
    click(back());
    advance(400);
    EXPECT_FALSE(wizard->nextPrimaryEstimatedPriceDzd());
}

// The confirm steps' prompt hint, shown in the language of the moment:
// switched while the step is open (the steps are built again, their hint with them).
// The kinds' cards paint their titles and lines in the window's language: the
// image kind's "(with AI)" was Arabic in every language.
TEST_F(WizardFrameTest, TheKindsCardsReadInTheWindowsLanguage)
{
    const struct {
        Language language;
        const char* image;
    } cases[] = {{Language::fr, "Image (avec l'IA)"}, {Language::en, "Image (with AI)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        openWizard();
        for (const Type type : {Type::empty, Type::image, Type::template_, Type::ai, Type::aiPlus}) {
            const QString painted =
                selvo::testing::paintedTextsOf(find<QWidget>(QStringLiteral("wizardTypeCard_%1").arg(int(type))));
            EXPECT_FALSE(painted.isEmpty()) << int(type);
            EXPECT_EQ(selvo::testing::arabicWords(painted.toStdString()), std::vector<std::string>{}) << painted.toStdString();
            if (type == Type::image) {
                for (const QString& word : QString::fromUtf8(c.image).split(u' '))
                    EXPECT_TRUE(painted.contains(word)) << painted.toStdString();
            }
        }
    }
}

TEST_F(WizardFrameTest, TheConfirmHintFollowsTheLanguage)
{
    const struct {
        Type type;
        Step step;
        const char* composer;
    } cases[] = {{Type::image, Step::confirm, "confirmComposer"}, {Type::ai, Step::aiConfirm, "aiConfirmComposer"}};
    const auto arabic = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composer);
        selvo::testing::runTask(scope->setLanguage(Language::ar));
        openWizard({.product = shoe()});
        tapCard(c.type);
        wizard->goToStep(c.step);
        settle();
        ASSERT_EQ(wizard->currentStepId(), c.step);
        const auto hint = [&] {
            auto* card = find<QWidget>(QString::fromLatin1(c.composer));
            auto* field = card ? card->findChild<ComposerField*>() : nullptr;
            return field ? field->hintLinesShown().join(QLatin1Char(' ')) : QString();
        };
        ASSERT_TRUE(waitFor([&] { return arabic(hint()); })) << hint().toStdString();
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        EXPECT_TRUE(waitFor([&] { return !hint().isEmpty() && !arabic(hint()); })) << hint().toStdString();
    }
}

TEST_F(WizardFrameTest, ThePanelMarksTheChosenTemplateAndAChoiceThereClosesIt)
{
    openWizard({.product = shoe()});
    tapCard(Type::image);
    wizard->state().selectedTemplateIndex = 4;
    showWizardTemplatePanel(*wizard);
    advance(400);
    ASSERT_NE(topRoute(), nullptr);
    auto* marked = find<LandingPageTemplateCard>(QStringLiteral("panelTemplate_4"));
    ASSERT_NE(marked, nullptr);
    click(find<QWidget>(QStringLiteral("panelTemplate_7")));
    advance(400);
    EXPECT_EQ(wizard->state().selectedTemplateIndex, 7);
    EXPECT_EQ(topRoute(), nullptr);
}

// The panel opened from the confirm step's template button with the keys: the
// focus goes into the panel, Escape closes it and gives the focus back to the
// button; a card chosen with Enter closes it too, the focus on the rebuilt button.
TEST_F(WizardFrameTest, TheTemplatePanelWorksFromTheKeys)
{
    openWizard({.product = shoe()});
    tapCard(Type::image);
    wizard->state().selectedTemplateIndex = 2;
    wizard->goToStep(Step::confirm);
    settle();
    auto* opener = find<QPushButton>(QStringLiteral("confirmTemplateButton"));
    ASSERT_NE(opener, nullptr);
    opener->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opener, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return topRoute() != nullptr && find<QWidget>(QStringLiteral("wizardTemplatePanel")); }));
    advance(400);
    QWidget* panel = find<QWidget>(QStringLiteral("wizardTemplatePanel"));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(panel->isAncestorOf(focused)) << focused->objectName().toStdString();
    QTest::keyClick(focused, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    advance(400);
    EXPECT_EQ(QApplication::focusWidget(), find<QPushButton>(QStringLiteral("confirmTemplateButton")));
    EXPECT_EQ(wizard->state().selectedTemplateIndex, 2);

    opener = find<QPushButton>(QStringLiteral("confirmTemplateButton"));
    QTest::keyClick(opener, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return topRoute() != nullptr; }));
    advance(400);
    auto* card = find<QWidget>(QStringLiteral("panelTemplate_5"));
    ASSERT_NE(card, nullptr);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    advance(400);
    EXPECT_EQ(wizard->state().selectedTemplateIndex, 5);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, find<QPushButton>(QStringLiteral("confirmTemplateButton")));
    EXPECT_TRUE(after->isVisible());
}

}  // namespace
}  // namespace selvo::ui::landing_wizard
