#include "selvo_deroruda/src/kit/core/font_faces.h"

#include <QtEndian>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

namespace {

const QLatin1String kLatinSuffix(" Latin");

struct Table {
    quint32 tag = 0;
    QByteArray bytes;
    std::optional<quint32> checksum;  // as the font read held it; none once the bytes change
};

struct Font {
    quint32 flavor = 0;
    std::vector<Table> tables;
};

constexpr quint32 tag(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8 |
           quint32(quint8(name[3]));
}

quint16 u16(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

bool within(const QByteArray& data, qsizetype at, qsizetype length)
{
    return at >= 0 && length >= 0 && at <= data.size() && length <= data.size() - at;
}

// Where a font file's header and table directory keep what is read here.
struct Directory {
    qsizetype flavorAt, countAt, header, entry, offsetAt, packedAt, lengthAt, checksumAt;
};
constexpr Directory kWoff{4, 12, 44, 20, 4, 8, 12, 16};  // tables zlib-packed when shorter
constexpr Directory kSfnt{0, 4, 12, 16, 8, 12, 12, 4};

std::optional<Font> readTables(const QByteArray& data, const Directory& d)
{
    if (!within(data, 0, d.header))
        return std::nullopt;
    Font font{.flavor = u32(data, d.flavorAt)};
    const int count = u16(data, d.countAt);
    if (!within(data, d.header, qsizetype(count) * d.entry))
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = d.header + qsizetype(i) * d.entry;
        const quint32 offset = u32(data, entry + d.offsetAt);
        const quint32 packed = u32(data, entry + d.packedAt);
        const quint32 length = u32(data, entry + d.lengthAt);
        if (!within(data, offset, packed))
            return std::nullopt;
        // A plain table is a view of `data`, which outlives the font read.
        QByteArray bytes = QByteArray::fromRawData(data.constData() + offset, packed);
        if (packed < length) {
            QByteArray prefixed(4, Qt::Uninitialized);
            qToBigEndian(length, prefixed.data());
            bytes = qUncompress(prefixed + bytes);
        }
        if (bytes.size() != qsizetype(length))
            return std::nullopt;
        font.tables.push_back({u32(data, entry), std::move(bytes), u32(data, entry + d.checksumAt)});
    }
    return font;
}

std::optional<Font> readFont(const QByteArray& data)
{
    if (data.startsWith("wOFF"))
        return readTables(data, kWoff);
    if (data.startsWith(QByteArray("\0\1\0\0", 4)) || data.startsWith("OTTO") || data.startsWith("true"))
        return readTables(data, kSfnt);
    return std::nullopt;
}

quint32 checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    const qsizetype whole = bytes.size() / 4 * 4;
    for (qsizetype at = 0; at < whole; at += 4)
        sum += qFromBigEndian<quint32>(bytes.constData() + at);
    if (whole < bytes.size()) {
        char word[4] = {0, 0, 0, 0};
        std::copy(bytes.constData() + whole, bytes.constData() + bytes.size(), word);
        sum += qFromBigEndian<quint32>(word);
    }
    return sum;
}

QByteArray writeSfnt(const Font& font)
{
    const auto count = quint16(font.tables.size());
    quint16 power = 1, shift = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++shift;
    }
    qsizetype size = 12 + 16 * qsizetype(count);
    for (const Table& table : font.tables)
        size += (table.bytes.size() + 3) & ~qsizetype(3);
    QByteArray out;
    out.reserve(size);
    put32(out, font.flavor);
    put16(out, count);
    put16(out, quint16(power * 16));
    put16(out, shift);
    put16(out, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    for (const Table& table : font.tables) {
        put32(out, table.tag);
        put32(out, table.checksum ? *table.checksum : checksum(table.bytes));
        put32(out, offset);
        put32(out, quint32(table.bytes.size()));
        offset += quint32((table.bytes.size() + 3) & ~qsizetype(3));
    }
    for (const Table& table : font.tables) {
        out += table.bytes;
        out.append((4 - table.bytes.size() % 4) % 4, '\0');
    }
    return out;
}

// Name records rewritten: `rename` gives a record's new text from its name id
// and its text, or nothing to keep it. It is asked about the family and style
// names only (ids 1, 2, 4, 16, 17, 21 and 22): the others stay as they are.
using Rename = std::function<std::optional<QString>(quint16 id, const QString& text)>;

bool renamable(quint16 id)
{
    return id == 1 || id == 2 || id == 4 || id == 16 || id == 17 || id == 21 || id == 22;
}

