#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace selvo::ui {

namespace {

bool hasEmojiFace()
{
    static const bool emoji = hasFontFamily(emojiFamily());
    return emoji;
}

// `rows` horizontal stripes of `colors`, repeated, over `flag`.
void paintStripes(QPainter& p, const QRectF& flag, int rows, std::initializer_list<QColor> colors)
{
    const double height = flag.height() / rows;
    for (int i = 0; i < rows; ++i)
        p.fillRect(QRectF(flag.left(), flag.top() + i * height, flag.width(), height), *(colors.begin() + i % colors.size()));
}

}  // namespace

QFont flagFont(double pixelSize)
{
    // One family: Qt works out a font's system fallbacks as soon as it names
    // a second family, a sort of every installed font.
    QFont font(hasEmojiFace() ? emojiFamily() : textFamily());
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

bool paintFlagPicture(QPainter& p, const QRectF& box, const QString& flag, double pixelSize)
{
    const bool arabic = flag == QString::fromUtf8(kArabicFlag);
    const bool english = flag == QString::fromUtf8(kEnglishFlag);
    const bool french = flag == QString::fromUtf8(kFrenchFlag);
    if (!arabic && !english && !french)
        return false;
    const double width = std::min({pixelSize, box.width(), box.height() * 4 / 3});
    const double height = width * 3 / 4;
    QRectF rect(0, 0, width, height);
    rect.moveCenter(box.center());
    QPainterPath outline;
    outline.addRoundedRect(rect, width / 12, width / 12);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(outline, Qt::IntersectClip);
    if (arabic) {
        paintStripes(p, rect, 3, {QColor(0x00, 0x00, 0x00), QColor(0xff, 0xff, 0xff), QColor(0x00, 0x7a, 0x3d)});
        const QPointF hoist[] = {rect.topLeft(), rect.bottomLeft(), QPointF(rect.left() + width * 0.45, rect.center().y())};
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xce, 0x11, 0x26));
        p.drawPolygon(hoist, 3);
    } else if (english) {
        paintStripes(p, rect, 13, {QColor(0xb2, 0x22, 0x34), QColor(0xff, 0xff, 0xff)});
        const QRectF canton(rect.topLeft(), QSizeF(width * 0.42, height * 7 / 13));
        p.fillRect(canton, QColor(0x3c, 0x3b, 0x6e));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xff, 0xff));
        const double star = std::max(0.6, canton.height() / 14);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                p.drawEllipse(QPointF(canton.left() + canton.width() * (column + 0.5) / 3,
                                      canton.top() + canton.height() * (row + 0.5) / 3),
                              star, star);
        }
    } else {
        const QColor colors[] = {QColor(0x00, 0x55, 0xa4), QColor(0xff, 0xff, 0xff), QColor(0xef, 0x41, 0x35)};
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(rect.left() + i * width / 3, rect.top(), width / 3, height), colors[i]);
    }
    p.setClipping(false);
    // The white parts stay apart from a white card.
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
    return true;
}

// The languages' flags are painted on every system: Windows' own emoji face
// has no flags (a colour face installed beside it may draw nothing through
// Qt's font engines there), and elsewhere the emoji face's first use, its
// colour bitmaps decoded, cost the first frame.
void paintFlag(QPainter& p, const QRectF& box, const QString& flag, double pixelSize)
{
    if (paintFlagPicture(p, box, flag, pixelSize))
        return;
    p.save();
    p.setFont(flagFont(pixelSize));
    p.drawText(box, Qt::AlignCenter, flag);
    p.restore();
}

QIcon flagIcon(const QString& flag, double pixelSize)
{
    constexpr double ratio = 2;
    const QSizeF size(pixelSize, pixelSize * 3 / 4);
    QPixmap picture((size * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const bool known = paintFlagPicture(p, QRectF(QPointF(), size), flag, pixelSize);
    p.end();
    return known ? QIcon(picture) : QIcon();
}

void showFlag(QLabel* label, const QString& flag, double pixelSize)
{
    label->setText(flag);
    label->setFont(flagFont(pixelSize));
    if (const QIcon icon = flagIcon(flag, pixelSize); !icon.isNull())
        label->setPixmap(icon.pixmap(QSize(qRound(pixelSize), qRound(pixelSize * 3 / 4)), label->devicePixelRatioF()));
}

}  // namespace selvo::ui
