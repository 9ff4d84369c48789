#include "selvo_deroruda/i18n/app_locale.h"

#include <QLocale>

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

QString toString(AppLocale locale)
{
    return QStringLiteral("AppLocale.") + languageCode(locale);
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

QLocale toQLocale(AppLocale locale)
{
    return QLocale(languageCode(locale));
}

QLocale formattingLocale(AppLocale locale)
{
    return locale == AppLocale::ar ? QLocale(QLocale::Arabic, QLocale::Algeria) : toQLocale(locale);
}

QList<QLocale> supportedQLocales()
{
    QList<QLocale> locales;
    for (AppLocale locale : supportedLocales())
        locales.append(toQLocale(locale));
    return locales;
}

AppLocale matchingLocale(const QLocale& device)
{
    for (AppLocale locale : supportedLocales()) {
        if (toQLocale(locale).language() == device.language())
            return locale;
    }
    return baseLocale;
}

QString canonicalLanguageCode(QStringView code)
{
    const QString lower = code.toString().toLower();
    const QLocale::Language language = QLocale::codeToLanguage(lower);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return lower;
    const QString current = QLocale::languageToCode(language, QLocale::ISO639Part1);
    // Keep three-letter codes of their own; replace only retired two-letter ones.
    return lower.size() == 2 && current.size() == 2 ? current : lower;
}

}  // namespace selvo::i18n
