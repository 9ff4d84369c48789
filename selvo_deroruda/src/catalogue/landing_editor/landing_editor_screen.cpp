#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_screen.h"

#include "selvo/core/model/merge.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_rules.h"
#include "selvo_deroruda/src/storefront/template_doc/template_service.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;

std::optional<Store> currentStoreOf(const QObject* context)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context);
    return stores ? stores->state().store : std::nullopt;
}

}  // namespace

ProductLandingPageEditorScreen::ProductLandingPageEditorScreen(QString pageId, std::optional<ProductLandingPage> page,
                                                               bool prefill, QString templateHost,
                                                               LandingEditorCallsRef calls, QWidget* parent)
    : QWidget(parent),
      m_pageId(std::move(pageId)),
      m_prefill(prefill),
      m_templateHost(std::move(templateHost)),
      m_calls(std::move(calls)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("productLandingPageEditorScreen"));
    askBeforeLeavingEdits(this, [this] { return hasUnsavedEdits(); });
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (page) {
        m_page = std::move(page);
        m_loading = false;
    }
    render();
    // Start once the screen sits in its window, so the scope is above it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_page)
                loadEditor();
            else
                fetchPage();
        },
        Qt::QueuedConnection);
}

std::optional<QString> ProductLandingPageEditorScreen::errorText() const
{
    if (!m_error)
        return std::nullopt;
    return m_error->in(builderTranslations(this));
}

bool ProductLandingPageEditorScreen::hasUnsavedEdits() const
{
    // A document on its way in a save counts as kept: a refusal is told over the window.
    const std::optional<TemplateData>& kept = m_sending ? m_sending : m_stored;
    return m_controller && kept && !(m_controller->data() == *kept);
}

QCoro::Task<> ProductLandingPageEditorScreen::fetchPage()
{
    QPointer<ProductLandingPageEditorScreen> guard(this);
    try {
        auto task = m_calls->findPage(m_pageId);
        ProductLandingPage page = co_await std::move(task);
        if (!guard)
            co_return;
        m_page = std::move(page);
        m_loading = false;
        render();
    } catch (const std::exception& e) {
        if (!guard)
            co_return;
        m_loading = false;
        m_error = failureWording(std::current_exception());
        render();
        co_return;
    }
    auto load = loadEditor();
    co_await std::move(load);
}

QCoro::Task<> ProductLandingPageEditorScreen::loadEditor()
{
    if (!m_page || m_controller)
        co_return;
    m_error.reset();
    render();
    QPointer<ProductLandingPageEditorScreen> guard(this);
    const ProductLandingPage page = *m_page;
    try {
        template_doc::TemplateService service(m_templateHost);
        auto fetch = service.fetchTemplateData();
        const template_doc::TemplateFetchResult fetched = co_await std::move(fetch);
        if (!guard)
            co_return;
        const Json schemaMap = landing_editor::chooseSchemaMap(page, fetched.rawSchema);
        TemplateSchema schema = TemplateSchema::fromMap(schemaMap);
        const TemplateData document = TemplateData::fromJson(page.defaults.json());
        const std::string pageId = landing_editor::chooseEditorPageId(schema, document);
        std::string breakpoint = landing_editor::chooseEditorBreakpoint(schema, pageId);
        const QString fallback = builderTranslations(this).templateEditor().thisPageSProduct();
        template_doc::TemplateEditorOptions options{
            .aiCodegenDefaultProductId = page.productId,
            .documentAiComposerAttachmentSuggestions
            = landing_editor::productLandingDocumentComposerAttachmentMaps(page, fallback, currentStoreOf(this)),
            .documentAiPrefillComposerAttachments = m_prefill,
            .schemaReadonly = false,
            .calls = m_calls->templateEditor};
        m_controller = new TemplateEditorController(std::move(breakpoint), pageId, document, document, schemaMap,
                                                    std::move(schema), std::move(options), this);
        m_stored = document;
        const ChangeFilter filter{.resource = QStringLiteral("product_landing_pages"),
                                  .storeId = QString::fromStdString(page.storeId),
                                  .id = QString::fromStdString(page.id)};
        m_changes.follow(filter, [this](const std::vector<ChangeNotice>& notices) {
            if (std::any_of(notices.begin(), notices.end(), [](const ChangeNotice& n) { return n.kind == ChangeKind::updated; }))
                takeWrittenPage();
        });
        render();
    } catch (const std::exception&) {
        if (!guard)
            co_return;
        m_error = failureWording(std::current_exception());
        render();
    }
}

