#pragma once

#include "selvo_deroruda/src/kit/core/cached_painting.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace selvo::ui {

// The standard card: a fill inside a 1-wide outline with rounded corners,
// optionally frosted (the fill's alpha set to blurAlpha with a diagonal sheen).
// Its content goes in contentLayout().
class SelvoCard : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QColor color;                  // invalid: the theme's card colour
        double radius = 19;            // kCardBorderRadius
        std::optional<QColor> side;    // absent: the theme's outline at alpha 50; transparent: none
        double sideWidth = 1;
        std::optional<double> blur;    // present: frosted
        int blurAlpha = 100;
        bool clip = false;
        std::function<void()> onTap;
    };

    explicit SelvoCard(QWidget* parent = nullptr);
    SelvoCard(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* contentLayout() const { return m_layout; }
    void setChild(QWidget* child);
    [[nodiscard]] const Options& options() const { return m_options; }
    void setOptions(Options options);
    // The fill the card draws (frosting applied).
    [[nodiscard]] QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Options m_options;
    QVBoxLayout* m_layout;
    CachedPainting m_painted;
};

}  // namespace selvo::ui
