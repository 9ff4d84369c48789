#include "selvo_deroruda/src/counter/pos/order_ticket.h"

#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_app_pos.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/pos/ticket.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::pos {

namespace {

constexpr int kTicketWidthPx = 300;

QLocale localeOf(const QWidget* widget)
{
    if (auto* scope = RootScope::of(widget))
        return i18n::toQLocale(scope->language());
    return QLocale();
}

struct Line {
    enum Kind { centred, pair, name, divider, gap } kind;
    QString start;
    QString end;
    QFont font;
};

// The preview's title and buttons read their texts again on a language change.
class PreviewTexts final : public QObject {
public:
    PreviewTexts(const QWidget* context, QWidget* frame, QLabel* title, QPushButton* close, QPushButton* print)
        : QObject(frame), m_title(title), m_close(close), m_print(print)
    {
        apply(context);
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            apply(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void apply(const QWidget* widget)
    {
        const auto& tr = RootScope::translationsOf(widget).app();
        m_title->setText(tr.pos().ticket().preview());
        m_close->setText(tr.general().close());
        m_print->setText(tr.pos().ticket().print());
    }

    QLabel* m_title;
    QPushButton* m_close;
    QPushButton* m_print;
};

}  // namespace

OrderTicket::OrderTicket(Order order, Store store, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_store(std::move(store))
{
    setObjectName(QStringLiteral("orderTicket"));
    setFixedWidth(kTicketWidthPx);
}

QStringList OrderTicket::texts() const
{
    const auto& tr = RootScope::translationsOf(this).app();
    const QString symbol = storeCurrencySymbol(m_store.configs, RootScope::translationsOf(this));
    const QLocale locale = localeOf(this);
    const QDateTime created = m_order.createdAt.toQDateTime();
    QStringList out{QString::fromStdString(m_store.name)};
    if (m_store.address && m_store.address->street && !m_store.address->street->empty())
        out << QString::fromStdString(*m_store.address->street);
    out << QStringLiteral("ID") << QString::fromStdString(m_order.id);
    out << tr.orders().fields().createdAt().label()
        << locale.toString(created.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(created.time(), QStringLiteral("HH:mm"));
    for (const OrderItem& item : m_order.items) {
        out << QString::fromStdString(item.productName)
            << QString::fromStdString(item.quantity.toString()) + QStringLiteral(" x ") + sentAmount(item.price, symbol)
            << lineTotal(item, symbol);
    }
    out << tr.orders().fields().subtotal().label() << sentAmount(m_order.subtotal, symbol);
    if (m_order.discount.toDouble() > 0)
        out << tr.orders().fields().discount().label() << sentAmount(m_order.discount, symbol);
    out << tr.orders().fields().total().label() << sentAmount(m_order.total, symbol);
    out << tr.pos().ticket().thankYouForShoppingWithUs();
    return out;
}

double OrderTicket::lay(QPainter* painter) const
{
    const Theme& theme = RootScope::themeOf(this);
    const QStringList t = texts();
    const bool hasStreet = m_store.address && m_store.address->street && !m_store.address->street->empty();
    const Qt::LayoutDirection direction = layoutDirection();
    const int startAlign = startSide(direction);
    const int endAlign = endSide(direction);
    const double width = kTicketWidthPx;
    double y = 0;
    // Latin, numbers and dates keep their own order inside a right-to-left ticket.
    auto shown = [](const QString& raw) { return raw.isRightToLeft() ? raw : QChar(0x2066) + raw + QChar(0x2069); };
    auto text = [&](const QString& raw, const QFont& font, int align, const QColor& color, double drop = 0) {
        const QString s = shown(raw);
        QFontMetricsF metrics(font);
        const QRectF box = metrics.boundingRect(QRectF(0, 0, width, 10000), align | Qt::TextWordWrap, s);
        if (painter) {
            painter->setFont(font);
            painter->setPen(color);
            drawWrappedText(*painter, QRectF(0, y + drop, width, box.height()), align | Qt::TextWordWrap, s);
        }
        return box.height() + drop;
    };
    // The first line's ascent as laid out: the fonts that draw a text (the
    // direction marks take another font than letters next to digits) set it.
    auto ascent = [&](const QString& raw, const QFont& font) {
        QTextLayout layout(shown(raw), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(width);
        layout.endLayout();
        return line.isValid() ? line.ascent() : QFontMetricsF(font).ascent();
    };
    // A label and its value on one baseline.
    auto pair = [&](const QString& a, const QString& b, const QFont& font) {
        const double ascentA = ascent(a, font), ascentB = ascent(b, font);
        const double top = std::max(ascentA, ascentB);
        const double h = std::max(text(a, font, startAlign, theme.colors.onSurface, top - ascentA),
                                  text(b, font, endAlign, theme.colors.onSurface, top - ascentB));
        y += h + 4;
    };
    auto divider = [&] {
        if (painter)
            painter->fillRect(QRectF(0, y + 16, width, 1), theme.dividerColor);
        y += 32;
    };
    const QFont body = theme.text.bodyMedium.font();
    int i = 0;
    y += text(t[i++], theme.text.titleLarge.font(), Qt::AlignHCenter, theme.colors.onSurface);
    if (hasStreet)
        y += text(t[i++], theme.text.bodySmall.font(), Qt::AlignHCenter, theme.colors.onSurfaceVariant);
    divider();
    pair(t[i], t[i + 1], body);
    i += 2;
    pair(t[i], t[i + 1], body);
    i += 2;
    divider();
    for (std::size_t n = 0; n < m_order.items.size(); ++n) {
        y += text(t[i++], theme.text.titleSmall.font(), startAlign, theme.colors.onSurface) + 2;
        pair(t[i], t[i + 1], body);
        i += 2;
    }
    divider();
    pair(t[i], t[i + 1], body);
    i += 2;
    if (m_order.discount.toDouble() > 0) {
        pair(t[i], t[i + 1], body);
        i += 2;
    }
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    pair(t[i], t[i + 1], bold);
    i += 2;
    y += 32;
    y += text(t[i], theme.text.bodySmall.font(), Qt::AlignHCenter, theme.colors.onSurfaceVariant);
    return y;
}

QSize OrderTicket::sizeHint() const
{
    return {kTicketWidthPx, int(std::ceil(lay(nullptr)))};
}

void OrderTicket::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    lay(&painter);
}

void OrderTicket::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        setFixedHeight(sizeHint().height());
        update();
    }
}

QCoro::Task<> showTicketPreview(QWidget* context, const Order& order, const Store& store, std::function<void()> print)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* frame = new SelvoCard(SelvoCard::Options{theme.colors.surfaceContainerHigh, 28, QColor(Qt::transparent)});
    frame->setObjectName(QStringLiteral("ticketPreview"));
    auto* column = frame->contentLayout();
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto* title = new QLabel;
    title->setObjectName(QStringLiteral("ticketPreviewTitle"));
    title->setFont(theme.text.headlineSmall.font());
    column->addWidget(title);
    auto* ticket = new OrderTicket(order, store);
    ticket->setFixedHeight(ticket->sizeHint().height());
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ticketPreviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(ticket);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(ticket->width() + 16);
    scroll->setMinimumHeight(std::min(ticket->height() + 2, 420));
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("ticketPreviewClose"));
    close->setProperty("variant", QStringLiteral("text"));
    auto* printButton = new QPushButton(glyphIcon(icons::rounded("print"), theme.colors.onPrimary, 18), QString());
    printButton->setObjectName(QStringLiteral("ticketPreviewPrint"));
    printButton->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(close);
    buttons->addWidget(printButton);
    column->addLayout(buttons);
    new PreviewTexts(context, frame, title, close, printButton);
    auto* route = new DialogRoute(Route::Options{}, frame);
    route->setObjectName(QStringLiteral("ticketPreviewRoute"));
    QObject::connect(close, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(printButton, &QPushButton::clicked, route, [print = std::move(print)] {
        if (print)
            print();
    });
    route->open(OverlayHost::of(context));
    auto done = route->result<bool>();
    co_await done;
}

}  // namespace selvo::ui::pos
