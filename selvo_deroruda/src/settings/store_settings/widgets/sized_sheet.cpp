#include "selvo_deroruda/src/settings/store_settings/widgets/sized_sheet.h"

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::store_settings {

namespace {

// The sheet's frame: its height is a fraction of the window's.
class SizedSheetFrame final : public QWidget {
public:
    SizedSheetFrame(QWidget* content, SheetHeights heights) : m_heights(heights), m_fraction(heights.initial)
    {
        setObjectName(QStringLiteral("sizedSheetFrame"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_handle = new QWidget(this);
        m_handle->setObjectName(QStringLiteral("sheetDragHandle"));
        m_handle->setFixedHeight(24);
        m_handle->setCursor(Qt::SizeVerCursor);
        m_handle->installEventFilter(this);
        column->addWidget(m_handle);
        content->setParent(this);
        column->addWidget(content, 1);
        setFocusProxy(content);
    }

    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int windowHeight = parentWidget() ? parentWidget()->height() : 800;
        return {400, int(windowHeight * m_fraction)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        path.addRoundedRect(r.adjusted(0, 0, 0, 16), 16, 16);
        p.fillPath(path, theme.colors.surfaceContainerLow.isValid() ? theme.colors.surfaceContainerLow : theme.colors.surface);
        const QRectF grip((width() - 40) / 2.0, 10, 40, 4);
        p.fillPath(roundedRect(grip, 2), withOpacity(theme.colors.onSurfaceVariant, 0.4));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_handle)
            return QWidget::eventFilter(watched, event);
        const int windowHeight = parentWidget() ? std::max(1, parentWidget()->height()) : 800;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressY = static_cast<QMouseEvent*>(event)->globalPosition().y();
            m_pressFraction = m_fraction;
            m_wanted = m_fraction;  // a tap without a drag keeps the sheet
            return true;
        case QEvent::MouseMove:
            if (m_pressY) {
                const double moved = (*m_pressY - static_cast<QMouseEvent*>(event)->globalPosition().y()) / windowHeight;
                m_wanted = m_pressFraction + moved;
                m_fraction = std::clamp(m_wanted, m_heights.min, m_heights.max);
                relayout();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_pressY) {
                m_pressY.reset();
                if (m_wanted < m_heights.min - (m_heights.min / 3.0))
                    if (Route* route = Route::of(this))
                        route->dismiss();
                return true;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void relayout()
    {
        updateGeometry();
        if (parentWidget()) {
            const int h = sizeHint().height();
            setGeometry(x(), parentWidget()->height() - h, width(), h);
        }
    }

    SheetHeights m_heights;
    double m_fraction;
    double m_wanted = 0;
    double m_pressFraction = 0;
    std::optional<double> m_pressY;
    QWidget* m_handle;
};

}  // namespace

Route* openSizedSheet(QWidget* context, QWidget* content, SheetHeights heights)
{
    auto* frame = new SizedSheetFrame(content, heights);
    auto* route = new SheetRoute(Route::Options{}, frame, heights.max);
    route->setObjectName(QStringLiteral("sizedSheet"));
    route->open(OverlayHost::rootOf(context));
    // Content that takes no focus leaves it where the route put it.
    if (content->focusProxy() || content->focusPolicy() != Qt::NoFocus)
        content->setFocus();
    return route;
}

}  // namespace selvo::ui::store_settings
