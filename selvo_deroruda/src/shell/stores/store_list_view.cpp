#include "selvo_deroruda/src/shell/stores/store_list_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_cache.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr int kListPad = 12;
constexpr int kListBadge = 40;
constexpr int kListButton = 32;
constexpr int kListChartWidth = 71;  // 40 × 16 / 9
constexpr int kListChevron = 20;


}  // namespace

bool isMemberNotOwner(const Store& store, const std::optional<std::string>& userId)
{
    if (!userId || store.userId == *userId)
        return false;
    for (const auto& [id, member] : store.members)
        if (id == *userId)
            return true;
    return false;
}

StoreListView::StoreListView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_reports(new LorReportCache(this))
{
    // A Tab stop that paints its own mark, on the card the keyboard stands on;
    // a click on a card's part stands on that card (the focus comes back there
    // from what the part opened).
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ownFocusMark", true);
    setObjectName(QStringLiteral("storeList"));
    connect(m_reports, &LorReportCache::changed, this, qOverload<>(&QWidget::update));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StoreListView::setRows(std::vector<StoreListRow> rows)
{
    m_rows = std::move(rows);
    m_keyRow = std::min(m_keyRow, int(m_rows.size()) - 1);
    m_placeholders = 0;
    m_hover.reset();
    loadPictures();
    updateGeometry();
    update();
}

void StoreListView::setPlaceholders(int count)
{
    m_rows.clear();
    m_placeholders = count;
    m_hover.reset();
    updateGeometry();
    update();
}

int StoreListView::rowCount() const
{
    return m_placeholders > 0 ? m_placeholders : int(m_rows.size());
}

int StoreListView::heightForWidth(int) const
{
    const int n = rowCount();
    return n == 0 ? 0 : n * kRowHeight + (n - 1) * kSpacing;
}

QSize StoreListView::sizeHint() const
{
    return {380, heightForWidth(380)};
}

QRect StoreListView::cardRect(int row) const
{
    return {0, row * (kRowHeight + kSpacing), width(), kRowHeight};
}

QRect StoreListView::partRect(int row, Part part) const
{
    if (row < 0 || row >= rowCount() || isPlaceholder())
        return {};
    const QRect card = cardRect(row);
    const int mid = card.center().y();
    // Laid out left to right from the end edge, then mirrored.
    int end = card.right() - kListPad - kListChevron - 4;
    const QRect qr(end - kListButton, mid - kListButton / 2, kListButton, kListButton);
    end = qr.left() - 2;
    QRect menu;
    if (m_rows[std::size_t(row)].memberNotOwner) {
        menu = QRect(end - kListButton, mid - kListButton / 2, kListButton, kListButton);
        end = menu.left() - 2;
    }
    const QRect chart(end - 8 - kListChartWidth, mid - 20, kListChartWidth, 40);
    QRect chosen = part == Part::qr ? qr : part == Part::menu ? menu : part == Part::chart ? chart : card;
    if (chosen.isEmpty())
        return {};
    return mirrored(QRectF(chosen), QRectF(card), layoutDirection()).toAlignedRect();
}

std::optional<std::pair<int, StoreListView::Part>> StoreListView::hit(QPoint point) const
{
    if (isPlaceholder())
        return std::nullopt;
    for (int row = 0; row < rowCount(); ++row) {
        if (!cardRect(row).contains(point))
            continue;
        for (Part part : {Part::qr, Part::menu, Part::chart})
            if (partRect(row, part).contains(point))
                return std::make_pair(row, part);
        return std::make_pair(row, Part::card);
    }
    return std::nullopt;
}

void StoreListView::loadPictures()
{
    for (const auto& row : m_rows)
        if (const auto picture = row.store.iconOrLogoONull())
            NetworkImageCache::instance().load(qtext(*picture), this, [this] { update(); });
}

QImage StoreListView::badgeImage(const QString& url, bool dark)
{
    const QString key = url + (dark ? QStringLiteral("|dark") : QStringLiteral("|light"));
    if (const auto it = m_badges.constFind(key); it != m_badges.constEnd())
        return *it;
    const auto picture = NetworkImageCache::instance().image(url);
    if (!picture)
        return {};
    const qreal dpr = devicePixelRatioF();
    QImage scaled = picture->scaled(QSize(kListBadge, kListBadge) * dpr, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    scaled = scaled.copy((scaled.width() - int(kListBadge * dpr)) / 2, (scaled.height() - int(kListBadge * dpr)) / 2,
                         int(kListBadge * dpr), int(kListBadge * dpr));
    if (dark)
        scaled = darkModeFiltered(scaled);
    scaled.setDevicePixelRatio(dpr);
    m_badges.insert(key, scaled);
    return scaled;
}

void StoreListView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < rowCount(); ++row) {
        const QRect card = cardRect(row);
        if (!card.intersects(event->rect()))
            continue;
        if (isPlaceholder())
            paintPlaceholder(p, card);
        else
            paintRow(p, row, card);
    }
}

