#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_parts.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace selvo::ui::wizard_parts {

namespace {

class GlyphBox final : public QWidget {
public:
    GlyphBox(Glyph glyph, int size) : m_glyph(std::move(glyph)), m_size(size) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const ColorScheme& c = RootScope::themeOf(this).colors;
        paintGlyph(p, rect(), m_glyph, c.onSurfaceVariant, m_size);
    }

private:
    Glyph m_glyph;
    int m_size;
};

// A 9:16 box in the highest surface-container colour at 60 %.
class SkeletonCard final : public QWidget {
public:
    SkeletonCard() { setObjectName(QStringLiteral("templateSkeleton")); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return int(width / 0.5625); }
    [[nodiscard]] QSize sizeHint() const override { return {160, heightForWidth(160)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = RootScope::themeOf(this).colors.surfaceContainerHighest;
        fill.setAlphaF(0.6);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

}  // namespace

QWidget* heading(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name.isEmpty() ? QStringLiteral("wizardHeading") : name);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QWidget* bodyText(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name.isEmpty() ? QStringLiteral("wizardBody") : name);
    label->setWordWrap(true);
    return label;
}

QWidget* emptyState(const Glyph& icon, const QString& message, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new GlyphBox(icon, 44), 0, Qt::AlignHCenter);
    auto* text = new QLabel(message);
    text->setObjectName(name + QStringLiteral("Text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
    return box;
}

QWidget* templateSkeletons(int columns)
{
    QList<QWidget*> cards;
    for (int i = 0; i < columns; ++i)
        cards.append(new SkeletonCard);
    auto* grid = new FlexGrid(columns, 12, cards);
    grid->setObjectName(QStringLiteral("templateSkeletons"));
    return grid;
}

}  // namespace selvo::ui::wizard_parts
