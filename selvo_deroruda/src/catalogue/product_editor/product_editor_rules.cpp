#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"

#include "selvo/core/model/number_sums.h"
#include "selvo/utils/slugify.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace selvo::ui::product_editor {

std::optional<Number> parseFormNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    if (whole.match(trimmed).hasMatch()) {
        const qlonglong value = trimmed.toLongLong(&ok);
        if (ok)
            return Number(static_cast<long long>(value));
    }
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Number(value);
}

QString numberText(const std::optional<Number>& value)
{
    return value ? QString::fromStdString(value->toString()) : QString();
}

Number priceAfterDiscount(const Number& price, const std::optional<Number>& discount)
{
    return discount ? numberDifference(price, *discount) : price;
}

std::optional<std::string> mainPhotoUrl(const std::optional<std::string>& chosen, const std::vector<std::string>& media)
{
    if (!chosen)
        return media.empty() ? std::nullopt : std::optional<std::string>(media.front());
    if (std::find(media.begin(), media.end(), *chosen) != media.end())
        return chosen;
    return std::nullopt;
}

QString slugFromBar(const QString& typed, const QString& fallback)
{
    const QString text = typed.trimmed().toLower();
    return text.isEmpty() ? fallback : slugify(text);
}

bool isAllowedMediaUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    const QString host = parsed.host().toLower();
    return scheme == QLatin1String("http")
        && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

std::optional<QString> productUploadFolder(const QString& productId)
{
    if (productId.isEmpty() || productId.contains(u'/') || productId.contains(u'\\') || productId.contains(QLatin1String("..")))
        return std::nullopt;
    return QStringLiteral("products/") + productId;
}

std::vector<std::string> moveMediaCell(const std::vector<std::string>& media, int from, int to)
{
    const int cells = int(media.size()) + 1;
    if (from <= 0 || to <= 0 || from >= cells || to >= cells || from == to)
        return media;
    std::vector<std::string> moved = media;
    std::string item = moved[std::size_t(from - 1)];
    moved.erase(moved.begin() + (from - 1));
    moved.insert(moved.begin() + (to - 1), std::move(item));
    return moved;
}

int mediaColumnsFor(int windowWidth)
{
    return forScreen<int>(windowWidth, {.sm = 3, .md = 4, .lg = 5}).value_or(5);
}

}  // namespace selvo::ui::product_editor
