#include "selvo_deroruda/src/storefront/template_editor/ai_custom_component_dialog.h"

#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_dialog_parts.h"

#include "selvo/actions/actions.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_dialog_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/code_model_picker.h"
#include "selvo_deroruda/src/storefront/template_inspector/inspector_setup.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace selvo::ui {

namespace {

using template_doc::AiDocumentGenPayload;
using template_doc::TemplateEditorController;
using Intent = AiCustomComponentDocumentIntent;

const i18n::TranslationsTemplateEditorAiComponentDialogAr& componentTexts(const QWidget* widget)
{
    return RootScope::translationsOf(widget).templateEditor().aiComponentDialog();
}

struct Example final {
    QString title;
    QString prompt;
};

// The ready-made instructions of a mode, in the language shown.
std::vector<Example> examplesFor(AICodeGenerationMode mode, const QWidget* widget)
{
    const auto& t = componentTexts(widget);
    const bool edit = mode == AICodeGenerationMode::edit;
    const QStringList titles = edit ? t.editExampleTitles() : t.createExampleTitles();
    const QStringList prompts = edit ? t.editExamplePrompts() : t.createExamplePrompts();
    std::vector<Example> out;
    for (qsizetype i = 0; i < titles.size() && i < prompts.size(); ++i)
        out.push_back({titles[i], prompts[i]});
    return out;
}

// Slot name → node JSON list, or none for no slots.
std::optional<Json> slotsJson(const std::optional<template_doc::Slots>& children)
{
    if (!children || children->empty())
        return std::nullopt;
    return template_doc::SlotsConverter::toJson(children);
}

}  // namespace

AICustomComponentDialog::AICustomComponentDialog(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_prompt(new QTextDocument(this))
{
    setObjectName(QStringLiteral("aiCustomComponentDialog"));
    setAutoFillBackground(true);
    setMaximumSize(520, 720);
    setMinimumSize(460, 470);  // header, composer and chips without scrolling
    m_prompt->setDocumentLayout(new QPlainTextDocumentLayout(m_prompt));
    const Store* store = nullptr;
    if (const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(parent ? parent : this); stores && stores->state().store)
        store = &*stores->state().store;
    const QString productLabel = RootScope::translationsOf(parent ? parent : this).templateEditor().thisPageSProduct();
    if (isDocumentFlow())
        m_suggestions = resolvedDocumentComposerAttachmentSuggestions(m_options.controller, store, productLabel);
    const AiComponentDialogContents contents = aiComponentDialogInitialContents(
        isDocumentFlow() ? m_options.controller.data() : nullptr, m_options.placeholderInstanceId, m_options.currentCode,
        store, productLabel);
    m_prompt->setPlainText(contents.prompt);
    m_attachments = contents.attachments;
    if (contents.textModel)
        m_textModel = contents.textModel->toStdString();
    if (contents.resolution)
        m_resolution = *contents.resolution;
    m_mode = contents.mode;
    m_prefillPending = isDocumentFlow() && contents.prefillAfterFirstFrame;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(12);
    render();
}

AICustomComponentDialog::~AICustomComponentDialog() = default;

bool AICustomComponentDialog::isDocumentFlow() const
{
    return m_options.controller && m_options.hostContext;
}

QSize AICustomComponentDialog::sizeHint() const
{
    const int height = (m_body ? m_body->sizeHint().height() : 0) + 40;
    return {520, std::clamp(height, 240, 720)};
}

void AICustomComponentDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_prefillPending)
        return;
    m_prefillPending = false;
    // After the first frame: the suggestions fill a list still empty.
    QTimer::singleShot(0, this, [this] {
        if (m_attachments.empty() && !m_suggestions.empty()) {
            m_attachments = m_suggestions;
            render();
        }
    });
}

double AICustomComponentDialog::estimatedUserCostDzd() const
{
    if (!m_textModel || m_textModel->empty())
        return 0;
    return aiCalculatorFor(this).estimateTextGeneration(*m_textModel).userCostDzd;
}

QString AICustomComponentDialog::primaryLabel() const
{
    if (!isDocumentFlow())
        return componentTexts(this).generate();
    const auto& t = RootScope::translationsOf(this).templateEditor();
    switch (m_options.intent) {
    case Intent::addPlaceholder:
        return t.addDraft();
    case Intent::replaceCustomWithPlaceholder:
        return t.replaceWithDraft();
    case Intent::editPlaceholderDraft:
        break;
    }
    return t.save();
}

