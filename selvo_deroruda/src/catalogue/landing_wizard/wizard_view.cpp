#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"

#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/frame_steps.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/wizard_step_area.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::landing_wizard {

namespace {

using Step = ProductLandingPageWizardStepId;
using TemplatesController = ResourceController<ProductLandingPageTemplateRepository, ProductLandingPageTemplate>;

constexpr int kTopBarHeight = 56;
constexpr int kBottomBarRoom = 80;

QString primaryLabelText(PrimaryLabel label, const QObject* context)
{
    const auto& t = ordersTexts(context).productLandingPageWizard();
    switch (label) {
    case PrimaryLabel::next:
        return t.step0().next();
    case PrimaryLabel::configNext:
        return t.step1().next();
    case PrimaryLabel::create:
        return t.step1().create();
    case PrimaryLabel::generate:
        return t.step2Confirm().generate();
    case PrimaryLabel::done:
        return t.step3().done();
    case PrimaryLabel::retry:
        return t.step3().retry();
    case PrimaryLabel::aiGenerate:
        return t.stepAiConfirm().generate();
    case PrimaryLabel::aiOpenEditor:
        return t.stepAiGenerate().openEditor();
    case PrimaryLabel::aiRetry:
        return t.stepAiGenerate().retry();
    }
    return {};
}

}  // namespace

ProductLandingPageWizardView::ProductLandingPageWizardView(LandingWizardCallsRef calls, Options options,
                                                           QWidget* parent)
    : QWidget(parent), m_calls(std::move(calls)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("productLandingPageWizard"));
    setAutoFillBackground(true);
    m_state.name = defaultPageName(m_options.product);
    m_state.selectedProduct = m_options.product;
    m_state.aiPlusRows = defaultAiPlusLandingSectionRows();
    m_state.composerDocument = new QTextDocument(this);
    // The composers show it in a QPlainTextEdit, which needs this layout.
    m_state.composerDocument->setDocumentLayout(new QPlainTextDocumentLayout(m_state.composerDocument));

    m_stepHolder = new QWidget;
    m_stepLayout = new QVBoxLayout(m_stepHolder);
    m_scroll = makeWizardStepScroll(m_stepHolder, this);
    m_scroll->setObjectName(QStringLiteral("wizardStepScroll"));

    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("wizardTopBar"));
    auto* top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(12, 8, 12, 8);
    auto* closeCard = new SelvoCard(SelvoCard::Options{.radius = 10});
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("wizardClose"));
    m_close->setProperty("variant", QStringLiteral("text"));
    m_close->setFixedSize(40, 40);
    connect(m_close, &QPushButton::clicked, this, &ProductLandingPageWizardView::close);
    closeCard->setChild(m_close);
    top->addWidget(closeCard);
    top->addStretch(1);

    m_bottomBar = new SelvoWizardBottomBar({}, this);
    m_bottomBar->setObjectName(QStringLiteral("wizardBottomBar"));

    m_imageGeneration = std::make_unique<ImageLandingGeneration>(*this);
    m_aiGeneration = std::make_unique<AiLandingGeneration>(*this);
    // What is typed on any step, also one left since, is asked about before the route drops it.
    if (!m_options.onClose)
        m_edits = askBeforeLeavingTypedWork(this);
}

ProductLandingPageWizardView::~ProductLandingPageWizardView()
{
    // The runs stop their polls first; the step views go before the state they read.
    m_aiGeneration.reset();
    m_imageGeneration.reset();
    delete m_stepContent.data();
    m_state.apiTemplatesController.reset();
}

void ProductLandingPageWizardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Built once the view sits in its window, so the texts are its language's.
    m_started = true;
    m_transition = new Animation(RootScope::clockOf(this), milliseconds(350), Curve::easeOutCubic, this);
    connect(m_transition, &Animation::completed, this, [this] {
        delete m_transitionPicture.data();
    });
    rebuildStep(false);
    renderBars();
    QMetaObject::invokeMethod(this, [this] { applyFirstFrameModelDefaults(); }, Qt::QueuedConnection);
}

void ProductLandingPageWizardView::applyFirstFrameModelDefaults()
{
    const std::vector<AIModel> images = unifiedImageModels(this);
    const std::vector<AIModel> texts = unifiedTextModels(this);
    if (images.empty() || texts.empty())
        return;
    if (!m_state.imageModelId)
        m_state.imageModelId = QString::fromStdString(images.front().id);
    if (!m_state.textModelId)
        m_state.textModelId = QString::fromStdString(texts.front().id);
    if (m_state.imageModelId)
        m_imageGeneration->applyModelParams(*m_state.imageModelId);
    rebuild(false);
}

std::vector<Step> ProductLandingPageWizardView::flow() const
{
    return wizardFlow(m_state.wizardType, hasPresetProduct());
}

Step ProductLandingPageWizardView::currentStepId() const
{
    return stepAt(flow(), m_state.stepIndex);
}

void ProductLandingPageWizardView::rebuild(bool stepView)
{
    if (stepView)
        rebuildStep(false);
    renderBars();
}

