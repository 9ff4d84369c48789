#include "selvo_deroruda/src/kit/widgets/date_range/date_picker_sheet.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int narrowWidth = 600;
constexpr double cornerRadius = 20;

// The surface colour with the upper corners rounded.
class SheetSurface final : public QWidget {
public:
    SheetSurface() { setObjectName(QStringLiteral("datePickerSheetSurface")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF r = rect();
        QPainterPath shape;
        shape.moveTo(r.left(), r.bottom() + 1);
        shape.lineTo(r.left(), r.top() + cornerRadius);
        shape.quadTo(r.topLeft(), QPointF(r.left() + cornerRadius, r.top()));
        shape.lineTo(r.right() - cornerRadius, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + cornerRadius));
        shape.lineTo(r.right(), r.bottom() + 1);
        shape.closeSubpath();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, RootScope::themeOf(this).colors.surface);
    }
};

// A 40 x 4 bar with 12 of space above and below.
class SheetHandle final : public QWidget {
public:
    SheetHandle()
    {
        setObjectName(QStringLiteral("datePickerSheetHandle"));
        setFixedHeight(12 + 4 + 12);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF((width() - 40) / 2.0, 12, 40, 4), 2),
                   withOpacity(RootScope::themeOf(this).colors.onSurface, 0.3));
    }
};

}  // namespace

SheetExtents datePickerSheetExtents(int windowWidth)
{
    if (windowWidth < narrowWidth)
        return {0.9, 0.5, 0.95};
    return {0.7, 0.5, 0.9};
}

DatePickerSheet::DatePickerSheet(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("datePickerSheet"));
    m_surface = new SheetSurface;
    m_surface->setParent(this);
    m_surface->installEventFilter(this);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("datePickerSheetBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(child);
    bodyColumn->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("datePickerSheetScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(body);

    auto* column = new QVBoxLayout(m_surface);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetHandle);
    column->addWidget(m_scroll, 1);
}

int DatePickerSheet::windowHeight() const
{
    return window()->height();
}

double DatePickerSheet::extent() const
{
    const SheetExtents bounds = datePickerSheetExtents(window()->width());
    return std::clamp(m_extent.value_or(bounds.initial), bounds.min, bounds.max);
}

QSize DatePickerSheet::sizeHint() const
{
    return {m_surface->sizeHint().width(), heightForWidth(-1)};
}

int DatePickerSheet::heightForWidth(int) const
{
    return int(std::lround(extent() * windowHeight()));
}

void DatePickerSheet::resizeEvent(QResizeEvent* event)
{
    placeSurface();
    QWidget::resizeEvent(event);
}

void DatePickerSheet::placeSurface()
{
    m_surface->setGeometry(0, int(m_overdrag), width(), height());
}

bool DatePickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressY = mouse->globalPosition().y();
        m_pressExtent = extent();
        return true;
    }
    case QEvent::MouseMove:
        if (m_pressY) {
            dragTo(static_cast<QMouseEvent*>(event)->globalPosition().y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressY) {
            release();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DatePickerSheet::dragTo(double globalY)
{
    const double windowH = std::max(1, windowHeight());
    const SheetExtents bounds = datePickerSheetExtents(window()->width());
    const double wanted = m_pressExtent * windowH - (globalY - *m_pressY);
    m_extent = std::clamp(wanted / windowH, bounds.min, bounds.max);
    m_overdrag = std::max(0.0, bounds.min * windowH - wanted);
    updateGeometry();
    if (Route* route = Route::of(this))
        route->relayout();
    placeSurface();
}

void DatePickerSheet::release()
{
    m_pressY.reset();
    // Pulled down past a quarter of the lowest height: let go of the sheet.
    const bool away = m_overdrag > height() / 4.0;
    m_overdrag = 0;
    placeSurface();
    if (away) {
        if (Route* route = Route::of(this))
            route->dismiss();
    }
}

}  // namespace selvo::ui
