#pragma once

// The inspector's dense text box: one line, or a multi-line box that grows
// from its minimum to its maximum number of lines and scrolls beyond. Every
// keystroke reports the whole text; a rebuild with a new value replaces the
// text only when that value is new to both the parent and the box.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace selvo::ui {

// A field rebuilt with `next` after it showed `previous`, holding `current`:
// its text is replaced only for a value that differs from both, so the echo
// of the user's own typing leaves text and cursor alone.
[[nodiscard]] bool editorTextNeedsResync(const QString& next, const QString& previous, const QString& current);

class EditorInput final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Wording hint;  // read again when the language changes
        QString value;
        std::function<void(const QString&)> onChanged;
        bool numeric = false;  // a number keyboard where the platform has one
        bool multiline = false;
        QWidget* suffix = nullptr;  // the trailing button, taken over; drawn at the end
        std::optional<int> minLines;  // 3 when absent
        std::optional<int> maxLines;  // 6 when absent
        std::optional<Glyph> leadingIcon;
    };
    explicit EditorInput(Options options, QWidget* parent = nullptr);

    // The parent's value after a rebuild.
    void setValue(const QString& value);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QLineEdit* lineEdit() const { return m_line; }
    [[nodiscard]] QPlainTextEdit* textEdit() const { return m_text; }
    // The lines a multi-line box shows now.
    [[nodiscard]] int shownLines() const { return m_shownLines; }
    // The editable part (the line or the text box).
    [[nodiscard]] QWidget* editor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitLines();
    void applyHintColour();

    Options m_options;
    QString m_value;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_text = nullptr;
    int m_shownLines = 1;
};

// A small icon button for the trailing place of a box (clear, remove):
// icon size 14 in the muted colour, at least 28 × 28.
[[nodiscard]] QWidget* editorIconButton(const Glyph& glyph, const QString& tooltip, std::function<void()> onTap,
                                        QWidget* parent = nullptr);

}  // namespace selvo::ui