void ProductLandingPageWizardView::goToNextStep()
{
    if (m_state.stepIndex >= int(flow().size()) - 1)
        return;
    m_state.previousStepIndex = m_state.stepIndex;
    ++m_state.stepIndex;
    rebuildStep(true);
    renderBars();
    if (currentStepId() == Step::images)
        seedCuratedImagesFromProductIfNeeded(*this);
}

void ProductLandingPageWizardView::goToPreviousStep()
{
    if (m_state.stepIndex <= 0)
        return;
    m_state.previousStepIndex = m_state.stepIndex;
    --m_state.stepIndex;
    rebuildStep(true);
    renderBars();
}

void ProductLandingPageWizardView::goToStep(Step step)
{
    const std::vector<Step> steps = flow();
    const auto found = std::find(steps.begin(), steps.end(), step);
    if (found == steps.end())
        return;
    const int index = int(found - steps.begin());
    if (index != m_state.stepIndex) {
        m_state.previousStepIndex = m_state.stepIndex;
        m_state.stepIndex = index;
    }
    rebuildStep(true);
    renderBars();
}

void ProductLandingPageWizardView::onWizardTypeChanged(ProductLandingPageWizardType type)
{
    m_state.wizardType = type;
    m_state.stepIndex = 0;
    m_state.previousStepIndex = 0;
    if (type == ProductLandingPageWizardType::template_) {
        m_state.selectedApiTemplate.reset();
        scheduleTemplatesController();
    }
    if (type == ProductLandingPageWizardType::aiPlus)
        m_state.aiPlusRows = defaultAiPlusLandingSectionRows();
    // The type step follows the choice itself (its entrance keeps running).
    renderBars();
}

void ProductLandingPageWizardView::scheduleTemplatesController()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_state.apiTemplatesController)
                return;
            const std::optional<QString> store = currentStoreId();
            if (!store)
                return;
            const Json params(nlohmann::ordered_json{{"store_id", store->toStdString()}});
            m_state.apiTemplatesController = std::make_shared<TemplatesController>(m_calls->templates(), params);
            rebuild(currentStepId() == Step::template_);
        },
        Qt::QueuedConnection);
}

bool ProductLandingPageWizardView::isGenerating() const
{
    const Step step = currentStepId();
    return (step == Step::generate || step == Step::aiGenerate) &&
           m_state.generationState == GenerationState::generating;
}

std::optional<double> ProductLandingPageWizardView::nextPrimaryEstimatedPriceDzd() const
{
    if (currentStepId() != Step::confirm)
        return std::nullopt;
    const AiCalculator calculator = aiCalculatorFor(this);
    const std::vector<AIModel> models = unifiedImageModels(this);
    if (models.empty())
        return calculator.estimateImageLandingPage().userCostDzd;
    QString modelId = QString::fromStdString(models.front().id);
    if (m_state.imageModelId) {
        const std::string wanted = m_state.imageModelId->toStdString();
        if (std::any_of(models.begin(), models.end(), [&wanted](const AIModel& m) { return m.id == wanted; }))
            modelId = *m_state.imageModelId;
    }
    return estimateImageGenerationUserCostDzd(this, calculator, estimateExtraAttachmentCount(m_state),
                                              imageOutputSizeValue(m_state.outputSize),
                                              imageResolutionValue(m_state.resolution), modelId,
                                              estimateReferenceImageCount(m_state));
}

void ProductLandingPageWizardView::onPrimaryAction()
{
    const PrimaryFacts facts = primaryFactsOf(m_state, currentStepId(), hasPresetProduct());
    if (m_state.isCreatingPage || !primaryEnabled(facts))
        return;
    switch (primaryAction(facts)) {
    case PrimaryAction::next:
        goToNextStep();
        return;
    case PrimaryAction::createEmpty:
        createEmptyPage(*this);
        return;
    case PrimaryAction::createAiPlus:
        createAiPlusPage(*this);
        return;
    case PrimaryAction::createFromTemplate:
        createFromTemplatePage(*this);
        return;
    case PrimaryAction::startGeneration:
        m_imageGeneration->goToGenerateStepAndStart();
        return;
    case PrimaryAction::createImagePage:
        createImageLandingPage(*this);
        return;
    case PrimaryAction::retryGeneration:
        m_state.generationState = GenerationState::idle;
        m_state.generationError.reset();
        rebuild(true);
        m_imageGeneration->start();
        return;
    case PrimaryAction::startAiGeneration:
        m_aiGeneration->goToAiGenerateStepAndStart();
        return;
    case PrimaryAction::openAiPage:
        m_aiGeneration->openGeneratedPage();
        return;
    case PrimaryAction::retryAiGeneration:
        m_state.generationState = GenerationState::idle;
        m_state.generationError.reset();
        m_state.aiJobId.reset();
        rebuild(true);
        m_aiGeneration->start();
        return;
    case PrimaryAction::none:
        return;
    }
}

std::optional<QString> ProductLandingPageWizardView::currentStoreId() const
{
    if (!m_options.storeId.isEmpty())
        return m_options.storeId;
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    if (!stores || !stores->state().store)
        return std::nullopt;
    return QString::fromStdString(stores->state().store->id);
}

