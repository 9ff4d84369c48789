#pragma once

#include "selvo/ai/ai_model.h"
#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_calls.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo {
struct AppConfig;
}

namespace selvo::ui {

class ProductEditorModel;

// The AI assistant's state for one editor (prompt, attachments, model, busy
// flags, last error) and its one request, sent through the calls it was made
// with. Lives as long as the editor's model.
class ProductAiSession final : public QObject {
    Q_OBJECT
public:
    // The model's session; a first one is made with `calls`.
    [[nodiscard]] static ProductAiSession& of(ProductEditorModel& model, const ProductAiCallsRef& calls);

    [[nodiscard]] ProductEditorModel& model() const { return m_model; }

    QString prompt;
    std::vector<Attachment> attachments;
    std::optional<QString> modelId;
    bool running = false;               // a plain run
    bool propertyEditRunning = false;   // the name field's assistant run
    std::optional<QString> error;
    bool lostAnswer = false;  // the last request got no answer: it may have gone through (and been charged)
    // The remote configuration the models and prices come from (the calls' cached one when empty).
    std::function<std::shared_ptr<const AppConfig>()> configSource;

    // The assistant's models from the remote configuration.
    [[nodiscard]] std::vector<AIModel> textModels() const;
    // The chosen model when listed, else the first; none without models.
    [[nodiscard]] std::optional<QString> effectiveModelId() const;
    // DZD for one run; 0 without models.
    [[nodiscard]] double estimate() const;
    void setModelId(std::optional<QString> id);
    void setPrompt(const QString& text);
    void setAttachments(std::vector<Attachment> list);
    void notify() { emit changed(); }

    // What the last request's failure tells over `context`: that it may have
    // gone through when its answer was lost, else `error` (`fallback` without one).
    void tellFailure(QWidget* context, const QString& fallback) const;

    // One request around `prompt`; none on failure, with the text in `error`.
    QCoro::Task<std::optional<Json>> fetchWithPrompt(QString prompt, std::optional<std::vector<Attachment>> attachments,
                                                     bool useSearchGrounding = true);
    // The assistant's own prompt and attachments; "Write instructions first" when both are empty.
    QCoro::Task<std::optional<Json>> fetchFromAssistant();
    [[nodiscard]] bool hasInstructions() const;

    // Merges a whole-product reply into the editor; false when it went in only partly.
    bool applyProductJson(const Json& reply);
    bool applyNameReply(const Json& reply);
    void applyTitleReply(const Json& reply);

signals:
    void changed();

private:
    ProductAiSession(ProductEditorModel& model, ProductAiCallsRef calls);
    [[nodiscard]] std::shared_ptr<const AppConfig> config() const;
    ProductEditorModel& m_model;
    ProductAiCallsRef m_calls;
};

// The success snack bar after an apply, or the partly-applied warning. With
// the editor's model, the fields whose text the apply replaced are named, and
// the success bar's "Undo" takes them back.
void showAppliedSnackBar(QWidget* context, bool complete, ProductEditorModel* model = nullptr);

}  // namespace selvo::ui
