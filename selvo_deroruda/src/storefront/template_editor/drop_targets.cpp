#include "selvo_deroruda/src/storefront/template_editor/drop_targets.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"

#include <QPainter>

#include <algorithm>

namespace selvo::ui {

using template_doc::DragDropSession;
using template_doc::DragDropValidator;
using template_doc::DragPayload;
using template_doc::DropTargetInfo;

QPainterPath zigZagPath(const QSizeF& size, double amplitude, double step)
{
    QPainterPath path;
    const double width = size.width();
    const double middle = size.height() / 2;
    if (width <= 0 || size.height() <= 0)
        return path;
    path.moveTo(0, middle);
    int tooth = 0;
    for (double x = 0; x < width; x += step, ++tooth) {
        const double peak = tooth % 2 == 0 ? middle - amplitude : middle + amplitude;
        path.lineTo(std::min(x + step / 2, width), peak);
        path.lineTo(std::min(x + step, width), middle);
    }
    return path;
}

void paintDropIndicator(QPainter& painter, const QRectF& rect, const QColor& primary)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath bar = roundedRect(rect, 2);
    // The shadow: offset (0, 2), a 4 px blur, primary at 30 %.
    for (int spread = 2; spread >= 1; --spread) {
        const QRectF blur = rect.translated(0, 2).adjusted(-spread, -spread / 2.0, spread, spread / 2.0);
        painter.fillPath(roundedRect(blur, 2 + spread), withOpacity(primary, 0.3 / (spread + 1)));
    }
    painter.fillPath(bar, primary);
    painter.restore();
}

std::optional<DragPayload> acceptedPayload(const QMimeData* data, const DropTargetInfo& info)
{
    // Another program's drag, or one this process no longer runs, never reaches the validator.
    std::optional<DragPayload> payload = DragDropSession::payloadOf(data);
    if (!payload || !DragDropValidator::canAccept(*payload, info))
        return std::nullopt;
    return payload;
}

void applyDrop(const QObject* where, const DragPayload& payload, const DropTargetInfo& info)
{
    if (template_doc::TemplateEditorController* controller = template_doc::TemplateEditorScope::maybeOf(where))
        template_doc::DropHandler(*controller).handleDrop(payload, info);
}

}  // namespace selvo::ui
