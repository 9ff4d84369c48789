#include "selvo_deroruda/src/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/core/platform/image_cache.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/platform/url_launcher.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/schema_props/schema_props_form.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/template_outline_model.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/widgets/icon_dialog.h"
#include "selvo_deroruda/widgets/layout_boxes.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcTemplateEditor, "selvo.templateEditor")

using template_doc::TemplateEditorController;

QPushButton* barButton(const QString& objectName, const char* variant, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QString::fromLatin1(variant));
    return button;
}

QLabel* headingLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new StartLabel(QString(), parent);
    label->setObjectName(objectName);
    return label;
}

}  // namespace

TemplateEditorView::TemplateEditorView(TemplateEditorController* controller, OnSave onSave, bool showReset,
                                       std::optional<QString> previewUrl, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("templateEditorView"));
    if (previewUrl) {
        const QUrl url(*previewUrl, QUrl::StrictMode);
        if (isFetchableImageUrl(url))  // the rule of fetched pictures: https, or http on loopback
            m_previewUrl = url;
        else
            qCWarning(lcTemplateEditor) << "preview address refused:" << url.scheme();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(8);

    auto* bar = new QHBoxLayout;
    m_title = headingLabel(QStringLiteral("templateEditorTitle"), this);
    bar->addWidget(m_title, 1);
    m_breakpoints = new QComboBox(this);
    m_breakpoints->setObjectName(QStringLiteral("templateEditorBreakpoint"));
    bar->addWidget(m_breakpoints);
    if (showReset) {
        m_reset = barButton(QStringLiteral("templateEditorReset"), "outlined", this);
        connect(m_reset, &QPushButton::clicked, this, &TemplateEditorView::reset);
        bar->addWidget(m_reset);
    }
    m_save = barButton(QStringLiteral("templateEditorSave"), "filled", this);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    bar->addWidget(m_save);
    column->addLayout(bar);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    auto* outlineColumn = new QVBoxLayout;
    m_outlineTitle = headingLabel(QStringLiteral("templateEditorOutlineTitle"), this);
    outlineColumn->addWidget(m_outlineTitle);
    m_model = new TemplateOutlineModel(this);
    m_outline = new QTreeView(this);
    m_outline->setObjectName(QStringLiteral("templateEditorOutline"));
    m_outline->setModel(m_model);
    m_outline->setHeaderHidden(true);
    m_outline->setUniformRowHeights(true);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outlineColumn->addWidget(m_outline, 1);
    body->addLayout(outlineColumn, 3);

    auto* themeColumn = new QVBoxLayout;
    m_themeTitle = headingLabel(QStringLiteral("templateEditorThemeTitle"), this);
    themeColumn->addWidget(m_themeTitle);
    m_themeArea = new QScrollArea(this);
    m_themeArea->setObjectName(QStringLiteral("templateEditorTheme"));
    m_themeArea->setWidgetResizable(true);
    m_themeArea->setFrameShape(QFrame::NoFrame);
    themeColumn->addWidget(m_themeArea, 1);
    body->addLayout(themeColumn, 2);
    column->addLayout(body, 1);

    if (m_previewUrl) {
        auto* bottom = new QHBoxLayout;
        bottom->addStretch(1);
        m_preview = barButton(QStringLiteral("templateEditorPreview"), "outlined", this);
        connect(m_preview, &QPushButton::clicked, this, [this] {
            if (m_previewUrl)
                UrlLauncher::of(this)->launch(*m_previewUrl);
        });
        bottom->addWidget(m_preview);
        bottom->addStretch(1);
        column->addLayout(bottom);
    }

    connect(m_breakpoints, &QComboBox::activated, this, [this](int index) {
        if (m_controller && index >= 0)
            m_controller->setBreakpoint(m_breakpoints->itemText(index).toStdString());
    });
    if (m_controller) {
        connect(m_controller, &TemplateEditorController::changed, this, &TemplateEditorView::renderBar);
        connect(m_controller, &TemplateEditorController::dataReplaced, this, &TemplateEditorView::rebuildThemeForm);
    }
    retranslate();
}

bool TemplateEditorView::event(QEvent* event)
{
    // Built outside the window (a dialog's content), it reads the window's texts once placed.
    if (event->type() == QEvent::Polish)
        retranslate();
    return QWidget::event(event);
}

void TemplateEditorView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TemplateEditorView::retranslate()
{
    const auto& t = builderTranslations(this);
    const Theme& theme = RootScope::themeOf(this);
    m_save->setText(t.templateEditor().save());
    if (m_reset) {
        m_reset->setText(t.templateEditor().reset());
        m_reset->setIcon(glyphIcon(icons::rounded("restart_alt"), theme.colors.primary, 18));
    }
    if (m_preview) {
        m_preview->setText(t.g().preview());
        m_preview->setIcon(glyphIcon(icons::rounded("visibility"), theme.colors.primary, 18));
    }
    m_title->setFont(theme.text.titleLarge.withWeight(600).font());
    m_outlineTitle->setText(t.templateEditor().components());
    m_outlineTitle->setFont(theme.text.titleSmall.withWeight(600).font());
    m_themeTitle->setText(t.templateEditor().themeSettings());
    m_themeTitle->setFont(theme.text.titleSmall.withWeight(600).font());
    renderBar();
    rebuildThemeForm();
}

