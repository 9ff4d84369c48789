#include "selvo_deroruda/src/catalogue/landing_wizard/ai_generation.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"

#include "selvo_deroruda/src/catalogue/landing_wizard/ai_step_parts.h"

#include "selvo/actions/actions.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

std::vector<Attachment> aiLandingAttachments(const Product& product, const std::optional<std::string>& currentStoreId,
                                             const std::string& currentStoreName,
                                             const std::vector<Attachment>& composer)
{
    std::vector<Attachment> attachments;
    Attachment store;
    store.kind = AttachmentKind::store;
    store.value = product.storeId;
    store.label = currentStoreId == product.storeId && !currentStoreName.empty() ? currentStoreName : product.storeId;
    attachments.push_back(std::move(store));
    Attachment item;
    item.kind = AttachmentKind::product;
    item.value = product.id;
    item.label = product.name;
    attachments.push_back(std::move(item));
    for (const Attachment& a : composer)
        if (a.kind != AttachmentKind::store && a.kind != AttachmentKind::product)
            attachments.push_back(a);
    return attachments;
}

namespace {

const auto& aiGenerateTexts(const QObject* context)
{
    return i18n::translationsOf(context).productLandingPageWizard().stepAiGenerate();
}

// What the generate step shows beside the wizard state: the failed opening of
// a finished page and its retry. A child of the wizard widget, found by name.
class AiRunView final : public QObject {
    Q_OBJECT
public:
    explicit AiRunView(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("aiLandingRun")); }
    bool opening = false;
    std::optional<QString> openError;
    std::function<void()> openAgain;
};

AiRunView* aiRunViewOf(WizardContext& wizard)
{
    return wizard.widget()->findChild<AiRunView*>(QStringLiteral("aiLandingRun"), Qt::FindDirectChildrenOnly);
}

}  // namespace

struct AiLandingGeneration::Impl {
    WizardContext* wizard;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::unique_ptr<ClockTimer> pollTimer;
    bool starting = false;    // a start request is on its way
    QString pollingJob;       // the job whose status request is on its way
    milliseconds deadline{0};
    QPointer<AiRunView> view;

    explicit Impl(WizardContext* w) : wizard(w) {}
    ~Impl()
    {
        *alive = false;
        delete view.data();
    }

    [[nodiscard]] Clock* clock() const { return RootScope::clockOf(wizard->widget()); }
    AiRunView* runView(AiLandingGeneration* owner)
    {
        if (!view) {
            view = new AiRunView(wizard->widget());
            view->openAgain = [owner] { owner->openGeneratedPage(); };
        }
        return view;
    }
    void stopPolling()
    {
        pollTimer.reset();
    }
    void fail(const QString& error)
    {
        stopPolling();
        WizardState& s = wizard->state();
        s.generationState = GenerationState::failed;
        s.generationError = error;
        wizard->rebuild(true);
    }
    void startPolling()
    {
        stopPolling();
        deadline = clock()->now() + kAiJobTimeout;
        pollTimer = clock()->start(kAiJobPollInterval, true, wizard->widget(), [this] { pollOnce(); });
        pollOnce();
    }
    QCoro::Task<> requestStart();
    QCoro::Task<> pollOnce();
    QCoro::Task<> fetchAndOpen();
};

