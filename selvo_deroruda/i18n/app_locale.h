#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <Qt>

#include <optional>

class QLocale;

namespace selvo::i18n {

// The three locales, in the order handed to the view toolkit. Arabic is the
// base locale: its table is always present and its text runs right to left.
enum class AppLocale { ar, en, fr };

inline constexpr AppLocale baseLocale = AppLocale::ar;

[[nodiscard]] QString languageCode(AppLocale locale);
// "AppLocale.ar", "AppLocale.en", "AppLocale.fr".
[[nodiscard]] QString toString(AppLocale locale);
[[nodiscard]] std::optional<AppLocale> localeFromCode(QStringView code);
[[nodiscard]] QList<AppLocale> supportedLocales();
// The supported locales as Qt locales of their language alone, in the same order.
[[nodiscard]] QList<QLocale> supportedQLocales();
[[nodiscard]] QLocale toQLocale(AppLocale locale);
// The locale numbers and dates are written in: Arabic as written in Algeria,
// with the Western digits the rest of the application writes (the language
// alone gives Arabic-Indic digits: "قبل ١٥ دقيقة" beside "15 DA").
[[nodiscard]] QLocale formattingLocale(AppLocale locale);
// The supported locale of a device locale's language; the base locale when none matches.
[[nodiscard]] AppLocale matchingLocale(const QLocale& device);
// A language code in its current form: lower case, with retired codes replaced
// by Qt's language table ("iw" gives "he", "in" gives "id"); a code Qt does not
// know stays as it is.
[[nodiscard]] QString canonicalLanguageCode(QStringView code);
[[nodiscard]] Qt::LayoutDirection layoutDirection(AppLocale locale);

}  // namespace selvo::i18n
