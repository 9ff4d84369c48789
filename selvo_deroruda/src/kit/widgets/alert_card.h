#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QColor>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace selvo::ui {

class GlyphView;

// The inline message card: a tinted, outlined card with an icon, an optional
// title in the alert's colour, and optional subtitle and trailing views. In a
// narrow card the trailing view goes under the texts, so they keep the width.
class AlertCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Glyph icon;
        QColor color;
        QString title;                 // empty: none
        QWidget* subtitle = nullptr;
        QWidget* trailing = nullptr;
        double radius = 12;
    };
    explicit AlertCard(Options options, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool hasTitle() const;
    [[nodiscard]] bool trailingBelow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitTrailing();
    void placeTrailing(bool below);

    Options m_options;
    QGridLayout* m_grid;
    QLabel* m_title;
    bool m_below = false;
};

}  // namespace selvo::ui
