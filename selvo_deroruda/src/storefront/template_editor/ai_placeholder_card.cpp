#include "selvo_deroruda/src/storefront/template_editor/ai_placeholder_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/storefront/template_editor/code_model_picker.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

std::string textProp(const JsonMap& props, std::string_view key)
{
    const Json value = props[key];
    return value.isString() ? value.value().get<std::string>() : std::string();
}

bool blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

QPushButton* bodyButton(const QString& text, const char* name, const char* variant, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setMinimumSize(40, 40);
    return button;
}

}  // namespace

AiPlaceholderStatus resolvedAiPlaceholderStatus(const JsonMap& props)
{
    const std::string status = textProp(props, "_selvoAiStatus");
    if (status == "pending")
        return AiPlaceholderStatus::pending;
    if (status == "failed")
        return AiPlaceholderStatus::failed;
    if (!status.empty())
        return AiPlaceholderStatus::draft;
    return props.contains("_selvoAiStartedAt") ? AiPlaceholderStatus::pending : AiPlaceholderStatus::draft;
}

AiPlaceholderCard::AiPlaceholderCard(CanvasContext context, const template_doc::TemplateComponent& node, bool isSelected,
                                     std::function<void()> onDelete, std::function<void()> onTap, bool compact,
                                     QWidget* parent)
    : QWidget(parent), m_status(resolvedAiPlaceholderStatus(node.props))
{
    setObjectName(QStringLiteral("aiPlaceholderCard"));
    const auto& t = RootScope::translationsOf(parent ? parent : this);
    const Theme& theme = RootScope::themeOf(parent ? parent : this);
    const std::string id = node.instanceId.value_or(std::string());
    const std::string prompt = textProp(node.props, "_selvoAiPrompt");
    template_doc::TemplateEditorController* controller = context.controller;

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("aiPlaceholderBody"));
    auto* column = new QVBoxLayout(body);
    const int pad = compact ? 8 : 12;
    column->setContentsMargins(pad, 0, pad, pad);
    column->setSpacing(compact ? 6 : 8);
    if (m_status == AiPlaceholderStatus::pending) {
        auto* bar = new QProgressBar(body);
        bar->setObjectName(QStringLiteral("aiPlaceholderProgress"));
        bar->setRange(0, 0);  // runs without end
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        column->addWidget(bar);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* stop = bodyButton(t.templateEditor().stop(), "aiPlaceholderStop", "text", body);
        stop->setEnabled(!id.empty() && controller);
        connect(stop, &QPushButton::clicked, this, [controller, id] { controller->stopDocumentAiPlaceholderGeneration(id); });
        row->addWidget(stop);
        column->addLayout(row);
    } else {
        const bool failed = m_status == AiPlaceholderStatus::failed;
        if (const std::string error = textProp(node.props, "_selvoAiError"); failed && !error.empty()) {
            // The server's words as written; the SDK's own English in the merchant's language.
            const Wording told = actionFailureWording(error, [](const i18n::Translations& now) {
                return now.templateEditor().aiComponentDialog().generationFailed(kitTexts(now).somethingWentWrong);
            });
            auto* label = new StartLabel(told.in(t), body);
            label->setObjectName(QStringLiteral("aiPlaceholderError"));
            label->setWordWrap(true);
            label->setFont(theme.text.bodySmall.font());
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, theme.colors.error);
            label->setPalette(palette);
            column->addWidget(label);
        }
        if (!failed && blank(prompt)) {
            auto* hint = new StartLabel(t.templateEditor().addPromptOrAttachmentInSettings(), body);
            hint->setObjectName(QStringLiteral("aiPlaceholderHint"));
            hint->setWordWrap(true);
            hint->setFont(theme.text.bodySmall.font());
            hint->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(hint);
        }
        auto* row = new QHBoxLayout;
        if (controller && !id.empty()) {
            const std::optional<template_doc::AiDocumentGenPayload> request = controller->documentAiGenPayloadFor(id);
            row->addWidget(new CustomComponentCodeModelPicker(
                textModelsForCustomComponentCodegen(parent ? parent : this), request ? request->textModel : std::nullopt,
                [controller, id](const std::string& model) { controller->setDocumentAiGenTextModel(id, model); }, id, body));
        }
        row->addStretch(1);
        auto* cancel = bodyButton(t.g().cancel(), "aiPlaceholderCancel", "text", body);
        cancel->setToolTip(textProp(node.props, "_selvoAiSource") == "replace_custom"
                               ? t.templateEditor().abortAndRestorePreviousComponentOn()
                               : t.templateEditor().removeThisAiDraftFromPage());
        cancel->setEnabled(!id.empty() && controller);
        connect(cancel, &QPushButton::clicked, this, [controller, id] { controller->cancelDocumentAiPlaceholder(id); });
        row->addWidget(cancel);
        auto* start = bodyButton(failed ? t.templateEditor().restart() : t.templateEditor().startGeneration(),
                                 "aiPlaceholderStart", "filled", body);
        start->setEnabled(!id.empty() && controller);
        connect(start, &QPushButton::clicked, this, [this, controller, id, runContext = context.aiRunContext] {
            template_doc::AiRunContext run = runContext ? runContext(this) : template_doc::AiRunContext{};
            // The run belongs to the controller; dropping the task lets it finish on its own.
            auto task = controller->startDocumentAiPlaceholderGeneration(std::move(run), id);
            (void)task;
        });
        row->addWidget(start);
        column->addLayout(row);
    }

    ComponentCardFields fields{
        .controller = controller,
        .name = t.templateEditor().aiComponent(),
        .title = blank(prompt) ? std::nullopt : std::optional(QString::fromStdString(prompt)),
        .isSelected = isSelected,
        .compact = compact,
        .child = body,
        .onTap = std::move(onTap),
        .onDelete = std::move(onDelete),
    };
    if (m_status != AiPlaceholderStatus::pending && context.aiPlaceholderSettings && !id.empty())
        fields.onAiEdit = [settings = context.aiPlaceholderSettings, id] { settings(id); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ComponentCard(std::move(fields), this));
}

}  // namespace selvo::ui
