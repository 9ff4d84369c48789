#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_rows_view.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_send.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace selvo::ui {

namespace {

constexpr int kRowPadding = 10;
constexpr int kLine = 19;
constexpr int kButtonHeight = 32;

struct RowLayoutInfo {
    int messageLines = 0;  // hint, warning or message
    int bullets = 0;
    bool resend = false;
};

RowLayoutInfo rowLayoutOf(const YalidineBulkRow& row)
{
    RowLayoutInfo info;
    info.messageLines = 1;
    if (row.error) {
        std::vector<std::string> seen;
        for (const auto& [field, messages] : row.error->errors()) {
            if (std::find(seen.begin(), seen.end(), field) != seen.end())
                continue;
            seen.push_back(field);
            if (seen.size() > 3)
                break;
            ++info.bullets;
        }
        info.resend = row.isOpen();
    }
    return info;
}

int rowHeightOf(const YalidineBulkRow& row)
{
    const RowLayoutInfo info = rowLayoutOf(row);
    return kRowPadding * 2 + 22 + kLine * 4 + info.messageLines * (kLine + 6) + info.bullets * kLine
           + (info.resend ? kButtonHeight + 8 : 0);
}

QString badgeTextOf(const Order& order)
{
    const Json display = order.metadata["displayId"];
    QString text;
    if (display.isString())
        text = QString::fromStdString(display->get<std::string>());
    else if (!display.isNull())
        text = QString::fromStdString(display->dump());
    if (text.isEmpty()) {
        text = QString::fromStdString(order.id);
        if (text.size() > 4)
            text = text.left(4);
    }
    return text;
}

// The painted row.
class YalidineBulkRowDelegate final : public QStyledItemDelegate {
public:
    YalidineBulkRowDelegate(YalidineBulkRowsView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& rows = m_view->rowsModel()->bulk()->rows();
        if (index.row() < 0 || index.row() >= int(rows.size()))
            return {option.rect.width(), 40};
        return {option.rect.width(), rowHeightOf(rows[std::size_t(index.row())])};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& rows = m_view->rowsModel()->bulk()->rows();
        if (index.row() < 0 || index.row() >= int(rows.size()))
            return;
        const YalidineBulkRow& row = rows[std::size_t(index.row())];
        const Theme& theme = RootScope::themeOf(m_view);
        const i18n::Translations& tr = i18n::translationsOf(m_view);
        const auto& e = tr.ordersView().dialogs().ecotrack();
        const auto& y = tr.yalidine();
        const Qt::LayoutDirection dir = m_view->layoutDirection();
        const QRectF outer = option.rect;
        const RowLayoutInfo info = rowLayoutOf(row);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (index.row() > 0) {
            p->setPen(QPen(withOpacity(theme.colors.outline, 0.25), 1));
            p->drawLine(outer.topLeft() + QPointF(12, 0), outer.topRight() - QPointF(12, 0));
        }
        const QColor green(0x2E, 0x7D, 0x32);
        const QColor orange(0xEF, 0x6C, 0x00);
        // Leading badge or spinner mark.
        const QRectF badge = mirrored(QRectF(outer.left() + 12, outer.top() + kRowPadding, 40, 40), outer, dir);
        if (row.isSending()) {
            p->setPen(QPen(theme.colors.primary, 3, Qt::SolidLine, Qt::RoundCap));
            p->drawArc(badge.adjusted(8, 8, -8, -8), 90 * 16, 270 * 16);
        } else {
            const QColor tint = row.isSent() ? green : (row.error ? theme.colors.error : theme.colors.onSurfaceVariant);
            p->setPen(Qt::NoPen);
            p->setBrush(withOpacity(tint, 0.15));
            p->drawEllipse(badge);
            p->setPen(tint);
            QFont bold = theme.text.labelMedium.withWeight(700).font();
            p->setFont(bold);
            p->drawText(badge, Qt::AlignCenter, badgeTextOf(row.order));
        }
        // Trailing status icon.
        const QRectF icon = mirrored(QRectF(outer.right() - 36, outer.top() + kRowPadding + 8, 24, 24), outer, dir);
        if (!row.isSending()) {
            const bool sent = row.isSent();
            const Glyph glyph = sent ? icons::rounded("check_circle") : (row.error ? icons::error() : icons::rounded("radio_button_unchecked"));
            paintGlyph(*p, icon, glyph, sent ? green : (row.error ? theme.colors.error : theme.colors.outline), 22);
        }
        // Texts.
        const double textLeft = outer.left() + 64;
        const double textWidth = outer.width() - 64 - 48;
        auto line = [&](double top, double height) {
            return mirrored(QRectF(textLeft, top, textWidth, height), outer, dir);
        };
        const int align = int(startSide(dir) | Qt::AlignVCenter);
        double top = outer.top() + kRowPadding;
        p->setPen(theme.colors.onSurface);
        p->setFont(theme.text.titleSmall.withWeight(600).font());
        const QString name = row.order.customerName && !row.order.customerName->empty()
                                 ? QString::fromStdString(*row.order.customerName)
                                 : e.customerWithoutName();
        p->drawText(line(top, 22), align, elidedInOwnDirection(QFontMetricsF(p->fontMetrics()), name, int(textWidth)));
        top += 22;
        const QFont body = theme.text.bodySmall.font();
        QFont strong = body;
        strong.setBold(true);
        p->setFont(body);
        p->setPen(theme.colors.onSurfaceVariant);
        p->drawText(line(top, kLine), align, e.orderNumber(QString::fromStdString(row.order.id)));
        top += kLine;
        auto labelled = [&](const QString& label, bool set, const QString& value) {
            const QRectF r = line(top, kLine);
            if (set) {
                p->setFont(body);
                p->setPen(theme.colors.onSurfaceVariant);
                p->drawText(r, align, elidedInOwnDirection(QFontMetricsF(p->fontMetrics()), label + value, int(textWidth)));
            } else {
                p->setFont(body);
                p->setPen(theme.colors.onSurfaceVariant);
                const QString head = label;
                p->drawText(r, align, head);
                const int w = p->fontMetrics().horizontalAdvance(head);
                const QRectF rest = dir == Qt::RightToLeft ? r.adjusted(0, 0, -w, 0) : r.adjusted(w, 0, 0, 0);
                p->setFont(strong);
                p->setPen(theme.colors.error);
                p->drawText(rest, align, y.dialog().notSpecifiedRequired());
            }
            top += kLine;
        };
        labelled(tr.ordersView().dialogs().state() + QLatin1Char(' '), row.hasState(),
                 QString::fromStdString(row.request.toWilayaName));
        labelled(tr.g().labelled(y.dialog().city(), {}), row.hasCommune(), QString::fromStdString(row.request.toCommuneName));
        p->setFont(body);
        p->setPen(theme.colors.onSurfaceVariant);
        p->drawText(line(top, kLine), align,
                    row.request.isStopDesk ? y.dialog().deliveryTypePickupPoint() : y.dialog().deliveryTypeHomeDelivery());
        top += kLine + 6;
        // Hint, warning or message.
        const QRectF messageRect = line(top, kLine + 2);
        if (!row.message) {
            if (row.hasState() && row.hasCommune()) {
                p->setPen(theme.colors.onSurfaceVariant);
                QFont italic = body;
                italic.setItalic(true);
                p->setFont(italic);
                p->drawText(messageRect, align, e.tapToEditDataBeforeSending());
            } else {
                p->setPen(Qt::NoPen);
                p->setBrush(withOpacity(orange, 0.12));
                p->drawRoundedRect(messageRect.adjusted(-4, -1, 4, 1), 6, 6);
                p->setPen(orange);
                p->setFont(body);
                p->drawText(messageRect, align, y.bulkSend().stateAndCityMustBeSpecified());
            }
        } else {
            p->setPen(row.isSent() ? green : theme.colors.error);
            p->setFont(strong);
            const QString text = row.message->in(tr).section(QLatin1Char('\n'), 0, 0);
            p->drawText(messageRect, align, elidedInOwnDirection(QFontMetricsF(p->fontMetrics()), text, int(textWidth)));
        }
        top += kLine + 6;
        // The first three fields of the error.
        if (row.error) {
            int shown = 0;
            std::vector<std::string> seen;
            p->setFont(body);
            p->setPen(theme.colors.error);
            for (const auto& [field, messages] : row.error->errors()) {
                if (std::find(seen.begin(), seen.end(), field) != seen.end())
                    continue;
                seen.push_back(field);
                if (++shown > 3)
                    break;
                QStringList joined;
                for (const auto& m : messages)
                    joined << QString::fromStdString(m);
                p->drawText(line(top, kLine), align,
                            elidedInOwnDirection(QFontMetricsF(p->fontMetrics()), QStringLiteral("• ") + joined.join(QStringLiteral(", ")), int(textWidth)));
                top += kLine;
            }
        }
        if (info.resend) {
            const QRectF button = m_view->resendRect(index.row());
            p->setPen(Qt::NoPen);
            // The container's own alpha (a light tint of the label's colour), dimmed while sending.
            p->setBrush(timesOpacity(theme.colors.secondaryContainer, row.isSending() ? 0.4 : 1.0));
            p->drawRoundedRect(button, kButtonHeight / 2.0, kButtonHeight / 2.0);
            p->setPen(row.isSending() ? theme.colors.outline : theme.colors.onSecondaryContainer);
            p->setFont(theme.text.labelLarge.font());
            p->drawText(button, Qt::AlignCenter, e.editAndResend());
        }
        if (m_view->currentIndex() == index && showsFocusMark(m_view)) {
            if (info.resend && m_view->keysOnResend())
                paintItemFocusMark(*p, QRectF(m_view->resendRect(index.row())).adjusted(-3, -3, 3, 3), kButtonHeight / 2.0 + 3,
                                   m_view);
            else
                paintItemFocusMark(*p, outer.adjusted(4, 3, -4, -3), 12, m_view);
        }
        p->restore();
    }

private:
    YalidineBulkRowsView* m_view;
};

}  // namespace

