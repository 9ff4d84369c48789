#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_card_list.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QFontMetricsF>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr int kGap = 8;
constexpr int kButton = 32;
constexpr auto kCardLongPress = milliseconds(500);

}  // namespace

ModifierCardList::ModifierCardList(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownFocusMark", true);
}

void ModifierCardList::setCards(std::vector<ModifierCard> cards)
{
    const std::optional<QString> before = identity(current());
    m_cards = std::move(cards);
    m_pressed = -1;
    m_dragging = false;
    setFixedHeight(sizeHint().height());
    updateGeometry();
    // The keys follow their card; one that went leaves its place to the next,
    // which shows as current only once a key asks.
    if (before) {
        int found = -1;
        for (int i = 0; i < count(); ++i)
            if (identity(i) == before && (found < 0 || std::abs(i - m_current) < std::abs(found - m_current)))
                found = i;
        if (found >= 0) {
            const bool moved = found != m_current && before == m_movedByKeys;
            m_current = found;
            if (moved)
                setCurrent(found);  // the card the keys moved stays in sight
        } else if (before != m_removedByKeys)
            dropFocusMark(this);  // the Delete's own card hands the mark on to the next
    }
    m_removedByKeys.reset();
    m_movedByKeys.reset();
    if (!m_cards.empty()) {
        m_current = current();
        setAccessibleName(m_cards[std::size_t(m_current)].title);
    }
    update();
}

std::optional<QString> ModifierCardList::identity(int index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    const ModifierCard& card = m_cards[std::size_t(index)];
    return card.code.value_or(QString()) + QChar(0x1f) + card.title;
}

int ModifierCardList::current() const
{
    return m_cards.empty() ? -1 : std::clamp(m_current, 0, count() - 1);
}

void ModifierCardList::setCurrent(int index)
{
    if (m_cards.empty())
        return;
    m_current = std::clamp(index, 0, count() - 1);
    setAccessibleName(m_cards[std::size_t(m_current)].title);
    update();
    const QRect card = cardRect(m_current);
    ensureVisibleAround(this, card.center(), card.width() / 2, card.height() / 2 + kGap);
}

QSize ModifierCardList::sizeHint() const
{
    const int n = int(m_cards.size());
    return {240, n == 0 ? 0 : n * kRowHeight + (n - 1) * kGap};
}

QRect ModifierCardList::cardRect(int index) const
{
    return QRect(0, index * (kRowHeight + kGap), width(), kRowHeight);
}

QRect ModifierCardList::removeButtonRect(int index) const
{
    const QRect card = cardRect(index);
    const QRectF button(card.right() - 8 - kButton, card.center().y() - kButton / 2.0, kButton, kButton);
    return mirrored(button, card, layoutDirection()).toRect();
}

QRect ModifierCardList::editButtonRect(int index) const
{
    const QRect card = cardRect(index);
    const QRectF button(card.right() - 8 - 2 * kButton, card.center().y() - kButton / 2.0, kButton, kButton);
    return mirrored(button, card, layoutDirection()).toRect();
}

int ModifierCardList::dropIndexAt(int top) const
{
    // The slot nearest the dragged card's middle.
    const double step = kRowHeight + kGap;
    const double middle = top + kRowHeight / 2.0;
    return std::clamp(int(std::floor(middle / step + 0.5)), 0, int(m_cards.size()));
}

void ModifierCardList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(m_cards.size()); ++i) {
        if (m_dragging && i == m_pressed)
            continue;
        paintCard(painter, m_cards[std::size_t(i)], cardRect(i));
    }
    if (const int at = current(); at >= 0 && showsFocusMark(this) && !m_dragging) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(cardRect(at)).adjusted(1.5, 1.5, -1.5, -1.5), 15, 15);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(focusRingColor(this), 2));
        painter.drawPath(ring);
    }
    if (m_dragging && m_pressed >= 0) {
        const Theme& theme = RootScope::themeOf(this);
        const int slot = dropIndexAt(m_at.y() - (m_pressAt.y() - cardRect(m_pressed).top()));
        painter.fillRect(QRect(0, slot * (kRowHeight + kGap) - kGap / 2 - 1, width(), 3), theme.colors.primary);
        QRect moved = cardRect(m_pressed).translated(0, m_at.y() - m_pressAt.y());
        painter.setOpacity(0.9);
        paintCard(painter, m_cards[std::size_t(m_pressed)], moved);
    }
}

