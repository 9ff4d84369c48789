#include "selvo_deroruda/src/counter/pos/ticket.h"

#include "selvo_deroruda/src/counter/pos/pos_state.h"
#include "selvo_deroruda/src/kit/core/money_text.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>
#include <stdexcept>

namespace selvo::ui::pos {

TicketData ticketData(const Order& order, const Store& store, const i18n::Translations& texts)
{
    TicketData data;
    data.storeName = QString::fromStdString(store.name);
    if (store.address && store.address->street && !store.address->street->empty())
        data.street = QString::fromStdString(*store.address->street);
    data.symbol = storeCurrencySymbol(store.configs, texts);
    data.order = order;
    return data;
}

QString sentAmount(const Number& value, const QString& symbol)
{
    return QString::fromStdString(value.toString()) + symbol;
}

QString lineTotal(const OrderItem& item, const QString& symbol)
{
    return amountText(lineCentimes(item), 2, symbol);
}

QString ticketDate(const DateTime& value)
{
    return QStringLiteral("%1/%2/%3 - %4:%5")
        .arg(value.year(), 4, 10, QLatin1Char('0'))
        .arg(value.month(), 2, 10, QLatin1Char('0'))
        .arg(value.day(), 2, 10, QLatin1Char('0'))
        .arg(value.hour(), 2, 10, QLatin1Char('0'))
        .arg(value.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> registerTicketFont(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    static QHash<QByteArray, QString> known;
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return std::nullopt;
    known.insert(key, families.front());
    return families.front();
}

namespace {

constexpr double kContentWidth = kTicketWidth - 2 * kTicketMargin;
constexpr int kBaseSize = 12;

QFont ticketFont(const QString& family, int size, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(size);  // one pixel is one point on the scaled painter
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Latin text, numbers and dates keep their own reading order inside the
// right-to-left ticket.
QString isolated(const QString& text)
{
    return text.isRightToLeft() ? text : QChar(0x2066) + text + QChar(0x2069);
}

// Lays `text` right to left in `width`, wrapping; paints it at (x, y) when a
// painter is given. Alignments are physical (left is the far end).
double layText(QPainter* painter, const QString& text, const QFont& font, double x, double y, double width,
               Qt::Alignment align)
{
    QTextLayout layout(isolated(text), font);
    QTextOption option(align | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);  // an amount never breaks inside
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter) {
        painter->setPen(Qt::black);
        layout.draw(painter, QPointF(x, y));
    }
    return height;
}

struct Cursor {
    QPainter* painter;
    double y = 0;

    void gap(double points) { y += points; }
    void rule(double thickness)
    {
        if (painter)
            painter->fillRect(QRectF(0, y + 8 - thickness / 2, kContentWidth, thickness), Qt::black);
        y += 16;
    }
    void centred(const QString& text, const QFont& font)
    {
        y += layText(painter, text, font, 0, y, kContentWidth, Qt::AlignHCenter);
    }
    // The label at the start (right), the value at the far end (left).
    void pair(const QString& label, const QString& value, const QFont& font)
    {
        const double valueWidth = std::min(QFontMetricsF(font).horizontalAdvance(value) + 1, kContentWidth / 2);
        const double labelWidth = kContentWidth - valueWidth - 4;
        const double a = layText(painter, label, font, kContentWidth - labelWidth, y, labelWidth, Qt::AlignRight);
        const double b = layText(painter, value, font, 0, y, valueWidth, Qt::AlignLeft);
        y += std::max(a, b);
    }
    // Three columns sharing the width 2 : 1 : 1, the first at the start.
    void columns(const QString& first, const QString& second, const QString& third, const QFont& font)
    {
        const double quarter = kContentWidth / 4;
        const double a = layText(painter, first, font, 2 * quarter, y, 2 * quarter, Qt::AlignRight);
        const double b = layText(painter, second, font, quarter, y, quarter, Qt::AlignHCenter);
        const double c = layText(painter, third, font, 0, y, quarter, Qt::AlignLeft);
        y += std::max({a, b, c});
    }
};

bool positive(const Number& value)
{
    return value.toDouble() > 0;
}

}  // namespace

double layTicket(QPainter* painter, const TicketData& data, const QString& family, const QString& thankYou)
{
    const QFont base = ticketFont(family, kBaseSize);
    const QFont bold = ticketFont(family, kBaseSize, true);
    const Order& order = data.order;
    Cursor c{painter};
    c.centred(data.storeName, ticketFont(family, 18, true));
    if (data.street) {
        c.gap(4);
        c.centred(*data.street, ticketFont(family, 12));
    }
    c.gap(8);
    c.rule(1);
    c.gap(8);
    c.pair(QStringLiteral("رقم الطلب:"), QString::fromStdString(order.id).left(8), base);
    c.gap(5);
    c.pair(QStringLiteral("التاريخ:"), ticketDate(order.createdAt), base);
    if (order.customerName && !order.customerName->empty()) {
        c.gap(5);
        c.pair(QStringLiteral("العميل:"), QString::fromStdString(*order.customerName), base);
    }
    c.gap(10);
    c.rule(1);
    c.gap(10);
    c.columns(QStringLiteral("المنتج"), QStringLiteral("الكمية"), QStringLiteral("السعر"), bold);
    c.gap(5);
    c.rule(0.5);
    c.gap(5);
    for (const OrderItem& item : order.items) {
        c.columns(QString::fromStdString(item.productName), QString::fromStdString(item.quantity.toString()),
                  lineTotal(item, data.symbol), base);
        c.gap(3);
    }
    c.gap(10);
    c.rule(1);
    c.gap(10);
    c.pair(QStringLiteral("المجموع:"), sentAmount(order.subtotal, data.symbol), base);
    if (positive(order.discount)) {
        c.gap(5);
        c.pair(QStringLiteral("الخصم:"), sentAmount(order.discount, data.symbol), base);
    }
    c.gap(5);
    c.pair(QStringLiteral("الإجمالي:"), sentAmount(order.total, data.symbol), ticketFont(family, 14, true));
    c.gap(20);
    c.centred(thankYou, base);
    c.gap(10);
    return c.y;
}

QPageLayout ticketPageLayout(const TicketData& data, const QString& family, const QString& thankYou)
{
    const double content = layTicket(nullptr, data, family, thankYou);
    const double height = std::max(kTicketMinHeight, std::ceil(content + 2 * kTicketMargin));
    const QPageSize size(QSizeF(kTicketWidth, height), QPageSize::Point, QStringLiteral("Ticket"),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(kTicketMargin, kTicketMargin, kTicketMargin, kTicketMargin), QPageLayout::Point);
}

TicketPainter ticketPainter(TicketData data, QString family, QString thankYou)
{
    return [data = std::move(data), family = std::move(family), thankYou = std::move(thankYou)](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            throw std::runtime_error("the printing system refused the page");
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = device.logicalDpiX() / 72.0;
        painter.scale(scale, scale);
        layTicket(&painter, data, family, thankYou);
        painter.end();
    };
}

QByteArray ticketPdf(const TicketData& data, const QString& family, const QString& thankYou)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("selvo"));
        writer.setPageLayout(ticketPageLayout(data, family, thankYou));
        ticketPainter(data, family, thankYou)(writer);
    }
    return bytes;
}

}  // namespace selvo::ui::pos
