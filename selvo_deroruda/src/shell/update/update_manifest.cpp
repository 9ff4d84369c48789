#include "selvo_deroruda/src/shell/update/update_manifest.h"

#include <simdjson.h>

#include <QSet>
#include <QStringList>

namespace selvo::ui {

namespace {

QString manifestText(simdjson::dom::object object, const char* key)
{
    std::string_view text;
    if (object[key].get_string().get(text))
        return {};
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<qint64> manifestInteger(simdjson::dom::object object, const char* key)
{
    simdjson::dom::element value;
    if (object[key].get(value))
        return std::nullopt;
    int64_t whole = 0;
    if (!value.get_int64().get(whole))
        return whole;
    uint64_t big = 0;
    if (!value.get_uint64().get(big))
        return std::nullopt;
    double number = 0;
    if (!value.get_double().get(number) && number == double(qint64(number)))
        return qint64(number);
    return std::nullopt;
}

}  // namespace

std::vector<ManifestEntry> readManifest(const QByteArray& bytes)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::dom::array items;
    if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root) || root["items"].get_array().get(items))
        throw UpdateError(QStringLiteral("The update manifest cannot be read"));
    std::vector<ManifestEntry> entries;
    for (simdjson::dom::element item : items) {
        simdjson::dom::object object;
        if (item.get_object().get(object))
            continue;
        const auto build = manifestInteger(object, "shortVersion");
        if (!build)
            continue;
        entries.push_back(ManifestEntry{manifestText(object, "version"), *build, manifestText(object, "url"),
                                        manifestText(object, "platform")});
    }
    return entries;
}

std::optional<ManifestEntry> latestEntry(const std::vector<ManifestEntry>& entries, const QString& platform)
{
    std::optional<ManifestEntry> latest;
    for (const ManifestEntry& entry : entries)
        if (entry.platform == platform && (!latest || entry.shortVersion > latest->shortVersion))
            latest = entry;
    return latest;
}

std::vector<UpdateFile> readHashList(const QByteArray& bytes)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::dom::array list;
    if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root) || root.get_array().get(list))
        throw UpdateError(QStringLiteral("hashes.json cannot be read"));
    std::vector<UpdateFile> files;
    QSet<QString> seen;
    for (simdjson::dom::element item : list) {
        simdjson::dom::object object;
        if (item.get_object().get(object))
            throw UpdateError(QStringLiteral("hashes.json holds an entry that is not an object"));
        UpdateFile file{manifestText(object, "path"), manifestText(object, "calculatedHash").toLatin1(), 0};
        const auto length = manifestInteger(object, "length");
        if (!isSafeUpdatePath(file.path))
            throw UpdateError(QStringLiteral("hashes.json lists a path outside the program folder: ") + file.path);
        if (!length || *length < 0 || file.hash.isEmpty())
            throw UpdateError(QStringLiteral("hashes.json has no hash or length for ") + file.path);
        if (seen.contains(file.path.toCaseFolded()))
            throw UpdateError(QStringLiteral("hashes.json lists a path twice: ") + file.path);
        seen.insert(file.path.toCaseFolded());
        file.length = *length;
        files.push_back(std::move(file));
    }
    return files;
}

bool isSafeUpdatePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments)
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return segments.first().compare(QLatin1String(kUpdateWorkFolder), Qt::CaseInsensitive) != 0;
}

bool isOnOrigin(const QUrl& url, const QUrl& origin)
{
    return url.isValid() && origin.isValid() && !url.host().isEmpty()
           && url.scheme().compare(origin.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(origin.host(), Qt::CaseInsensitive) == 0
           && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
                  == origin.port(origin.scheme() == QLatin1String("https") ? 443 : 80)
           && url.userInfo().isEmpty();
}

}  // namespace selvo::ui
