#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"

#include "selvo/core/model/merge.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/template_service.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_run_context.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_custom_component_dialog.h"
#include "selvo_deroruda/src/storefront/template_editor/component_library_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_panes.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/full_json_action.h"
#include "selvo_deroruda/src/storefront/template_editor/publish_action.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/back_arrow.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcTemplateEditor, "selvo.templateEditor")

using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateFetchResult;
namespace rules = template_editor;

// The route's store neither current nor found.
struct RouteStoreMissing final : std::runtime_error {
    RouteStoreMissing() : std::runtime_error("the route's store was not found") {}
};

// The baseline of a store: its linked store template (embedded, else
// fetched), or the template host's.
QCoro::Task<TemplateFetchResult> fetchTemplateBaseline(std::optional<Store> store, QString templateHost,
                                                       template_doc::TemplateEditorCallsRef calls)
{
    const std::optional<std::string> id = store ? rules::linkedTemplateId(*store) : std::nullopt;
    if (!id) {
        template_doc::TemplateService service(templateHost);
        auto task = service.fetchTemplateData();
        co_return co_await std::move(task);
    }
    std::optional<StoreTemplate> linked;
    if (const StoreTemplate* embedded = rules::usableEmbeddedTemplate(*store)) {
        linked = *embedded;
    } else {
        auto task = calls->findStoreTemplate(QString::fromStdString(*id));
        linked = co_await std::move(task);
    }
    if (linked->schema.size() == 0)
        throw std::runtime_error("Template " + *id + " has no schema");
    co_return TemplateFetchResult::fromStoreTemplate(*linked, rules::isSchemaReadonly(*linked, *store));
}

}  // namespace