YalidineBulkRowsModel::YalidineBulkRowsModel(YalidineBulkSend* bulk, QObject* parent)
    : QAbstractListModel(parent), m_bulk(bulk), m_count(int(bulk->rows().size()))
{
}

int YalidineBulkRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant YalidineBulkRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    const YalidineBulkRow& row = m_bulk->rows()[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return QString::fromStdString(row.order.id);
    if (role == Qt::ToolTipRole && row.message)
        return row.message->in(RootScope::translationsOf(this));
    return {};
}

void YalidineBulkRowsModel::refresh()
{
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1));
    emit layoutChanged();
}

YalidineBulkRowsView::YalidineBulkRowsView(YalidineBulkSend* bulk, QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("yalidineBulkRows"));
    m_model = new YalidineBulkRowsModel(bulk, this);
    setModel(m_model);
    setItemDelegate(new YalidineBulkRowDelegate(this));
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setProperty("ownFocusMark", true);
}

QRect YalidineBulkRowsView::resendRect(int row) const
{
    const auto& rows = m_model->bulk()->rows();
    if (row < 0 || row >= int(rows.size()) || !rowLayoutOf(rows[std::size_t(row)]).resend)
        return {};
    const QRect item = visualRect(m_model->index(row));
    const QRectF local(item.left() + 64, item.bottom() - kRowPadding - kButtonHeight + 1, 170, kButtonHeight);
    return mirrored(local, QRectF(item), layoutDirection()).toRect();
}

