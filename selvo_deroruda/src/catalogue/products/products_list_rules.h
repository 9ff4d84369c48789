#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/date_time.h"
#include "selvo/core/model/number.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo {
struct Store;
}

// The pure decisions of the products list: paging, merging answers and
// notifications, the row synchronisation, the cells' values, the copy payload
// and the embed snippets. No widgets.
namespace selvo::ui::products_list {

inline constexpr int kPageSize = 20;

// What the list keeps of the last page envelope.
struct PageEnvelope {
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> currentPage;
    std::optional<std::int64_t> perPage;
    bool operator==(const PageEnvelope&) const = default;
};

// No envelope yet: no more. With currentPage: more while currentPage × perPage
// < total (a missing total or perPage ends paging). Without currentPage (a
// bare list): always more.
[[nodiscard]] bool hasMorePages(const std::optional<PageEnvelope>& envelope);
[[nodiscard]] std::int64_t nextPage(const PageEnvelope& envelope);

// The loaded list followed by the page's products whose ids are not loaded yet.
void appendPage(std::vector<Product>& loaded, const std::vector<Product>& page);
// Puts a created product first when it belongs to `storeId`; false otherwise.
bool insertCreated(std::vector<Product>& loaded, const Product& created, const std::string& storeId);
// Every loaded product with the found one's id becomes it (keeping its report,
// which comes with the list only), unless it holds a later write of it (a late
// answer or read); false when none changed.
bool takeFound(std::vector<Product>& loaded, const Product& found);
bool removeById(std::vector<Product>& loaded, const std::string& id);

// How the displayed rows reach the target rows.
enum class SyncPath {
    noop,                  // same ids in the same order
    emptyToFullInsert,     // nothing shown: insert every target row
    emptyToFullBootstrap,  // nothing shown and no list on screen yet
    earlyExit,             // small change, no list on screen
    removalsInsertions,    // small change: take rows out, put rows in
    fullReplace,           // more than 20 changes, or rows that stay changed order
    fullReplaceClear,      // every row goes
};
[[nodiscard]] const char* syncPathName(SyncPath path);

struct SyncPlan {
    SyncPath path = SyncPath::noop;
    std::vector<int> removals;    // indices of displayed rows, descending
    std::vector<int> insertions;  // target positions, ascending
    int toRemove = 0;
    int toInsert = 0;
};
inline constexpr int kMaxAnimatedChanges = 20;
[[nodiscard]] SyncPlan planSync(const std::vector<std::string>& current, const std::vector<std::string>& target,
                                bool listOnScreen);
[[nodiscard]] std::vector<std::string> idsOf(const std::vector<Product>& products);
// "[]"; up to 3 ids joined by ","; else the first two, "..", the last.
[[nodiscard]] QString idsPreview(const std::vector<std::string>& ids);
// One diagnostic line: "[ProductsList] t=<now> tRel=<now-start>ms event=<event>" and " name=value" per field.
[[nodiscard]] QString logLine(std::int64_t nowMs, std::int64_t startMs, const QString& event,
                              const std::vector<std::pair<QString, QString>>& fields);

// --- table ---
enum class Column { selection, image, name, price, stock, status, actions };
// The data columns for the window width (3, 4, 5 or 6 of them by the kit's
// breakpoints), then the actions column.
[[nodiscard]] std::vector<Column> activeColumns(double windowWidth);
struct ColumnRule {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> flex;
};
[[nodiscard]] ColumnRule columnRule(Column column);
// Lays the columns out over `width`: each column's start and extent, left to right.
[[nodiscard]] std::vector<std::pair<double, double>> columnSpans(const std::vector<Column>& columns, double width);

// An integer without a point, a decimal number with at least one digit after it.
[[nodiscard]] QString plainNumberText(const Number& value);
struct PriceCell {
    QString price;                   // effective price and symbol
    std::optional<QString> discount; // "-<discount><symbol>" when the discount is above 0
};
[[nodiscard]] PriceCell priceCellOf(const Product& product, const QString& currencySymbol);

[[nodiscard]] std::optional<QColor> colorByStockPersontage(std::optional<double> ratio);
struct StockCell {
    QString text;                // empty without stock
    bool hasBar = false;         // stock and initial stock both known
    std::optional<double> ratio; // none: the moving bar
    std::optional<QColor> color; // the band; none keeps the theme colour
};
[[nodiscard]] StockCell stockCellOf(const Product& product);

// --- row actions ---
// The store's public address + "/p/" + the slug percent-encoded as one segment.
[[nodiscard]] QUrl productPageUrl(const Store& store, const std::string& slug);
// Only https addresses leave the application.
[[nodiscard]] bool isOpenableStorefrontUrl(const QUrl& url);
inline constexpr const char* kVoiceOverPrompt =
    "generate clean non professional voice over in algeria dardja -3asima style- it must be atleast 15s, spear almost "
    "in french accent exept for R speak it as arabic \xD8\xB1";
// The navigation extras of the two AI tools.
[[nodiscard]] Json voiceOverExtra(const Store& store, const Product& product);
[[nodiscard]] Json imageLandingPageExtra(const Store& store, const Product& product);

// --- copy to other stores ---
// 8 characters of the CUID2 scheme: lower-case letters and digits, a letter first.
[[nodiscard]] std::string cuid2Suffix();
[[nodiscard]] ProductCreate copyPayloadFor(const Product& source, const std::string& targetStoreId,
                                           const std::string& suffix, const DateTime& copiedAt);

// --- embed code ---
struct EmbedOptions {
    QString theme = QStringLiteral("light");
    QString width = QStringLiteral("100%");
    QString height = QStringLiteral("700px");
    bool javaScript = false;
};
// A number with an optional px, %, em, rem, vh or vw; or empty.
[[nodiscard]] bool isValidEmbedSize(const QString& value);
[[nodiscard]] bool isValidEmbedTheme(const QString& value);
[[nodiscard]] bool embedOptionsValid(const EmbedOptions& options);
// https://<slug>.<storefront domain>/embed.js
[[nodiscard]] QString embedScriptUrl(const std::string& storeSlug);
[[nodiscard]] QString embedHtmlCode(const QString& productId, const QString& scriptUrl, const EmbedOptions& options);
[[nodiscard]] QString embedJsCode(const QString& productId, const QString& scriptUrl, const EmbedOptions& options);

}  // namespace selvo::ui::products_list