TemplateEditorView::TemplateEditorView(StoreRoute route, template_doc::TemplateEditorCallsRef calls, QWidget* parent)
    : QWidget(parent),
      m_route(std::move(route)),
      m_calls(std::move(calls)),
      m_showReset(true),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("templateEditorView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    askBeforeLeavingEdits(this, [this] { return hasUnsavedEdits(); });
    goBackOnEscape(this, [this] { goBack(); });
    // Start once the screen sits in its window, so the scope is above it.
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

TemplateEditorView::TemplateEditorView(TemplateEditorController* controller, OnSave onSave, bool showReset,
                                       std::optional<QString> previewUrl, QWidget* parent)
    : QWidget(parent),
      m_calls(controller ? controller->calls() : nullptr),
      m_controller(controller),
      m_onSave(std::move(onSave)),
      m_showReset(showReset),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("templateEditorView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setPreviewUrl(previewUrl);
    load();
}

std::optional<QString> TemplateEditorView::errorText() const
{
    if (!m_loadFailure)
        return std::nullopt;
    try {
        std::rethrow_exception(m_loadFailure);
    } catch (const RouteStoreMissing&) {
        return builderTranslations(this).templateEditor().storeNotFound();
    } catch (...) {
    }
    // The server's messages for a refusal that gives them, else ours.
    return saveFailureText(m_loadFailure, builderTranslations(this).g().somethingWentWrongPleaseTryAgain());
}

void TemplateEditorView::setPreviewUrl(const std::optional<QString>& url)
{
    m_previewUrl.reset();
    if (!url)
        return;
    const QUrl parsed(*url, QUrl::StrictMode);
    if (isFetchableImageUrl(parsed))  // https, or http on loopback
        m_previewUrl = parsed;
    else
        qCWarning(lcTemplateEditor) << "preview address refused:" << parsed.scheme();
}

QCoro::Task<std::optional<Store>> TemplateEditorView::routeStore()
{
    const std::string id = m_route->storeId.toStdString();
    QPointer<ReraviriStoresBloc> stores = ReraviriStoresBloc::of(this);
    if (!stores) {
        auto task = m_calls->findStore(m_route->storeId, Json::object({{"with[]", Json("template")}}));
        co_return co_await std::move(task);
    }
    if (stores->state().store && stores->state().store->id == id)
        co_return stores->state().store;
    auto find = stores->run(reraviri_stores_event::Find{m_route->storeId});
    co_await std::move(find);
    if (stores && stores->state().store && stores->state().store->id == id)
        co_return stores->state().store;
    co_return std::nullopt;
}

QCoro::Task<> TemplateEditorView::load()
{
    if (!m_route) {
        if (!m_tabs)
            m_tabs = new EditorTabController(this);
        m_loading = false;
        m_loadFailure = nullptr;
        if (m_content || parentWidget())
            render();
        co_return;
    }
    m_loading = true;
    m_loadFailure = nullptr;
    EditorTabController* previousTabs = m_tabs;
    m_tabs = nullptr;
    render();
    delete previousTabs;
    QPointer<TemplateEditorView> guard(this);
    const StoreRoute route = *m_route;
    try {
        auto storeTask = routeStore();
        const std::optional<Store> store = co_await std::move(storeTask);
        if (!guard)
            co_return;
        if (!store)
            throw RouteStoreMissing();
        auto fetch = fetchTemplateBaseline(store, route.templateHost, m_calls);
        TemplateFetchResult baseline = co_await std::move(fetch);
        if (!guard)
            co_return;
        const TemplateData document = rules::storeDocument(*store, baseline.data);
        const std::string pageId = rules::firstPageId(baseline.schema);
        std::string breakpoint = rules::firstBreakpoint(baseline.schema, pageId);
        const TemplateData defaults = TemplateData::fromJson(baseline.data);
        auto* controller = new TemplateEditorController(std::move(breakpoint), pageId, document, defaults,
                                                        baseline.rawSchema, std::move(baseline.schema),
                                                        {.schemaReadonly = baseline.schemaReadonly, .calls = m_calls},
                                                        this);
        TemplateEditorController* previous = m_ownsController ? m_controller.data() : nullptr;
        m_controller = controller;
        m_ownsController = true;
        m_stored = document;
        m_defaults = baseline.data;
        m_storeChanges.follow(ChangeFilter{.resource = QStringLiteral("stores"), .id = route.storeId},
                              [this](const std::vector<ChangeNotice>& notices) {
                                  if (std::any_of(notices.begin(), notices.end(),
                                                  [](const ChangeNotice& n) { return n.kind == ChangeKind::updated; }))
                                      takeWrittenStore();
                              });
        setPreviewUrl(QString::fromStdString(store->getPublicUrl()));
        m_tabs = new EditorTabController(this);
        m_loading = false;
        render();
        delete previous;  // after the views built on it are gone
    } catch (const std::exception& e) {
        if (!guard)
            co_return;
        qCWarning(lcTemplateEditor).noquote() << "Error loading template: " << e.what();
        m_loading = false;
        m_loadFailure = std::current_exception();
        render();
    }
}

bool TemplateEditorView::hasUnsavedEdits() const
{
    return m_route && m_controller && m_ownsController && !(m_controller->data() == m_stored);
}

QCoro::Task<> TemplateEditorView::takeWrittenStore()
{
    const auto untouched = [this] {
        return m_route && m_controller && m_ownsController && !m_busy.saving && !m_busy.resetting
               && !hasUnsavedEdits();
    };
    if (!untouched())
        co_return;  // changed here: the save lays those changes over the store's document as it is then
    const ScopedRequest request = m_storeRead.start();
    std::optional<Store> fresh;
    try {
        auto finding = m_calls->findStore(m_route->storeId, Json());
        fresh = co_await std::move(finding);
    } catch (const std::exception&) {
        // the editor stays as it is; the next notice reads it again
    }
    if (!request || !fresh || !untouched())
        co_return;
    try {
        const TemplateData document = rules::storeDocument(*fresh, m_defaults);
        if (document == m_stored)
            co_return;
        m_controller->updateData(document.toJson());
        m_stored = document;
    } catch (const std::exception&) {
        // a document the editor cannot show: it keeps its own
    }
}

// The store's document as the save left it, with what others wrote meanwhile:
// shown under what was typed since the save left, and the next save's base.
void TemplateEditorView::takeSavedStore(const TemplateData& sent, const std::optional<Store>& answer)
{
    m_stored = sent;
    if (!answer || !m_controller)
        return;
    try {
        m_stored = m_controller->takeSaved(sent, rules::storeDocument(*answer, m_defaults));
    } catch (const std::exception&) {
        // a document the editor cannot show: it keeps its own
    }
}

QCoro::Task<> TemplateEditorView::save()
{
    if (m_busy.saving || !m_controller)
        co_return;
    QPointer<TemplateEditorView> guard(this);
    m_busy.saving = true;
    render();
    // What the code editors hold reaches the document first: the last keys may still be on their way.
    auto taking = code_editor::takeCurrentTexts(this);
    co_await std::move(taking);
    if (!guard)
        co_return;
    if (!m_controller || m_controller->documentHasPendingAiPlaceholder()) {
        m_busy.saving = false;
        render();
        if (m_controller)
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.templateEditor().waitForAiGenerationToFinish();
            });
        co_return;
    }
    const TemplateData document = m_controller->data();  // what the controller holds now
    const OutcomePlace told(this);  // the window, once the screen was left meanwhile
    std::exception_ptr failure;
    bool saved = false;
    bool gone = false;
    std::vector<template_doc::BothChangedValue> bothChanged;
    try {
        if (m_onSave) {
            const OnSave onSave = m_onSave;
            auto task = onSave(document);
            co_await std::move(task);
        } else if (m_route) {
            // The store read again on its turn: metadata keys, pages, sections and
            // nodes written elsewhere meanwhile survive.
            auto write = StoreWriteQueue::of(this).writeFromServer(
                m_route->storeId.toStdString(),
                [document, opened = m_stored, defaults = m_defaults](const Store& fresh) {
                    StoreUpdate update;
                    update.metadata = rules::metadataWithEditedDocument(fresh, defaults, opened, document);
                    return std::optional<StoreUpdate>(std::move(update));
                });
            const std::optional<Store> answer = co_await std::move(write);
            saved = true;
            if (guard)
                takeSavedStore(document, answer);
        }
    } catch (const selvo::model::EntryGone&) {
        gone = true;  // an edit laid over a node, section or page deleted meanwhile: nothing was sent
    } catch (const template_doc::DocumentChangedMeanwhile& both) {
        // Nothing was sent: the next save compares with the values set elsewhere, so it sends these.
        bothChanged = both.both().values;
        if (guard)
            m_stored = both.both().base;
    } catch (const std::exception& e) {
        qCWarning(lcTemplateEditor).noquote() << "Template save failed:" << e.what();
        failure = std::current_exception();
    }
    if (guard) {
        m_busy.saving = false;
        render();
    }
    QWidget* over = told.get();
    if (!over)
        co_return;
    if (gone)
        told.showError([](const i18n::Translations& t) { return t.templateEditor().editedPartGone(); });
    else if (!bothChanged.empty())
        told.showError([bothChanged](const i18n::Translations& t) { return rules::documentChangedMeanwhileText(bothChanged, t); });
    else if (failure)
        told.showError([failure](const i18n::Translations& t) {
            return t.templateEditor().saveFailed(saveFailureText(failure, t.g().somethingWentWrongPleaseTryAgain()));
        });
    else if (saved)
        told.showSuccess([](const i18n::Translations& t) { return t.templateEditor().templateSaved(); });
}

