#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

// A hoverable tab with an underline that grows to 50 when selected, and an
// optional count badge.
//
// The chips of a row (those under one parent, or under the widget given to
// setTabChipRow) are one Tab stop: the chip holding the focus, else the first
// selected in reading order, else the first. Left and Right move the focus
// along the row in reading order (swapped right to left), Space and Enter tap
// the chip. It paints its own focus mark round the pill where the keys put the focus.
class TabChip final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<Glyph> icon;
        QString label;
        QString trailing;
        bool selected = false;
        std::function<void()> onTap;
        QColor color;  // invalid: primary
        std::optional<QString> badge;  // a count in a tinted pill after the label
    };
    explicit TabChip(Options options, QWidget* parent = nullptr);
    ~TabChip() override;
    void setSelected(bool selected);
    // New texts, colour and badge; a change of selection animates the underline.
    void setOptions(Options options);
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] double underlineWidth() const { return 50 * m_underline->value(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QColor baseColor() const;
    [[nodiscard]] QFont badgeFont() const;
    Options m_options;
    bool m_hovered = false;
    Animation* m_underline;
};

// The chips anywhere under `row` are one row (a strip holding chips of its own
// and a part with more of them), not only those sharing a parent.
void setTabChipRow(QWidget* row);

}  // namespace selvo::ui
