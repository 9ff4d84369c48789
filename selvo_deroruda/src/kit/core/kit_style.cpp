#include "selvo_deroruda/src/kit/core/kit_style.h"

#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include "selvo_deroruda/src/kit/core/bidi.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QAbstractSpinBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSaveFile>
#include <QStandardPaths>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTabBar>
#include <QTextBrowser>

#include <array>

namespace selvo::ui {

KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("kit"));
}

namespace {

constexpr const char* kLeadingProperty = "kitLeadingAlignment";
constexpr const char* kTabIsTextProperty = "kitTabIsText";
constexpr const char* kLiteralTextProperty = "kitLiteralText";
constexpr const char* kShowsStartProperty = "kitShowsStart";
constexpr const char* kUserInputProperty = "kitUserInput";
constexpr const char* kStartShownProperty = "kitStartShown";
constexpr int kMinimumButtonHeight = 40;
constexpr int kCheckSquareSize = 18;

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

// An ampersand of a translation or of the platform's data ("Pixel & CAPI
// Setup") read as written: doubled, so Qt neither underlines the letter after
// it, nor measures the text without it, nor takes it as a shortcut key.
// The text set last is noted, so it is doubled once.
template <typename Holder>
void keepAmpersands(Holder* holder, QObject* noteOn)
{
    const QString text = holder->text();
    if (!text.contains(QLatin1Char('&')) || noteOn->property(kLiteralTextProperty).toString() == text)
        return;
    QString literal = text;
    literal.replace(QLatin1Char('&'), QLatin1String("&&"));
    noteOn->setProperty(kLiteralTextProperty, literal);
    holder->setText(literal);
}

// A drop-down's list is a window of its own, which takes the application's
// direction: it takes the drop-down's (a right-to-left panel of a French window).
void listInDropDownsDirection(QComboBox* box)
{
    if (QAbstractItemView* view = box->view(); view && view->window() != box->window())
        view->window()->setLayoutDirection(box->layoutDirection());
}

// The list is made on its first opening: asked for at the polish, every
// drop-down of a page built its pop-up before the page's first frame.
void listInDirectionIfMade(QComboBox* box)
{
    if (box->findChild<QAbstractItemView*>())
        listInDropDownsDirection(box);
}

// What opens a drop-down's list: a press on it or a key.
bool mayOpenList(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::KeyPress;
}

// Qt's own dialogs (the colour picker) write their texts with shortcut marks.
bool inQtsOwnDialog(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QDialog*>(w) && w->metaObject()->className()[0] == 'Q')
            return true;
    return false;
}

// Qt's own menus write their texts with shortcut marks too: the edit menu of
// a text field ("&Undo", "Cu&t"; a line's is named, a multi-line box's is its
// child) and the menus of its own dialogs.
bool isQtsOwnMenu(const QWidget* menu)
{
    const QWidget* owner = menu->parentWidget();
    return menu->objectName() == QLatin1String("qt_edit_menu") || qobject_cast<const QPlainTextEdit*>(owner) ||
           qobject_cast<const QTextEdit*>(owner) || inQtsOwnDialog(menu);
}

// Read as each action comes: a menu is polished before its maker names it.
void keepAmpersandsOfActions(QWidget* menu)
{
    if (isQtsOwnMenu(menu))
        return;
    for (QAction* action : menu->actions())
        keepAmpersands(action, action);
}

// Whether `widget` is drawn as under the pointer (a hovered handle, button or
// tab), which a move away from under a still pointer leaves so.
bool drawsHover(const QObject* widget)
{
    return qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

// The holder Qt puts a scroll area's own bar in, which moves with the bar in it.
bool holdsScrollAreaBar(const QObject* widget)
{
    return widget->objectName().startsWith(QLatin1String("qt_scrollarea_"));
}

// Qt tells a widget the pointer left only when the pointer moves: one that a
// layout moved, resized or turned round (a language switch lays the window
// out mirrored, the scroll bars go to the other side) went on drawing itself
// hovered. It is told where the pointer is now: gone, or over which part.
void followStillPointer(QWidget* widget)
{
    if (!widget->testAttribute(Qt::WA_UnderMouse) || !widget->isVisible())
        return;
    const QPointF global = QCursor::pos(widget->screen());
    const QPointF local = widget->mapFromGlobal(global);
    const bool hover = widget->testAttribute(Qt::WA_Hover);
    if (widget->rect().contains(local.toPoint())) {
        if (hover) {
            QHoverEvent moved(QEvent::HoverMove, local, global, local);
            QCoreApplication::sendEvent(widget, &moved);
        }
        return;
    }
    widget->setAttribute(Qt::WA_UnderMouse, false);
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &left);
    if (hover) {
        QHoverEvent hoverLeft(QEvent::HoverLeave, local, global, local);
        QCoreApplication::sendEvent(widget, &hoverLeft);
    }
    widget->update();
}

