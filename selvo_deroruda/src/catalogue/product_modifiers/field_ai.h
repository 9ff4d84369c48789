#pragma once

// The AI controls of the product editor: the field enhance buttons with their
// prompt dialog, the assistant box and its dialogs.

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_tools_seams.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace selvo::ui {

class ProductAiSession;
class ProductEditorModel;
class Route;

// Reads the model's images, main one first, each time it is called.
[[nodiscard]] std::function<std::vector<Attachment>()> liveProductMedia(ProductEditorModel& model);

struct EnhanceButtonOptions final {
    QString enhancePrompt;   // the field has a value
    QString generatePrompt;  // the field is blank
    std::function<std::optional<QString>()> currentValue;
    std::function<void(const Json& product)> onApply;
    // The product's images as they are at the press; sent when none are chosen.
    std::function<std::vector<Attachment>()> mediaAttachments;
    std::vector<Attachment> suggestions;
    bool defaultSearchGrounding = false;
    bool tapOpensPromptEditor = false;  // true: tap edits the prompt, long press runs
};

// The small "Enhance with AI" button of a field.
class EnhanceButton final : public QWidget {
    Q_OBJECT
public:
    EnhanceButton(ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams, EnhanceButtonOptions options,
                  QWidget* parent = nullptr);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString effectivePrompt() const;
    QCoro::Task<> runEnhance();
    QCoro::Task<> runWithPrompt(QString prompt, std::optional<std::vector<Attachment>> attachments,
                                std::optional<bool> useSearchGrounding);
    QCoro::Task<> openPromptEditor();
    [[nodiscard]] QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tap(bool longPress);
    void setBusy(bool busy);
    [[nodiscard]] std::vector<Attachment> currentMedia() const;

    ProductAiSession& m_session;
    std::shared_ptr<const ProductToolsSeams> m_seams;
    EnhanceButtonOptions m_options;
    bool m_busy = false;
    bool m_pressed = false;
    bool m_longPressFired = false;
    quint64 m_pressGeneration = 0;
};

// The prompt dialog's answer: text as typed, attachments, grounding.
using EnhancePromptResult = std::tuple<QString, std::vector<Attachment>, bool>;
QCoro::Task<std::optional<EnhancePromptResult>> showEnhancePromptDialog(
    QWidget* context, std::shared_ptr<const ProductToolsSeams> seams, QString prompt, std::vector<Attachment> attachments,
    bool useSearchGrounding, std::vector<Attachment> suggestions);

// The assistant box over the session. Result mode when `onResult` is set.
struct AssistantBoxOptions final {
    bool popOnSuccess = false;
    std::function<void(const Json& product)> onResult;
    std::function<void()> onStartLoad;
    std::function<void()> onEndLoad;
};
QWidget* createAssistantBox(ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                            AssistantBoxOptions options, QWidget* parent = nullptr);
// The box in a 500-wide dialog with its title and subtitle.
Route* showAssistantDialog(QWidget* context, ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                           AssistantBoxOptions options);

// The field's buttons for one of the editor's fields (name also gets the assistant button).
QWidget* createFieldAiButtons(QWidget* parent, ProductAiSession& session, std::shared_ptr<const ProductToolsSeams> seams,
                              int field);

}  // namespace selvo::ui