void TemplateEditorView::reset()
{
    const Theme& theme = RootScope::themeOf(this);
    // Texts that follow the language while the question stands.
    QLabel* message = makeDialogMessage(
        [](const i18n::Translations& t) { return t.templateEditor().confirmResetTemplateToDefaultValues(); },
        QStringLiteral("templateEditorResetMessage"));
    QPushButton* cancel = dialogButton(QStringLiteral("templateEditorResetCancel"), "text",
                                       [](const i18n::Translations& t) { return t.templateEditor().cancel(); }, this);
    QPushButton* confirm = dialogButton(QStringLiteral("templateEditorResetConfirm"), "filled",
                                        [](const i18n::Translations& t) { return t.templateEditor().reset(); }, this);
    Route* route = showIconDialog(this,
                                  makeTitleRow(icons::rounded("restart_alt"),
                                               [](const i18n::Translations& t) { return t.templateEditor().resetTemplate(); },
                                               theme.colors.onSurface, QStringLiteral("templateEditorResetTitle")),
                                  message, {cancel, confirm});
    QPointer<Route> routeGuard(route);
    connect(cancel, &QPushButton::clicked, route, [routeGuard] {
        if (routeGuard && !routeGuard->isCompleted())
            routeGuard->dismiss();
    });
    connect(confirm, &QPushButton::clicked, this, [this, routeGuard] {
        if (routeGuard && !routeGuard->isCompleted())
            routeGuard->close(true);
        resetToDefaults();
    });
}