// A value the program put in a field shows its start: Qt puts the cursor
// after the last letter, so a long address read "…gmail.com". Not while the
// field is in use (focused, or handling what the user types, clicks or drops)
// nor over a selection the program made.
void showStart(QLineEdit* field)
{
    if (field->hasFocus() || field->property(kUserInputProperty).toBool() || field->hasSelectedText() ||
        field->cursorPosition() == 0 || field->cursorPosition() != field->text().size())
        return;
    field->setCursorPosition(0);
    field->setProperty(kStartShownProperty, true);
}

// Once the field is used, the cursor the start was shown with goes back
// after the value, where Qt had it: the keys, or the focus given by the
// program or Tab, go on from there; a click puts it where it lands.
void endShownStart(QLineEdit* field, bool clicked)
{
    if (!field->property(kStartShownProperty).toBool())
        return;
    field->setProperty(kStartShownProperty, false);
    if (!clicked && field->cursorPosition() == 0 && !field->hasSelectedText())
        field->setCursorPosition(field->text().size());
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

void showStartOfSetTexts(QLineEdit* field)
{
    if (qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
        return;  // a spin box keeps its own cursor
    showStart(field);
    if (field->property(kShowsStartProperty).toBool())
        return;
    field->setProperty(kShowsStartProperty, true);
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { showStart(field); });
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [field] { showStart(field); });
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
    // A scroll area of fields (a page, a form's body) is no Tab stop that
    // shows nothing: Tab goes to its fields and scrolls to them.
    if (qobject_cast<QScrollArea*>(widget) && widget->focusPolicy() == Qt::StrongFocus)
        widget->setFocusPolicy(Qt::NoFocus);
    // Tab moves on from a multi-line form box (a browser keeps Tab for its links).
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
        box->setTabChangesFocus(!box->property(kTabIsTextProperty).toBool());
    else if (auto* rich = qobject_cast<QTextEdit*>(widget); rich && !qobject_cast<QTextBrowser*>(widget))
        rich->setTabChangesFocus(true);
    // Watched once, however often polished: later changes are followed in eventFilter.
    const auto watch = [this](QWidget* watched) {
        watched->removeEventFilter(this);
        watched->installEventFilter(this);
    };
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        alignToLayoutStart(label);
        watch(label);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !inQtsOwnDialog(button)) {
        keepAmpersands(button, button);
        watch(button);
    }
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        listInDirectionIfMade(box);
        watch(box);
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        keepAmpersandsOfActions(menu);
        watch(menu);
    }
    if (qobject_cast<QScrollBar*>(widget) || qobject_cast<QTabBar*>(widget))
        watch(widget);
    if (qobject_cast<QScrollBar*>(widget) && widget->parentWidget() && holdsScrollAreaBar(widget->parentWidget()))
        watch(widget->parentWidget());
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        showStartOfSetTexts(field);
        watch(field);
    }
}

namespace {

// The list cards' selection box: an outline in the muted text colour, or
// filled with the primary colour under a tick (a bar when partly ticked).
void paintCheckSquare(QPainter& painter, const QStyleOption& option)
{
    const QPalette& palette = option.palette;
    const double opacity = option.state & QStyle::State_Enabled ? 1.0 : 0.38;
    const QRectF box = QRectF(option.rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_On | QStyle::State_NoChange)) {
        painter.fillPath(roundedRect(box, 3), withOpacity(palette.color(QPalette::Active, QPalette::Highlight), opacity));
        QPen pen(withOpacity(palette.color(QPalette::Active, QPalette::HighlightedText), opacity), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const double w = box.width();
        const double h = box.height();
        if (option.state & QStyle::State_NoChange) {
            painter.drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                             QPointF(box.right() - w * 0.25, box.center().y()));
        } else {
            const QPointF tick[] = {{box.left() + w * 0.22, box.top() + h * 0.52},
                                    {box.left() + w * 0.42, box.top() + h * 0.72},
                                    {box.left() + w * 0.78, box.top() + h * 0.30}};
            painter.drawPolyline(tick, 3);
        }
    } else {
        painter.setPen(QPen(withOpacity(palette.color(QPalette::Active, QPalette::PlaceholderText), opacity), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
    painter.restore();
}

}  // namespace

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return;  // the focus ring marks the control in its own shape
    if (element == PE_IndicatorCheckBox && option && painter) {
        paintCheckSquare(*painter, *option);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
        return kCheckSquareSize;
    // A menu cut to its window's room (popupUnder) scrolls its rows; Qt
    // would first grow one lower than its screen up to the screen's edge.
    if (metric == PM_MenuDesktopFrameWidth)
        if (const auto* menu = qobject_cast<const QMenu*>(widget);
            menu && menu->isVisible() && menu->property(kMenuCutToWindow).toBool() && menu->screen())
            return std::max(QProxyStyle::pixelMetric(metric, option, widget),
                            (menu->screen()->availableGeometry().height() - menu->height() + 2) / 2);
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_Scrollable)
        return 1;  // a long menu scrolls in one column instead of spreading over the screen
    // Qt's button boxes (the colour picker's) as the kit's dialogs lay theirs:
    // no stock icons, the answer last, after Cancel.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    if (hint == SH_DialogButtonLayout)
        return QDialogButtonBox::GnomeLayout;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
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
    // The text runs in the widget's direction as `shownInParagraph` gives it: a
    // label asks for its first letter's instead, which turned an Arabic sentence
    // opened by a Latin name around (and the kit's wrapped drawing ignored it).
    flags &= ~(Qt::TextForceLeftToRight | Qt::TextForceRightToLeft);
    const QString shown = shownInParagraph(text, painter->layoutDirection());
    reportIfCut(*painter, rect, flags, shown, text);
    bool drawn = false;
    if (enabled && !shown.isEmpty()) {
        const QPen pen = painter->pen();
        if (textRole != QPalette::NoRole)
            painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
        drawn = drawMixedRightToLeftWrapped(*painter, rect, flags, shown);
        painter->setPen(pen);
    }
    if (!drawn)
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shown, textRole);
    painter->setLayoutDirection(before);
}

