#include "selvo_deroruda/src/analytics/analytics/status_pie.h"

#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"
#include "selvo_deroruda/src/kit/charts/pie_chart.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvo::ui::analytics {

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// One status tile, painted: icon square and count, name and share chip, bar.
class StatusTile final : public QWidget {
public:
    StatusTile(int status, std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent), m_status(status), m_onTap(std::move(onTap))
    {
        setFixedSize(160, 80);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("statusTile_") + QLatin1String(kStatusNames[std::size_t(status)]));
    }
    void setFigures(std::int64_t count, int percent)
    {
        m_count = count;
        m_percent = percent;
        update();
    }
    [[nodiscard]] std::int64_t count() const { return m_count; }
    [[nodiscard]] int percent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const QColor color = statusColor(m_status);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = isRightToLeft();
        // Hairlines on the end edge and the bottom.
        p.setPen(QPen(withAlpha(Qt::gray, 0.2), 1));
        const double endX = rtl ? 0.5 : width() - 0.5;
        p.drawLine(QPointF(endX, 0), QPointF(endX, height()));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
        const auto place = [&](QRectF r) { return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r; };
        // Icon square and count.
        const QRectF square = place(QRectF(box.left(), box.top(), 28, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(color, 0.1));
        p.drawRoundedRect(square, 8, 8);
        paintGlyph(p, square, icons::rounded(statusGlyph(m_status).toLatin1().constData()), color, 20, rtl);
        QFont font = this->font();
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(theme.colors.onSurface);
        p.drawText(place(QRectF(box.left() + 40, box.top(), box.width() - 40, 28)),
                   Qt::AlignVCenter | startSide(layoutDirection()), QString::number(m_count));
        // Name and share chip.
        font.setPixelSize(10);
        font.setWeight(QFont::DemiBold);
        const QString share = QString::number(m_percent) + QLatin1Char('%');
        const double chipWidth = QFontMetricsF(font).horizontalAdvance(share) + 12;
        const QRectF chip = place(QRectF(box.right() - chipWidth, box.top() + 34, chipWidth, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(color, 0.1));
        p.drawRoundedRect(chip, 8, 8);
        p.setFont(font);
        p.setPen(color);
        p.drawText(chip, Qt::AlignCenter, share);
        font.setWeight(QFont::Medium);
        p.setFont(font);
        p.setPen(withAlpha(theme.colors.onSurface, 0.7));
        const QRectF nameBox = place(QRectF(box.left(), box.top() + 34, box.width() - chipWidth - 4, 17));
        p.drawText(nameBox, Qt::AlignVCenter | startSide(layoutDirection()),
                   elidedInOwnDirection(QFontMetricsF(font), QLatin1String(kStatusNames[std::size_t(m_status)]), nameBox.width()));
        // The bar fills from the start edge.
        const QRectF track(box.left(), box.bottom() - 4, box.width(), 4);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(color, 0.2));
        p.drawRoundedRect(track, 2, 2);
        p.setBrush(color);
        p.drawRoundedRect(place(QRectF(track.left(), track.top(), track.width() * m_percent / 100.0, 4)), 2, 2);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap(m_status);
    }

private:
    int m_status;
    std::function<void(int)> m_onTap;
    std::int64_t m_count = 0;
    int m_percent = 0;
};

// The disc under the pie's hole, with "All" over the total.
class PieArea final : public QWidget {
public:
    explicit PieArea(QWidget* parent) : QWidget(parent) {}
    void setCentre(Wording all, std::int64_t total)
    {
        m_all = std::move(all);
        m_total = total;
        update();
    }
    [[nodiscard]] QString centre() const { return m_all.in(RootScope::translationsOf(this)); }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            update();
    }
    void paintEvent(QPaintEvent*) override
    {
        const QColor primary = RootScope::themeOf(this).colors.primary;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const QRectF disc(c.x() - 67, c.y() - 67, 134, 134);
        for (int i = 6; i > 0; --i) {  // the soft shadow, 6 down
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(primary, 0.3 / 6));
            p.drawEllipse(disc.translated(0, 6).adjusted(-i, -i, i, i));
        }
        QLinearGradient gradient(disc.topLeft(), disc.bottomRight());
        gradient.setColorAt(0, primary);
        gradient.setColorAt(1, withAlpha(primary, 0.8));
        p.setBrush(gradient);
        p.drawEllipse(disc);
        QFont font = this->font();
        font.setPixelSize(16);
        font.setWeight(QFont::Medium);
        p.setFont(font);
        p.setPen(withAlpha(Qt::white, 0.9));
        p.drawText(QRectF(disc.left(), c.y() - 34, disc.width(), 24), Qt::AlignCenter, centre());
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(disc.left(), c.y() - 8, disc.width(), 40), Qt::AlignCenter, QString::number(m_total));
    }