void ProductLandingPageWizardView::pushProductLandingPageEditor(const ProductLandingPage& page, bool prefill)
{
    const std::optional<QString> store = currentStoreId();
    if (!store)
        return;
    pushLandingPageEditor(Navigation::of(this), *store, page, prefill);
}

bool ProductLandingPageWizardView::handOverCreatedPage(const ProductLandingPage& page)
{
    if (!m_options.onCreated)
        return false;
    // The host may remove the wizard while it takes the page.
    const auto onCreated = m_options.onCreated;
    onCreated(page);
    return true;
}

void ProductLandingPageWizardView::popWizardRoute()
{
    // The page made took what was typed.
    if (m_edits)
        m_edits->settle();
    if (Navigation* navigation = Navigation::of(this))
        navigation->pop();
}

void ProductLandingPageWizardView::close()
{
    if (m_options.onClose) {
        const auto onClose = m_options.onClose;
        onClose();
        return;
    }
    if (Navigation* navigation = Navigation::of(this))
        navigation->pop();
}

void ProductLandingPageWizardView::rebuildStep(bool transition)
{
    if (!m_started)
        return;
    const bool stepChanged = transition && m_stepContent;
    if (stepChanged && m_transition && isVisible()) {
        const int direction = m_state.stepIndex < m_state.previousStepIndex ? -1 : 1;
        delete m_transitionPicture.data();
        m_transitionPicture = coverStepChange(m_scroll, direction, m_transition, this);
        m_topBar->raise();
        m_bottomBar->raise();
    }
    const int keptScroll = m_scroll->verticalScrollBar()->value();
    const Step step = currentStepId();
    const int bottom = (step == Step::wizardType || step == Step::config) ? 0 : kBottomBarRoom;
    m_stepLayout->setContentsMargins(0, kTopBarHeight, 0, bottom);
    QWidget* next = buildStepContent();
    replaceStepContent(m_stepLayout, m_stepContent, next);
    m_stepContent = next;
    m_scroll->verticalScrollBar()->setValue(stepChanged ? 0 : keptScroll);
}

QWidget* ProductLandingPageWizardView::buildStepContent()
{
    QWidget* view = nullptr;
    const Step step = currentStepId();
    switch (step) {
    case Step::wizardType:
        view = buildWizardTypeStep(
            *this, [this](ProductLandingPageWizardType type) { onWizardTypeChanged(type); }, m_stepHolder);
        break;
    case Step::config:
        view = buildConfigStep(*this, m_stepHolder);
        break;
    case Step::aiPlusStructure:
        view = buildAiPlusStructureStep(*this, m_stepHolder);
        break;
    case Step::template_:
        view = m_state.wizardType == ProductLandingPageWizardType::template_
                   ? buildApiTemplateGridStep(*this, m_stepHolder)
                   : buildTemplateGridStep(*this, m_stepHolder);
        break;
    case Step::images:
        view = buildImagesStep(*this, m_stepHolder);
        break;
    case Step::length:
        view = buildLengthStep(*this, m_stepHolder);
        break;
    case Step::confirm:
        view = buildConfirmStep(*this, m_stepHolder);
        break;
    case Step::generate:
        view = buildGenerateStep(*this, m_stepHolder);
        break;
    case Step::aiConfirm:
        view = buildAiConfirmStep(*this, m_stepHolder);
        break;
    case Step::aiGenerate:
        view = buildAiGenerateStep(*this, m_stepHolder);
        break;
    }
    if (!view)
        view = new QWidget(m_stepHolder);
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("wizardStep_%1").arg(int(step)));
    return view;
}

void ProductLandingPageWizardView::renderBars()
{
    if (!m_started)
        return;
    const ColorScheme& colors = RootScope::themeOf(this).colors;
    m_close->setIcon(glyphIcon(icons::rounded("close"), colors.onSurface, 20));
    QPalette page = palette();
    page.setColor(QPalette::Window, colors.surface);
    setPalette(page);

    const PrimaryFacts facts = primaryFactsOf(m_state, currentStepId(), hasPresetProduct());
    const auto& t = ordersTexts(this);
    SelvoWizardBottomBar::Options bar;
    bar.backLabel = t.productLandingPageWizard().previous();
    bar.canGoBack = previousEnabled(m_state.stepIndex, isGenerating(), m_state.isCreatingPage);
    bar.onBack = [this] { goToPreviousStep(); };
    bar.nextLabel = primaryLabelText(primaryLabel(facts), this);
    bar.canGoNext = primaryEnabled(facts);
    bar.onNext = [this] { onPrimaryAction(); };
    bar.price = nextPrimaryEstimatedPriceDzd();
    bar.currencyLabel = dinarSymbol(t);
    bar.busy = m_state.isCreatingPage;
    m_bottomBar->setOptions(std::move(bar));
    resizeEvent(nullptr);
}

void ProductLandingPageWizardView::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    layoutWizardLayers(this, m_scroll, m_transitionPicture, m_topBar, kTopBarHeight, m_bottomBar);
}

void ProductLandingPageWizardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_started) {
        rebuildStep(false);
        renderBars();
    }
}

}  // namespace selvo::ui::landing_wizard