void ModifierCardList::paintCard(QPainter& painter, const ModifierCard& card, const QRect& rect)
{
    const Theme& theme = RootScope::themeOf(this);
    const Qt::LayoutDirection direction = layoutDirection();
    const auto place = [&](const QRectF& r) { return mirrored(r, rect, direction); };
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(frame, theme.cardColor);
    painter.setPen(QPen(withAlpha(theme.colors.outline, 60), 1));
    painter.drawPath(frame);

    qreal x = rect.left() + 10;
    paintGlyph(painter, place(QRectF(x, rect.center().y() - 10, 20, 20)), icons::rounded("drag_indicator"),
               theme.colors.onSurfaceVariant, 20);
    x += 28;
    if (card.image) {
        const QRectF tile = place(QRectF(x, rect.center().y() - 24, 48, 48));
        QPainterPath clip;
        clip.addRoundedRect(tile, 10, 10);
        ImageCache* cache = ImageCache::of(this);
        std::optional<QImage> picture;
        if (card.photoUrl && cache) {
            picture = cache->image(*card.photoUrl, QSize(96, 96));
            if (!picture && !cache->hasFailed(*card.photoUrl) && !cache->isLoading(*card.photoUrl)) {
                QPointer<ModifierCardList> self(this);
                connect(cache, &ImageCache::loaded, this, [self] { if (self) self->update(); }, Qt::UniqueConnection);
                cache->load(*card.photoUrl);
            }
        }
        if (picture) {
            painter.save();
            painter.setClipPath(clip);
            const QImage cropped = picture->scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawImage(tile, cropped, QRectF((cropped.width() - 96) / 2.0, (cropped.height() - 96) / 2.0, 96, 96));
            painter.restore();
        } else {
            painter.fillPath(clip, theme.colors.primaryContainer);
            const bool broken = card.photoUrl && cache && cache->hasFailed(*card.photoUrl);
            paintGlyph(painter, tile.adjusted(12, 12, -12, -12), icons::rounded(broken ? "broken_image" : "add_box"),
                       theme.colors.onPrimaryContainer, 24);
        }
        x += 58;
    }
    const qreal textRight = rect.right() - 8 - 2 * kButton - 8;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics metrics(font());
    const Qt::Alignment along = startSide(direction) | Qt::AlignVCenter;
    qreal y = rect.top() + 10;
    qreal titleWidth = textRight - x;
    const QFont mono = withScaledSize(QFontDatabase::systemFont(QFontDatabase::FixedFont), font(), 0.85);
    const QFontMetrics monoMetrics(mono);
    if (card.code) {
        const qreal chipWidth = monoMetrics.horizontalAdvance(*card.code) + 12;
        titleWidth -= chipWidth + 6;
        const QRectF chip = place(QRectF(textRight - chipWidth, y, chipWidth, 20));
        QPainterPath pill;
        pill.addRoundedRect(chip, 6, 6);
        painter.fillPath(pill, theme.colors.secondaryContainer);
        painter.setFont(mono);
        painter.setPen(theme.colors.onSecondaryContainer);
        painter.drawText(chip, Qt::AlignCenter, *card.code);
    }
    painter.setFont(bold);
    painter.setPen(theme.colors.onSurface);
    painter.drawText(place(QRectF(x, y, titleWidth, 20)), along,
                     elidedInOwnDirection(QFontMetricsF(boldMetrics), card.title, int(titleWidth)));
    y += 22;
    painter.setFont(font());
    if (card.subtitle && !card.subtitle->trimmed().isEmpty()) {
        painter.setPen(theme.colors.onSurfaceVariant);
        // At most two lines, the second cut with an ellipsis.
        const QRectF box = place(QRectF(x, y, textRight - x, metrics.lineSpacing() * 2));
        QString text = *card.subtitle;
        if (metrics.boundingRect(box.toRect(), Qt::TextWordWrap, text).height() > box.height())
            text = elidedInOwnDirection(QFontMetricsF(metrics), text, int((textRight - x) * 1.8));
        drawWrappedText(painter, box, Qt::TextWordWrap | startSide(direction), text);
    }
    y = rect.bottom() - 28;
    painter.setPen(theme.colors.primary);
    const qreal priceWidth = metrics.horizontalAdvance(card.price) + 4;
    painter.drawText(place(QRectF(x, y, priceWidth, 20)), along, card.price);
    if (card.freeDelivery) {
        const QString label = editorTexts(this).merchantStoreProductsCreateView().offers().freeDelivery();
        const qreal chipWidth = metrics.horizontalAdvance(label) + 14;
        const QRectF chip = place(QRectF(x + priceWidth + 8, y, chipWidth, 20));
        QPainterPath pill;
        pill.addRoundedRect(chip, 10, 10);
        painter.fillPath(pill, withOpacity(theme.colors.tertiary, 0.15));
        painter.setPen(theme.colors.tertiary);
        painter.drawText(chip, Qt::AlignCenter, label);
    }
    const QRectF edit = place(QRectF(rect.right() - 8 - 2 * kButton, rect.center().y() - kButton / 2.0, kButton, kButton));
    const QRectF remove = place(QRectF(rect.right() - 8 - kButton, rect.center().y() - kButton / 2.0, kButton, kButton));
    paintGlyph(painter, edit.adjusted(7, 7, -7, -7), icons::rounded("edit"), theme.colors.onSurfaceVariant, 18);
    paintGlyph(painter, remove.adjusted(7, 7, -7, -7), icons::rounded("delete"), theme.colors.error, 18);
}

