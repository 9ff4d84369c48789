#include "selvo_deroruda/src/storefront/template_editor/monaco_component_code_editor.h"

#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"

#include <QPointer>

namespace selvo::ui {

namespace {

// The component's code returns JSX: checked as TypeScript with JSX.
std::unique_ptr<code_editor::MonacoController> componentCodeController(QString code, bool dark)
{
    auto controller = std::make_unique<code_editor::MonacoController>(
        std::move(code), QStringLiteral("typescript"), componentCodeEditorOptions(),
        dark ? QStringLiteral("vs-dark") : QStringLiteral("vs"));
    controller->setModel(code_editor::typescriptJsxModel());
    return controller;
}

class MonacoComponentCodeEditor final : public ComponentCodeEditor {
public:
    MonacoComponentCodeEditor(QString code, bool dark)
        : m_controller(componentCodeController(std::move(code), dark)),
          m_view(new code_editor::MonacoEditor(m_controller.get()))
    {
        m_view->setObjectName(QStringLiteral("componentCodeEditor"));
    }
    ~MonacoComponentCodeEditor() override
    {
        if (m_view && !m_view->parent())
            delete m_view.data();
    }
    QWidget* view() override { return m_view; }
    QString text() const override { return m_controller->value(); }
    QCoro::Task<QString> currentText() override
    {
        auto asking = m_controller->currentValue();
        co_return co_await std::move(asking);
    }
    void setCustomPropsTypeScript(const QString& declarations) override
    {
        // Goes out once the page has its editor; dropped with the controller otherwise.
        auto task = m_controller->setCustomPropsTypeScript(declarations);
        Q_UNUSED(task);
    }
    QCoro::Task<> dispose() override
    {
        auto task = m_controller->dispose();
        co_await std::move(task);
    }

private:
    std::unique_ptr<code_editor::MonacoController> m_controller;
    QPointer<code_editor::MonacoEditor> m_view;
};

}  // namespace

code_editor::MonacoEditorOptions componentCodeEditorOptions()
{
    return {.fontFamily = QStringLiteral("JetBrains Mono"),
            .fontSize = 14,
            .linkedEditing = true,
            .quickSuggestions = true,
            .suggestOnTriggerCharacters = true,
            .wordBasedSuggestions = false,
            .parameterHints = true,
            .minimap = {.enabled = false},
            .extraOptions = Json::object({{"renderValidationDecorations", "on"}})};
}

std::unique_ptr<ComponentCodeEditor> makeMonacoComponentCodeEditor(QString code, bool dark)
{
    return std::make_unique<MonacoComponentCodeEditor>(std::move(code), dark);
}

}  // namespace selvo::ui
