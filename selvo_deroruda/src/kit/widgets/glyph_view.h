#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QPainter>
#include <QWidget>

namespace selvo::ui {

// A fixed-size widget showing one glyph.
class GlyphView final : public QWidget {
    Q_OBJECT
public:
    GlyphView(Glyph glyph, QColor color, int size, QWidget* parent = nullptr)
        : QWidget(parent), m_glyph(std::move(glyph)), m_color(color), m_size(size)
    {
        setFixedSize(size, size);
    }
    void setGlyph(Glyph glyph)
    {
        m_glyph = std::move(glyph);
        update();
    }
    void setColor(QColor color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintGlyph(p, rect(), m_glyph, m_color, m_size, isRightToLeft());
    }

private:
    Glyph m_glyph;
    QColor m_color;
    int m_size;
};

}  // namespace selvo::ui
