#pragma once

#include "selvo_deroruda/i18n/app_locale.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace selvo::i18n {

// The texts of one locale, decoded from its table blob: one slot array per
// top-level section, in the order of the generated layout.
class TranslationTable final {
public:
    // Decodes a blob written by the table generator for `locale`; throws
    // TranslationLoadError when it is damaged or was made for another layout.
    [[nodiscard]] static std::shared_ptr<const TranslationTable> parse(const QByteArray& blob,
                                                                       AppLocale locale);
    // The texts of `locale` as compiled into the application, read in place
    // (nothing decoded or copied: the first screen waits for the Arabic ones).
    [[nodiscard]] static std::shared_ptr<const TranslationTable> embedded(AppLocale locale);

    [[nodiscard]] AppLocale locale() const { return m_locale; }
    [[nodiscard]] int groupCount() const { return int(m_groups.size()); }
    [[nodiscard]] const QString* group(int index) const { return m_groups[std::size_t(index)].data(); }

private:
    TranslationTable(AppLocale locale, std::vector<std::vector<QString>> groups);

    AppLocale m_locale;
    std::vector<std::vector<QString>> m_groups;
};

namespace detail {

// Written by the table generator.
[[nodiscard]] const char* layoutHash();
[[nodiscard]] const std::vector<int>& groupSlotCounts();
[[nodiscard]] QByteArray embeddedTableAr();
[[nodiscard]] QByteArray embeddedTableEn();
[[nodiscard]] QByteArray embeddedTableFr();
// The same texts as static UTF-16: `ends[i]` is where text i ends in `texts`.
struct EmbeddedTexts {
    const char16_t* texts;
    const int* ends;
    int count;
};
[[nodiscard]] EmbeddedTexts embeddedTextsAr();
[[nodiscard]] EmbeddedTexts embeddedTextsEn();
[[nodiscard]] EmbeddedTexts embeddedTextsFr();

}  // namespace detail

// The blob of a locale as compiled into the application.
[[nodiscard]] QByteArray embeddedTable(AppLocale locale);

}  // namespace selvo::i18n
