#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <Qt>

#include <optional>

namespace selvo::i18n {

// The three locales, in the order handed to the view toolkit. Arabic is the
// base locale: its table is always present and its text runs right to left.
enum class AppLocale { ar, en, fr };

[[nodiscard]] QString languageCode(AppLocale locale);
[[nodiscard]] std::optional<AppLocale> localeFromCode(QStringView code);
[[nodiscard]] QList<AppLocale> supportedLocales();
[[nodiscard]] Qt::LayoutDirection layoutDirection(AppLocale locale);

}  // namespace selvo::i18n
