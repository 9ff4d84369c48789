#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_matching.h"

#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace selvo::ui {

namespace {

// Unicode White_Space.
bool isUnicodeWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isKeptAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool hasLetterOrDigit(const QString& normalized)
{
    return std::any_of(normalized.begin(), normalized.end(), [](QChar c) { return c != u'_' && c != u' '; });
}

QString communeJsonText(const OrderedJson& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

}  // namespace

QString normalizeString(const QString& text)
{
    const QString lower = text.toLower();
    qsizetype begin = 0;
    qsizetype end = lower.size();
    while (begin < end && isUnicodeWhiteSpace(lower[begin].unicode()))
        ++begin;
    while (end > begin && isUnicodeWhiteSpace(lower[end - 1].unicode()))
        --end;
    QString collapsed;
    collapsed.reserve(end - begin);
    bool inSpace = false;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = lower[i].unicode();
        if (isUnicodeWhiteSpace(c)) {
            if (!inSpace)
                collapsed += QLatin1Char(' ');
            inSpace = true;
            continue;
        }
        inSpace = false;
        collapsed += QChar(c);
    }
    QString kept;
    kept.reserve(collapsed.size());
    for (const QChar c : collapsed)
        if (c == u' ' || isKeptAscii(c.unicode()))
            kept += c;
    return kept;
}

int levenshteinDistance(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return int(b.size());
    if (b.isEmpty())
        return int(a.size());
    std::vector<int> previous(std::size_t(b.size()) + 1);
    std::vector<int> current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[std::size_t(j)] = std::min({previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1,
                                                previous[std::size_t(j - 1)] + cost});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

double calculateSimilarity(const QString& x, const QString& y)
{
    const QString a = normalizeString(x);
    const QString b = normalizeString(y);
    if (!hasLetterOrDigit(a) || !hasLetterOrDigit(b))
        return 0.0;
    if (a == b)
        return 1.0;
    const double shorter = double(std::min(a.size(), b.size()));
    const double longer = double(std::max(a.size(), b.size()));
    if (a.contains(b) || b.contains(a))
        return shorter / longer * 0.9;
    double score = 1.0 - double(levenshteinDistance(a, b)) / longer;
    qsizetype prefix = 0;
    while (prefix < qsizetype(shorter) && a[prefix] == b[prefix])
        ++prefix;
    if (prefix > 0)
        score += double(prefix) / shorter * 0.1;
    return std::clamp(score, 0.0, 1.0);
}

std::optional<std::size_t> findBestMatchingCommune(const std::optional<QString>& name,
                                                   const std::vector<CommuneEntry>& communes)
{
    if (!name || name->isEmpty() || communes.empty())
        return std::nullopt;
    const QString wanted = normalizeString(*name);
    const bool comparable = hasLetterOrDigit(wanted);
    double best = 0.0;
    std::optional<std::size_t> bestAt;
    for (std::size_t i = 0; i < communes.size(); ++i) {
        const CommuneEntry& entry = communes[i];
        if (entry.id == *name)
            return i;
        if (!comparable)
            continue;
        if (normalizeString(entry.name) == wanted)
            return i;
        const double score = calculateSimilarity(*name, entry.name);
        if (score > best) {
            best = score;
            bestAt = i;
        }
    }
    return best >= 0.5 ? bestAt : std::nullopt;
}

std::optional<QString> findBestMatchingState(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return std::nullopt;
    const QList<StateRecord> states = getAllStates(AlgeriaScript::latin);
    double best = 0.0;
    std::optional<QString> bestCode;
    for (const StateRecord& state : states) {
        if (state.code == *name)
            return state.code;
        const double score = calculateSimilarity(*name, state.name);
        if (score > best) {
            best = score;
            bestCode = state.code;
        }
    }
    return best >= 0.6 ? bestCode : std::nullopt;
}

QStringList yalidineCenterIdsOf(const Json& metadata)
{
    QStringList ids;
    if (!metadata.isObject())
        return ids;
    const Json yalidine = metadata["yalidine"];
    if (!yalidine.isObject() || !yalidine.contains("centerIds"))
        return ids;
    const Json list = yalidine["centerIds"];
    if (list.isNull())
        return ids;
    if (!list.isArray())
        throw std::invalid_argument("centerIds is not a list");
    for (const auto& id : *list)
        ids << communeJsonText(id);
    return ids;
}

CommuneEntry communeEntryOf(const City& city)
{
    CommuneEntry entry;
    const Json metadata = city.metadata.json();
    const Json index = metadata.isObject() ? metadata["v1_city_index"] : Json();
    entry.name = QString::fromStdString(city.name);
    entry.id = index.isNull() ? entry.name : communeJsonText(*index);
    try {
        entry.centerIds = yalidineCenterIdsOf(metadata);
    } catch (const std::invalid_argument&) {
        entry.centerIds.clear();
    }
    entry.city = city;
    return entry;
}

}  // namespace selvo::ui
