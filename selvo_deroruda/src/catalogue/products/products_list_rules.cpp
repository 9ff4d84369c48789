#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"

#include "selvo/core/endpoints.h"
#include "selvo/core/model/number_sums.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/stamp.h"
#include "selvo/core/page_counts.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace selvo::ui::products_list {

bool hasMorePages(const std::optional<PageEnvelope>& envelope)
{
    if (!envelope)
        return false;
    if (!envelope->currentPage)
        return true;
    if (!envelope->total || !envelope->perPage)
        return false;
    return pagesEndBefore(*envelope->currentPage, *envelope->perPage, *envelope->total);
}

std::int64_t nextPage(const PageEnvelope& envelope)
{
    return envelope.currentPage ? *envelope.currentPage + 1 : 2;
}

void appendPage(std::vector<Product>& loaded, const std::vector<Product>& page)
{
    std::unordered_set<std::string_view> known;
    known.reserve(loaded.size() + page.size());
    for (const Product& p : loaded)
        known.insert(p.id);
    std::vector<const Product*> fresh;
    for (const Product& p : page)
        if (known.insert(p.id).second)
            fresh.push_back(&p);
    loaded.reserve(loaded.size() + fresh.size());
    for (const Product* p : fresh)
        loaded.push_back(*p);
}

bool insertCreated(std::vector<Product>& loaded, const Product& created, const std::string& storeId)
{
    if (created.storeId != storeId)
        return false;
    loaded.insert(loaded.begin(), created);
    return true;
}

bool takeFound(std::vector<Product>& loaded, const Product& found)
{
    bool changed = false;
    for (Product& product : loaded) {
        if (product.id != found.id || model::writtenBefore(found, product))
            continue;
        Product next = found;
        if (!next.lor)
            next.lor = product.lor;
        if (next == product)
            continue;
        product = std::move(next);
        changed = true;
    }
    return changed;
}

bool removeById(std::vector<Product>& loaded, const std::string& id)
{
    return std::erase_if(loaded, [&](const Product& p) { return p.id == id; }) > 0;
}

const char* syncPathName(SyncPath path)
{
    switch (path) {
    case SyncPath::noop: return "noop";
    case SyncPath::emptyToFullInsert: return "empty_to_full_insert";
    case SyncPath::emptyToFullBootstrap: return "empty_to_full_bootstrap";
    case SyncPath::earlyExit: return "early_exit";
    case SyncPath::removalsInsertions: return "removals_insertions";
    case SyncPath::fullReplace: return "full_replace";
    case SyncPath::fullReplaceClear: return "full_replace_clear";
    }
    return "noop";
}

SyncPlan planSync(const std::vector<std::string>& current, const std::vector<std::string>& target, bool listOnScreen)
{
    SyncPlan plan;
    if (current.empty() && !target.empty()) {
        plan.path = listOnScreen ? SyncPath::emptyToFullInsert : SyncPath::emptyToFullBootstrap;
        for (int i = 0; i < int(target.size()); ++i)
            plan.insertions.push_back(i);
        plan.toInsert = int(target.size());
        return plan;
    }
    if (current == target)
        return plan;
    std::unordered_set<std::string_view> targetIds(target.begin(), target.end());
    std::unordered_set<std::string_view> currentIds(current.begin(), current.end());
    for (int i = int(current.size()) - 1; i >= 0; --i)
        if (!targetIds.count(current[std::size_t(i)]))
            plan.removals.push_back(i);
    for (int j = 0; j < int(target.size()); ++j)
        if (!currentIds.count(target[std::size_t(j)]))
            plan.insertions.push_back(j);
    plan.toRemove = int(plan.removals.size());
    plan.toInsert = int(plan.insertions.size());
    if (target.empty() && plan.toRemove == int(current.size())) {
        plan.path = SyncPath::fullReplaceClear;
        return plan;
    }
    if (plan.toRemove + plan.toInsert > kMaxAnimatedChanges) {
        plan.path = SyncPath::fullReplace;
        return plan;
    }
    // Rows that stay must already be in the target's order; otherwise taking
    // rows out and putting rows in cannot reach it, and one replacement does.
    std::vector<std::string_view> kept;
    kept.reserve(current.size());
    for (const std::string& id : current)
        if (targetIds.count(id))
            kept.push_back(id);
    std::size_t k = 0;
    for (const std::string& id : target) {
        if (!currentIds.count(id))
            continue;
        if (k >= kept.size() || kept[k] != id) {
            plan.path = SyncPath::fullReplace;
            return plan;
        }
        ++k;
    }
    plan.path = listOnScreen ? SyncPath::removalsInsertions : SyncPath::earlyExit;
    return plan;
}

std::vector<std::string> idsOf(const std::vector<Product>& products)
{
    std::vector<std::string> ids;
    ids.reserve(products.size());
    for (const Product& p : products)
        ids.push_back(p.id);
    return ids;
}

