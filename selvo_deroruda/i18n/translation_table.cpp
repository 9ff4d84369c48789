#include "selvo_deroruda/i18n/translation_table.h"

#include "selvo_deroruda/i18n/translation_error.h"

#include <numeric>

namespace selvo::i18n {

namespace {

// Blob layout: "SVI18N 1\n", the layout hash, the language code and the slot
// count, one line each, then every slot in layout order, each ended by a NUL.
constexpr QByteArrayView kMagic = "SVI18N 1";

[[noreturn]] void fail(const QString& what)
{
    throw TranslationLoadError(what.toStdString());
}

}  // namespace

TranslationTable::TranslationTable(AppLocale locale, std::vector<std::vector<QString>> groups)
    : m_locale(locale), m_groups(std::move(groups))
{
}

std::shared_ptr<const TranslationTable> TranslationTable::parse(const QByteArray& blob, AppLocale locale)
{
    const QString name = languageCode(locale);
    qsizetype pos = 0;
    auto line = [&]() -> QByteArrayView {
        const qsizetype end = blob.indexOf('\n', pos);
        if (end < 0)
            fail(QStringLiteral("text table %1: truncated header").arg(name));
        const QByteArrayView view = QByteArrayView(blob).sliced(pos, end - pos);
        pos = end + 1;
        return view;
    };
    if (line() != kMagic)
        fail(QStringLiteral("text table %1: not a text table").arg(name));
    if (line() != QByteArrayView(detail::layoutHash()))
        fail(QStringLiteral("text table %1: made for another layout").arg(name));
    if (line() != languageCode(locale).toLatin1())
        fail(QStringLiteral("text table %1: holds another locale").arg(name));
    bool ok = false;
    const qsizetype total = line().toLongLong(&ok);
    const std::vector<int>& counts = detail::groupSlotCounts();
    qsizetype expected = 0;
    for (int c : counts)
        expected += c;
    if (!ok || total != expected)
        fail(QStringLiteral("text table %1: wrong number of texts").arg(name));

    std::vector<std::vector<QString>> groups(counts.size());
    for (std::size_t g = 0; g < counts.size(); ++g) {
        groups[g].reserve(std::size_t(counts[g]));
        for (int i = 0; i < counts[g]; ++i) {
            const qsizetype end = blob.indexOf('\0', pos);
            if (end < 0)
                fail(QStringLiteral("text table %1: truncated texts").arg(name));
            groups[g].push_back(QString::fromUtf8(blob.constData() + pos, end - pos));
            pos = end + 1;
        }
    }
    if (pos != blob.size())
        fail(QStringLiteral("text table %1: trailing data").arg(name));
    return std::shared_ptr<const TranslationTable>(new TranslationTable(locale, std::move(groups)));
}

std::shared_ptr<const TranslationTable> TranslationTable::embedded(AppLocale locale)
{
    const detail::EmbeddedTexts texts = locale == AppLocale::en   ? detail::embeddedTextsEn()
                                        : locale == AppLocale::fr ? detail::embeddedTextsFr()
                                                                  : detail::embeddedTextsAr();
    const std::vector<int>& counts = detail::groupSlotCounts();
    if (texts.count != std::accumulate(counts.begin(), counts.end(), 0))
        fail(QStringLiteral("text table %1: wrong number of texts").arg(languageCode(locale)));
    std::vector<std::vector<QString>> groups(counts.size());
    int slot = 0, start = 0;
    for (std::size_t g = 0; g < counts.size(); ++g) {
        groups[g].reserve(std::size_t(counts[g]));
        for (int i = 0; i < counts[g]; ++i, ++slot) {
            // Static storage: the texts outlive every string made over them.
            groups[g].push_back(QString::fromRawData(reinterpret_cast<const QChar*>(texts.texts + start),
                                                     texts.ends[slot] - start));
            start = texts.ends[slot];
        }
    }
    return std::shared_ptr<const TranslationTable>(new TranslationTable(locale, std::move(groups)));
}

QByteArray embeddedTable(AppLocale locale)
{
    switch (locale) {
    case AppLocale::ar:
        return detail::embeddedTableAr();
    case AppLocale::en:
        return detail::embeddedTableEn();
    case AppLocale::fr:
        return detail::embeddedTableFr();
    }
    return {};
}

}  // namespace selvo::i18n
