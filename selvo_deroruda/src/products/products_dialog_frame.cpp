#include "selvo_deroruda/src/products/products_dialog_frame.h"

#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"

#include <QPainter>

namespace selvo::ui {

void ProductsDialogCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), 20), theme.colors.surfaceContainerLow);
}

}  // namespace selvo::ui
