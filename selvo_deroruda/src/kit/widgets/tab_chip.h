#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

// A hoverable tab with an underline that grows to 50 when selected, and an
// optional count badge.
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
    void setSelected(bool selected);
    // New texts, colour and badge; a change of selection animates the underline.
    void setOptions(Options options);
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] double underlineWidth() const { return 50 * m_underline->value(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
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

}  // namespace selvo::ui
