#include "selvo_deroruda/src/catalogue/product_body/body_page.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_body/body_editor.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_reader.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_writer.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

ProductBodyEditor::ProductBodyEditor(QString initialBody, QWidget* parent)
    : QWidget(parent), m_initialBody(std::move(initialBody)), m_currentBody(m_initialBody)
{
    setObjectName(QStringLiteral("productBodyEditor"));
    setAttribute(Qt::WA_StyledBackground);
    const Theme& theme = RootScope::themeOf(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, theme.colors.surface);
    setPalette(p);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("bodyClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(glyphIcon(icons::rounded("close"), theme.colors.onSurface, 24));
    m_close->setIconSize(QSize(24, 24));
    bar->addWidget(m_close);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("bodyTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);  // on two lines in a narrow window rather than cut
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(22);
    m_title->setFont(titleFont);
    bar->addWidget(m_title, 1);
    m_ai = new QToolButton(this);
    m_ai->setObjectName(QStringLiteral("bodyAi"));
    m_ai->setAutoRaise(true);
    m_ai->setIcon(glyphIcon(icons::rounded("auto_awesome"), theme.colors.primary, 24));
    m_ai->setIconSize(QSize(24, 24));
    bar->addWidget(m_ai);
    bar->addSpacing(8);
    m_update = new QPushButton(this);
    m_update->setObjectName(QStringLiteral("bodyUpdate"));
    m_update->setProperty("variant", QStringLiteral("outlined"));
    m_update->setIcon(glyphIcon(icons::rounded("check"), theme.colors.primary, 18));
    bar->addWidget(m_update);
    m_column->addLayout(bar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(theme.colors.outlineVariant.name()));
    m_column->addWidget(divider);

    buildEditor(m_initialBody);

    connect(m_close, &QToolButton::clicked, this, [this] { closeEditor(); });
    connect(m_ai, &QToolButton::clicked, this, &ProductBodyEditor::showAiDialog);
    connect(m_update, &QPushButton::clicked, this, &ProductBodyEditor::update);
    // Dragging the page does not dismiss it: closing goes through the guard.
    installEventFilter(this);
    retranslate();
}

void ProductBodyEditor::buildEditor(const QString& source)
{
    // An empty body starts as a heading and a line of the merchant's language, real content to edit.
    const auto& t = editorTexts(this).merchantStoreProductsCreateView().productBody();
    const body::BodyDocument document =
        body::readMarkdown(source.isEmpty() ? QStringLiteral("# ") + t.starterTitle() + QLatin1Char('\n') + t.starterText() : source);
    auto* editor = new SelvoProductBodyEditor(document, [this](const body::BodyDocument& changed) {
        m_currentBody = body::bodyMarkdownOf(changed);
    }, this);
    if (m_editor) {
        delete m_column->replaceWidget(m_editor, editor);  // the old editor's layout item is ours
        m_editor->deleteLater();
    } else {
        m_column->addWidget(editor, 1);
    }
    m_editor = editor;
}

QCoro::Task<> ProductBodyEditor::closeEditor()
{
    QPointer<ProductBodyEditor> guard(this);
    Route* route = Route::of(this);
    if (hasUnsavedChanges()) {
        if (m_asking || !route || route->isCompleted())
            co_return;
        m_asking = true;
        auto asking = askToConfirm(
            this, [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().productBody().discardChangesTitle(); },
            [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().productBody().discardChangesMessage(); },
            [](const i18n::Translations& t) { return t.g().cancel(); },
            [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().productBody().discard(); }, true);
        const bool discard = co_await std::move(asking);
        if (!guard)
            co_return;
        m_asking = false;
        if (!discard)
            co_return;
    }
    route = Route::of(this);
    if (route && !route->isCompleted())
        route->dismiss();
}

void ProductBodyEditor::update()
{
    if (Route* route = Route::of(this); route && !route->isCompleted())
        route->close(m_currentBody);
}

void ProductBodyEditor::showAiDialog()
{
    auto apply = [guard = QPointer<ProductBodyEditor>(this)](const QString& markdown) {
        if (guard)
            guard->applyAiContent(markdown);
    };
    const std::optional<QString> initial = m_currentBody.isEmpty() ? std::nullopt : std::optional(m_currentBody);
    if (m_aiDialog) {
        m_aiDialog(this, initial, apply);
        return;
    }
    // Markdown with the product body's examples; the merchant's words are sent as typed.
    showAICodeGenerationDialog(this, {.language = GenerateSimpleCodeLanguage::markdown,
                                      .currentCode = initial,
                                      .onCodeGenerated = apply,
                                      .exampleContext = MarkdownAiExampleContext::productBody});
}

void ProductBodyEditor::applyAiContent(const QString& markdown)
{
    m_currentBody = markdown;
    buildEditor(markdown);
}

void ProductBodyEditor::retranslate()
{
    const auto& t = editorTexts(this).merchantStoreProductsCreateView();
    m_title->setText(t.productBody().editDetailedContent());
    m_ai->setToolTip(t.productBody().createContentWithAi());
    m_update->setText(t.editor().updateLabel());
}

void ProductBodyEditor::showEvent(QShowEvent* event)
{
    retranslate();  // made before it had a window: texts follow the window's language
    QWidget::showEvent(event);
}

void ProductBodyEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closeEditor();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProductBodyEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool ProductBodyEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<std::optional<QString>> openProductBodyEditor(QWidget* context, QString initialBody, ProductBodyEditor** opened)
{
    auto* page = new ProductBodyEditor(std::move(initialBody));
    if (opened)
        *opened = page;
    Route::Options options;
    options.barrierDismissible = false;
    options.escapeDismisses = false;  // the page's own Escape asks first
    // Full height: the sheet's own height would be the editor's hint, a third of a tall window.
    auto* route = new SheetRoute(options, page, 1.0, 1.0);
    route->open(OverlayHost::of(context));
    // Filters run last-installed first: the page's keeps the sheet's drag out.
    page->removeEventFilter(page);
    page->installEventFilter(page);
    co_return co_await route->result<QString>();
}

void installProductBodyExtensions(ProductEditorExtensions& extensions)
{
    extensions.bodyEditor = [](QWidget* context, ProductEditorModel& model) {
        [](QWidget* context, QPointer<ProductEditorModel> model) -> QCoro::Task<> {
            QPointer<QWidget> guard(context);
            const QString body = QString::fromStdString(model->values().body.value_or(std::string()));
            const std::optional<QString> result = co_await openProductBodyEditor(context, body);
            if (!guard || !model || !result)
                co_return;
            const std::string text = result->toStdString();
            model->edit([&text](ProductEditorValues& v) { v.body = text; }, true);
        }(context, &model);
    };
}

}  // namespace selvo::ui
