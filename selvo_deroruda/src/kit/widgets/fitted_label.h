#pragma once

#include <QLabel>
#include <QMargins>

#include <array>

class QLineEdit;

namespace selvo::ui {

// The width at which `edit` shows its placeholder whole, with its icons,
// margins and frame: a field capped narrower cut a translated placeholder.
[[nodiscard]] int placeholderWidth(const QLineEdit* edit);

// Fixes the width of a bar's search box (`box` is the field itself or a frame
// around it): `preferred`, or wider where the placeholder needs it whole
// (French), yet never wider than `room`, what the bar can spare. Call again
// after the placeholder, the font or the bar's width changes.
void fitSearchBox(QWidget* box, const QLineEdit* edit, int room, int preferred = 200);

// A label that wraps at words onto at most `maxLines` lines of whatever width
// it gets and cuts the last one at the text's own end (the ellipsis where the
// text ends, in its direction). Its height follows its width, so a layout
// gives it the lines it needs; it never asks for more width than one word.
class FittedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(int maxLines, const QString& text = {}, QWidget* parent = nullptr);
    [[nodiscard]] int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);
    // The lines as drawn at `width` (for tests and painters).
    [[nodiscard]] QStringList linesAt(int width) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maxLines;
};

// A label wrapped at words that remembers its height at the last widths
// asked: a layout asks again and again while a screen is laid out, and QLabel
// lays its text out anew for every answer. The memo holds while the text,
// font, margins and indent it was taken with do.
class WrappedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(const QString& text = {}, QWidget* parent = nullptr);
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    struct Known final {
        int width = -1;
        int height = 0;
    };
    mutable QString m_text;
    mutable QFont m_font;
    mutable QMargins m_margins;
    mutable int m_margin = 0;
    mutable int m_indent = -1;
    mutable std::array<Known, 16> m_known{};
    mutable std::size_t m_next = 0;
};

}  // namespace selvo::ui
