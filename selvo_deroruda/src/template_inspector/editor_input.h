#pragma once

// The inspector's dense text box: one line, or a multi-line box that grows
// from its minimum to its maximum number of lines and scrolls beyond. Every
// keystroke reports the whole text; a rebuild with a new value replaces the
// text only when that value is new to both the parent and the box.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace selvo::ui {

class EditorInput final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString hint;
        QString value;
        std::function<void(const QString&)> onChanged;
        bool numeric = false;  // a number keyboard where the platform has one
        bool multiline = false;
        QWidget* suffix = nullptr;  // taken over; drawn at the end
        std::optional<int> minLines;  // 3 when absent
        std::optional<int> maxLines;  // 6 when absent
    };
    explicit EditorInput(Options options, QWidget* parent = nullptr);

    // The parent's value after a rebuild.
    void setValue(const QString& value);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QLineEdit* lineEdit() const { return m_line; }
    [[nodiscard]] QPlainTextEdit* textEdit() const { return m_text; }
    // The lines a multi-line box shows now.
    [[nodiscard]] int shownLines() const { return m_shownLines; }

private:
    void fitLines();

    Options m_options;
    QString m_value;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_text = nullptr;
    int m_shownLines = 1;
};

}  // namespace selvo::ui
