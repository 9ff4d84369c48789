#include "selvo_deroruda/i18n/app_locale.h"

namespace selvo::i18n {

QString languageCode(AppLocale locale)
{
    switch (locale) {
    case AppLocale::ar:
        return QStringLiteral("ar");
    case AppLocale::en:
        return QStringLiteral("en");
    case AppLocale::fr:
        return QStringLiteral("fr");
    }
    return QStringLiteral("ar");
}

std::optional<AppLocale> localeFromCode(QStringView code)
{
    for (AppLocale locale : supportedLocales()) {
        if (code == languageCode(locale))
            return locale;
    }
    return std::nullopt;
}

QList<AppLocale> supportedLocales()
{
    return {AppLocale::ar, AppLocale::en, AppLocale::fr};
}

Qt::LayoutDirection layoutDirection(AppLocale locale)
{
    return locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace selvo::i18n