private:
    Wording m_all;
    std::int64_t m_total = 0;
};

}  // namespace

StatusPieView::StatusPieView(std::function<void(int status)> onTileTap, QWidget* parent)
    : QWidget(parent), m_onTileTap(std::move(onTileTap))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        const auto tap = [this](int status) {
            if (m_onTileTap)
                m_onTileTap(status);
        };
        QWidget* tile = new StatusTile(i, tap, row);
        m_tiles[std::size_t(i)] = tile;
        tapOnKeys(tile, [tap, i] { tap(i); });
        setArrowRowMember(tile);
        tile->installEventFilter(this);
        rowLayout->addWidget(tile);
    }
    setStripStop(m_tiles.front());
    auto* strip = new ScrollableArea(Qt::Horizontal, row, this);
    strip->setObjectName(QStringLiteral("statusStrip"));
    strip->setFixedHeight(80);
    column->addWidget(strip);

    m_area = new QStackedWidget(this);
    m_area->setFixedHeight(250);
    auto* area = new PieArea(m_area);
    m_pieArea = area;
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_pie = new charts::PieChart(area);
    m_pie->setObjectName(QStringLiteral("statusPie"));
    m_pie->setCentreSpace(70);
    m_pie->setGap(3);
    m_pie->onTouch = [this](std::optional<int> index) {
        const int next = index.value_or(0);
        if (next == m_highlighted)
            return;
        m_highlighted = next;
        refreshSections();
    };
    areaLayout->addWidget(m_pie);
    m_noData = new QWidget(m_area);
    m_area->addWidget(area);
    m_area->addWidget(m_noData);
    column->addWidget(m_area);
}