QString decoded(quint16 platform, const QByteArray& text)
{
    if (platform == 1)
        return QString::fromLatin1(text);
    QString out;
    for (qsizetype at = 0; at + 1 < text.size(); at += 2)
        out += QChar(u16(text, at));
    return out;
}

QByteArray encoded(quint16 platform, const QString& text)
{
    if (platform == 1)
        return text.toLatin1();
    QByteArray out;
    for (QChar c : text)
        put16(out, c.unicode());
    return out;
}

std::optional<QByteArray> renamed(const QByteArray& name, const Rename& rename)
{
    if (!within(name, 0, 6))
        return std::nullopt;
    const quint16 version = u16(name, 0);
    const int count = u16(name, 2);
    const qsizetype storage = u16(name, 4);
    if (!within(name, 6, qsizetype(count) * 12))
        return std::nullopt;
    std::vector<QByteArray> strings;
    QByteArray records;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + qsizetype(i) * 12;
        const quint16 platform = u16(name, at);
        const quint16 id = u16(name, at + 6);
        const quint16 length = u16(name, at + 8);
        const quint16 offset = u16(name, at + 10);
        if (!within(name, storage + offset, length))
            return std::nullopt;
        QByteArray text = name.mid(storage + offset, length);
        if (renamable(id))
            if (const std::optional<QString> now = rename(id, decoded(platform, text)))
                text = encoded(platform, *now);
        records += name.mid(at, 8);
        put16(records, quint16(text.size()));
        put16(records, 0);  // set below, once the strings are laid out
        strings.push_back(std::move(text));
    }
    // Language tags (version 1) point into the storage too.
    QByteArray tags;
    int tagCount = 0;
    if (version == 1) {
        const qsizetype at = 6 + qsizetype(count) * 12;
        if (!within(name, at, 2))
            return std::nullopt;
        tagCount = u16(name, at);
        if (!within(name, at + 2, qsizetype(tagCount) * 4))
            return std::nullopt;
        for (int i = 0; i < tagCount; ++i) {
            const quint16 length = u16(name, at + 2 + i * 4);
            const quint16 offset = u16(name, at + 4 + i * 4);
            if (!within(name, storage + offset, length))
                return std::nullopt;
            strings.push_back(name.mid(storage + offset, length));
        }
    }
    QByteArray storageBytes;
    std::vector<quint16> offsets;
    for (const QByteArray& text : strings) {
        if (storageBytes.size() + text.size() > 0xFFFF)
            return std::nullopt;
        offsets.push_back(quint16(storageBytes.size()));
        storageBytes += text;
    }
    for (int i = 0; i < count; ++i)
        qToBigEndian(offsets[i], records.data() + i * 12 + 10);
    if (version == 1) {
        put16(tags, quint16(tagCount));
        for (int i = 0; i < tagCount; ++i) {
            put16(tags, quint16(strings[count + i].size()));
            put16(tags, offsets[count + i]);
        }
    }
    QByteArray out;
    put16(out, version);
    put16(out, quint16(count));
    put16(out, quint16(6 + records.size() + tags.size()));
    return out + records + tags + storageBytes;
}

// The weights that join their family. A lighter one keeps a family of its
// own (bodyFamily).
const QStringList& joiningWeights()
{
    static const QStringList names = {QStringLiteral("Medium"), QStringLiteral("SemiBold"),
                                      QStringLiteral("ExtraBold"), QStringLiteral("Black")};
    return names;
}

struct FaceNames {
    QString family, style, typographicFamily, typographicStyle;
    QString weight, base;  // a weight that joins its family, and that family
};

// A face's names and the weight they name: the end of the family name
// ("<family> Medium", style Regular), or the typographic style where the
// typographic family names the family whole (the family name then ends in a
// short form, "Medm"). A weight in `joining` that does not join keeps its
// family name in every database, the typographic names too.
FaceNames faceNames(const QByteArray& name, const QStringList& joining)
{
    FaceNames names;
    (void)renamed(name, [&](quint16 id, const QString& text) -> std::optional<QString> {
        QString* first = id == 1    ? &names.family
                         : id == 2  ? &names.style
                         : id == 16 ? &names.typographicFamily
                         : id == 17 ? &names.typographicStyle
                                    : nullptr;
        if (first && first->isEmpty())
            *first = text;
        return std::nullopt;
    });
    names.base = names.family;
    const bool typographic = !names.typographicFamily.isEmpty() && names.typographicFamily != names.family;
    if (names.style == QLatin1String("Regular")) {
        if (typographic && joining.contains(names.typographicStyle)) {
            names.weight = names.typographicStyle;
            names.base = names.typographicFamily;
        } else if (!typographic) {
            for (const QString& word : joining)
                if (names.family.endsWith(QLatin1Char(' ') + word)) {
                    names.weight = word;
                    names.base = names.family.chopped(word.size() + 1);
                }
        }
    }
    return names;
}

