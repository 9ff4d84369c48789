#include "selvo_deroruda/src/shell/settings/settings_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace selvo::ui {

namespace {

// The shortest text that reads back as the same double, with ".0" on whole numbers.
QString doubleText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString colorText(const QColor& color)
{
    return QStringLiteral("Color(0x%1)").arg(color.rgba(), 8, 16, QLatin1Char('0'));
}

QString themeModeText(ThemeMode mode)
{
    return QStringLiteral("ThemeMode.") + themeModeName(mode);
}

}  // namespace

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString& name)
{
    if (name == QStringLiteral("light"))
        return ThemeMode::light;
    if (name == QStringLiteral("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

SettingsState SettingsState::initial(ThemeMode themeMode, QColor color, QString locale, double zoom)
{
    return {Kind::initial, themeMode, color, std::move(locale), zoom};
}

SettingsState SettingsState::theme(ThemeMode themeMode, QColor color, QString locale, double zoom)
{
    return {Kind::theme, themeMode, color, std::move(locale), zoom};
}

SettingsState SettingsState::localeState(ThemeMode themeMode, QColor color, QString locale, double zoom)
{
    return {Kind::locale, themeMode, color, std::move(locale), zoom};
}

SettingsState SettingsState::copyWith(const SettingsStateChanges& changes) const
{
    return {changes.kind.value_or(kind), changes.themeMode.value_or(themeMode), changes.color.value_or(color),
            changes.locale.value_or(locale), changes.zoom.value_or(zoom)};
}

QString SettingsState::toString() const
{
    const char* name = kind == Kind::initial ? "initial" : kind == Kind::theme ? "theme" : "locale";
    return QStringLiteral("SettingsState.%1(themeMode: %2, color: %3, locale: %4, zoom: %5)")
        .arg(QLatin1String(name), themeModeText(themeMode), colorText(color), locale, doubleText(zoom));
}

QString toString(const SettingsEvent& event)
{
    using namespace settings_event;
    return std::visit(
        [](const auto& e) -> QString {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, Started>)
                return QStringLiteral("SettingsEvent.started()");
            else if constexpr (std::is_same_v<E, SetTheme>)
                return QStringLiteral("SettingsEvent.setTheme(themeMode: %1, color: %2)")
                    .arg(themeModeText(e.themeMode), colorText(e.color));
            else if constexpr (std::is_same_v<E, ToggleThemeMode>)
                return QStringLiteral("SettingsEvent.toggleThemeMode()");
            else if constexpr (std::is_same_v<E, ToggleLocale>)
                return QStringLiteral("SettingsEvent.toggleLocale()");
            else if constexpr (std::is_same_v<E, SetLocale>)
                return QStringLiteral("SettingsEvent.setLocale(code: %1)").arg(e.code);
            else
                return QStringLiteral("SettingsEvent.zoomChanged(value: %1)").arg(doubleText(e.value));
        },
        event);
}

double clampZoom(double zoom)
{
    if (std::isnan(zoom))
        return 1.0;  // no factor at all: the default, never outside the range
    return std::clamp(zoom, 0.6, 1.5);
}

ThemeMode nextThemeMode(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return ThemeMode::light;
    case ThemeMode::light:
        return ThemeMode::dark;
    case ThemeMode::dark:
        break;
    }
    return ThemeMode::system;
}

QString nextLanguageCode(const QString& code)
{
    if (code == QStringLiteral("ar"))
        return QStringLiteral("en");
    if (code == QStringLiteral("en"))
        return QStringLiteral("fr");
    return QStringLiteral("ar");
}

}  // namespace selvo::ui