QString AICustomComponentDialog::primaryTooltip() const
{
    if (m_generating)
        return componentTexts(this).generating();
    return primaryLabel() + QStringLiteral(" · ") + dinarsText(estimatedUserCostDzd(), RootScope::translationsOf(this));
}

void AICustomComponentDialog::selectMode(AICodeGenerationMode mode)
{
    m_mode = mode;
    m_error.reset();
    render();
}

void AICustomComponentDialog::useExample(std::size_t index)
{
    const std::vector<Example> examples = examplesFor(m_mode, this);
    if (index >= examples.size())
        return;
    m_prompt->setPlainText(examples[index].prompt);
    m_error.reset();
    render();
}

std::optional<QString> AICustomComponentDialog::errorMessage() const
{
    if (!m_error)
        return std::nullopt;
    return m_error->in(RootScope::translationsOf(this));
}

void AICustomComponentDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_body)
        render();  // the body reads its texts as it is built; the instruction stays
}

void AICustomComponentDialog::setDescription(const QString& text)
{
    m_prompt->setPlainText(text);
}

void AICustomComponentDialog::setAttachments(std::vector<Attachment> attachments)
{
    m_attachments = std::move(attachments);
    render();
}

void AICustomComponentDialog::setTextModel(std::optional<std::string> model)
{
    if (model == m_textModel)
        return;
    m_textModel = std::move(model);
    render();
}

void AICustomComponentDialog::close()
{
    if (Route* route = Route::of(this))
        route->close(true);
}