QCoro::Task<> TemplateEditorView::resetToDefaults()
{
    if (!m_controller || m_busy.resetting)
        co_return;
    QPointer<TemplateEditorView> guard(this);
    QPointer<TemplateEditorController> controller = m_controller;
    m_busy.resetting = true;
    render();
    try {
        Json defaults = controller->baseline().toJson();
        // A handed-in document goes back to its own baseline only.
        std::optional<std::string> linked;
        if (m_route && m_ownsController) {
            auto storeTask = routeStore();
            const std::optional<Store> store = co_await std::move(storeTask);
            if (store)
                linked = rules::linkedTemplateId(*store);
        }
        if (linked && guard && controller) {
            try {
                auto task = m_calls->findStoreTemplate(QString::fromStdString(*linked));
                const StoreTemplate fetched = co_await std::move(task);
                const TemplateData baseline = TemplateData::fromJson(fetched.data.json());
                if (controller) {
                    controller->setBaseline(baseline);
                    defaults = baseline.toJson();
                }
            } catch (const std::exception& e) {
                qCInfo(lcTemplateEditor).noquote()
                    << "Template reset: could not re-fetch store template, using in-memory defaults" << e.what();
                if (controller)
                    defaults = controller->baseline().toJson();
            }
        }
        if (!guard)
            co_return;
        if (controller) {
            controller->updateData(defaults);  // throws before changing anything
            showSuccessSnackBar(this, [](const i18n::Translations& t) {
                return t.templateEditor().templateResetToDefaults();
            });
        }
    } catch (const std::exception& e) {
        if (guard) {
            qCWarning(lcTemplateEditor).noquote() << "Template reset failed:" << e.what();
            // The reader's and the client's own texts stay in the log.
            showErrorSnackBar(this, [failure = std::current_exception()](const i18n::Translations& t) {
                return t.templateEditor().failedToResetTemplate(
                    saveFailureText(failure, t.g().somethingWentWrongPleaseTryAgain()));
            });
        }
    }
    if (!guard)
        co_return;
    m_busy.resetting = false;
    render();
}

void TemplateEditorView::setPublishing(bool publishing)
{
    m_busy.publishing = publishing;
    render();
}

bool TemplateEditorView::event(QEvent* event)
{
    // Built outside the window (a dialog's content), it builds its page once
    // placed, so the page reads the window's texts and direction.
    if (event->type() == QEvent::Polish && !m_content)
        render();
    return QWidget::event(event);
}

void TemplateEditorView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && !m_frame)
        render();
}

void TemplateEditorView::render()
{
    if (m_frame && m_controller && m_tabs && !m_loading && m_frame->tabs() == m_tabs) {
        m_frame->setBusy(m_busy);
        return;
    }
    m_frame = nullptr;
    m_viewport = nullptr;
    if (m_loading)
        setContent(buildLoading());
    else if (m_loadFailure)
        setContent(buildError());
    else if (!m_controller || !m_tabs)
        setContent(buildLoading());
    else
        setContent(buildEditor());
}

void TemplateEditorView::setContent(QWidget* content)
{
    delete m_content;  // never replaced from inside its own handlers
    m_content = content;
    m_column->addWidget(content, 1);
}

QWidget* TemplateEditorView::buildLoading()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("templateEditorLoading"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new SelvoAnimatedLogo(box), 0, Qt::AlignCenter);
    if (m_loading) {
        column->addSpacing(16);
        auto* text = new QLabel(builderTranslations(this).templateEditor().loadingTemplate(), box);
        text->setObjectName(QStringLiteral("templateEditorLoadingText"));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
    column->addStretch(1);
    return box;
}

