#include "selvo_deroruda/src/catalogue/landing_wizard/ai_step_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

QLabel* aiStepLabel(const QString& text, const QColor& color, bool bold, QWidget* parent, int pixelSize)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QFont font = label->font();
    if (bold)
        font.setWeight(QFont::DemiBold);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QVBoxLayout* centredStepColumn(QWidget* host, int maxWidth, int spacing)
{
    auto* outer = new QHBoxLayout(host);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* content = new QWidget(host);
    content->setMaximumWidth(maxWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addStretch(1);
    outer->addWidget(content, 100);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace selvo::ui::landing_wizard