QCoro::Task<> ProductLandingPageEditorScreen::takeWrittenPage()
{
    const auto untouched = [this] { return m_controller && m_stored && m_controller->data() == *m_stored; };
    if (!untouched())
        co_return;  // changed here: the save lays those changes over the page as it is then
    const ScopedRequest request = m_pageRead.start();
    std::optional<ProductLandingPage> fresh;
    try {
        auto finding = m_calls->findPage(m_pageId);
        fresh = co_await std::move(finding);
    } catch (const std::exception&) {
        // the editor stays as it is; the next notice reads it again
    }
    if (!request || !fresh || !untouched())
        co_return;
    try {
        const TemplateData document = TemplateData::fromJson(fresh->defaults.json());
        if (document == *m_stored)
            co_return;
        m_controller->setBaseline(document);
        m_controller->updateData(document.toJson());
        m_stored = document;
        m_page = std::move(fresh);
    } catch (const std::exception&) {
        // a document the editor cannot show: it keeps its own
    }
}

// The page as the save left it, with what others wrote meanwhile: shown under
// what was typed since the save left, and the next save's base.
void ProductLandingPageEditorScreen::takeSavedPage(const TemplateData& sent, const ProductLandingPage& answer)
{
    m_stored = sent;
    if (!m_controller)
        return;
    try {
        m_stored = m_controller->takeSaved(sent, TemplateData::fromJson(answer.defaults.json()));
        m_page = answer;
    } catch (const std::exception&) {
        // a document the editor cannot show: it keeps its own
    }
}

QCoro::Task<> ProductLandingPageEditorScreen::save(TemplateData document)
{
    if (!m_page)
        co_return;
    // Told over the window when the screen was left meanwhile.
    const OutcomePlace told(this);
    const QString id = QString::fromStdString(m_page->id);
    QPointer<ProductLandingPageEditorScreen> guard(this);
    const TemplateData opened = m_stored.value_or(document);
    const LandingEditorCallsRef calls = m_calls;  // the screen may go while the page is read
    m_sending = document;
    const auto sent = [guard] {
        if (guard)
            guard->m_sending.reset();
    };
    try {
        // Read again: a section or node written elsewhere meanwhile stays.
        auto finding = calls->findPage(id);
        const ProductLandingPage fresh = co_await std::move(finding);
        auto task = calls->updatePage(landing_editor::landingPageDocumentUpdate(opened, document, fresh), id);
        const ProductLandingPage answer = co_await std::move(task);
        sent();
        if (guard)
            takeSavedPage(document, answer);
        told.showSuccess([](const i18n::Translations& t) { return t.templateEditor().saved(); });
    } catch (const selvo::model::EntryGone&) {
        // an edit laid over a node, section or page deleted meanwhile: nothing was sent
        sent();
        told.showError([](const i18n::Translations& t) { return t.templateEditor().editedPartGone(); });
    } catch (const template_doc::DocumentChangedMeanwhile& both) {
        // Nothing was sent: the next save compares with the values set elsewhere, so it sends these.
        sent();
        if (guard)
            m_stored = both.both().base;
        told.showError([values = both.both().values](const i18n::Translations& t) {
            return template_editor::documentChangedMeanwhileText(values, t);
        });
    } catch (const std::exception&) {
        sent();
        told.showError([why = failureWording(std::current_exception())](const i18n::Translations& t) {
            return t.templateEditor().failedToSave(why.in(t));
        });
    }
}

void ProductLandingPageEditorScreen::render()
{
    Shown wanted = Shown::loading;
    if (m_loading && !m_page)
        wanted = Shown::loading;
    else if (m_error && !m_controller)
        wanted = Shown::error;
    else if (m_controller && m_page)
        wanted = Shown::editor;
    if (wanted == m_shown && wanted != Shown::error)
        return;
    m_shown = wanted;
    switch (wanted) {
    case Shown::loading:
        setContent(buildLoading());
        break;
    case Shown::error:
        setContent(buildError());
        break;
    case Shown::editor:
        setContent(buildEditor());
        break;
    case Shown::none:
        break;
    }
    retranslate();
}

void ProductLandingPageEditorScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ProductLandingPageEditorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    retranslate();  // the loading bar is built before the screen stands in its window
}