void StoreListView::paintPlaceholder(QPainter& p, const QRect& card)
{
    const Theme& theme = RootScope::themeOf(this);
    const QRectF outer = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(outer, kCardBorderRadius);
    p.fillPath(shape, theme.cardColor);
    p.setPen(QPen(withAlpha(theme.colors.outline, 50), 1));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    const QColor grey = withOpacity(theme.colors.onSurface, 0.08);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF badge(card.left() + kListPad, card.center().y() - kListBadge / 2.0, kListBadge, kListBadge);
    p.fillPath(roundedRect(mirrored(badge, QRectF(card), direction), 10), grey);
    const QRectF name(badge.right() + 12, card.center().y() - 14, 140, 12);
    const QRectF slug(badge.right() + 12, card.center().y() + 4, 90, 10);
    p.fillPath(roundedRect(mirrored(name, QRectF(card), direction), 6), grey);
    p.fillPath(roundedRect(mirrored(slug, QRectF(card), direction), 5), grey);
}

void StoreListView::paintRow(QPainter& p, int row, const QRect& card)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& c = theme.colors;
    const StoreListRow& entry = m_rows[std::size_t(row)];
    const Store& store = entry.store;
    const Qt::LayoutDirection direction = layoutDirection();
    const bool rtl = direction == Qt::RightToLeft;
    const bool hovered = m_hover && m_hover->first == row;

    const QRectF outer = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(outer, kCardBorderRadius);
    p.fillPath(shape, theme.cardColor);
    if (hovered && m_hover->second == Part::card)
        p.fillPath(shape, withOpacity(c.primary, 0.05));
    p.setPen(QPen(withAlpha(c.outline, 50), 1));
    p.drawPath(shape);

    // Badge: the icon or logo, else a store icon on a faint tint.
    const QRectF badge = mirrored(QRectF(card.left() + kListPad, card.center().y() - kListBadge / 2.0, kListBadge, kListBadge),
                                  QRectF(card), direction);
    const QPainterPath badgeShape = roundedRect(badge, 10);
    const auto picture = store.iconOrLogoONull();
    const QImage image = picture ? badgeImage(qtext(*picture), theme.isDark()) : QImage();
    if (!image.isNull()) {
        p.save();
        p.setClipPath(badgeShape);
        p.drawImage(badge, image);
        p.restore();
    } else {
        p.fillPath(badgeShape, withOpacity(c.primary, 0.08));
        paintGlyph(p, badge, icons::rounded("storefront"), c.primary, 22);
    }

    // Name (with the verified mark) over the slug.
    const QRect chart = partRect(row, Part::chart);
    const double textStart = card.left() + kListPad + kListBadge + 12;
    const double textEnd = (rtl ? card.left() + card.right() - chart.right() : chart.left()) - 8;
    const QRectF textBox = mirrored(QRectF(textStart, card.top(), std::max(0.0, textEnd - textStart), card.height()),
                                    QRectF(card), direction);
    // Absolute: the painter reads right to left and would turn a plain side round.
    const int align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    QFont nameFont = theme.text.titleSmall.withWeight(600).font();
    p.setFont(nameFont);
    // Measured as drawn (the painter's device), so the mark lands beside the name.
    const QFontMetricsF nameMetrics(nameFont, p.device());
    const bool verified = store.verifiedAt.has_value();
    const int verifiedSpace = verified ? 20 : 0;
    const QString name = elidedInOwnDirection(nameMetrics, qtext(store.name), textBox.width() - verifiedSpace);
    const QRectF nameBox(textBox.left(), card.top() + 14, textBox.width(), 22);
    p.setPen(c.onSurface);
    p.drawText(nameBox, align | Qt::AlignVCenter, name);
    if (verified) {
        const double advance = std::ceil(nameMetrics.horizontalAdvance(name));
        const QRectF mark = rtl ? QRectF(nameBox.right() - advance - 20, nameBox.top() + 2, 18, 18)
                                : QRectF(nameBox.left() + advance + 2, nameBox.top() + 2, 18, 18);
        paintGlyph(p, mark, icons::verified(), QColor(0x21, 0x96, 0xF3), 16);
    }
    p.setFont(theme.text.bodySmall.font());
    p.setPen(withOpacity(c.onSurface, 0.55));
    const QRectF slugBox(textBox.left(), card.top() + 38, textBox.width(), 18);
    p.drawText(slugBox, align | Qt::AlignVCenter,
               elidedInOwnDirection(QFontMetricsF(p.font(), p.device()), qtext(store.slug), slugBox.width()));

    // The 8-day chart, then the buttons.
    if (hovered && m_hover->second == Part::chart)
        p.fillPath(roundedRect(QRectF(chart).adjusted(-3, -3, 3, 3), 6), withOpacity(c.primary, 0.08));
    const QString storeId = qtext(store.id);
    const LorShown lor = m_reports->shown({.kind = LorRecordKind::store, .storeId = storeId, .recordId = storeId,
                                           .title = qtext(store.name)},
                                          store.lor.get());
    paintLorChart(p, QRectF(chart).adjusted(2, 2, -2, -2), lor.report, c.onSurface, lor.unavailable);
    auto button = [&](Part part, const Glyph& glyph, const QColor& color) {
        const QRect area = partRect(row, part);
        if (area.isEmpty())
            return;
        if (hovered && m_hover->second == part) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(c.onSurface, 0.08));
            p.drawEllipse(QRectF(area));
        }
        paintGlyph(p, QRectF(area), glyph, color, 20, rtl);
    };
    button(Part::menu, icons::rounded("more_vert"), c.onSurfaceVariant);
    button(Part::qr, icons::qrCode(), c.onSurfaceVariant);
    const QRectF chevron = mirrored(QRectF(card.right() - kListPad - kListChevron, card.center().y() - 10, kListChevron, 20),
                                    QRectF(card), direction);
    paintGlyph(p, chevron, icons::rounded("chevron_right", true), withOpacity(c.onSurface, 0.3), 20, rtl);
    if (hasFocus() && m_keyMark && row == m_keyRow) {  // the keyboard's mark, inside the card's edge
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(QRectF(card).adjusted(1, 1, -1, -1), kCardBorderRadius - 1));
    }
}

