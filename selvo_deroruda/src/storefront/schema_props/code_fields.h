#pragma once

// The two code boxes of the property fields: a fixed-width text box, always
// left to right, 5 to 14 (compact) or 16 lines, with "Generate with AI" under
// it at the right. CodeField has a tinted fill and asks the AI content dialog;
// CustomComponentCodeField has none and runs the component's own AI action.
// With a code editor page factory installed the box is the embedded code
// editor in the field's language; without one (tests) the plain text box.

#include "selvo/actions/action_results.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_types.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace selvo::code_editor {
class MonacoController;
class MonacoEditor;
}  // namespace selvo::code_editor

namespace selvo::ui {

class CodeBox final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString value;
        std::function<void(const QString&)> onChanged;  // every keystroke, the whole text
        std::function<void(CodeBox*)> onAi;              // none: the action stays inert
        bool compact = false;
        bool tinted = true;
        QString language = QStringLiteral("javascript");  // the embedded editor's
        std::optional<code_editor::MonacoModelOptions> model;  // none: an unnamed model in the language
        // TypeScript declarations of the component's `props`, registered with
        // the embedded editor once it is ready (and with each new one) so that
        // it completes the prop names; empty: none.
        QString propsDeclarations;
    };
    CodeBox(Options options, QWidget* parent = nullptr);
    ~CodeBox() override;

    // The caller's value after a rebuild: replaces the text only when new to both.
    void setValue(const QString& value);
    // A generated text: replaces the box and is reported.
    void replaceText(const QString& text);
    [[nodiscard]] QString text() const;
    // The plain box; none while the embedded editor stands in its place.
    [[nodiscard]] QPlainTextEdit* edit() const { return m_edit; }
    [[nodiscard]] code_editor::MonacoEditor* codeEditor() const { return m_codeEditor; }
    [[nodiscard]] code_editor::MonacoController* codeController() const { return m_controller; }
    [[nodiscard]] QPushButton* aiButton() const { return m_ai; }
    [[nodiscard]] const QString& label() const { return m_options.label; }

private:
    void fitLines();
    // A new embedded editor holding `text` in place of the current one; the
    // page takes no text from outside once made.
    void makeCodeEditor(const QString& text);
    // Hands the declarations to the current editor once it is attached.
    void registerPropsDeclarations();

    Options m_options;
    QString m_value;
    QString m_text;  // the embedded editor's latest text
    QPlainTextEdit* m_edit = nullptr;
    code_editor::MonacoEditor* m_codeEditor = nullptr;
    code_editor::MonacoController* m_controller = nullptr;  // owned by m_codeEditor
    QPushButton* m_ai = nullptr;
};

}  // namespace selvo::ui