std::vector<Table>::iterator tableOf(Font& font, quint32 tagged)
{
    return std::find_if(font.tables.begin(), font.tables.end(), [tagged](const Table& table) { return table.tag == tagged; });
}

// The font of `data` as a plain sfnt font named as the style of its weight in
// the family without the weight's name, `suffix` after the family and full names.
QByteArray asFace(const QByteArray& data, const QString& suffix)
{
    std::optional<Font> font = readFont(data);
    if (!font)
        return {};
    const auto name = tableOf(*font, tag("name"));
    if (name == font->tables.end())
        return {};
    const FaceNames names = faceNames(name->bytes, joiningWeights());
    const bool typographic = !names.typographicFamily.isEmpty() && names.typographicFamily != names.family;
    const bool ownFamily = typographic && names.weight.isEmpty();
    if (names.weight.isEmpty() && suffix.isEmpty() && !ownFamily)
        return data;
    std::optional<QByteArray> renamedNames = renamed(name->bytes, [&](quint16 id, const QString& text) -> std::optional<QString> {
        if (id == 1 || id == 16 || id == 21)
            return (!names.weight.isEmpty() ? names.base : ownFamily ? names.family : text) + suffix;
        if (id == 4)
            return text + suffix;
        if (id == 2 || id == 17 || id == 22) {
            if (!names.weight.isEmpty())
                return names.weight;
            if (ownFamily)
                return names.style;
        }
        return std::nullopt;
    });
    if (!renamedNames)
        return {};
    name->bytes = *renamedNames;
    name->checksum.reset();
    return writeSfnt(*font);
}

// `data` as its style of the body family, and whether it is that family's
// regular (the light face).
QByteArray bodyFamilyFace(const QByteArray& data, bool& light)
{
    light = false;
    std::optional<Font> font = readFont(data);
    if (!font)
        return {};
    const auto name = tableOf(*font, tag("name"));
    const auto os2 = tableOf(*font, tag("OS/2"));
    if (name == font->tables.end() || os2 == font->tables.end() || os2->bytes.size() < 6)
        return {};
    static const QStringList joining = QStringList{QStringLiteral("Light")} + joiningWeights();
    FaceNames names = faceNames(name->bytes, joining);
    light = names.weight == QLatin1String("Light");
    if (names.weight.isEmpty() && names.style == QLatin1String("Bold") &&
        (names.typographicFamily.isEmpty() || names.typographicFamily == names.family))
        names.weight = names.style;
    if (names.weight.isEmpty())
        return {};  // the regular face, or one this family has no place for
    const QString family = bodyFamily(names.base);
    const QString style = light ? QStringLiteral("Regular") : names.weight;
    std::optional<QByteArray> renamedNames = renamed(name->bytes, [&](quint16 id, const QString&) -> std::optional<QString> {
        if (id == 1 || id == 16 || id == 21)
            return family;
        if (id == 2 || id == 17 || id == 22)
            return style;
        if (id == 4)  // the full name, unique among the registered faces, naming no weight the face is not
            return light ? family : family + QLatin1Char(' ') + style;
        return std::nullopt;
    });
    if (!renamedNames)
        return {};
    name->bytes = *renamedNames;
    name->checksum.reset();
    if (light) {
        // The family's regular: asked for at the regular weight, it is the
        // nearest face by its table's weight whatever the database's order.
        QByteArray weighed(os2->bytes.constData(), os2->bytes.size());
        qToBigEndian(quint16(400), weighed.data() + 4);
        os2->bytes = weighed;
        os2->checksum.reset();
    }
    return writeSfnt(*font);
}

}  // namespace

QString bodyFamily(const QString& family)
{
    return family + QLatin1String(" Body");
}

std::vector<QByteArray> asStylesOfTextFamily(const QByteArray& data)
{
    std::vector<QByteArray> faces;
    bool light = false;
    QByteArray inBody = bodyFamilyFace(data, light);
    if (!light)
        if (QByteArray own = asStyleOfFamily(data); !own.isEmpty())
            faces.push_back(std::move(own));
    if (!inBody.isEmpty())
        faces.push_back(std::move(inBody));
    return faces;
}

QString latinPartFamily(const QString& family)
{
    return family + kLatinSuffix;
}

QByteArray asLatinPart(const QByteArray& data)
{
    return asFace(data, kLatinSuffix);
}

QByteArray asStyleOfFamily(const QByteArray& data)
{
    return asFace(data, QString());
}

}  // namespace selvo::ui