void keepTabAsText(QPlainTextEdit* box)
{
    box->setProperty(kTabIsTextProperty, true);
    box->setTabChangesFocus(false);
}

bool KitStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        if (auto* label = qobject_cast<QLabel*>(watched))
            alignToLayoutStart(label);
        if (auto* box = qobject_cast<QComboBox*>(watched))
            listInDirectionIfMade(box);
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (drawsHover(watched))
            followStillPointer(static_cast<QWidget*>(watched));
        else if (holdsScrollAreaBar(watched))
            for (QScrollBar* bar : watched->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
                followStillPointer(bar);
    }
    // Turned round, it may be moved with its parent (a scroll area's bar in its
    // holder) or laid out again: looked at once that is done.
    if (event->type() == QEvent::LayoutDirectionChange && drawsHover(watched)) {
        QPointer<QWidget> widget(static_cast<QWidget*>(watched));
        QMetaObject::invokeMethod(this, [widget] {
            if (widget)
                followStillPointer(widget);
        }, Qt::QueuedConnection);
    }
    // What the field does while it handles the user's input is the user's.
    if (isUserInput(event->type()))
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            if (!field->property(kUserInputProperty).toBool()) {
                field->setProperty(kUserInputProperty, true);
                QMetaObject::invokeMethod(field, [field] { field->setProperty(kUserInputProperty, false); },
                                          Qt::QueuedConnection);
            }
            endShownStart(field, event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod);
        }
    if (event->type() == QEvent::FocusIn)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            endShownStart(field, static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
    if (mayOpenList(event->type()))
        if (auto* box = qobject_cast<QComboBox*>(watched))
            listInDropDownsDirection(box);
    // Texts set after the polish are seen before they are drawn or measured again.
    if (event->type() == QEvent::Paint || event->type() == QEvent::Show)
        if (auto* button = qobject_cast<QAbstractButton*>(watched))
            keepAmpersands(button, button);
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged)
        if (auto* menu = qobject_cast<QMenu*>(watched))
            keepAmpersandsOfActions(menu);
    return QProxyStyle::eventFilter(watched, event);
}

void installKitStyle(QApplication* application)
{
    if (!application || qobject_cast<KitStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new KitStyle);
}

void setStartAlignedSheet(QPushButton* button, const QString& rules)
{
    if (button)
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; %1 }").arg(rules));
}

QString cssRgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(colour.alphaF(), 'f', 3));
}

namespace {

// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it).
quint32 pngCrc(const QByteArray& bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian(out, pngCrc(typed));
}

}  // namespace

QByteArray pngBytes(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray header;
    appendBigEndian(header, quint32(rgba.width()));
    appendBigEndian(header, quint32(rgba.height()));
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    QByteArray rows;
    rows.reserve((rgba.width() * 4 + 1) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        rows.append('\0');  // no filter on this line
        rows.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", qCompress(rows).mid(4));  // the zlib stream after Qt's length prefix
    appendChunk(out, "IEND", {});
    return out;
}

QString dropDownArrowImage(const QColor& colour)
{
    // The user's own cache, kept across restarts: written once for each colour.
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("kit-images"));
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
    // Encoded here: Qt's image writer loads every image format plugin to ask
    // which writes PNG, some 14 M instructions before the first frame.
    QSaveFile file(path);  // written whole or not at all: other programs may read it at once
    if (file.open(QIODevice::WriteOnly) && file.write(pngBytes(image)) >= 0)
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