void ModifierCardList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_pressed = -1;
    for (int i = 0; i < count(); ++i)
        if (cardRect(i).contains(at))
            m_pressed = i;
    if (m_pressed >= 0)
        m_current = m_pressed;  // the keys go on from the card pressed
    m_pressAt = m_at = at;
    m_moved = false;
    m_dragging = false;
    m_dragArmed = !isCompact(this);
    if (m_pressed < 0 || m_dragArmed)
        return;
    const quint64 generation = ++m_pressGeneration;
    QPointer<ModifierCardList> self(this);
    RootScope::clockOf(this)->singleShot(kCardLongPress, this, [self, generation] {
        if (self && self->m_pressed >= 0 && !self->m_moved && self->m_pressGeneration == generation) {
            self->m_dragArmed = true;
            self->m_dragging = true;
            self->update();
        }
    });
}

void ModifierCardList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed < 0)
        return;
    m_at = event->position().toPoint();
    if ((m_at - m_pressAt).manhattanLength() < 6 && !m_dragging)
        return;
    m_moved = true;
    if (m_dragArmed)
        m_dragging = true;
    update();
}

void ModifierCardList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    ++m_pressGeneration;
    if (m_dragging) {
        m_dragging = false;
        const int to = dropIndexAt(m_at.y() - (m_pressAt.y() - cardRect(pressed).top()));
        update();
        if (onReorder && to != pressed && to != pressed + 1)
            onReorder(pressed, to);
        return;
    }
    if (m_moved)
        return;
    const QPoint at = event->position().toPoint();
    if (removeButtonRect(pressed).contains(at)) {
        if (onRemove)
            onRemove(pressed);
    } else if (onEdit)
        onEdit(pressed);
}

void ModifierCardList::keyPressEvent(QKeyEvent* event)
{
    const int at = current();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (at < 0 || m_pressed >= 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool remove = (key == Qt::Key_Delete || key == Qt::Key_Backspace) && modifiers == Qt::NoModifier;
    const bool move = (key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::ControlModifier;
    if (const std::optional<int> to = itemStep(event, at, count(), 1, layoutDirection(), pageRows(this, kRowHeight + kGap))) {
        markFocusForKeys(this);
        setCurrent(*to);
    } else if ((isRunKey(event) || remove || move) && !currentItemShown(this, QRectF(cardRect(at)))) {
        setCurrent(at);  // no card showed as current: this key shows which one the next acts on
    } else if (isRunKey(event)) {
        if (!event->isAutoRepeat() && onEdit)
            onEdit(at);
    } else if (remove) {
        if (!event->isAutoRepeat() && onRemove) {
            m_removedByKeys = identity(at);
            onRemove(at);
        }
    } else if (move) {
        const int to = key == Qt::Key_Up ? at - 1 : at + 1;
        if (to >= 0 && to < count() && onReorder) {
            m_movedByKeys = identity(at);
            onReorder(at, to > at ? to + 1 : to);  // the keys follow the card moved
        }
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ModifierCardList::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (const int at = current(); at >= 0 && showsFocusMark(this))
        setCurrent(at);  // in view
    update();
}

void ModifierCardList::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

bool ModifierCardList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto& t = editorTexts(this).g();
        for (int i = 0; i < count(); ++i) {
            if (editButtonRect(i).contains(help->pos()))
                QToolTip::showText(help->globalPos(), t.edit(), this);
            else if (removeButtonRect(i).contains(help->pos()))
                QToolTip::showText(help->globalPos(), t.deleteLabel(), this);
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace selvo::ui
