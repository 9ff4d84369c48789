// The type step: five kind cards that rise into place over 2 s.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/frame_steps.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui::landing_wizard {

namespace {

using Type = ProductLandingPageWizardType;

constexpr int kTypeCardGap = 16;

QColor accentOf(Type type)
{
    switch (type) {
    case Type::empty:
        return QColor(0x60, 0x7D, 0x8B);
    case Type::image:
        return QColor(0xE9, 0x1E, 0x63);
    case Type::template_:
        return QColor(0x3F, 0x51, 0xB5);
    case Type::ai:
        return QColor(0x8E, 0x24, 0xAA);
    case Type::aiPlus:
        return QColor(0x00, 0x96, 0x88);
    case Type::custom:
        break;
    }
    return QColor(0x60, 0x7D, 0x8B);
}

double easeOutCubic(double t)
{
    const double u = 1.0 - t;
    return 1.0 - u * u * u;
}

// One line of text centred in `box`, in the paragraph direction given.
void paintLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(box.width());
    layout.endLayout();
    if (line.isValid())
        layout.draw(&p, QPointF(box.left(), box.top() + (box.height() - line.height()) / 2));
}

// Lays `text` out in at most two centred lines inside `box`, the second cut
// with an ellipsis when more follows; `fromBottom` keeps the lines against the
// box's bottom. Each line keeps the direction of the whole text, so a
// bracketed phrase of the other direction keeps its brackets in place.
void paintTwoLines(QPainter& p, const QRectF& box, const QString& text, const QFont& font, bool fromBottom)
{
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    QStringList lines;
    layout.beginLayout();
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        const QString part = i == 0 ? text.mid(line.textStart(), line.textLength()) : text.mid(line.textStart());
        lines << elidedInOwnDirection(QFontMetricsF(metrics), part.simplified(), box.width());
    }
    layout.endLayout();
    const double lineHeight = metrics.height() * 1.2;
    double y = fromBottom ? box.bottom() - lineHeight * lines.size() : box.top();
    for (const QString& line : lines) {
        paintLine(p, QRectF(box.left(), y, box.width(), lineHeight), line, font, direction);
        y += lineHeight;
    }
}

class TypeCard final : public QWidget {
public:
    TypeCard(WizardTypeOption option, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_option(std::move(option)), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("wizardTypeCard_%1").arg(int(m_option.type)));
        setCursor(Qt::PointingHandCursor);
        setProperty("focusRadius", 18);
        chooseOnKeys(this, m_onTap, [this] { return m_selected; });
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setSelected(bool selected)
    {
        if (selected != m_selected) {
            m_selected = selected;
            update();
        }
    }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] Type type() const { return m_option.type; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width * 3 / 2; }
    [[nodiscard]] QSize sizeHint() const override { return {150, 225}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        const QColor accent = accentOf(m_option.type);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_progress);
        const QPointF centre = QRectF(rect()).center();
        const double scale = 0.88 + 0.12 * m_progress;
        p.translate(centre.x(), centre.y() + (1.0 - easeOutCubic(m_progress)) * 150.0);
        p.scale(scale, scale);
        p.translate(-centre.x(), -centre.y());

        const QRectF card = QRectF(rect()).adjusted(4, 4, -4, -4);
        const QPainterPath shape = roundedRect(card, 18);
        if (m_selected)
            paintShadow(p, shape, 8, withOpacity(accent, 0.45));
        p.fillPath(shape, m_selected ? lerp(c.surface, accent, 0.08) : c.surface);
        if (m_selected)
            p.setPen(QPen(accent, 2.5));
        else
            p.setPen(QPen(withOpacity(c.outline, 0.7), 1.2));
        p.drawPath(shape);

        const QRectF inner = card.adjusted(10, 12, -10, -12);
        QFont subtitle = theme.text.bodySmall.font();
        subtitle.setPixelSize(11);
        p.setPen(c.onSurfaceVariant);
        paintTwoLines(p, QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 3), m_option.subtitle,
                      subtitle, false);
        const QRectF icon(card.center().x() - 25, card.center().y() - 25, 50, 50);
        paintGlyph(p, icon, icons::thin(m_option.icon), m_selected ? accent : c.onSurface, 50);
        QFont title = theme.text.labelLarge.font();
        title.setBold(true);
        p.setPen(m_selected ? accent : c.onSurface);
        paintTwoLines(p, QRectF(inner.left(), inner.bottom() - inner.height() / 3, inner.width(), inner.height() / 3),
                      m_option.title, title, true);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    WizardTypeOption m_option;
    std::function<void()> m_onTap;
    bool m_selected = false;
    double m_progress = 0;
};

