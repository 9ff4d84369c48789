#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace selvo::ui {

class GlyphView;

// The inline message card: a tinted, outlined card with an icon, an optional
// title in the alert's colour, and optional subtitle and trailing views.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options m_options;
    QLabel* m_title;
};

}  // namespace selvo::ui