bool YalidineBulkRowsView::keysOnResend() const
{
    return m_keysOnResend && !resendRect(currentIndex().row()).isEmpty();
}

YalidineRowAction YalidineBulkRowsView::actionAt(const QPoint& point, int* row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return YalidineRowAction::none;
    if (row)
        *row = index.row();
    const YalidineBulkRow& r = m_model->bulk()->rows()[std::size_t(index.row())];
    if (r.isSending() || r.status == YalidineRowStatus::changed)
        return YalidineRowAction::none;
    if (resendRect(index.row()).contains(point))
        return YalidineRowAction::resend;
    return YalidineRowAction::edit;
}

void YalidineBulkRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1;
    const YalidineRowAction action = actionAt(event->position().toPoint(), &row);
    if (action != YalidineRowAction::none)
        emit rowAction(row, action);
}

// Up, Down, Page Up, Page Down, Home and End walk the rows; the arrow
// towards the row's end reaches its "Edit and resend" button, the other one
// comes back to the row. Enter or Space runs what a click on the keys' place
// runs (the row's edit, or the edit and resend), once the row shows as
// current: on a row not marked (the list focused by a click or the code) or
// scrolled away, the first such key shows it.
void YalidineBulkRowsView::keyPressEvent(QKeyEvent* event)
{
    const int count = m_model->rowCount();
    const QModelIndex index = currentIndex();
    const int at = index.isValid() ? index.row() : 0;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int towardsEnd = layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const int towardsStart = towardsEnd == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const int page = pageRows(this, visualRect(m_model->index(at)).height());
    if (const std::optional<int> to = itemStep(event, at, count, 1, layoutDirection(), page)) {
        markFocusForKeys(this);
        showKeys(*to, false);
    } else if (plain && count > 0 && (event->key() == towardsEnd || event->key() == towardsStart)) {
        markFocusForKeys(this);
        showKeys(at, event->key() == towardsEnd && !resendRect(at).isEmpty());
    } else if (isRunKey(event) && count > 0) {
        if (!currentItemShown(this, index.isValid() && viewport()->rect().intersects(visualRect(index)))) {
            showKeys(at, keysOnResend());
        } else if (!event->isAutoRepeat()) {
            const YalidineBulkRow& r = m_model->bulk()->rows()[std::size_t(at)];
            if (!r.isSending() && r.status != YalidineRowStatus::changed)
                emit rowAction(at, keysOnResend() ? YalidineRowAction::resend : YalidineRowAction::edit);
        }
    } else if (isWalkKey(event)) {
        // A modified key: the list has no selection of Qt's own to move.
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void YalidineBulkRowsView::showKeys(int row, bool resend)
{
    const QModelIndex to = m_model->index(row);
    selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
    m_keysOnResend = resend;
    scrollTo(to);
    nameKeysPlace();
    viewport()->update();
}

void YalidineBulkRowsView::nameKeysPlace()
{
    const auto& rows = m_model->bulk()->rows();
    const int row = currentIndex().row();
    if (row < 0 || row >= int(rows.size()))
        return;
    const auto& t = i18n::translationsOf(this).ordersView().dialogs().ecotrack();
    const QString id = QString::fromStdString(rows[std::size_t(row)].order.id);
    setAccessibleName(keysOnResend() ? t.editAndSendOrder(id) : t.editOrder(id));
}

void YalidineBulkRowsView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The keys start from a row in view.
    if (m_model->rowCount() > 0 && (!currentIndex().isValid() || !viewport()->rect().intersects(visualRect(currentIndex())))) {
        const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, 4));
        selectionModel()->setCurrentIndex(top.isValid() ? top : m_model->index(0), QItemSelectionModel::NoUpdate);
        m_keysOnResend = false;
    }
    nameKeysPlace();
    viewport()->update();
}

void YalidineBulkRowsView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void YalidineBulkRowsView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        nameKeysPlace();
        viewport()->update();
    }
}

bool YalidineBulkRowsView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Over the painted "Edit and resend" button: what it opens.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && resendRect(index.row()).contains(help->pos())) {
            const QString id = QString::fromStdString(m_model->bulk()->rows()[std::size_t(index.row())].order.id);
            QToolTip::showText(help->globalPos(), i18n::translationsOf(this).ordersView().dialogs().ecotrack().editAndSendOrder(id),
                               viewport(), resendRect(index.row()));
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

}  // namespace selvo::ui
