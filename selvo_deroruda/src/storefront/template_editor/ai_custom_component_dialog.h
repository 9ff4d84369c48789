#pragma once

// The AI custom component dialog. In the document flow (a controller and the
// view that opened it) it writes a draft placeholder and its stored request
// into the document (add to a section, replace the selected custom node, or
// edit a placeholder's request) and closes; the card on the canvas starts the
// run. In the direct flow (only `onGenerated`) it asks the service at once and
// hands the result over. Generic texts are fixed Arabic, laid out right to left.

#include "selvo/actions/action_results.h"
#include "selvo/attachments/attachment.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/storefront/template_doc/template_component.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"
#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTextDocument;
class QVBoxLayout;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

enum class AiCustomComponentDocumentIntent { addPlaceholder, replaceCustomWithPlaceholder, editPlaceholderDraft };

struct GeneratedCustomComponent final {
    QString code;
    JsonMap propsSchema;
    JsonMap props;
    QString title;
    std::optional<JsonMap> slotsSchema;
    std::optional<template_doc::Slots> slotChildren;  // "slots" (a Qt keyword)
    std::optional<template_doc::SlotsLayout> slotsLayout;
};

class AICustomComponentDialog final : public QWidget {
    Q_OBJECT
public:
    struct InsertTarget final {
        int layoutIndex = 0;
        std::string sectionKey;
    };
    struct Options final {
        std::optional<QString> currentCode;
        JsonMap currentPropsSchema;
        JsonMap currentProps;
        std::optional<JsonMap> currentSlotsSchema;
        std::optional<template_doc::Slots> currentSlots;
        std::optional<Json> currentSlotsLayout;  // breakpoint → layout node JSON
        std::function<void(GeneratedCustomComponent)> onGenerated;
        QPointer<template_doc::TemplateEditorController> controller;
        QPointer<QWidget> hostContext;
        std::optional<InsertTarget> insertTarget;
        std::optional<template_doc::TemplateSelection> selection;
        std::optional<std::string> placeholderInstanceId;
        AiCustomComponentDocumentIntent intent = AiCustomComponentDocumentIntent::addPlaceholder;
        // What the direct flow sends through (the document flow runs on the controller's).
        template_doc::TemplateEditorCallsRef calls;
    };
    explicit AICustomComponentDialog(Options options, QWidget* parent = nullptr);
    ~AICustomComponentDialog() override;

    // The primary button.
    QCoro::Task<> generate();
    void selectMode(AICodeGenerationMode mode);
    void useExample(std::size_t index);
    void setDescription(const QString& text);
    void setAttachments(std::vector<Attachment> attachments);
    void setTextModel(std::optional<std::string> model);

    [[nodiscard]] bool isDocumentFlow() const;
    [[nodiscard]] AICodeGenerationMode selectedMode() const { return m_mode; }
    [[nodiscard]] std::optional<QString> errorMessage() const;
    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] const std::vector<Attachment>& attachments() const { return m_attachments; }
    [[nodiscard]] const std::optional<std::string>& textModel() const { return m_textModel; }
    [[nodiscard]] QString primaryLabel() const;
    [[nodiscard]] QString primaryTooltip() const;
    [[nodiscard]] double estimatedUserCostDzd() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    void close();
    QCoro::Task<> generateDirect(QString description, std::vector<Json> attachments);

    Options m_options;
    AICodeGenerationMode m_mode;
    std::vector<Attachment> m_attachments;
    std::vector<Attachment> m_suggestions;
    std::optional<std::string> m_textModel;
    ImageResolution m_resolution = ImageResolution::high;
    bool m_generating = false;
    RequestScope m_codeRequest;  // the generation asked for; the dialog's end drops its answer
    bool m_prefillPending = false;
    std::optional<Wording> m_error;
    bool m_lost = false;  // m_error tells a run whose answer was lost: it may have gone through
    QTextDocument* m_prompt;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};

// Opens the dialog over the window of `context`.
AICustomComponentDialog* showAICustomComponentDialog(QWidget* context, AICustomComponentDialog::Options options);

// The AI Edit of a selected inline custom node: the dialog replacing it by a
// draft placeholder; nothing for another node or a closed view.
void showAiEditForSelection(QWidget* context, template_doc::TemplateEditorController* controller);
// The dialog on a placeholder's stored request.
void showAiPlaceholderSettingsDialog(QWidget* context, template_doc::TemplateEditorController* controller,
                                     const std::string& instanceId);

}  // namespace selvo::ui
