#include "selvo_deroruda/src/catalogue/products/products_dialog_frame.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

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