// The loading and error pages' texts, in the window's language.
void ProductLandingPageEditorScreen::retranslate()
{
    if (!m_content || (m_shown != Shown::loading && m_shown != Shown::error))
        return;
    const i18n::Translations& texts = builderTranslations(this);
    const auto& g = texts.g();
    if (auto* text = m_content->findChild<QLabel*>(QStringLiteral("landingEditorErrorText")); text && m_error)
        text->setText(m_error->in(texts));
    if (auto* title = m_content->findChild<QLabel*>(QStringLiteral("landingEditorTitle")))
        title->setText(m_shown == Shown::loading ? g.loading() : g.error());
    if (auto* back = m_content->findChild<QPushButton*>(QStringLiteral("landingEditorBack")))
        back->setText(g.back());
    if (auto* arrow = m_content->findChild<QToolButton*>(QStringLiteral("landingEditorBackArrow")))
        arrow->setToolTip(g.back());
}

void ProductLandingPageEditorScreen::setContent(QWidget* content)
{
    delete m_content;  // never replaced from inside its own handlers
    m_content = content;
    m_column->addWidget(content, 1);
}

QWidget* ProductLandingPageEditorScreen::buildAppBar(const QString& title, bool withBack)
{
    const Theme& theme = RootScope::themeOf(this);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("landingEditorAppBar"));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(withBack ? 4 : 16, 0, 16, 0);
    if (withBack) {
        auto* back = new QToolButton(bar);
        back->setObjectName(QStringLiteral("landingEditorBackArrow"));
        back->setAutoRaise(true);
        back->setIconSize(QSize(22, 22));
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 22,
                                layoutDirection() == Qt::RightToLeft));
        connect(back, &QToolButton::clicked, this, &ProductLandingPageEditorScreen::goBack);
        row->addWidget(back);
    }
    auto* label = new StartLabel(title, bar);
    label->setObjectName(QStringLiteral("landingEditorTitle"));
    label->setFont(theme.text.titleLarge.font());
    row->addWidget(label, 1);
    return bar;
}

QWidget* ProductLandingPageEditorScreen::buildLoading()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("landingEditorLoading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildAppBar(builderTranslations(this).g().loading(), false));
    column->addStretch(1);
    column->addWidget(new CircularProgress(box), 0, Qt::AlignCenter);
    column->addStretch(1);
    return box;
}

QWidget* ProductLandingPageEditorScreen::buildError()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("landingEditorError"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildAppBar(builderTranslations(this).g().error(), true));
    column->addStretch(1);
    auto* text = new QLabel(errorText().value_or(QString()), box);
    text->setObjectName(QStringLiteral("landingEditorErrorText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setContentsMargins(24, 0, 24, 0);
    column->addWidget(text);
    column->addSpacing(16);
    auto* back = new QPushButton(builderTranslations(this).g().back(), box);
    back->setObjectName(QStringLiteral("landingEditorBack"));
    back->setProperty("variant", QStringLiteral("filled"));
    connect(back, &QPushButton::clicked, this, &ProductLandingPageEditorScreen::goBack);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget* ProductLandingPageEditorScreen::buildEditor()
{
    auto* scaffold = new QWidget(this);
    scaffold->setObjectName(QStringLiteral("landingEditorScaffold"));
    template_doc::TemplateEditorScope::install(scaffold, m_controller);
    auto* column = new QVBoxLayout(scaffold);
    column->setContentsMargins(0, 0, 0, 0);
    std::optional<QString> previewUrl;
    if (const std::optional<Store> store = currentStoreOf(this))
        previewUrl = QString::fromStdString(store->getPublicUrl(false, "/plp/" + m_page->id));
    QPointer<ProductLandingPageEditorScreen> self(this);
    auto onSave = [self](TemplateData document) -> QCoro::Task<> {
        if (!self)
            co_return;
        auto task = self->save(std::move(document));
        co_await std::move(task);
    };
    column->addWidget(new TemplateEditorView(m_controller, std::move(onSave), true, std::move(previewUrl), scaffold));
    return scaffold;
}

void ProductLandingPageEditorScreen::goBack()
{
    if (Navigation* navigation = Navigation::of(this))
        navigation->pop();
}

QWidget* createProductLandingPageEditorScreen(const QString& pageId, const std::any& extra,
                                              const QString& templateHost, LandingEditorCallsRef calls,
                                              QWidget* parent)
{
    landing_editor::EditorRouteData data = landing_editor::editorRouteData(extra);
    return new ProductLandingPageEditorScreen(pageId, std::move(data.page), data.prefill, templateHost, std::move(calls),
                                              parent);
}

}  // namespace selvo::ui
