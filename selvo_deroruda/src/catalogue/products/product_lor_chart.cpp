#include "selvo_deroruda/src/catalogue/products/product_lor_chart.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"

#include <QPainter>

namespace selvo::ui {

void paintProductLorChart(QPainter& painter, const QRectF& rect, const LiteOrdersReport* report, const QWidget* context)
{
    const Theme& theme = RootScope::themeOf(context);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(rect, 4), withOpacity(theme.colors.surfaceContainerHighest, 0.6));
    paintLorChart(painter, rect.adjusted(4, 4, -4, -4), report, theme.colors.onSurface);
    painter.restore();
}

}  // namespace selvo::ui