QCoro::Task<> AiLandingGeneration::Impl::requestStart()
{
    const std::shared_ptr<bool> living = alive;
    QPointer<QWidget> guard(wizard->widget());
    const WizardState& s = wizard->state();
    const Product product = *s.selectedProduct;
    const QString storeId = wizard->currentStoreId().value_or(QString());
    std::string storeName;
    if (auto* stores = ReraviriStoresBloc::of(wizard->widget());
        stores && stores->state().store && QString::fromStdString(stores->state().store->id) == storeId)
        storeName = stores->state().store->name;
    AiLandingPageRequest request;
    request.attachments = aiLandingAttachments(product, storeId.toStdString(), storeName, s.composerAttachments);
    request.name = s.name.trimmed();
    request.productId = QString::fromStdString(product.id);
    request.prompt = s.composerDocument ? s.composerDocument->toPlainText().trimmed() : QString();
    request.storeId = storeId;
    const QString failedText = aiGenerateTexts(wizard->widget()).generationFailed();

    AiLandingPageJobStart answer;
    std::optional<Wording> thrown;
    try {
        auto task = wizard->calls().generateAiPage(std::move(request));
        answer = co_await std::move(task);
    } catch (...) {
        thrown = failureWording(std::current_exception());
    }
    if (!*living || !guard)
        co_return;
    starting = false;
    if (thrown) {
        fail(thrown->in(i18n::translationsOf(wizard->widget())));
        co_return;
    }
    if (!answer.success && answerLost(answer.failure)) {
        // The job may run (and be charged): told so, the request kept for a start the merchant asks for.
        wizard->state().generationLost = true;
        fail(mayHaveGoneThroughWording().in(i18n::translationsOf(wizard->widget())));
        co_return;
    }
    if (!answer.success || !answer.jobId || answer.jobId->empty()) {
        fail(actionServerWords(answer.error).value_or(failedText));
        co_return;
    }
    wizard->state().aiJobId = QString::fromStdString(*answer.jobId);
    wizard->rebuild();
    startPolling();
}

QCoro::Task<> AiLandingGeneration::Impl::pollOnce()
{
    const WizardState& s = wizard->state();
    if (!s.aiJobId || s.aiJobId->isEmpty() || s.generationState != GenerationState::generating)
        co_return;
    const auto& t = aiGenerateTexts(wizard->widget());
    if (clock()->now() >= deadline) {
        fail(t.generationTimedOut());
        co_return;
    }
    const QString job = *s.aiJobId;
    if (pollingJob == job)
        co_return;  // the last tick's request has not come back yet
    pollingJob = job;
    const QString failedText = t.generationFailed();
    const std::shared_ptr<bool> living = alive;
    QPointer<QWidget> guard(wizard->widget());

    std::optional<AiLandingPageJobState> answer;
    try {
        auto task = wizard->calls().aiJobState(job);
        answer = co_await std::move(task);
    } catch (...) {
    }
    if (!*living || !guard)
        co_return;
    if (pollingJob == job)
        pollingJob.clear();
    WizardState& now = wizard->state();
    // An answer for an earlier job, or one that comes after the run ended, changes nothing.
    if (!answer || now.aiJobId != job || now.generationState != GenerationState::generating)
        co_return;
    if (answer->status == "completed" && answer->landingPageId && !answer->landingPageId->empty()) {
        const std::optional<QString> store = wizard->currentStoreId();
        if (!store)
            co_return;
        stopPolling();
        now.generationState = GenerationState::completed;
        now.aiLandingPageId = QString::fromStdString(*answer->landingPageId);
        now.aiStoreId = store;
        wizard->rebuild(true);
    } else if (answer->status == "failed") {
        fail(actionServerWords(answer->error).value_or(failedText));
    }
}

QCoro::Task<> AiLandingGeneration::Impl::fetchAndOpen()
{
    const std::shared_ptr<bool> living = alive;
    QPointer<QWidget> guard(wizard->widget());
    const QString id = *wizard->state().aiLandingPageId;
    std::optional<ProductLandingPage> page;
    try {
        auto task = wizard->calls().findPage(id);
        page = co_await std::move(task);
    } catch (...) {
    }
    if (!*living || !guard)
        co_return;
    if (view)
        view->opening = false;
    if (!page) {
        const QString text = aiGenerateTexts(wizard->widget()).couldNotOpenPage();
        if (view)
            view->openError = text;
        showErrorSnackBar(wizard->widget(), text);
        wizard->rebuild(true);
        co_return;
    }
    if (wizard->handOverCreatedPage(*page)) {
        if (guard)  // the host may have taken the wizard away
            wizard->pushProductLandingPageEditor(*page, false);
        co_return;
    }
    // The pop may destroy the wizard (and this run) at once: the editor then
    // opens through the navigation taken before it.
    WizardContext* frame = wizard;
    QPointer<Navigation> navigation = Navigation::of(frame->widget());
    const QString storeId = frame->currentStoreId().value_or(QString());
    const ProductLandingPage opened = *page;
    frame->popWizardRoute();
    if (guard)
        frame->pushProductLandingPageEditor(opened, false);
    else if (!storeId.isEmpty())
        pushLandingPageEditor(navigation, storeId, opened, false);
}