// The strip is one Tab stop, the tile the keys reached (else the first);
// Left and Right walk the tiles in reading order.
bool StatusPieView::eventFilter(QObject* watched, QEvent* event)
{
    const auto at = std::find(m_tiles.begin(), m_tiles.end(), watched);
    if (at == m_tiles.end())
        return QWidget::eventFilter(watched, event);
    QWidget* tile = *at;
    switch (event->type()) {
    case QEvent::FocusIn:
        setStripStop(tile);
        // Once the strip's own answer to the focus is done.
        QMetaObject::invokeMethod(tile, [tile] {
            if (tile->hasFocus())
                scrollIntoView(tile);
        }, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut:
        setStripStop(m_tiles.front());  // a tile reached next takes it back
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        if (!arrow || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        const bool onward = (key->key() == Qt::Key_Right) != (tile->layoutDirection() == Qt::RightToLeft);
        const auto next = (at - m_tiles.begin()) + (onward ? 1 : -1);
        if (next >= 0 && next < std::ssize(m_tiles))  // else the row's end
            m_tiles[std::size_t(next)]->setFocus(Qt::OtherFocusReason);
        key->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void StatusPieView::setStripStop(QWidget* stop)
{
    for (QWidget* tile : m_tiles)
        tile->setFocusPolicy(tile == stop ? Qt::TabFocus : Qt::NoFocus);
}

QWidget* StatusPieView::tile(int status) const
{
    return m_tiles[std::size_t(status)];
}

bool StatusPieView::showsNoData() const
{
    return m_area->currentWidget() == m_noData;
}

QString StatusPieView::centreText() const
{
    return static_cast<PieArea*>(m_pieArea)->centre();
}

void StatusPieView::setCounts(const StatusCounts& counts, std::int64_t total, Texts texts)
{
    m_counts = counts;
    m_total = total;
    for (int i = 0; i < 7; ++i)
        static_cast<StatusTile*>(m_tiles[std::size_t(i)])->setFigures(counts[std::size_t(i)],
                                                                      sharePercent(counts[std::size_t(i)], total));
    static_cast<PieArea*>(m_pieArea)->setCentre(texts.all, total);
    delete m_noData;
    m_noData = makeMessage("pie_chart", total == 0 ? QColor(0xF44336) : Qt::gray, texts.noData, {}, m_area);
    m_noData->setObjectName(QStringLiteral("pieNoData"));
    m_area->addWidget(m_noData);
    m_area->setCurrentWidget(total == 0 ? m_noData : m_pieArea);
    refreshSections();
}

void StatusPieView::refreshSections()
{
    std::vector<charts::PieSection> sections;
    for (int i = 0; i < 7; ++i) {
        const std::int64_t count = m_counts[std::size_t(i)];
        const bool highlighted = i == m_highlighted;
        charts::PieSection section{.value = m_total > 0 ? 100.0 * double(count) / double(m_total) : 0,
                                   .color = statusColor(i),
                                   .radius = highlighted ? 50.0 : 40.0};
        if (showsBadge(count, m_total, highlighted))
            section.badge = statusBadgeText(count, m_total, i);
        sections.push_back(section);
    }
    m_pie->setSections(std::move(sections));
}

// --- the arrow orbit --------------------------------------------------------------

class ArrowOverlay final : public QWidget {
public:
    explicit ArrowOverlay(AnimatedArrowWidget* owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const auto& trail = m_owner->m_trail;
        const auto n = double(trail.size());
        for (std::size_t i = 0; i + 1 < trail.size(); ++i) {
            QColor blue(0x21, 0x96, 0xF3);
            blue.setAlpha(int(std::lround(double(i) / n * 0.5 * 255)));
            p.setPen(QPen(blue, 2));
            p.drawLine(c + trail[i], c + trail[i + 1]);
        }
        const QPointF a = m_owner->m_arrow;
        const double s = std::max(1, std::min(m_owner->m_child->width(), m_owner->m_child->height()));
        const double d = std::hypot(a.x(), a.y());
        const double q = std::max(1.5 * s - 0.18 * s, 1.0);
        const double k = std::clamp((d - q) / (1.5 * s + 0.18 * s - q), 0.0, 1.0);
        p.translate(c + a);
        p.rotate((std::atan2(-a.y(), -a.x()) + std::numbers::pi / 2) * 180 / std::numbers::pi);
        p.scale(0.9 + 0.3 * k, 0.9 + 0.3 * k);
        // An arrow pointing up, 60 × 60.
        QPainterPath arrow;
        arrow.moveTo(0, -22);
        arrow.lineTo(13, 0);
        arrow.lineTo(5, 0);
        arrow.lineTo(5, 20);
        arrow.lineTo(-5, 20);
        arrow.lineTo(-5, 0);
        arrow.lineTo(-13, 0);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(RootScope::themeOf(this).colors.primary);
        p.drawPath(arrow);
    }

private:
    AnimatedArrowWidget* m_owner;
};

AnimatedArrowWidget::AnimatedArrowWidget(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_frames(this, [this] { tick(); }, SeenFrames::Options{})
{
    child->setParent(this);
    m_overlay = new ArrowOverlay(this);
    m_frames.start();
}

AnimatedArrowWidget::~AnimatedArrowWidget() = default;

void AnimatedArrowWidget::showEvent(QShowEvent*)
{
    tick();
}

void AnimatedArrowWidget::resizeEvent(QResizeEvent*)
{
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    tick();
}

void AnimatedArrowWidget::tick()
{
    const std::int64_t nowMs = RootScope::clockOf(this)->now().count();
    if (m_startMs < 0)
        m_startMs = nowMs;
    const double t = double((nowMs - m_startMs) % 5000) / 5000.0;
    const QSize size = m_child->sizeHint();
    const double r = size.width() > 0 && size.height() > 0 ? std::min(size.width(), size.height()) : 100;
    const double theta = 2 * std::numbers::pi * t;
    m_arrow = QPointF(1.5 * r * std::cos(theta), 1.5 * r * std::sin(theta) + 0.18 * r * std::sin(3 * theta + std::numbers::pi / 4));
    m_trail.push_back(m_arrow);
    if (m_trail.size() > 101)
        m_trail.erase(m_trail.begin());
    const QPointF shift(2 * std::sin(10 * std::numbers::pi * t), 2 * std::cos(10 * std::numbers::pi * t));
    const double pulse = 1 + 0.1 * std::sin(4 * std::numbers::pi * t);
    const QSize childSize = (size.isValid() ? QSizeF(size) : QSizeF(60, 60)).operator*=(pulse).toSize();
    m_child->setGeometry(QRect(QPoint(int(width() / 2.0 - childSize.width() / 2.0 + shift.x()),
                                      int(height() / 2.0 - childSize.height() / 2.0 + shift.y())),
                               childSize));
    m_overlay->update();
}

void AnimatedArrowWidget::paintEvent(QPaintEvent*) {}

}  // namespace selvo::ui::analytics
