#pragma once

// The AI code dialog: the merchant describes a piece of HTML, CSS,
// JavaScript or Markdown, sees the estimated price, sends one generation to
// the server and applies the result. Its own texts are fixed Arabic and it is
// laid out right to left in every locale; only the currency label follows
// the locale.

#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_examples.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextDocument;
class QVBoxLayout;

namespace selvo::ui {

class ComposerFieldCard;
class FlowLayout;

class AICodeGenerationDialog final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        GenerateSimpleCodeLanguage language = GenerateSimpleCodeLanguage::html;
        // What the caller holds now: decides the first mode and whether the
        // mode switch is offered. Never sent by the dialog itself.
        std::optional<QString> currentCode;
        std::function<void(const QString&)> onCodeGenerated;
        // Turns the trimmed instruction into the input sent; none sends the
        // instruction as it is.
        std::function<std::optional<QString>(const QString&)> promptTransformer;
        MarkdownAiExampleContext exampleContext = MarkdownAiExampleContext::documentation;
        // Sends the generation; none sends it through the SDK.
        std::function<QCoro::Task<AICodeGenerationResponse>(QString input, GenerateSimpleCodeLanguage language,
                                                            AICodeGenerationMode mode, QString storeId)>
            generate;
    };
    explicit AICodeGenerationDialog(Options options, QWidget* parent = nullptr);
    ~AICodeGenerationDialog() override;

    // The generate button's action.
    QCoro::Task<> generateCode();
    // A mode tab: switches, reloads the examples, empties the instruction.
    void selectMode(AICodeGenerationMode mode);
    // An example chip: its prompt replaces the instruction.
    void useExample(std::size_t index);
    // Hands the result to the caller and closes.
    void applyGeneratedCode();
    void copyToClipboard();

    [[nodiscard]] bool createOnly() const;
    [[nodiscard]] AICodeGenerationMode selectedMode() const { return m_mode; }
    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] std::optional<QString> errorMessage() const;
    [[nodiscard]] const std::optional<QString>& successMessage() const { return m_success; }
    [[nodiscard]] const std::optional<QString>& generatedCode() const { return m_generated; }
    [[nodiscard]] const std::vector<AiCodeExample>& examples() const { return m_examples; }
    [[nodiscard]] QString instruction() const;
    void setInstruction(const QString& text);
    // The estimate for the fixed pricing model, in DZD.
    [[nodiscard]] double estimatedUserCostDzd() const;
    [[nodiscard]] QString primaryTooltip() const;
    [[nodiscard]] QString hintText() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComposer();
    void buildChips();
    void render();
    void setPromptDirection();
    [[nodiscard]] QString currencyLabel() const;
    // Floating, on the primary colour for a success and on the error colour otherwise.
    void showSnackBar(const Wording& message, bool isSuccess = false);

    Options m_options;
    AICodeGenerationMode m_mode;
    bool m_generating = false;
    RequestScope m_codeRequest;  // the generation asked for; the dialog's end drops its answer
    std::optional<Wording> m_error;  // a server's own reason is kept as written
    std::optional<QString> m_success;
    std::optional<QString> m_generated;
    std::vector<AiCodeExample> m_examples;

    QTextDocument* m_prompt;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_composerArea = nullptr;
    QVBoxLayout* m_composerColumn = nullptr;
    QPointer<QWidget> m_composerFrame;
    ComposerFieldCard* m_composer = nullptr;
    QPushButton* m_generate = nullptr;
    QWidget* m_modeSwitch = nullptr;
    QWidget* m_chips = nullptr;
    QLabel* m_errorBox = nullptr;
    QLabel* m_successBox = nullptr;
    QFrame* m_preview = nullptr;
    QPlainTextEdit* m_previewText = nullptr;
    QWidget* m_resultButtons = nullptr;
};

// The preview's icon for the language (a rounded icon name).
[[nodiscard]] const char* aiCodeLanguageIcon(GenerateSimpleCodeLanguage language);

// Opens the dialog over the window of `context`.
AICodeGenerationDialog* showAICodeGenerationDialog(QWidget* context, AICodeGenerationDialog::Options options);
// The same, completing when the dialog closes.
QCoro::Task<> openAICodeGenerationDialog(QWidget* context, AICodeGenerationDialog::Options options);

// The screen that opens the AI code dialog for the fields inside it (the
// template editor); a field finds it above itself.
class AiCodeDialogHost {
public:
    virtual ~AiCodeDialogHost() = default;
    // Opens the dialog for a code field of `context`; completes when it closes.
    virtual QCoro::Task<> showAICodeDialog(QWidget* context, std::optional<QString> existingCode,
                                           GenerateSimpleCodeLanguage language,
                                           std::function<void(const QString&)> onChanged) = 0;
    // The host above `widget`, if any.
    [[nodiscard]] static AiCodeDialogHost* of(const QWidget* widget);
};

}  // namespace selvo::ui