class WizardTypeStep final : public QWidget {
public:
    WizardTypeStep(WizardContext& wizard, std::function<void(Type)> onChanged, QWidget* parent)
        : QWidget(parent), m_wizard(wizard), m_onChanged(std::move(onChanged))
    {
        setObjectName(QStringLiteral("wizardTypeStep"));
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(12, 16, 12, 16);
        m_box = new QWidget(this);
        outer->addStretch(1);
        outer->addWidget(m_box, 100);
        outer->addStretch(1);
        m_column = new QVBoxLayout(m_box);
        m_column->setContentsMargins(0, 0, 0, 0);
        for (const WizardTypeOption& option : getWizardTypeOptions(parent)) {
            const Type type = option.type;
            m_cards.push_back(new TypeCard(option, [this, type] { choose(type); }, m_box));
        }
        m_entrance = new Animation(RootScope::clockOf(parent), milliseconds(2000), Curve::easeOutCubic, this);
        connect(m_entrance, &Animation::changed, this, [this] { follow(); });
        m_entrance->forward();
        m_column->addStretch(1);
        new WindowResizeWatch(this, [this] { layoutCards(window()->width()); });
        follow();
    }

private:
    void choose(Type type)
    {
        m_onChanged(type);
        follow();
    }
    void follow()
    {
        const double v = m_entrance->value();
        for (std::size_t i = 0; i < m_cards.size(); ++i) {
            m_cards[i]->setSelected(m_cards[i]->type() == m_wizard.state().wizardType);
            m_cards[i]->setProgress(typeCardEntranceProgress(v, int(i)));
        }
    }
    void layoutCards(int windowWidth)
    {
        const int columns = windowWidth >= 600 ? 5 : 2;
        if (columns == m_columns)
            return;
        m_columns = columns;
        const int usable = std::clamp(windowWidth - 24, 280, 900);
        m_box->setMaximumWidth(usable + 48);
        for (TypeCard* card : m_cards)
            card->setParent(m_box);  // the old grid must not take them along
        delete m_grid;
        QList<QWidget*> cells(m_cards.begin(), m_cards.end());
        m_grid = new FlexGrid(columns, kTypeCardGap, cells, std::nullopt, std::nullopt, m_box);
        m_grid->setObjectName(QStringLiteral("wizardTypeGrid"));
        m_column->insertWidget(0, m_grid);
        for (TypeCard* card : m_cards)
            card->show();
    }

    WizardContext& m_wizard;
    std::function<void(Type)> m_onChanged;
    QWidget* m_box;
    QVBoxLayout* m_column;
    std::vector<TypeCard*> m_cards;
    FlexGrid* m_grid = nullptr;
    int m_columns = 0;
    Animation* m_entrance;
};

}  // namespace

std::vector<WizardTypeOption> getWizardTypeOptions(const QObject* context)
{
    const auto& t = ordersTexts(context).productLandingPageWizard().step1();
    return {
        {Type::empty, t.kindEmpty(), t.kindEmptySubtitle(), 0xE464},
        {Type::image, t.kindImage(), t.kindImageSubtitle(), 0xE836},
        {Type::template_, t.kindTemplate(), t.kindTemplateSubtitle(), 0xE1CA},
        {Type::ai, t.kindAi(), t.kindAiSubtitle(), 0xE762},
        {Type::aiPlus, t.kindAiPlus(), t.kindAiPlusSubtitle(), 0xE6A2},
    };
}

double typeCardEntranceProgress(double curve, int index)
{
    return std::clamp(1.6 * curve - 0.2 * index, 0.0, 1.0);
}

QWidget* buildWizardTypeStep(WizardContext& wizard, std::function<void(ProductLandingPageWizardType)> onChanged,
                             QWidget* parent)
{
    return new WizardTypeStep(wizard, std::move(onChanged), parent);
}

}  // namespace selvo::ui::landing_wizard
