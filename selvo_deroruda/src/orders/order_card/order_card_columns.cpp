#include "selvo/orders/order.h"
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_standard_card.h"

#include <QDateTime>
#include <QPainter>

namespace selvo::ui {

namespace {

QString columnText(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QString();
}

// A bold first line over a muted second line, aligned to the reading edge.
void paintTwoLines(QPainter& p, const QRectF& r, const QString& first, const QString& second,
                   const OrderCardContext& c, Qt::Alignment edge = {})
{
    const ColorScheme& cs = c.theme->colors;
    const Qt::Alignment along = edge ? edge : startSide(c.direction);
    QFont strong = c.theme->text.bodyMedium.font();
    strong.setPixelSize(13);
    strong.setWeight(QFont::DemiBold);
    QFont muted = c.theme->text.bodySmall.font();
    muted.setPixelSize(12);
    const QRectF top(r.left(), r.top() + 2, r.width(), r.height() / 2 - 1);
    const QRectF bottom(r.left(), r.center().y() + 1, r.width(), r.height() / 2 - 3);
    p.setFont(strong);
    p.setPen(cs.onSurface);
    p.drawText(top, int(along | Qt::AlignVCenter), elidedInOwnDirection(QFontMetricsF(strong), first, r.width()));
    p.setFont(muted);
    p.setPen(cs.onSurfaceVariant);
    p.drawText(bottom, int(along | Qt::AlignVCenter), elidedInOwnDirection(QFontMetricsF(muted), second, r.width()));
}

QString placeOf(const Order& o, const OrderCardContext& c)
{
    const QString state = columnText(o.shippingState);
    std::optional<StateRecord> wilaya = getStateByCode(state);
    if (wilaya && c.direction != Qt::RightToLeft) {
        const QList<StateRecord> latin = getAllStates(AlgeriaScript::latin);
        const int n = state.toInt();
        if (n >= 1 && n <= latin.size())
            wilaya->name = latin[n - 1].name;
    }
    QString city = columnText(o.shippingCity);
    bool whole = false;
    city.toInt(&whole);
    if (whole && wilaya) {
        if (const std::optional<CityRecord> record = getCityByCode(city, state))
            city = record->name;
    }
    const QString head = wilaya ? wilaya->code + QStringLiteral(" - ") + wilaya->name : state;
    return city.isEmpty() ? head : head + QStringLiteral(" · ") + city;
}

// The store's currency symbol, else the dinar's, in the card's language (none without one).
QString currencyOf(const OrderCardContext& c)
{
    if (!c.texts)
        return QString();
    const QString symbol = c.store ? storeCurrencySymbol(c.store->configs, *c.texts) : QString();
    return symbol.isEmpty() ? dinarSymbol(*c.texts) : symbol;
}

QString productsOf(const Order& o)
{
    if (o.items.empty())
        return QStringLiteral("—");
    const OrderItem& first = o.items[0];
    QString text = QString::fromStdString(first.productName) + QStringLiteral(" ×") +
                   QString::fromStdString(first.quantity.toString());
    if (o.items.size() > 1)
        text += QStringLiteral(" +") + QString::number(o.items.size() - 1);
    return text;
}

}  // namespace

const std::vector<OrderCardColumn>& defaultOrderCardColumns()
{
    static const std::vector<OrderCardColumn> columns = {
        {std::nullopt, 2,
         [](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
             paintTwoLines(p, r, o.customerName ? QString::fromStdString(*o.customerName) : QStringLiteral("—"),
                           QString::fromStdString(o.customerPhone.value_or("")), c);
         }},
        {std::nullopt, 2,
         [](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
             paintTwoLines(p, r, placeOf(o, c), columnText(o.shippingAddress), c);
         }},
        {std::nullopt, 3,
         [](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
             paintTwoLines(p, r, productsOf(o), QStringLiteral("#") + QString::fromStdString(o.id.substr(0, 8)), c);
         }},
        {110, 1,
         [](QPainter& p, const QRectF& r, const Order& o, const OrderCardContext& c) {
             const QDateTime at = o.createdAt.toLocal().toQDateTime();
             paintTwoLines(p, r, QString::fromStdString(o.total.toString()) + QLatin1Char(' ') + currencyOf(c),
                           at.toString(QStringLiteral("yyyy/MM/dd HH:mm")), c, endSide(c.direction));
         }},
    };
    return columns;
}

}  // namespace selvo::ui
