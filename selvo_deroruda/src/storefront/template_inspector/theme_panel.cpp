#include "selvo_deroruda/src/storefront/template_inspector/theme_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"
#include "selvo_deroruda/src/storefront/template_inspector/inspector_setup.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

PropertyField::RequestAiCode inspectorRequestAiCode()
{
    return [](QWidget* context, const QString&, const QString& currentCode, GenerateSimpleCodeLanguage language,
              std::function<void(const QString&)> onResult) {
        std::optional<QString> existing = currentCode.isEmpty() ? std::nullopt : std::optional(currentCode);
        // The editor screen opens it for its fields; a field shown on its own opens it itself.
        if (AiCodeDialogHost* host = AiCodeDialogHost::of(context)) {
            auto task = host->showAICodeDialog(context, std::move(existing), language, std::move(onResult));
            Q_UNUSED(task);
            return;
        }
        const template_doc::TemplateEditorController* controller = template_doc::TemplateEditorScope::maybeOf(context);
        AICodeGenerationDialog::Options options{.language = language,
                                                .currentCode = std::move(existing),
                                                .onCodeGenerated = std::move(onResult)};
        if (controller)
            options.generate = controller->calls()->generateSimpleCode;
        showAICodeGenerationDialog(context, std::move(options));
    };
}

ThemePanel::ThemePanel(template_doc::TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("templateEditorThemePane"));
    const Theme& theme = RootScope::themeOf(parent ? static_cast<QObject*>(parent) : this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    auto* title = new StartLabel(QString(), this);
    showWording(title, [](const i18n::Translations& texts) { return texts.templateEditor().themeSettings(); }, parent);
    title->setObjectName(QStringLiteral("templateEditorThemeTitle"));
    title->setFont(theme.text.titleSmall.withWeight(600).font());
    m_column->addWidget(title);
    const Json schema = controller ? controller->rawSchema()["propsSchema"] : Json();
    if (!schema.isObject() || schema.size() == 0) {
        auto* none = new StartLabel(QString(), this);
        showWording(none, [](const i18n::Translations& texts) {
            return texts.templateEditor().noThemeConfigurationOptionsAvailable();
        }, parent);
        none->setObjectName(QStringLiteral("templateEditorNoTheme"));
        none->setWordWrap(true);
        none->setForegroundRole(QPalette::PlaceholderText);
        m_column->addWidget(none);
        m_column->addStretch(1);
        return;
    }
    auto* hint = new StartLabel(QString(), this);
    showWording(hint, [](const i18n::Translations& texts) {
        return texts.templateEditor().configureGlobalThemePropertiesForYour();
    }, parent);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    m_column->addWidget(hint);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::Mid);
    m_column->addWidget(divider);
    m_column->addStretch(1);
    connect(controller, &template_doc::TemplateEditorController::changed, this, &ThemePanel::reload);
    m_copy = themeWorkingCopy(*controller, m_copy);
    rebuildFields();
}

void ThemePanel::updateThemeProperty(const std::string& key, std::optional<Json> value)
{
    if (!m_controller)
        return;
    // The copy first: the controller's notification then finds nothing new to show.
    m_copy = themeWorkingCopyWithEdit(m_copy, key, value);
    m_controller->updateThemeProperty(key, std::move(value));
}

void ThemePanel::reload()
{
    if (!m_controller)
        return;
    Json next = themeWorkingCopy(*m_controller, m_copy);
    if (next == m_copy && !m_reword)
        return;
    // A theme change from elsewhere while a field's picker is open: shown once the pick is written.
    if (heldByOpenRoutes(this, [self = QPointer<ThemePanel>(this)] {
            if (self)
                self->reload();
        }))
        return;
    m_copy = std::move(next);
    m_reword = false;
    rebuildFields();
}

void ThemePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_fields)
        return;
    // The fields' own texts are worded as they are built.
    m_reword = true;
    reload();
}

void ThemePanel::rebuildFields()
{
    if (m_fields) {
        // A field may be reporting the change that led here: it goes once that returns.
        m_column->removeWidget(m_fields);
        m_fields->hide();
        m_fields->deleteLater();
    }
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("templateEditorThemeFields"));
    auto* fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    const Json schema = m_controller->rawSchema()["propsSchema"];
    for (auto it = schema->begin(); it != schema->end(); ++it) {
        if (!it->is_object())
            continue;
        const std::string key = it.key();
        const Json value = m_copy[key];
        fields->addWidget(new PropertyField(
            QString::fromStdString(key), Json(*it), value.isNull() ? std::nullopt : std::optional(value),
            [this, key](std::optional<Json> changed) { updateThemeProperty(key, std::move(changed)); },
            inspectorRequestAiCode(), m_fields));
    }
    m_column->insertWidget(m_column->count() - 1, m_fields);
}

}  // namespace selvo::ui
