#pragma once

// The first text a process draws registers the bundled fonts and loads the font
// configuration with its fallback families, and the first icon opens the icon
// font (together about 0.3 s here). The application
// pays it for its first frame, long before any dialog opens; a benchmark pays it
// here, before its probe starts, so that it is not counted as a stall of the
// work it measures.
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace selvo::bench {

inline void warmUpTextDrawing()
{
    ui::ensureFontsLoaded();
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const bool bold : {false, true}) {
        QFont font = painter.font();
        font.setBold(bold);
        painter.setFont(font);
        painter.drawText(image.rect(), QStringLiteral("Commande 0550 — الطلبية رقم ١٢ ✓"));
    }
    // And the icon font, which every screen draws from.
    (void)ui::glyphIcon(ui::icons::close(), Qt::black, 20).pixmap(20, 20);
}

}  // namespace selvo::bench
