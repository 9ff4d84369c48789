#include "selvo_deroruda/src/orders/orders_list/order_columns.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/kit/widgets/highlight_matched_text.h"

#include <QPainter>
#include <QPainterPath>

namespace selvo::ui {

namespace {

using orders_list::OrderColumn;

constexpr int kAvatar = 42;
constexpr double kStripHeight = 30;

QFont cellFont(const OrderCardContext& c, int pixels, int weight = QFont::Normal)
{
    QFont f = c.theme->text.bodyMedium.font();
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    return f;
}

bool rtlOf(const OrderCardContext& c) { return c.direction == Qt::RightToLeft; }

// Lays runs from the reading edge: `take(width)` gives the next run's box.
struct RunCursor final {
    QRectF line;
    bool rtl;
    double used = 0;
    QRectF take(double width)
    {
        width = std::min(width, std::max(0.0, line.width() - used));
        const QRectF r = rtl ? QRectF(line.right() - used - width, line.top(), width, line.height())
                             : QRectF(line.left() + used, line.top(), width, line.height());
        used += width;
        return r;
    }
    [[nodiscard]] double left() const { return std::max(0.0, line.width() - used); }
};

void paintLine(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color, bool rtl)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, int(startSide(rtl ? Qt::RightToLeft : Qt::LeftToRight) | Qt::AlignVCenter) | Qt::TextSingleLine,
               elidedInOwnDirection(QFontMetricsF(font), text, r.width()));
}

// The item chips of an order from the reading edge; returns the width used.
double paintChips(QPainter& p, const QRectF& line, const Order& o, const OrderCardContext& c)
{
    const QFont font = cellFont(c, 10);
    const QFontMetricsF m(font);
    RunCursor cursor{line, rtlOf(c)};
    const ColorScheme& cs = c.theme->colors;
    for (const OrderItem& item : o.items) {
        const QString text = orders_list::cartChipText(item);
        const double w = m.horizontalAdvance(text) + 12;
        if (cursor.left() < 16)
            break;
        const QRectF chip = cursor.take(w).adjusted(0, 4, 0, -4);
        cursor.take(4);
        p.fillPath(roundedRect(chip, chip.height() / 2), withOpacity(cs.onSurface, 0.06));
        paintLine(p, chip.adjusted(6, 0, -6, 0), text, font, cs.onSurfaceVariant, rtlOf(c));
    }
    return cursor.used;
}