AiLandingGeneration::AiLandingGeneration(WizardContext& wizard) : m_impl(std::make_unique<Impl>(&wizard)) {}

AiLandingGeneration::~AiLandingGeneration() = default;

void AiLandingGeneration::goToAiGenerateStepAndStart()
{
    if (m_impl->starting)
        return;
    m_impl->wizard->goToStep(ProductLandingPageWizardStepId::aiGenerate);
    start();
}

void AiLandingGeneration::start()
{
    Impl& d = *m_impl;
    // Every start costs the merchant: nothing goes out while one is on its way.
    if (d.starting)
        return;
    WizardContext& wizard = *d.wizard;
    WizardState& s = wizard.state();
    AiRunView* view = d.runView(this);
    view->openError.reset();
    if (!s.selectedProduct || !wizard.currentStoreId()) {
        d.fail(i18n::translationsOf(wizard.widget()).productLandingPageWizard().errors().selectProduct());
        return;
    }
    d.stopPolling();
    s.generationState = GenerationState::generating;
    s.generationError.reset();
    s.generationLost = false;
    s.aiJobId.reset();
    s.aiLandingPageId.reset();
    s.aiStoreId.reset();
    d.starting = true;
    wizard.rebuild(true);
    d.requestStart();
}

void AiLandingGeneration::openGeneratedPage()
{
    Impl& d = *m_impl;
    const WizardState& s = d.wizard->state();
    if (!s.aiLandingPageId || !s.aiStoreId)
        return;
    AiRunView* view = d.runView(this);
    if (view->opening)
        return;
    view->opening = true;
    view->openError.reset();
    d.fetchAndOpen();
}

// --- the two steps

