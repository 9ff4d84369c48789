#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::pos {

// What the printed ticket shows of a created order and its store.
struct TicketData final {
    QString storeName;
    std::optional<QString> street;
    QString symbol;
    Order order;
};
// The symbol is the store's currency as the preview and the rest of the
// screen name it in the language of `texts` (a dinar store: "دج", "DA").
[[nodiscard]] TicketData ticketData(const Order& order, const Store& store, const i18n::Translations& texts);

// An amount as the API sent it (1500, 1500.5, 1500.0), the symbol right after.
[[nodiscard]] QString sentAmount(const Number& value, const QString& symbol);
// quantity × price with exactly two decimals, the symbol right after.
[[nodiscard]] QString lineTotal(const OrderItem& item, const QString& symbol);
// createdAt as read, "yyyy/MM/dd - HH:mm".
[[nodiscard]] QString ticketDate(const DateTime& value);

inline constexpr double kTicketWidth = 226.7716535433071;  // 80 mm in points
inline constexpr double kTicketMinHeight = 500;
inline constexpr double kTicketMargin = 8;

// The ticket's font family once its TrueType bytes are registered; none when
// the bytes are empty or not a font.
[[nodiscard]] std::optional<QString> registerTicketFont(const QByteArray& bytes);

// The one layout of the printed ticket, right to left: paints it on `painter`
// (in points, from the top-left of the area inside the margins) when one is
// given, and answers the height it takes.
double layTicket(QPainter* painter, const TicketData& data, const QString& family, const QString& thankYou);

// The page the ticket needs: 80 mm wide, as tall as its content and at least
// 500 pt, 8 pt margins, portrait. Handed to the PDF writer, the printer and the dialog.
[[nodiscard]] QPageLayout ticketPageLayout(const TicketData& data, const QString& family, const QString& thankYou);

// Paints the ticket on any paged device (PDF writer, printer) whose page is set.
using TicketPainter = std::function<void(QPagedPaintDevice&)>;
[[nodiscard]] TicketPainter ticketPainter(TicketData data, QString family, QString thankYou);

// The ticket as one-page PDF bytes.
[[nodiscard]] QByteArray ticketPdf(const TicketData& data, const QString& family, const QString& thankYou);

}  // namespace selvo::ui::pos