void StoreListView::mouseMoveEvent(QMouseEvent* event)
{
    const auto hover = hit(event->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        setCursor(hover ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void StoreListView::leaveEvent(QEvent* event)
{
    m_hover.reset();
    update();
    QWidget::leaveEvent(event);
}

void StoreListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto target = hit(event->position().toPoint());
    if (!target)
        return;
    const Store store = m_rows[std::size_t(target->first)].store;
    m_keyRow = target->first;
    switch (target->second) {
    case Part::card:
        if (m_callbacks.onOpen)
            m_callbacks.onOpen(store);
        break;
    case Part::chart: {
        const QString storeId = qtext(store.id);
        const LorTarget target{.kind = LorRecordKind::store, .storeId = storeId, .recordId = storeId,
                               .title = qtext(store.name)};
        if (m_callbacks.onChart)
            m_callbacks.onChart(store);
        openLorPanel(this, target, m_reports->shown(target, store.lor.get()).report, m_reports->fetcher());
        break;
    }
    case Part::menu:
        if (m_callbacks.onMenu)
            m_callbacks.onMenu(store, mapToGlobal(partRect(target->first, Part::menu).bottomLeft()));
        break;
    case Part::qr:
        if (m_callbacks.onQr)
            m_callbacks.onQr(store);
        break;
    }
}

void StoreListView::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    m_keyMark = showsFocusMark(this);
    // Tab enters at the first card, Backtab at the last; the focus given back
    // (a dialog closed) finds the card it left.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || m_keyRow < 0)
        m_keyRow = reason == Qt::BacktabFocusReason ? int(m_rows.size()) - 1 : 0;
    QWidget::focusInEvent(event);
    if (m_keyMark && m_keyRow >= 0)
        QMetaObject::invokeMethod(this, [this] {  // after the column's own scroll to the list
            if (hasFocus() && m_keyRow >= 0)
                standOnRow(m_keyRow);
        }, Qt::QueuedConnection);
    update();
}

void StoreListView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void StoreListView::standOnRow(int row)
{
    m_keyRow = row;
    m_keyMark = true;
    update();
    // The column around the list scrolls the card into view, not the whole list.
    ensureVisibleAround(this, cardRect(row).center(), 0, kRowHeight / 2 + kSpacing);
}

bool StoreListView::focusNextPrevChild(bool next)
{
    const int to = m_keyRow + (next ? 1 : -1);
    if (!hasFocus() || isPlaceholder() || to < 0 || to >= int(m_rows.size()))
        return QWidget::focusNextPrevChild(next);
    standOnRow(to);
    return true;
}

void StoreListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool open = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    const bool up = key == Qt::Key_Up, down = key == Qt::Key_Down;
    if (isPlaceholder() || m_keyRow < 0 || m_keyRow >= int(m_rows.size()) || !(open || up || down) ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    event->accept();
    if (open) {
        if (!event->isAutoRepeat() && m_callbacks.onOpen)
            m_callbacks.onOpen(m_rows[std::size_t(m_keyRow)].store);  // may rebuild the home
        return;
    }
    standOnRow(std::clamp(m_keyRow + (down ? 1 : -1), 0, int(m_rows.size()) - 1));
}

bool StoreListView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto target = hit(help->pos());
        QString tip;
        if (target && target->second == Part::qr)
            tip = storesTexts(this).app().stores().views().showStoreQrCode();
        else if (target && target->second == Part::chart)
            tip = storesTexts(this).productsView().lorPanel().open8DayOrderActivityChart();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange)
        m_badges.clear();
    return QWidget::event(event);
}

}  // namespace selvo::ui
