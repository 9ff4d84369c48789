#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_session.h"

#include "selvo/ai/ai_calculator.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_rules.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

namespace selvo::ui {

ProductAiSession::ProductAiSession(ProductEditorModel& model, ProductAiCallsRef calls)
    : QObject(&model), m_model(model), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("productAiSession"));
}

ProductAiSession& ProductAiSession::of(ProductEditorModel& model, const ProductAiCallsRef& calls)
{
    if (auto* session = model.findChild<ProductAiSession*>(QString(), Qt::FindDirectChildrenOnly))
        return *session;
    return *new ProductAiSession(model, calls);
}

std::shared_ptr<const AppConfig> ProductAiSession::config() const
{
    return configSource ? configSource() : m_calls->cachedConfig();
}

std::vector<AIModel> ProductAiSession::textModels() const
{
    const auto current = config();
    return product_ai::assistantTextModels(current.get());
}

std::optional<QString> ProductAiSession::effectiveModelId() const
{
    return product_ai::effectiveModelId(textModels(), modelId);
}

double ProductAiSession::estimate() const
{
    const std::optional<QString> id = effectiveModelId();
    if (!id)
        return 0;
    const auto current = config();
    return aiCalculatorFor(current.get()).estimateTextGeneration(id->toStdString()).userCostDzd;
}

void ProductAiSession::setModelId(std::optional<QString> id)
{
    modelId = std::move(id);
    emit changed();
}

void ProductAiSession::setPrompt(const QString& text)
{
    prompt = text;
}

void ProductAiSession::setAttachments(std::vector<Attachment> list)
{
    attachments = std::move(list);
    emit changed();
}

bool ProductAiSession::hasInstructions() const
{
    return !prompt.trimmed().isEmpty() || !attachments.empty();
}

QCoro::Task<std::optional<Json>> ProductAiSession::fetchWithPrompt(QString text, std::optional<std::vector<Attachment>> chosen,
                                                                   bool useSearchGrounding)
{
    QPointer<ProductAiSession> self(this);
    ProductAiRequest request;
    request.attachments = chosen.value_or(std::vector<Attachment>());
    request.input = product_ai::instructionText(product_ai::productSnapshot(m_model), text);
    const bool creating = m_model.mode() == ProductEditorMode::create;
    request.mode = creating ? QStringLiteral("create") : QStringLiteral("update");
    request.modelId = modelId;
    if (!creating)
        request.productId = QString::fromStdString(m_model.id());
    request.storeId = m_model.storeId();
    request.useSearchGrounding = useSearchGrounding && product_ai::isGeminiModel(modelId);
    lostAnswer = false;
    auto asking = m_calls->askProductAi(std::move(request));
    const ProductAiResult result = co_await std::move(asking);
    if (!self)
        co_return std::nullopt;
    if (result.success && result.product && result.product->isObject())
        co_return *result.product;
    lostAnswer = answerLost(result.failure);
    error = actionServerWords(result.error)
                .value_or(editorTexts(&m_model).merchantStoreProductsCreateView().aiAssistant().generationFailed());
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> ProductAiSession::fetchFromAssistant()
{
    if (!hasInstructions()) {
        error = editorTexts(&m_model).merchantStoreProductsCreateView().aiAssistant().writeInstructionsFirst();
        co_return std::nullopt;
    }
    std::optional<std::vector<Attachment>> chosen;
    if (!attachments.empty())
        chosen = attachments;
    QString text = prompt.trimmed();
    co_return co_await fetchWithPrompt(std::move(text), std::move(chosen), true);
}

void ProductAiSession::tellFailure(QWidget* context, const QString& fallback) const
{
    if (lostAnswer)
        showMayHaveGoneThrough(context);
    else
        showErrorSnackBar(context, error.value_or(fallback));
}

bool ProductAiSession::applyProductJson(const Json& reply)
{
    product_ai::ApplyOutcome outcome;
    m_model.edit([&](ProductEditorValues& values) { outcome = product_ai::applyProductJson(values, reply); }, true);
    if (outcome.slug)
        m_model.saveSlug(QString::fromStdString(*outcome.slug));
    return outcome.complete;
}

bool ProductAiSession::applyNameReply(const Json& reply)
{
    product_ai::ApplyOutcome outcome;
    m_model.edit([&](ProductEditorValues& values) { outcome = product_ai::applyNameReply(values, reply); }, true);
    if (outcome.slug)
        m_model.saveSlug(QString::fromStdString(*outcome.slug));
    return outcome.complete;
}

void ProductAiSession::applyTitleReply(const Json& reply)
{
    m_model.edit([&](ProductEditorValues& values) { product_ai::applyTitleReply(values, reply); }, true);
}

void showAppliedSnackBar(QWidget* context, bool complete, ProductEditorModel* model)
{
    const QStringList replaced = model ? model->replacedTexts() : QStringList();
    // Read in each language: the fields named, joined as the language writes lists.
    const auto said = [replaced, complete](const i18n::Translations& t) {
        const auto& e = t.merchantStoreProductsCreateView();
        const QString separator = isRightToLeftLanguage(t.locale()) ? QStringLiteral("، ") : QStringLiteral(", ");
        const QString named = replaced.isEmpty()
                                  ? QString()
                                  : QStringLiteral("\n") + e.aiAssistant().aiReplacedFields(replaced.join(separator));
        return (complete ? e.aiAssistant().aiEditsHaveBeenApplied() : e.modifiers().aiEditsPartlyApplied()) + named;
    };
    if (!complete) {
        showWarningSnackBar(context, said, milliseconds(6000));
        return;
    }
    std::optional<SnackBarAction> undo;
    if (!replaced.isEmpty())
        undo = SnackBarAction{[](const i18n::Translations& t) { return t.app().general().undo(); },
                              [model = QPointer(model)] {
                                  if (model)
                                      model->undoReplacedTexts();
                              }};
    showSuccessSnackBar(context, said, std::move(undo));
}

}  // namespace selvo::ui
