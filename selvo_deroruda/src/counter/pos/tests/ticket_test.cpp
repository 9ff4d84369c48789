// The printed ticket: its amount and date texts, the printer choice, and the
// PDF itself read back with the poppler tools (page size, page count, text).
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/counter/pos/order_ticket.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"
#include "selvo_deroruda/src/counter/pos/ticket.h"
#include "selvo_deroruda/src/counter/pos/ticket_printers.h"
#include "selvo_deroruda/src/counter/pos/tests/pdf_printers.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>

#ifdef Q_OS_LINUX
#include <link.h>
#endif

namespace selvo::ui::pos {
namespace {

using nlohmann::ordered_json;

ordered_json orderJson(ordered_json items, ordered_json extra = ordered_json::object())
{
    ordered_json order = {{"id", "k3x9w2m8p0q1r2s3t4u5v6w7"}, {"createdAt", "2025-11-20T18:45:00"},
                          {"updatedAt", "2025-11-20T18:45:00"}, {"items", std::move(items)},
                          {"subtotal", 701}, {"total", 651}, {"calculatedTotal", 651}, {"storeId", "s1"},
                          {"status", "draft"}};
    for (const auto& [key, value] : extra.items())
        order[key] = value;
    return order;
}

ordered_json item(const std::string& name, int quantity, ordered_json price)
{
    return {{"productId", "p-" + name}, {"productName", name}, {"quantity", quantity}, {"price", std::move(price)}};
}

TicketData data(const ordered_json& order, bool street = true)
{
    TicketData d;
    d.storeName = QStringLiteral("Boutique Nour");
    if (street)
        d.street = QStringLiteral("12 rue Didouche Mourad");
    d.symbol = QStringLiteral("DA");
    d.order = parseModel<Order>(order.dump());
    return d;
}

QString family()
{
    QFile file(ticketFontPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ticketFontPath().toStdString();
    const auto registered = registerTicketFont(file.readAll());
    EXPECT_TRUE(registered.has_value());
    return registered.value_or(QString());
}

// pdfinfo's answer and pdftotext's text of the ticket of `d`.
struct ReadBack {
    int pages = 0;
    double width = 0;
    double height = 0;
    QString text;
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

ReadBack readBack(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ticket.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    ReadBack out;
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    out.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    out.width = size.captured(1).toDouble();
    out.height = size.captured(2).toDouble();
    out.text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    return out;
}

// Text without blanks and direction marks, Arabic presentation forms folded
// to their letters: the PDF holds shaped glyphs, one run each.
QString flat(const QString& text)
{
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return out;
}

TEST(PosTicket, AmountsDatesAndThePrinterChoice)
{
    struct Case {
        ordered_json sent;
        const char* shown;
    } amounts[] = {{1500, "1500DA"}, {1500.5, "1500.5DA"}, {1500.0, "1500.0DA"}, {701, "701DA"}};
    for (const auto& c : amounts) {
        const ordered_json o = orderJson(ordered_json::array({item("Mug", 1, 1)}), {{"subtotal", c.sent}});
        EXPECT_EQ(sentAmount(parseModel<Order>(o.dump()).subtotal, QStringLiteral("DA")), QString::fromUtf8(c.shown));
    }
    const Order lines = parseModel<Order>(orderJson({item("Mug", 3, 250), item("Tee", 2, 350.5), item("Cap", 3, 0.1)}).dump());
    EXPECT_EQ(lineTotal(lines.items[0], QStringLiteral("DA")), QStringLiteral("750.00DA"));
    EXPECT_EQ(lineTotal(lines.items[1], QStringLiteral("DA")), QStringLiteral("701.00DA"));
    EXPECT_EQ(lineTotal(lines.items[2], QStringLiteral("DA")), QStringLiteral("0.30DA"));
    const Order huge = parseModel<Order>(orderJson({item("Gold", 2, 1e17)}).dump());
    EXPECT_EQ(lineTotal(huge.items[0], QStringLiteral("DA")), QStringLiteral("40000000000000000.00DA"));
    // As read: a UTC time is not turned into local time.
    EXPECT_EQ(ticketDate(DateTime::parse("2025-11-20T18:45:00")), QStringLiteral("2025/11/20 - 18:45"));
    EXPECT_EQ(ticketDate(DateTime::parse("2025-01-02T03:04:00Z")), QStringLiteral("2025/01/02 - 03:04"));

    struct Choice {
        std::vector<PrinterEntry> printers;
        std::optional<QString> chosen;
    } choices[] = {{{{"A", false}, {"B", true}}, QStringLiteral("B")},
                   {{{"A", false}, {"B", false}}, QStringLiteral("A")},
                   {{{"A", true}, {"B", true}}, QStringLiteral("A")},
                   {{}, std::nullopt}};
    for (const auto& c : choices)
        EXPECT_EQ(choosePrinter(c.printers), c.chosen);
    EXPECT_FALSE(registerTicketFont(QByteArray()));
    EXPECT_FALSE(registerTicketFont(QByteArray("not a font")));
}

TEST(PosTicket, OnePageEightyMillimetresWideHoldingTheOrder)
{
    const QString font = family();
    const TicketData salim = data(orderJson(ordered_json::array({item("Mug", 2, 350.5)}), {{"customerName", "Salim"}, {"discount", 50}}));
    const QByteArray pdf = ticketPdf(salim, font, QStringLiteral("Thank you for shopping with us"));
    if (const QString dir = qEnvironmentVariable("SCREENSHOT_DIR"); !dir.isEmpty()) {
        QFile keep(dir + QStringLiteral("/pos_ticket.pdf"));
        if (keep.open(QIODevice::WriteOnly))
            keep.write(pdf);
    }
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    if (!testing::canReadPdfBack())
        GTEST_SKIP() << "no pdfinfo and pdftotext on this machine to read the ticket back";
    const ReadBack ticket = readBack(pdf);
    EXPECT_EQ(ticket.pages, 1);
    // The PDF writer keeps whole points: 80 mm is written as 227.
    EXPECT_NEAR(ticket.width, kTicketWidth, 0.5);
    EXPECT_GE(ticket.height, 500);
    for (const char* expected : {"Boutique Nour", "12 rue Didouche Mourad", "k3x9w2m8", "2025/11/20 - 18:45", "العميل:",
                                 "Salim", "Mug", "701.00DA", "701DA", "الخصم:", "50DA", "651DA", "Thank you for shopping with us"})
        EXPECT_TRUE(flat(ticket.text).contains(flat(QString::fromUtf8(expected)))) << expected;
    EXPECT_FALSE(flat(ticket.text).contains(QStringLiteral("k3x9w2m8p")));  // eight characters only

    // No customer, no discount, no street: none of their rows.
    const TicketData bare = data(orderJson(ordered_json::array({item("Mug", 2, 350.5)}), {{"customerName", ""}, {"discount", 0}}), false);
    const ReadBack plain = readBack(ticketPdf(bare, font, QStringLiteral("Merci pour votre achat")));
    EXPECT_TRUE(flat(plain.text).contains(flat(QStringLiteral("المجموع:"))));
    EXPECT_FALSE(flat(plain.text).contains(flat(QStringLiteral("العميل"))));
    EXPECT_FALSE(flat(plain.text).contains(flat(QStringLiteral("الخصم"))));
    EXPECT_FALSE(plain.text.contains(QStringLiteral("Didouche")));
    EXPECT_TRUE(flat(plain.text).contains(QStringLiteral("Mercipourvotreachat")));

    // A long order grows the one page instead of losing lines or the total.
    ordered_json many = ordered_json::array();
    for (int i = 1; i <= 40; ++i)
        many.push_back(item("Item" + std::to_string(i), 1, 10));
    const ReadBack long_ = readBack(ticketPdf(data(orderJson(many, {{"subtotal", 400}, {"total", 400}})), font, QStringLiteral("Thanks")));
    EXPECT_EQ(long_.pages, 1);
    EXPECT_GT(long_.height, 500);
    EXPECT_NEAR(long_.width, kTicketWidth, 0.5);
    const QStringList words = long_.text.split(QRegularExpression(QStringLiteral("\\s+")));
    for (int i = 1; i <= 40; ++i)
        EXPECT_TRUE(words.contains(QStringLiteral("Item%1").arg(i))) << i;
    EXPECT_TRUE(flat(long_.text).contains(QStringLiteral("400DA")));
    EXPECT_TRUE(long_.text.contains(QStringLiteral("Thanks")));
}

// The printed amounts name the store's currency as the preview beside them
// does: a dinar store in the language shown, whatever symbol its record holds;
// another currency by its own symbol; none selected, bare amounts.
TEST(PosTicket, AmountsNameTheStoresCurrencyInTheLanguageShown)
{
    const auto storeIn = [](const char* selected) {
        Store store;
        store.name = "Boutique Nour";
        StoreConfigs configs;
        configs.currencies = List<StoreCurrencyConfig>(std::vector<StoreCurrencyConfig>{
            {"DZD", "د.ج", 2, 1}, {"EUR", "€", 2, Number(0.0068)}});
        if (*selected)
            configs.selectedCurrency = selected;
        store.configs = configs;
        return store;
    };
    const Order order = parseModel<Order>(orderJson(ordered_json::array({item("Mug", 2, 350.5)})).dump());
    const QString font = family();
    const struct {
        i18n::AppLocale locale;
        const char* selected;
        const char* symbol;
    } cases[] = {{i18n::AppLocale::ar, "DZD", "دج"}, {i18n::AppLocale::fr, "DZD", "DA"}, {i18n::AppLocale::en, "DZD", "DA"},
                 {i18n::AppLocale::ar, "EUR", "€"},  {i18n::AppLocale::fr, "EUR", "€"},  {i18n::AppLocale::en, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " " + std::to_string(int(c.locale)));
        const TicketData d = ticketData(order, storeIn(c.selected), selvo::testing::textsIn(c.locale));
        EXPECT_EQ(d.symbol, QString::fromUtf8(c.symbol));
        if (!testing::canReadPdfBack())
            continue;
        // Read back from the left: an Arabic symbol stands left of the amount it follows.
        const QString printed = flat(readBack(ticketPdf(d, font, QStringLiteral("Thanks"))).text);
        const QString symbol = QString::fromUtf8(c.symbol);
        for (const QString& amount : {QStringLiteral("701.00"), QStringLiteral("701"), QStringLiteral("651")})
            EXPECT_TRUE(printed.contains(symbol.isRightToLeft() ? symbol + amount : amount + symbol))
                << amount.toStdString() << ": " << printed.toStdString();
        EXPECT_FALSE(printed.contains(QString::fromUtf8("د.ج")));
    }
}

// Bands of rows holding dark ink, top to bottom, each with the columns that
// hold ink in it; rules across the whole width are left out.
std::vector<std::vector<bool>> inkBands(const QImage& image)
{
    std::vector<std::vector<bool>> bands;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        std::vector<bool> row(std::size_t(image.width()), false);
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 140) {
                row[std::size_t(x)] = true;
                ++count;
            }
        if (count == 0 || count > image.width() * 9 / 10) {
            inBand = false;
            continue;
        }
        if (!inBand)
            bands.emplace_back(row.size(), false);
        inBand = true;
        for (std::size_t x = 0; x < row.size(); ++x)
            bands.back()[x] = bands.back()[x] || row[x];
    }
    return bands;
}

// The middle of the widest run of blank columns between a band's first and last ink.
double widestGapCentre(const std::vector<bool>& band)
{
    int first = -1, last = -1;
    for (int x = 0; x < int(band.size()); ++x)
        if (band[std::size_t(x)]) {
            if (first < 0)
                first = x;
            last = x;
        }
    int best = 0, bestStart = 0;
    for (int x = first, start = first; x <= last; ++x) {
        if (band[std::size_t(x)])
            start = x + 1;
        else if (x - start + 1 > best) {
            best = x - start + 1;
            bestStart = start;
        }
    }
    return bestStart + best / 2.0;
}

double inkCentre(const std::vector<bool>& band)
{
    int first = -1, last = -1;
    for (int x = 0; x < int(band.size()); ++x)
        if (band[std::size_t(x)]) {
            if (first < 0)
                first = x;
            last = x;
        }
    return (first + last) / 2.0;
}

// The on-screen ticket runs in the reading direction: a row's label at the
// start, its value at the far end, a product's name at the start.
TEST(PosTicket, TheOnScreenTicketPutsLabelsAtTheStartAndValuesAtTheEnd)
{
    const Order order = parseModel<Order>(orderJson(ordered_json::array({item("Mug", 2, 350.5)})).dump());
    Store store;
    store.name = "Boutique Nour";
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        OrderTicket ticket(order, store);
        ticket.setLayoutDirection(direction);
        ticket.setFixedHeight(ticket.sizeHint().height());
        const QImage image = ticket.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double middle = image.width() / 2.0;
        const auto bands = inkBands(image);
        // The store's name, "ID" and the id, the date row, then the product's name.
        ASSERT_GE(bands.size(), 4u);
        const double idGap = widestGapCentre(bands[1]);  // the short "ID" lies on the gap's near side
        const double name = inkCentre(bands[3]);
        if (direction == Qt::RightToLeft) {
            EXPECT_GT(idGap, middle) << "the label \"ID\" at the right, the id at the left";
            EXPECT_GT(name, middle) << "the product's name at the right";
        } else {
            EXPECT_LT(idGap, middle);
            EXPECT_LT(name, middle);
        }
    }
}

#ifdef Q_OS_LINUX
bool printSupportLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libQt6PrintSupport"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// Qt Print Support comes with printing.so at the first ticket, not with the
// program: the machine's printers answer from it (an unknown printer is named
// as such, not "printing is not installed").
TEST(PosTicket, ThePrintersComeWithTheirLibraryAtTheFirstTicket)
{
    EXPECT_FALSE(printSupportLoaded());
    const std::shared_ptr<TicketPrinters> printers = systemPrinters();
    EXPECT_TRUE(printSupportLoaded());
    QPageLayout page(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
    try {
        printers->print(QStringLiteral("no such printer"), page, [](QPagedPaintDevice&) {});
        ADD_FAILURE() << "printed on a printer the machine does not have";
    } catch (const TicketPrintFailure& error) {
        EXPECT_EQ(error.problem(), TicketPrintProblem::printerGone);  // caught as what it is across the library
        EXPECT_EQ(error.printer(), QStringLiteral("no such printer"));
        EXPECT_STREQ(error.what(), "printer not found: no such printer");
    }
}

// The system print dialog paints the ticket only when accepted; answered, or
// gone unanswered with its window, it lets go of the ticket and of its printer
// (which the leak checkers see).
TEST(PosTicket, TheSystemPrintDialogPaintsOnlyWhenAccepted)
{
    const std::shared_ptr<TicketPrinters> printers = systemPrinters();
    QPageLayout page(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
    enum class End { accepted, cancelled, windowCloses };
    struct Case {
        const char* name;
        End end;
        int painted;
    };
    const Case cases[] = {{"accepted", End::accepted, 1}, {"cancelled", End::cancelled, 0}, {"its window closes", End::windowCloses, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        window->show();
        int painted = 0;
        const auto ticket = std::make_shared<int>(0);
        printers->openDialog(window.get(), page, [&painted, ticket](QPagedPaintDevice&) { ++painted; });
        auto* dialog = window->findChild<QDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        if (c.end == End::windowCloses) {
            window.reset();
        } else {
            if (c.end == End::accepted)
                dialog->accept();
            else
                dialog->reject();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(window->findChild<QDialog*>()) << "the dialog is deleted once closed";
        }
        EXPECT_EQ(painted, c.painted);
        EXPECT_EQ(ticket.use_count(), 1) << "the dialog holds the ticket no longer";
    }
}
#endif

}  // namespace
}  // namespace selvo::ui::pos
