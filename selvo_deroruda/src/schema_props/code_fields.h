#pragma once

// The two code boxes of the property fields: a fixed-width text box, always
// left to right, 5 to 14 (compact) or 16 lines, with "Generate with AI" under
// it at the right. CodeField has a tinted fill and asks the AI content dialog;
// CustomComponentCodeField has none and runs the component's own AI action.

#include "selvo/actions/action_results.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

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
    };
    CodeBox(Options options, QWidget* parent = nullptr);

    // The caller's value after a rebuild: replaces the text only when new to both.
    void setValue(const QString& value);
    // A generated text: replaces the box and is reported.
    void replaceText(const QString& text);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QPlainTextEdit* edit() const { return m_edit; }
    [[nodiscard]] QPushButton* aiButton() const { return m_ai; }
    [[nodiscard]] const QString& label() const { return m_options.label; }

private:
    void fitLines();

    Options m_options;
    QString m_value;
    QPlainTextEdit* m_edit = nullptr;
    QPushButton* m_ai = nullptr;
};

}  // namespace selvo::ui