QWidget* buildAiConfirmStep(WizardContext& wizard, QWidget* parent)
{
    WizardContext* w = &wizard;
    WizardState& s = wizard.state();
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("aiConfirmStep"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    scroll->setWidget(page);
    const auto& texts = i18n::translationsOf(parent ? static_cast<QObject*>(parent) : wizard.widget());
    const auto& t = texts.productLandingPageWizard().stepAiConfirm();
    const ColorScheme& c = RootScope::themeOf(wizard.widget()).colors;

    QVBoxLayout* column = centredStepColumn(page, 560, 12);
    QWidget* content = column->parentWidget();

    auto* title = aiStepLabel(t.confirmInstructions(), c.onSurface, true, content, 20);
    title->setObjectName(QStringLiteral("aiConfirmTitle"));
    column->addWidget(title);
    const QString name = s.name.trimmed();
    const QString pageName = name.isEmpty() ? texts.productLandingPageWizard().step1().eGSummerSale2024() : name;
    const QString productName = s.selectedProduct ? QString::fromStdString(s.selectedProduct->name) : QStringLiteral("—");
    auto* summary = aiStepLabel(t.pageProduct(pageName, productName), c.onSurfaceVariant, false, content);
    summary->setObjectName(QStringLiteral("aiConfirmSummary"));
    column->addWidget(summary);
    column->addSpacing(16);
    column->addWidget(aiStepLabel(t.instructionsOptional(), c.onSurface, false, content));

    AttachmentStrip::Options strip;
    strip.types = AttachmentPresets::landingPage();
    strip.attachments = s.composerAttachments;
    strip.onChanged = [w](std::vector<Attachment> attachments) { onAttachmentsChanged(*w, std::move(attachments)); };
    // A plain-text editor shows only a document laid out for it.
    if (s.composerDocument && !qobject_cast<QPlainTextDocumentLayout*>(s.composerDocument->documentLayout()))
        s.composerDocument->setDocumentLayout(new QPlainTextDocumentLayout(s.composerDocument));
    ComposerFieldCard::Options card;
    card.document = s.composerDocument;
    card.hintText = t.describeStyleSectionsOrToneYou();
    card.attachmentStrip = new AttachmentStrip(std::move(strip));
    card.attachmentStrip->setObjectName(QStringLiteral("aiConfirmAttachments"));
    card.minHeight = 80;
    card.maxHeight = 140;
    card.borderRadius = 28;
    auto editorRef = std::make_shared<QPointer<QPlainTextEdit>>();
    card.onTapOutside = [editorRef] {
        if (*editorRef)
            (*editorRef)->clearFocus();
    };
    auto* composer = new ComposerFieldCard(std::move(card), content);
    composer->setObjectName(QStringLiteral("aiConfirmComposer"));
    *editorRef = composer->editor();
    s.composerEditor = composer->editor();
    column->addWidget(composer);
    column->addStretch(1);
    return scroll;
}

QWidget* buildAiGenerateStep(WizardContext& wizard, QWidget* parent)
{
    const WizardState& s = wizard.state();
    auto* step = new QWidget(parent);
    step->setObjectName(QStringLiteral("aiGenerateStep"));
    const auto& t = aiGenerateTexts(parent ? static_cast<QObject*>(parent) : wizard.widget());
    const auto& w = i18n::translationsOf(parent ? static_cast<QObject*>(parent) : wizard.widget())
                        .productLandingPageWizard();
    const ColorScheme& c = RootScope::themeOf(wizard.widget()).colors;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    const auto centred = [column](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Full width, so a wrapped text gets the lines it needs.
            label->setAlignment(Qt::AlignCenter);
            column->addWidget(label);
        } else {
            column->addWidget(widget, 0, Qt::AlignHCenter);
        }
        return widget;
    };
    switch (s.generationState) {
    case GenerationState::generating: {
        auto* logo = new SelvoAnimatedLogo(step);
        logo->setFixedSize(52, 52);
        centred(logo, "aiGenerateLogo");
        centred(aiStepLabel(t.generatingYourPage(), c.onSurface, true, step, 18), "aiGenerateTitle");
        centred(aiStepLabel(t.aboutTwoMinutes(), c.onSurfaceVariant, false, step), "aiGenerateEta");
        break;
    }
    case GenerationState::failed:
        centred(s.generationLost ? new GlyphView(icons::rounded("schedule"), c.onSurfaceVariant, 48, step)
                                 : new GlyphView(icons::rounded("error"), c.error, 48, step),
                "aiGenerateErrorIcon");
        centred(aiStepLabel(s.generationError && !s.generationError->isEmpty() ? *s.generationError
                                                                               : t.generationFailed(),
                            c.onSurface, false, step),
                "aiGenerateError");
        break;
    case GenerationState::completed: {
        centred(new GlyphView(icons::rounded("check_circle"), c.primary, 64, step), "aiGenerateDoneIcon");
        centred(aiStepLabel(w.step3().yourImageIsReady(), c.onSurface, true, step, 18), "aiGenerateTitle");
        centred(aiStepLabel(t.openEditor(), c.onSurfaceVariant, false, step), "aiGenerateHint");
        AiRunView* view = aiRunViewOf(wizard);
        if (view && view->openError) {
            centred(aiStepLabel(*view->openError, c.error, false, step), "aiOpenError");
            auto* retry = new QPushButton(t.retry(), step);
            retry->setProperty("variant", QStringLiteral("outlined"));
            retry->setIcon(glyphIcon(icons::rounded("refresh"), c.primary, 18));
            // Queued: opening rebuilds this step, button included.
            QPointer<AiRunView> target = view;
            QObject::connect(retry, &QPushButton::clicked, step, [target] {
                QMetaObject::invokeMethod(target, [target] {
                    if (target && target->openAgain)
                        target->openAgain();
                }, Qt::QueuedConnection);
            });
            centred(retry, "aiOpenRetry");
        }
        break;
    }
    case GenerationState::idle: {
        auto* progress = new CircularProgress(step);
        progress->setFixedSize(40, 40);
        centred(progress, "aiGenerateProgress");
        break;
    }
    }
    column->addStretch(1);
    return step;
}

}  // namespace selvo::ui::landing_wizard

#include "ai_generation.moc"
