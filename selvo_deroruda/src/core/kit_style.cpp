#include "selvo_deroruda/src/core/kit_style.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QRawFont>
#include <QStyleFactory>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo::ui {

KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("kit"));
}

namespace {

constexpr const char* kLeadingProperty = "kitLeadingAlignment";
constexpr int kMinimumButtonHeight = 40;

// A start-aligned label of a right-to-left layout placed on the right,
// absolutely; back on its text's side when the layout turns left to right
// (where an Arabic text of a French screen keeps standing on the right).
void alignToLayoutStart(QLabel* label)
{
    const Qt::Alignment alignment = label->alignment();
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    const bool ours = label->property(kLeadingProperty).toBool();
    if (alignment & Qt::AlignAbsolute) {
        if (!ours)
            return;  // placed on an absolute side by its maker
    } else if (horizontal != Qt::AlignLeft && horizontal != 0) {
        return;  // centred, justified or at the end
    }
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    if (label->layoutDirection() == Qt::RightToLeft) {
        label->setProperty(kLeadingProperty, true);
        const Qt::Alignment wanted = Qt::AlignAbsolute | Qt::AlignRight | vertical;
        if (wanted != alignment)
            label->setAlignment(wanted);
    } else if (ours) {
        label->setProperty(kLeadingProperty, false);
        label->setAlignment(Qt::AlignLeft | vertical);
    }
}

// A wrapped right-to-left text that holds left-to-right words, each line placed
// by where its glyphs are drawn. Qt places a line from its advance less its
// trailing space, assuming the space is drawn at the line's left; a line that
// breaks inside a Latin run draws it elsewhere, and the line ran one space past
// the left edge ("Orders" cut to "rders"). False when Qt's own drawing holds.
bool drawMixedRightToLeftWrapped(QPainter* painter, const QRect& rect, int flags, const QString& text)
{
    if (!(flags & Qt::TextWordWrap) || (flags & Qt::AlignJustify) || painter->layoutDirection() != Qt::RightToLeft ||
        text.contains(QLatin1Char('\t')) ||
        (text.contains(QLatin1Char('&')) && (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic))))
        return false;
    const bool mixed = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirL || c.direction() == QChar::DirLRE || c.direction() == QChar::DirLRO;
    });
    if (!mixed)
        return false;
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, painter->font(), painter->device());
    QTextOption option;
    option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    // Lines as Qt lays them for the same rectangle, so the label's height fits.
    const qreal leading = QFontMetricsF(painter->font(), painter->device()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0, rect.width()));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal y = rect.y();
    if (flags & Qt::AlignBottom)
        y += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    const bool clip = !(flags & Qt::TextDontClip) && (height > rect.height() || layout.maximumWidth() > rect.width());
    painter->save();
    if (clip)
        painter->setClipRect(rect, Qt::IntersectClip);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        int length = line.textLength();
        while (length > 0 && laid.at(line.textStart() + length - 1).isSpace())
            --length;
        // Where the trailing spaces are drawn decides where the words are.
        const qreal advance = line.horizontalAdvance();
        qreal left = 0;
        qreal right = advance;
        if (length < line.textLength()) {
            qreal spacesAt = std::numeric_limits<qreal>::max();
            qreal spaces = 0;
            for (const QGlyphRun& run : line.glyphRuns(line.textStart() + length, line.textLength() - length)) {
                for (const QPointF& at : run.positions())
                    spacesAt = std::min(spacesAt, at.x());
                for (const QPointF& step : run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()))
                    spaces += step.x();
            }
            if (spacesAt < spaces / 2) {
                left = spaces;  // at the left, as Qt assumes
                right = advance + spaces;
            } else if (spacesAt < advance - spaces / 2) {
                right = advance + spaces;  // between the words
            }
        }
        qreal x = rect.x() - left;
        if (flags & Qt::AlignRight)
            x = rect.x() + rect.width() - right;
        else if (flags & Qt::AlignHCenter)
            x = rect.x() + (rect.width() - (right - left)) / 2 - left;
        line.draw(painter, QPointF(x, y));
    }
    painter->restore();
    return true;
}

}  // namespace

void KitStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Buttons of the kit's windows are at least 40 high, unless their maker
    // fixed a smaller height (a style sheet's min-height would win over it).
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        const bool kitWindow = !button->window()->styleSheet().isEmpty();
        if (kitWindow && button->minimumHeight() < kMinimumButtonHeight &&
            button->maximumHeight() >= kMinimumButtonHeight)
            button->setMinimumHeight(kMinimumButtonHeight);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        alignToLayoutStart(label);
        label->removeEventFilter(this);
        label->installEventFilter(this);
    }
}

void KitStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const
{
    // A painter starts in the application's direction, whatever its widget's.
    const QPaintDevice* device = painter->device();
    const auto* widget = device && device->devType() == QInternal::Widget ? static_cast<const QWidget*>(device) : nullptr;
    const Qt::LayoutDirection before = painter->layoutDirection();
    if (widget)
        painter->setLayoutDirection(widget->layoutDirection());
    bool drawn = false;
    if (enabled && !text.isEmpty()) {
        const QPen pen = painter->pen();
        if (textRole != QPalette::NoRole)
            painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
        drawn = drawMixedRightToLeftWrapped(painter, rect, flags, text);
        painter->setPen(pen);
    }
    if (!drawn)
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    painter->setLayoutDirection(before);
}

bool KitStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        if (auto* label = qobject_cast<QLabel*>(watched))
            alignToLayoutStart(label);
    return QProxyStyle::eventFilter(watched, event);
}

void installKitStyle(QApplication* application)
{
    if (!application || qobject_cast<KitStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new KitStyle);
}

QString dropDownArrowImage(const QColor& colour)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("selvo-kit-images"));
    const QString path =
        QDir(dir).filePath(QStringLiteral("drop-down-%1.png").arg(colour.rgba(), 8, 16, QLatin1Char('0')));
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(dir);
    // A rounded chevron, drawn at twice the size the sheet shows it.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(colour, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath chevron;
        chevron.moveTo(9, 12.5);
        chevron.lineTo(16, 19.5);
        chevron.lineTo(23, 12.5);
        p.drawPath(chevron);
    }
    QSaveFile file(path);  // written whole or not at all: other programs may read it at once
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
        file.commit();
    return path;
}

QString sliderFillRules(Qt::LayoutDirection direction, const QString& fill, const QString& fillDisabled)
{
    const QString page = direction == Qt::RightToLeft ? QStringLiteral("add-page") : QStringLiteral("sub-page");
    QString rules = QStringLiteral("QSlider::%1:horizontal { %2 }").arg(page, fill);
    if (!fillDisabled.isEmpty())
        rules += QStringLiteral("QSlider::%1:horizontal:disabled { %2 }").arg(page, fillDisabled);
    return rules;
}

}  // namespace selvo::ui
