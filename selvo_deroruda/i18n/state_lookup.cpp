#include "selvo_deroruda/i18n/state_lookup.h"

#include "selvo_deroruda/i18n/strings_state.h"

#include <algorithm>

namespace selvo::i18n {

namespace {

// A whole number written in decimal digits, surrounding blanks allowed.
std::optional<qint64> wholeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

QString wilayaName(const TranslationsStateAr& state, QStringView storedCode)
{
    const std::optional<qint64> code = wholeNumber(storedCode);
    // One name read from the list: order rows ask for it while painting.
    if (code && *code >= 1)
        if (std::optional<QString> name = state.namesAt(qsizetype(*code - 1)))
            return *std::move(name);
    return storedCode.toString();
}

std::optional<QString> communeName(const TranslationsStateAr& state, QStringView storedWilaya,
                                   QStringView storedCommune)
{
    const std::optional<qint64> wilaya = wholeNumber(storedWilaya);
    const std::optional<qint64> commune = wholeNumber(storedCommune);
    if (!wilaya || !commune || *wilaya < 1 || *commune < 1)
        return std::nullopt;
    // Only the wilaya's own row: the painted order rows ask for one commune at a time.
    const QStringList communes = state.citiesAt(int(std::min<qint64>(*wilaya, 1000)) - 1);
    if (*commune > communes.size())
        return std::nullopt;
    return communes[qsizetype(*commune - 1)];
}

QString wilayaCodeAt(int position)
{
    return QString::number(position + 1);
}

}  // namespace selvo::i18n