QWidget* TemplateEditorView::buildError()
{
    const auto& t = builderTranslations(this).templateEditor();
    const Theme& theme = RootScope::themeOf(this);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("templateEditorError"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setPixmap(glyphIcon(icons::rounded("error"), theme.colors.error, 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(12);
    auto* title = new QLabel(t.failedToLoadTemplate(), box);
    title->setObjectName(QStringLiteral("templateEditorErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme.text.titleMedium.withWeight(600).font());
    column->addWidget(title);
    column->addSpacing(6);
    auto* text = new QLabel(errorText().value_or(QString()), box);
    text->setObjectName(QStringLiteral("templateEditorErrorText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(theme.text.bodySmall.font());
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    column->addSpacing(16);
    auto* retry = new QPushButton(t.retry(), box);
    retry->setObjectName(QStringLiteral("templateEditorRetry"));
    retry->setProperty("variant", QStringLiteral("filled"));
    retry->setDefault(true);
    // Queued: the load replaces this page, the button's own handler must return first.
    connect(retry, &QPushButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget* TemplateEditorView::buildEditor()
{
    auto* scaffold = new QWidget(this);
    scaffold->setObjectName(QStringLiteral("templateEditorScaffold"));
    template_doc::TemplateEditorScope::install(scaffold, m_controller);
    auto* column = new QVBoxLayout(scaffold);
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new TemplateEditorFrame(m_controller, m_tabs, m_showReset, m_previewUrl, scaffold);
    column->addWidget(frame);
    frame->setPaneFactory(&makeEditorPane);
    auto* viewport = new EditorViewport(m_controller, frame);
    viewport->setActions({
        // Every add button of the canvas ends here, after its selection step: the
        // add-component panel opens from this one place once it exists.
        .openPanel = [this](QWidget* from, const AddComponentTarget& target) {
            const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
            if (!stores || !stores->state().store)
                return;
            auto task = showTemplateComponentLibraryPanel(from, m_controller, QString::fromStdString(stores->state().store->id),
                                                          target);
            Q_UNUSED(task);
        },
        .aiEditSelection = [this](QWidget* from) { showAiEditForSelection(from, m_controller); },
        .aiRunContext = &aiRunContextFor,
        .aiPlaceholderSettings = [this](QWidget* from, const std::string& instanceId) {
            showAiPlaceholderSettingsDialog(from, m_controller, instanceId);
        },
        // A new AI placeholder goes first in the card's section.
        .sectionAi = [this](QWidget* card, int layoutIndex, const std::string& sectionKey) {
            showAICustomComponentDialog(card, {.currentPropsSchema = JsonMap(Json::object()),
                                               .currentProps = JsonMap(Json::object()),
                                               .controller = m_controller,
                                               .hostContext = card,
                                               .insertTarget = AICustomComponentDialog::InsertTarget{layoutIndex, sectionKey},
                                               .intent = AiCustomComponentDocumentIntent::addPlaceholder});
        },
    });
    frame->setViewport(viewport);
    frame->setBusy(m_busy);
    connect(frame, &TemplateEditorFrame::saveRequested, this, [this] { save(); });
    connect(frame, &TemplateEditorFrame::resetRequested, this, &TemplateEditorView::reset);
    connect(frame, &TemplateEditorFrame::backRequested, this, &TemplateEditorView::goBack);
    attachFullJsonAction(this, frame);
    if (m_route)
        attachPublishAction(this, frame);
    m_frame = frame;
    m_viewport = viewport;
    return scaffold;
}

QCoro::Task<> TemplateEditorView::showAICodeDialog(QWidget* context, std::optional<QString> existingCode,
                                                  GenerateSimpleCodeLanguage language,
                                                  std::function<void(const QString&)> onChanged)
{
    if (!isVisible() || !context || !context->isVisible())
        co_return;
    auto dialog = openAICodeGenerationDialog(context, {.language = language,
                                                       .currentCode = std::move(existingCode),
                                                       .onCodeGenerated = std::move(onChanged),
                                                       .exampleContext = MarkdownAiExampleContext::documentation,
                                                       .generate = m_calls ? m_calls->generateSimpleCode : nullptr});
    co_await std::move(dialog);
}

void TemplateEditorView::adoptController(std::unique_ptr<TemplateEditorController> controller)
{
    controller->setParent(this);
    TemplateEditorController* previous = m_ownsController ? m_controller.data() : nullptr;
    m_controller = controller.release();
    m_ownsController = true;
    EditorTabController* previousTabs = m_tabs;
    m_tabs = new EditorTabController(this);
    render();
    delete previousTabs;
    delete previous;  // after the views built on it are gone
}

void TemplateEditorView::goBack()
{
    // Inside a dialog (a product's own page): back closes the dialog, never the page under it.
    if (Route* route = Route::of(this)) {
        if (!route->isCompleted())
            route->dismiss();
        return;
    }
    Navigation* navigation = Navigation::of(this);
    if (!navigation)
        return;
    if (navigation->canPop())
        navigation->pop();
    else
        navigation->go(locationAbove(navigation->location()));  // opened by a go: the page above
}

}  // namespace selvo::ui