void TemplateEditorView::renderBar()
{
    m_save->setEnabled(!m_saving && m_controller);
    if (!m_controller)
        return;
    m_title->setText(QString::fromStdString(m_controller->currentPageId()));
    QStringList breakpoints;
    if (const template_doc::TemplatePageSchema* page = m_controller->schema().pages.find(m_controller->currentPageId()))
        for (const auto& [name, rows] : page->layout)
            breakpoints << QString::fromStdString(name);
    const QString current = QString::fromStdString(m_controller->breakpoint());
    if (!breakpoints.contains(current))
        breakpoints.prepend(current);
    QStringList shown;
    for (int i = 0; i < m_breakpoints->count(); ++i)
        shown << m_breakpoints->itemText(i);
    if (shown != breakpoints) {
        m_breakpoints->clear();
        m_breakpoints->addItems(breakpoints);
    }
    m_breakpoints->setCurrentText(current);
    m_model->setDocument(m_controller->data(), m_controller->currentPageId(),
                         builderTranslations(this).templateEditor().dragComponentsHere());
    m_outline->expandAll();
}

void TemplateEditorView::rebuildThemeForm()
{
    if (!m_controller)
        return;
    const auto& t = builderTranslations(this);
    // The form reads the definitions as written (nested props, items).
    const Json raw = m_controller->rawSchema()["propsSchema"];
    const Json schema = raw.isObject() ? raw : Json::object();
    // Parented before the fields are made, so they read the window's direction.
    auto* holder = new QWidget(m_themeArea);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    if (schema.size() == 0) {
        auto* none = new QLabel(t.templateEditor().noThemeConfigurationOptionsAvailable(), holder);
        none->setObjectName(QStringLiteral("templateEditorNoTheme"));
        none->setWordWrap(true);
        column->addWidget(none);
    } else {
        QPointer<TemplateEditorController> controller = m_controller;
        column->addWidget(new SchemaPropsForm(schema, m_controller->data().props.json(),
                                              [controller](const QString& key, const Json& value) {
                                                  if (controller)
                                                      controller->updateThemeProperty(
                                                          key.toStdString(),
                                                          value.isNull() ? std::nullopt : std::optional<Json>(value));
                                              },
                                              holder));
    }
    column->addStretch(1);
    m_themeArea->setWidget(holder);  // deletes the previous form
}

QCoro::Task<> TemplateEditorView::save()
{
    if (m_saving || !m_controller)
        co_return;
    QPointer<TemplateEditorView> guard(this);
    const template_doc::TemplateData document = m_controller->data();
    if (template_doc::documentHasPendingAiPlaceholder(document)) {
        showErrorSnackBar(this, builderTranslations(this).templateEditor().waitForAiGenerationToFinish());
        co_return;
    }
    if (!m_onSave)
        co_return;
    const OnSave onSave = m_onSave;
    m_saving = true;
    renderBar();
    std::optional<QString> failure;
    try {
        auto task = onSave(document);
        co_await std::move(task);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!guard)
        co_return;
    m_saving = false;
    renderBar();
    if (failure)
        showErrorSnackBar(this, *failure);
}

void TemplateEditorView::reset()
{
    const auto& t = builderTranslations(this).templateEditor();
    const Theme& theme = RootScope::themeOf(this);
    auto* message = new QLabel(t.confirmResetTemplateToDefaultValues());
    message->setObjectName(QStringLiteral("templateEditorResetMessage"));
    message->setWordWrap(true);
    auto* cancel = barButton(QStringLiteral("templateEditorResetCancel"), "text", nullptr);
    cancel->setText(t.cancel());
    auto* confirm = barButton(QStringLiteral("templateEditorResetConfirm"), "filled", nullptr);
    confirm->setText(t.reset());
    Route* route = showIconDialog(this,
                                  makeTitleRow(icons::rounded("restart_alt"), t.resetTemplate(), theme.colors.onSurface,
                                               QStringLiteral("templateEditorResetTitle")),
                                  message, {cancel, confirm});
    QPointer<Route> routeGuard(route);
    connect(cancel, &QPushButton::clicked, route, [routeGuard] {
        if (routeGuard && !routeGuard->isCompleted())
            routeGuard->dismiss();
    });
    connect(confirm, &QPushButton::clicked, this, [this, routeGuard] {
        if (routeGuard && !routeGuard->isCompleted())
            routeGuard->close(true);
        resetToBaseline();
    });
}

void TemplateEditorView::resetToBaseline()
{
    if (!m_controller)
        return;
    try {
        m_controller->updateData(m_controller->baseline().toJson());
    } catch (const std::exception& e) {
        showErrorSnackBar(this, QString::fromUtf8(e.what()));
        return;
    }
    showSuccessSnackBar(this, builderTranslations(this).templateEditor().templateResetToDefaults());
}

}  // namespace selvo::ui