QString idsPreview(const std::vector<std::string>& ids)
{
    if (ids.empty())
        return QStringLiteral("[]");
    const auto q = [](const std::string& id) { return QString::fromStdString(id); };
    if (ids.size() <= 3) {
        QStringList all;
        for (const auto& id : ids)
            all << q(id);
        return all.join(',');
    }
    return q(ids[0]) + ',' + q(ids[1]) + QStringLiteral("..") + q(ids.back());
}

QString logLine(std::int64_t nowMs, std::int64_t startMs, const QString& event,
                const std::vector<std::pair<QString, QString>>& fields)
{
    QString line = QStringLiteral("[ProductsList] t=%1 tRel=%2ms event=%3").arg(nowMs).arg(nowMs - startMs).arg(event);
    for (const auto& [name, value] : fields)
        line += ' ' + name + '=' + value;
    return line;
}

std::vector<Column> activeColumns(double windowWidth)
{
    static const std::vector<Column> data{Column::selection, Column::image, Column::name,
                                          Column::price,     Column::stock, Column::status};
    const int count = *forScreen<int>(windowWidth, ScreenValues<int>{.sm = 3, .md = 4, .lg = 5, .xl = 6});
    std::vector<Column> out(data.begin(), data.begin() + std::min<std::size_t>(std::size_t(count), data.size()));
    out.push_back(Column::actions);
    return out;
}

ColumnRule columnRule(Column column)
{
    switch (column) {
    case Column::selection: return {40, 48, std::nullopt};
    case Column::image: return {56, 48, std::nullopt};
    case Column::name: return {std::nullopt, std::nullopt, 4};
    case Column::price:
    case Column::stock:
    case Column::status: return {std::nullopt, std::nullopt, 2};
    case Column::actions: return {40, 40, std::nullopt};
    }
    return {};
}

std::vector<std::pair<double, double>> columnSpans(const std::vector<Column>& columns, double width)
{
    double fixed = 0;
    int flex = 0;
    for (Column c : columns) {
        const ColumnRule rule = columnRule(c);
        if (rule.flex)
            flex += *rule.flex;
        else
            fixed += rule.width.value_or(0);
    }
    const double perFlex = flex > 0 ? std::max(0.0, width - fixed) / flex : 0;
    std::vector<std::pair<double, double>> spans;
    double x = 0;
    for (Column c : columns) {
        const ColumnRule rule = columnRule(c);
        const double extent = rule.flex ? perFlex * *rule.flex : rule.width.value_or(0);
        spans.emplace_back(x, extent);
        x += extent;
    }
    return spans;
}

QString plainNumberText(const Number& value)
{
    return QString::fromStdString(value.toString());
}

namespace {

// The metadata's "initialStock" read as a number: 120 when missing or null,
// none when its text is no number.
std::optional<double> initialStockOf(const Product& product)
{
    if (!product.metadata.contains("initialStock"))
        return 120.0;
    const Json value = product.metadata["initialStock"];
    if (value->is_null())
        return 120.0;
    if (value->is_number())
        return value->get<double>();
    const QString text = value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString::fromStdString(value.dump());
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

}  // namespace

PriceCell priceCellOf(const Product& product, const QString& currencySymbol)
{
    const Number discount = product.discount.value_or(Number(0));
    PriceCell cell{plainNumberText(numberDifference(product.price, discount)) + currencySymbol, std::nullopt};
    if (discount.toDouble() > 0)
        cell.discount = QStringLiteral("-") + plainNumberText(discount) + currencySymbol;
    return cell;
}

std::optional<QColor> colorByStockPersontage(std::optional<double> ratio)
{
    static const QRgb bands[5] = {0xFFB71C1C, 0xFFF44336, 0xFFFF9800, 0xFF2196F3, 0xFF4CAF50};
    if (!ratio || *ratio < 0 || *ratio > 1 || !std::isfinite(*ratio))
        return std::nullopt;
    const int band = std::min(4, int(std::floor(*ratio * 5)));
    return QColor::fromRgba(bands[band]);
}

StockCell stockCellOf(const Product& product)
{
    StockCell cell;
    if (product.stock)
        cell.text = plainNumberText(*product.stock);
    std::optional<double> initial = initialStockOf(product);
    if (!product.stock || !initial)
        return cell;
    const double stock = product.stock->toDouble();
    if (*initial > stock)
        cell.ratio = stock / *initial;
    cell.hasBar = true;
    cell.color = colorByStockPersontage(cell.ratio);
    return cell;
}

QUrl productPageUrl(const Store& store, const std::string& slug)
{
    const QByteArray segment = QUrl::toPercentEncoding(QString::fromStdString(slug));
    return QUrl(QString::fromStdString(store.getPublicUrl()) + QStringLiteral("/p/") + QString::fromLatin1(segment),
                QUrl::StrictMode);
}

bool isOpenableStorefrontUrl(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

Json voiceOverExtra(const Store& store, const Product& product)
{
    return Json(OrderedJson{{"initialPrompt", kVoiceOverPrompt},
                            {"initialStoreId", store.id},
                            {"initialProductId", product.id},
                            {"initialStoreName", store.name},
                            {"initialProductName", product.name}});
}

Json imageLandingPageExtra(const Store& store, const Product& product)
{
    return Json(OrderedJson{{"initialStoreId", store.id},
                            {"initialProductId", product.id},
                            {"initialStoreName", store.name},
                            {"initialProductName", product.name}});
}

std::string cuid2Suffix()
{
    // A CUID2 begins with a letter and its body is a base-36 hash, so any
    // prefix is an id of the same scheme.
    return createCuid2().substr(0, 8);
}

ProductCreate copyPayloadFor(const Product& source, const std::string& targetStoreId, const std::string& suffix,
                             const DateTime& copiedAt)
{
    OrderedJson metadata = source.metadata.empty() ? OrderedJson::object() : source.metadata.json().value();
    if (!metadata.is_object())
        metadata = OrderedJson::object();
    metadata["copiedFrom"] = source.id;
    metadata["copiedAt"] = copiedAt.toIso8601();
    return ProductCreate{
        .id = std::nullopt,
        .name = source.name,
        .slug = source.slug + "-" + suffix,
        .decoration = source.decoration,
        .photoUrl = source.photoUrl,
        .media = source.media,
        .storeId = targetStoreId,
        .shippingMethodId = source.shippingMethodId,
        .shippingPriceId = std::nullopt,
        .categoryId = std::nullopt,
        .category = source.category,
        .title = source.title,
        .description = source.description,
        .body = source.body,
        .sku = source.sku,
        .barcode = source.barcode,
        .price = source.price,
        .cost = source.cost,
        .discount = source.discount,
        .stock = source.stock,
        .variant = source.variant,
        .offers = source.offers,
        .addons = source.addons,
        .integrationsData = source.integrationsData,
        .status = ProductStatus::draft,
        .type = source.type,
        .metadata = JsonMap(Json(std::move(metadata))),
    };
}

bool isValidEmbedSize(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+(\.\d+)?|\.\d+)(px|%|em|rem|vh|vw)?$)"));
    return value.isEmpty() || pattern.match(value).hasMatch();
}