void paintAvatar(QPainter& p, const QRectF& box, const Order& o, const OrderColumnsEnv& env)
{
    const QString url = QString::fromStdString(*o.items[0].productPhotoUrl);
    const QColor ring = orderStatusColor(o.status);
    p.setPen(QPen(ring, 2));
    p.setBrush(withOpacity(ring, 0.12));
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    auto found = env.circles.find(url);
    if (found == env.circles.end() && env.images) {
        if (std::optional<QImage> image = env.images->image(url, QSize(kAvatar, kAvatar)))
            found = env.circles.insert(url, circleImage(*image, kAvatar));
        else
            env.images->load(url);
    }
    if (found != env.circles.end())
        p.drawImage(box.adjusted(3, 3, -3, -3), *found);
    const QRectF badge(box.right() - 16, box.bottom() - 16, 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(badge);
    const char* glyph = o.shippingType == ShippingType::home ? "home" : o.shippingType == ShippingType::pickup ? "location_on" : "storefront";
    paintGlyph(p, badge, icons::rounded(glyph), Qt::white, 11);
}

void paintOrderCell(QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c, const OrderColumnsEnv& env)
{
    const ColorScheme& cs = c.theme->colors;
    const bool rtl = rtlOf(c);
    const bool strip = env.liveWidth > 0 && env.liveWidth < 500;
    const QRectF tile = strip ? QRectF(r.left(), r.top(), r.width(), r.height() - kStripHeight) : r;
    RunCursor row{tile, rtl};
    const bool avatar = !o.items.empty() && o.items[0].productPhotoUrl && !o.items[0].productPhotoUrl->empty();
    if (avatar) {
        const QRectF a = row.take(kAvatar + 4);
        paintAvatar(p, QRectF(rtl ? a.right() - kAvatar : a.left(), tile.center().y() - kAvatar / 2.0, kAvatar, kAvatar), o, env);
        row.take(8);
    }
    const QRectF text = row.take(row.left());
    const std::optional<QString> note = orders_list::orderNoteText(o);
    double top = text.top();
    if (note) {
        paintMatchedText(p, QRectF(text.left(), top, text.width(), 13), *note, env.searchQuery, cellFont(c, 10), QColor(0xFF9800), c.direction);
        top += 13;
    }
    const double lines = (text.bottom() - top) / 2;
    // Name line: the name, the wilaya on narrow windows, the phone pill.
    RunCursor name{QRectF(text.left(), top, text.width(), lines), rtl};
    const QFont nameFont = cellFont(c, 13, QFont::DemiBold);
    const QString customer = o.customerName ? QString::fromStdString(*o.customerName) : c.texts->ordersView().ui().noName();
    const QFont small = cellFont(c, 10);
    const QString phone = QString::fromStdString(o.customerPhone.value_or(""));
    const double pill = QFontMetricsF(small).horizontalAdvance(phone) + 14;
    QString wilaya;
    if (env.firstWidth < 500 && o.shippingState)
        wilaya = orders_list::placeTextOf(o, env.storeCountry, c.texts->state()).state;
    const double wilayaWidth = wilaya.isEmpty() ? 0 : QFontMetricsF(small).horizontalAdvance(wilaya) + 6;
    const double nameWidth = std::min(QFontMetricsF(nameFont).horizontalAdvance(customer) + 1,
                                      std::max(24.0, name.left() - pill - wilayaWidth - 6));
    paintLine(p, name.take(nameWidth), customer, nameFont, cs.onSurface, rtl);
    name.take(6);
    if (!wilaya.isEmpty())
        paintLine(p, name.take(wilayaWidth), wilaya, small, withOpacity(cs.onSurface, 0.5), rtl);
    const QRectF pillBox = name.take(pill).adjusted(0, 3, 0, -3);
    p.fillPath(roundedRect(pillBox, pillBox.height() / 2), withOpacity(cs.onSurface, 0.06));
    paintMatchedText(p, pillBox.adjusted(7, 0, -7, 0), phone, env.searchQuery, small, QColor(0x757575), c.direction);
    // Second line: the confirmer chip, then the relative time.
    RunCursor second{QRectF(text.left(), top + lines, text.width(), lines), rtl};
    if (o.confirmerId) {
        const QString label = orders_list::confirmerLabel(*o.confirmerId, env.ownerId, env.members, c.texts->app().general().you());
        const QFont f = cellFont(c, 10, QFont::Medium);
        const QRectF chip = second.take(std::min(120.0, QFontMetricsF(f).horizontalAdvance(label) + 22));
        paintGlyph(p, rtl ? QRectF(chip.right() - 14, chip.top(), 14, chip.height()) : QRectF(chip.left(), chip.top(), 14, chip.height()),
                   icons::rounded("person"), cs.secondary, 12);
        paintLine(p, rtl ? chip.adjusted(0, 0, -16, 0) : chip.adjusted(16, 0, 0, 0), label, f, cs.secondary, rtl);
        second.take(6);
    }
    const QDateTime created = o.createdAt.toLocal().toQDateTime();
    paintLine(p, second.take(second.left()), relativeTimeText(created, env.now, *c.texts),
              cellFont(c, 11), cs.onSurfaceVariant, rtl);
    if (!strip)
        return;
    // Narrow windows: the item chips and the total under the tile.
    const QRectF under(r.left(), r.bottom() - kStripHeight, r.width(), kStripHeight);
    const QFont bold = cellFont(c, 12, QFont::Bold);
    const QString total = orders_list::plainTotalText(o.total, env.currencySymbol);
    const double totalWidth = QFontMetricsF(bold).horizontalAdvance(total) + 4;
    RunCursor band{under, rtl};
    const QRectF chips = band.take(std::max(0.0, band.left() - totalWidth - 6));
    p.save();
    p.setClipRect(chips);
    paintChips(p, chips, o, c);
    p.restore();
    band.take(6);
    paintLine(p, band.take(totalWidth), total, bold, cs.onSurface, rtl);
}

void paintTwoLineCell(QPainter& p, const QRectF& r, const QString& first, const QFont& firstFont, const QString& second,
                      const OrderCardContext& c)
{
    const ColorScheme& cs = c.theme->colors;
    paintLine(p, QRectF(r.left(), r.top(), r.width(), r.height() / 2), first, firstFont, cs.onSurface, rtlOf(c));
    paintLine(p, QRectF(r.left(), r.center().y(), r.width(), r.height() / 2), second, cellFont(c, 12),
              withOpacity(cs.onSurface, 0.55), rtlOf(c));
}

OrderCardColumn columnFor(OrderColumn column, const std::shared_ptr<OrderColumnsEnv>& env)
{
    const orders_list::ColumnRule rule = orders_list::columnRule(column);
    OrderCardColumn out;
    out.width = rule.width;
    out.flex = rule.flex.value_or(0);
    switch (column) {
    case OrderColumn::order:
        out.paint = [env](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
            paintOrderCell(p, r, o, c, *env);
        };
        break;
    case OrderColumn::cart:
        out.paint = [](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
            const QRectF strip = rtlOf(c) ? QRectF(r.right() - 100, r.center().y() - 15, 100, 30)
                                          : QRectF(r.left(), r.center().y() - 15, 100, 30);
            p.save();
            p.setClipRect(strip.intersected(r));
            paintChips(p, strip, o, c);
            p.restore();
        };
        break;
    case OrderColumn::total:
        out.paint = [env](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
            paintLine(p, r, orders_list::totalCellText(o.total, env->currencySymbol), cellFont(c, 14, QFont::Bold),
                      c.theme->colors.onSurface, rtlOf(c));
        };
        break;
    case OrderColumn::shipping:
        out.paint = [env](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
            const orders_list::PlaceText place = orders_list::placeTextOf(o, env->storeCountry, c.texts->state());
            const QString price = o.shippingPrice ? QString::fromStdString(o.shippingPrice->toString()) + env->currencySymbol
                                                  : QStringLiteral("—");
            paintTwoLineCell(p, r, price, cellFont(c, 13, QFont::DemiBold),
                             joinedInOwnDirections({place.state, place.city}, QStringLiteral(", "), rtlOf(c) ? Qt::RightToLeft : Qt::LeftToRight), c);
        };
        break;
    case OrderColumn::date:
        out.paint = [env](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
            const QString stored = QStringLiteral("%1-%2-%3 %4:%5")
                                       .arg(o.createdAt.year(), 4, 10, QLatin1Char('0'))
                                       .arg(o.createdAt.month(), 2, 10, QLatin1Char('0'))
                                       .arg(o.createdAt.day(), 2, 10, QLatin1Char('0'))
                                       .arg(o.createdAt.hour(), 2, 10, QLatin1Char('0'))
                                       .arg(o.createdAt.minute(), 2, 10, QLatin1Char('0'));
            const QString relative =
                relativeTimeText(o.createdAt.toLocal().toQDateTime(), env->now, env->arabic ? *env->arabic : *c.texts);
            paintTwoLineCell(p, r, relative, cellFont(c, 13, QFont::Medium), stored, c);
        };
        break;
    case OrderColumn::actions:
        out.paint = [](QPainter& p, const QRectF& r, const Order&, const OrderCardContext& c) {
            const QRectF box(r.center().x() - 20, r.center().y() - 20, 40, 40);
            paintGlyph(p, box, icons::rounded("more_vert"), c.theme->colors.onSurfaceVariant, 20);
        };
        break;
    }
    return out;
}

}  // namespace

std::vector<OrderCardColumn> orderListColumns(const std::vector<OrderColumn>& columns,
                                              std::shared_ptr<OrderColumnsEnv> env)
{
    std::vector<OrderCardColumn> out;
    out.reserve(columns.size());
    for (OrderColumn column : columns)
        out.push_back(columnFor(column, env));
    return out;
}

double orderCellsHeight(const OrderColumnsEnv& env)
{
    return env.liveWidth > 0 && env.liveWidth < 500 ? 50 + kStripHeight : 50;
}

QImage circleImage(const QImage& source, int diameter)
{
    QImage out(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, diameter, diameter));
    p.setClipPath(clip);
    const QSize scaled = source.size().scaled(diameter, diameter, Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF((diameter - scaled.width()) / 2.0, (diameter - scaled.height()) / 2.0, scaled.width(), scaled.height()),
                source);
    return out;
}

}  // namespace selvo::ui