void AICustomComponentDialog::render()
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const ColorScheme& c = RootScope::themeOf(this).colors;
    // The description keeps the focus and its cursor across a rebuild (the
    // suggestions filled in after the first frame, an example chosen).
    QWidget* previous = m_body;
    auto* typing = previous ? qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()) : nullptr;
    if (typing && !previous->isAncestorOf(typing))
        typing = nullptr;
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_column->insertWidget(0, m_body);

    const bool document = isDocumentFlow();
    if (document) {
        QString title;
        QString subtitle;
        QString hint;
        switch (m_options.intent) {
        case Intent::addPlaceholder:
            title = t.addAiComponent();
            subtitle = t.saveDraftOnPageStartGeneration();
            hint = t.describeComponentYouWillGenerate();
            break;
        case Intent::replaceCustomWithPlaceholder:
            title = t.replaceWithAiDraft();
            subtitle = t.onlyThisBlockIsAffectedNot();
            hint = t.describeNewComponentCurrentBlockBecomes();
            break;
        case Intent::editPlaceholderDraft:
            title = t.editAiPlaceholder();
            subtitle = t.updatePromptOrSettingsThenStart();
            hint = t.adjustPromptOrAttachmentsForThis();
            break;
        }
        auto* heading = new QLabel(title, m_body);
        heading->setObjectName(QStringLiteral("aiComponentTitle"));
        heading->setFont(RootScope::themeOf(this).text.titleMedium.withWeight(700).font());
        column->addWidget(heading);
        auto* sub = new QLabel(subtitle, m_body);
        sub->setObjectName(QStringLiteral("aiComponentSubtitle"));
        sub->setWordWrap(true);
        sub->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(sub);
        m_prompt->setProperty("hint", hint);
    } else {
        m_prompt->setProperty("hint", !m_options.currentCode || m_mode == AICodeGenerationMode::create
                                          ? componentTexts(this).describeComponentToCreate()
                                          : componentTexts(this).describeHowToEditComponent());
    }

    // The toolbar: mode tabs, model picker, resolution; the primary button at the end.
    QList<QWidget*> leading;
    if (m_options.currentCode) {
        auto* modes = new AiModeSwitch(QStringLiteral("aiComponentModes"), QStringLiteral("aiComponentMode"), m_mode,
                                       [this](AICodeGenerationMode mode) { selectMode(mode); });
        leading << modes;
    }
    std::vector<AIModel> models = textModelsForCustomComponentCodegen(this);
    if (!models.empty()) {
        auto* picker = new CustomComponentCodeModelPicker(
            std::move(models), m_textModel, [this](const std::string& id) { setTextModel(id); });
        picker->setObjectName(QStringLiteral("aiComponentModelPicker"));
        leading << picker;
    }
    auto* resolution = new QToolButton;
    resolution->setObjectName(QStringLiteral("aiComponentResolution"));
    resolution->setFixedSize(36, 36);
    resolution->setIcon(glyphIcon(icons::rounded("high_quality"), c.onSecondaryContainer, 18));
    resolution->setToolTip(componentTexts(this).attachmentsResolution(imageResolutionShortLabel(m_resolution)));
    auto* resolutionMenu = new MenuController(resolution);
    connect(resolution, &QToolButton::clicked, resolutionMenu, &MenuController::toggle);
    auto* choices = new QWidget;
    choices->setAutoFillBackground(true);
    auto* choiceColumn = new QVBoxLayout(choices);
    for (const ImageResolution value : {ImageResolution::low, ImageResolution::medium, ImageResolution::high}) {
        auto* choice = new QPushButton((value == m_resolution ? QStringLiteral("◉ ") : QStringLiteral("○ "))
                                           + imageResolutionShortLabel(value),
                                       choices);
        choice->setObjectName(QStringLiteral("aiComponentResolution-") + imageResolutionValue(value));
        choice->setProperty("variant", QStringLiteral("text"));
        connect(choice, &QPushButton::clicked, this, [this, value, resolutionMenu] {
            resolutionMenu->close();
            m_resolution = value;
            QTimer::singleShot(0, this, [this] { render(); });
        });
        choiceColumn->addWidget(choice);
    }
    auto* resolutionAnchor = new Menu(resolution, choices, resolutionMenu);
    leading << resolutionAnchor;

    auto* primary = new QPushButton;
    primary->setObjectName(QStringLiteral("aiComponentGenerate"));
    primary->setProperty("variant", QStringLiteral("filled"));
    primary->setMinimumHeight(32);
    primary->setToolTip(primaryTooltip());
    auto* inside = new QHBoxLayout(primary);
    inside->setContentsMargins(12, 0, 12, 0);
    if (m_generating) {
        primary->setEnabled(false);
        auto* spinner = new SelvoAnimatedLogo(primary);
        spinner->setFixedSize(20, 20);
        inside->addWidget(spinner);
        auto* busy = new QLabel(componentTexts(this).generating(), primary);
        inside->addWidget(busy);
    } else {
        const double price = estimatedUserCostDzd();
        auto* label = new AiGenerateLabelWithPrice({.text = primaryLabel(),
                                                    .price = price > 0 ? std::optional(price) : std::nullopt,
                                                    .currency = dinarSymbol(RootScope::translationsOf(this))},
                                                   primary);
        label->setObjectName(QStringLiteral("aiComponentGenerateLabel"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(label);
        connect(primary, &QPushButton::clicked, this, [this] { generate(); });
    }
    fitButtonToContents(primary);

    AttachmentStrip::Options strip;
    strip.types = AttachmentPresets::productAssistant();
    strip.attachments = m_attachments;
    strip.suggestions = document ? m_suggestions : std::vector<Attachment>{};
    strip.chipSize = 36;
    strip.showRecordButton = true;
    strip.onChanged = [this](std::vector<Attachment> list) {
        QTimer::singleShot(0, this, [this, list = std::move(list)]() mutable { setAttachments(std::move(list)); });
    };
    ComposerFieldCard::Options card;
    card.document = m_prompt;
    card.hintText = m_prompt->property("hint").toString();
    card.maxHeight = 140;
    card.attachmentStrip = new AttachmentStrip(std::move(strip));
    card.leadingActions = leading;
    card.trailingActions = {primary};
    // A press outside the description takes the focus from it (the field of
    // this build or of a later one: both edit the dialog's document).
    card.onTapOutside = [prompt = m_prompt] {
        auto* editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
        if (editor && editor->document() == prompt)
            editor->clearFocus();
    };
    auto* composer = new ComposerFieldCard(std::move(card));
    composer->setObjectName(QStringLiteral("aiComponentComposer"));
    auto* frame = new NiceContainer(composer, 2, m_body);
    frame->layout()->setAlignment(composer, Qt::Alignment());  // the card takes the dialog's width
    column->addWidget(frame);

    // The examples of the current mode.
    auto* chips = new QWidget(m_body);
    chips->setObjectName(QStringLiteral("aiComponentExamples"));
    auto* flow = new FlowLayout(chips, 6, 6);
    const std::vector<Example> examples = examplesFor(m_mode, this);
    for (std::size_t i = 0; i < examples.size(); ++i) {
        auto* chip = new QPushButton(examples[i].title, chips);
        chip->setObjectName(QStringLiteral("aiComponentExample"));
        chip->setProperty("variant", QStringLiteral("tonal"));
        // The prompt the example fills in moves the chips: the focus follows the example.
        setFocusKey(chip, QStringLiteral("example-%1").arg(i));
        connect(chip, &QPushButton::clicked, this, [this, i] { QTimer::singleShot(0, this, [this, i] { useExample(i); }); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    if (m_error) {
        auto* box = new QLabel(*errorMessage(), m_body);
        box->setObjectName(QStringLiteral("aiComponentError"));
        box->setWordWrap(true);
        box->setMargin(10);
        box->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; }")
                               .arg(m_lost ? c.surfaceContainerHigh.name() : c.errorContainer.name(),
                                    m_lost ? c.onSurface.name() : c.error.name()));
        column->addWidget(box);
    }
    column->addStretch(1);
    if (!previous)
        return;
    if (typing) {
        // Shown now, not once the layout gets to it, so the field can take the
        // focus before the old one hides and Qt hands it on elsewhere.
        m_body->show();
        QTextCursor cursor = composer->editor()->textCursor();
        cursor.setPosition(std::min(typing->textCursor().position(), m_prompt->characterCount() - 1));
        composer->editor()->setTextCursor(cursor);
        composer->editor()->setFocus(Qt::OtherFocusReason);
    }
    // render may run from one of its own buttons; a control of the old body
    // that had the focus hands it to its namesake in the new one.
    retireWidget(previous);
}

QCoro::Task<> AICustomComponentDialog::generate()
{
    if (m_generating)
        co_return;  // a second press while a run waits sends nothing
    m_lost = false;
    const QString description = m_prompt->toPlainText().trimmed();
    if (description.isEmpty() && m_attachments.empty() && !isDocumentFlow()) {
        m_error = Wording([](const i18n::Translations& t) { return t.templateEditor().aiComponentDialog().describeOrAttach(); });
        render();
        co_return;
    }
    std::vector<Json> attachments = ai_dialog::attachmentsToPayload(m_attachments);
    if (!isDocumentFlow()) {
        if (!m_options.onGenerated)
            co_return;
        auto task = generateDirect(description, std::move(attachments));
        co_await std::move(task);
        co_return;
    }
    TemplateEditorController* controller = m_options.controller;
    m_error.reset();
    const std::string prompt = description.toStdString();
    if (!m_options.placeholderInstanceId) {
        AiDocumentGenPayload payload{.mode = m_mode,
                                     .prompt = prompt,
                                     .attachments = attachments,
                                     .textModel = m_textModel,
                                     .mediaResolution = imageResolutionValue(m_resolution).toStdString()};
        if (m_mode == AICodeGenerationMode::edit && m_options.currentCode) {
            payload.currentCode = m_options.currentCode->toStdString();
            payload.currentPropsSchema = m_options.currentPropsSchema;
            payload.currentProps = m_options.currentProps;
            payload.currentSlotsSchema = m_options.currentSlotsSchema;
            payload.currentSlots = slotsJson(m_options.currentSlots);
            payload.currentSlotsLayout = m_options.currentSlotsLayout;
        }
        std::optional<std::string> id;
        if (m_options.insertTarget) {
            id = controller->insertAiPlaceholderForCreate(m_options.insertTarget->layoutIndex, prompt,
                                                          m_options.insertTarget->sectionKey);
        } else if (m_options.selection) {
            id = controller->replaceSelectionWithAiPlaceholder(*m_options.selection, prompt);
            if (!id) {
                m_error = Wording([](const i18n::Translations& t) { return t.templateEditor().aiComponentDialog().onlyCustomComponentsReplaced(); });
                render();
                co_return;
            }
        } else {
            m_error = Wording([](const i18n::Translations& t) { return t.templateEditor().aiComponentDialog().noComponentToEdit(); });
            render();
            co_return;
        }
        controller->registerDocumentAiGenPayload(*id, payload);
    } else {
        const std::optional<AiDocumentGenPayload> stored =
            controller->documentAiGenPayloadFor(*m_options.placeholderInstanceId);
        if (!stored) {
            m_error = Wording([](const i18n::Translations& t) { return t.templateEditor().aiComponentDialog().settingsUpdateFailed(); });
            render();
            co_return;
        }
        AiDocumentGenPayload payload = *stored;
        payload.mode = m_mode;
        payload.prompt = prompt;
        payload.attachments = attachments;
        payload.textModel = m_textModel;
        payload.mediaResolution = imageResolutionValue(m_resolution).toStdString();
        controller->applyDocumentAiPlaceholderDraftUpdate(payload, *m_options.placeholderInstanceId);
    }
    close();
}

QCoro::Task<> AICustomComponentDialog::generateDirect(QString description, std::vector<Json> attachments)
{
    const ScopedRequest run = m_codeRequest.start();
    m_generating = true;
    m_error.reset();
    render();
    std::optional<Wording> failure;  // a server's own reason is kept as written
    bool lost = false;
    try {
        const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        if (!stores || !stores->state().store)
            throw std::runtime_error("Store not found");
        const bool isEdit = m_mode == AICodeGenerationMode::edit && m_options.currentCode.has_value();
        CustomComponentCodeRequest request{
            .attachments = attachments.empty() ? std::nullopt : std::optional(attachments),
            .input = description,
            .mediaResolution = imageResolutionValue(m_resolution),
            .mode = m_mode,
            .storeId = QString::fromStdString(stores->state().store->id),
            .textModel = m_textModel ? std::optional(QString::fromStdString(*m_textModel)) : std::nullopt,
        };
        if (isEdit) {
            request.currentCode = m_options.currentCode;
            request.currentProps = m_options.currentProps.json();
            request.currentPropsSchema = m_options.currentPropsSchema.json();
            request.currentSlots = slotsJson(m_options.currentSlots);
            request.currentSlotsLayout = m_options.currentSlotsLayout;
            if (m_options.currentSlotsSchema)
                request.currentSlotsSchema = m_options.currentSlotsSchema->json();
        }
        const template_doc::TemplateEditorCallsRef calls =
            m_options.calls ? m_options.calls : m_options.controller ? m_options.controller->calls() : nullptr;
        if (!calls)
            throw std::logic_error("AI component dialog opened without calls");
        auto call = calls->generateCustomComponentCode(std::move(request), std::nullopt);
        const AICustomComponentResponse reply = co_await std::move(call);
        // Closed meanwhile: the reply changes nothing.
        if (!run)
            co_return;
        if (!reply.hasPayload() && answerLost(reply.failure)) {
            lost = true;
            failure = mayHaveGoneThroughWording();
        } else if (!reply.hasPayload()) {
            failure = actionFailureWording(reply.error && !reply.error->empty() ? reply.error : std::optional(reply.message),
                                           [](const i18n::Translations& t) {
                                               return t.templateEditor().aiComponentDialog().generationFailed(
                                                   kitTexts(t).somethingWentWrong);
                                           });
        } else {
            std::optional<Json> replySlots;
            if (reply.slotLists) {
                OrderedJson lists = OrderedJson::object();
                for (const auto& [key, list] : *reply.slotLists) {
                    OrderedJson nodes = OrderedJson::array();
                    for (const JsonMap& node : list)
                        nodes.push_back(*node.json());
                    lists[key] = std::move(nodes);
                }
                replySlots = Json(std::move(lists));
            }
            std::optional<Json> replySchema;
            if (reply.slotsSchema) {
                OrderedJson schema = OrderedJson::object();
                for (const auto& [key, definition] : *reply.slotsSchema)
                    schema[key] = *definition.json();
                replySchema = Json(std::move(schema));
            }
            GeneratedCustomComponent result{
                .code = QString::fromStdString(reply.code.value_or(std::string())),
                .propsSchema = reply.propsSchema.value_or(JsonMap(Json::object())),
                .props = reply.props.value_or(JsonMap(Json::object())),
                .title = QString::fromStdString(reply.title.value_or(std::string())),
                .slotsSchema = ai_dialog::replySlotsSchema(replySchema, isEdit, m_options.currentSlotsSchema),
                .slotChildren = ai_dialog::replySlots(replySlots, isEdit, m_options.currentSlots),
                .slotsLayout = ai_dialog::replySlotsLayout(
                    reply.slotsLayout ? std::optional(reply.slotsLayout->json()) : std::nullopt, isEdit,
                    m_options.currentSlotsLayout),
            };
            const auto onGenerated = m_options.onGenerated;
            QPointer<QWidget> host = parentWidget();
            onGenerated(std::move(result));
            if (host)
                showFloatingSnackBar(host, [](const i18n::Translations& t) { return t.templateEditor().aiComponentDialog().appliedSuccessfully(); },
                                     RootScope::themeOf(host).colors.primary);
            if (run)
                close();
            co_return;
        }
    } catch (const std::exception&) {
        if (!run)
            co_return;
        failure = Wording([why = failureWording(std::current_exception())](const i18n::Translations& t) {
            return t.templateEditor().aiComponentDialog().generationFailed(why.in(t));
        });
    }
    if (!run)
        co_return;
    m_generating = false;
    m_error = failure;
    m_lost = lost;
    render();
}

AICustomComponentDialog* showAICustomComponentDialog(QWidget* context, AICustomComponentDialog::Options options)
{
    OverlayHost* host = OverlayHost::of(context);
    auto* dialog = new AICustomComponentDialog(std::move(options), host->window());
    auto* route = new DialogRoute(Route::Options{}, dialog);
    askBeforeLeavingTypedEdits(dialog);
    route->open(host);
    return dialog;
}

void showAiEditForSelection(QWidget* context, TemplateEditorController* controller)
{
    if (!controller || !context || !context->isVisible())
        return;
    const std::optional<template_doc::TemplateComponent> node = controller->selectedComponent();
    if (!node || !node->isInlineCustom())
        return;
    const std::optional<Json> layout =
        node->slotsLayout ? std::optional(template_doc::SlotsLayoutConverter::toJson(node->slotsLayout)) : std::nullopt;
    showAICustomComponentDialog(context, {.currentCode = QString::fromStdString(node->code.value_or(std::string())),
                                          .currentPropsSchema = node->propsSchema.value_or(JsonMap(Json::object())),
                                          .currentProps = controller->denormalizeComponentProps(node->props),
                                          .currentSlotsSchema = node->slotsSchema,
                                          .currentSlots = node->slotChildren,
                                          .currentSlotsLayout = layout,
                                          .controller = controller,
                                          .hostContext = context,
                                          .selection = controller->selection(),
                                          .intent = Intent::replaceCustomWithPlaceholder});
}

void showAiPlaceholderSettingsDialog(QWidget* context, TemplateEditorController* controller, const std::string& instanceId)
{
    if (!controller || !context)
        return;
    controller->ensureDocumentAiGenPayloadRegistered(instanceId);
    const std::optional<AiDocumentGenPayload> stored = controller->documentAiGenPayloadFor(instanceId);
    AICustomComponentDialog::Options options{.controller = controller,
                                             .hostContext = context,
                                             .placeholderInstanceId = instanceId,
                                             .intent = Intent::editPlaceholderDraft};
    if (stored) {
        if (stored->currentCode)
            options.currentCode = QString::fromStdString(*stored->currentCode);
        options.currentPropsSchema = stored->currentPropsSchema.value_or(JsonMap(Json::object()));
        options.currentProps = stored->currentProps.value_or(JsonMap(Json::object()));
        options.currentSlotsSchema = stored->currentSlotsSchema;
        // The stored slots read back as nodes, keeping their ids.
        if (stored->currentSlots && stored->currentSlots->isObject()) {
            try {
                options.currentSlots = template_doc::SlotsConverter::fromJson(stored->currentSlots->value());
            } catch (const std::exception&) {
                options.currentSlots.reset();  // unreadable: shown without slots
            }
        }
        options.currentSlotsLayout = stored->currentSlotsLayout;
    }
    showAICustomComponentDialog(context, std::move(options));
}

}  // namespace selvo::ui