bool isValidEmbedTheme(const QString& value)
{
    return value == QLatin1String("light") || value == QLatin1String("dark");
}

bool embedOptionsValid(const EmbedOptions& options)
{
    return isValidEmbedTheme(options.theme) && isValidEmbedSize(options.width) && isValidEmbedSize(options.height);
}

QString embedScriptUrl(const std::string& storeSlug)
{
    return QStringLiteral("https://") + QString::fromStdString(storeSlug) + '.'
        + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size())) + QStringLiteral("/embed.js");
}

namespace {

QString embedHtmlEscaped(const QString& value)
{
    return value.toHtmlEscaped().replace('\'', QStringLiteral("&#39;"));
}

QString embedJsEscaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const ushort u = c.unicode();
        if (c == '\\' || c == '\'' || c == '"')
            out += '\\' + QString(c);
        else if (u < 0x20 || c == '<' || c == '>' || c == '&' || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QChar('0'));
        else
            out += c;
    }
    return out;
}

}  // namespace

QString embedHtmlCode(const QString& productId, const QString& scriptUrl, const EmbedOptions& o)
{
    const auto h = embedHtmlEscaped;
    const QStringList lines{
        QStringLiteral("<!-- Selvo Embed Script -->"),
        QStringLiteral("<script src=\"") + h(scriptUrl) + QStringLiteral("\"></script>"),
        QString(),
        QStringLiteral("<!-- Selvo Product Embed -->"),
        QStringLiteral("<sv-embed "),
        QStringLiteral("  product-id=\"") + h(productId) + '"',
        QStringLiteral("  height=\"") + h(o.height) + '"',
        QStringLiteral("  width=\"") + h(o.width) + '"',
        QStringLiteral("  theme=\"") + h(o.theme) + '"',
        QStringLiteral("></sv-embed>"),
    };
    return lines.join('\n');
}

QString embedJsCode(const QString& productId, const QString& scriptUrl, const EmbedOptions& o)
{
    const auto j = embedJsEscaped;
    const QStringList lines{
        QStringLiteral("// Add the Selvo Embed script to your page"),
        QStringLiteral("const script = document.createElement('script');"),
        QStringLiteral("script.src = \"") + j(scriptUrl) + QStringLiteral("\";"),
        QStringLiteral("document.head.appendChild(script);"),
        QString(),
        QStringLiteral("// Create the embed when the script is loaded"),
        QStringLiteral("script.onload = () => {"),
        QStringLiteral("  BrenzEmbed.create('#product-container', {"),
        QStringLiteral("    productId: '") + j(productId) + QStringLiteral("',"),
        QStringLiteral("    height: '") + j(o.height) + QStringLiteral("',"),
        QStringLiteral("    width: '") + j(o.width) + QStringLiteral("',"),
        QStringLiteral("    theme: '") + j(o.theme) + '\'',
        QStringLiteral("  });"),
        QStringLiteral("};"),
    };
    return lines.join('\n');
}

}  // namespace selvo::ui::products_list
