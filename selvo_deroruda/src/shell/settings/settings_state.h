#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <variant>

namespace selvo::ui {

enum class ThemeMode { system, light, dark };

inline constexpr QRgb kBrandColor = 0xFF18AC18;

// "system", "light", "dark" (the stored texts).
[[nodiscard]] QString themeModeName(ThemeMode mode);
// "light" and "dark" as named; any other text means system.
[[nodiscard]] ThemeMode themeModeFromName(const QString& name);

struct SettingsStateChanges;

// The theme mode, brand colour, locale (a language code) and zoom of the
// application, with the kind of change that produced them. Equal states have
// equal fields and the same kind.
struct SettingsState final {
    enum class Kind { initial, theme, locale };

    Kind kind = Kind::initial;
    ThemeMode themeMode = ThemeMode::system;
    QColor color = QColor::fromRgba(kBrandColor);
    QString locale;
    double zoom = 1.0;

    [[nodiscard]] static SettingsState initial(ThemeMode themeMode, QColor color, QString locale, double zoom);
    [[nodiscard]] static SettingsState theme(ThemeMode themeMode, QColor color, QString locale, double zoom);
    [[nodiscard]] static SettingsState localeState(ThemeMode themeMode, QColor color, QString locale, double zoom);

    [[nodiscard]] SettingsState copyWith(const SettingsStateChanges& changes) const;
    // "SettingsState.locale(themeMode: ThemeMode.light, color: Color(0xff18ac18), locale: fr, zoom: 1.0)"
    [[nodiscard]] QString toString() const;

    bool operator==(const SettingsState&) const = default;
};

struct SettingsStateChanges final {
    std::optional<SettingsState::Kind> kind;
    std::optional<ThemeMode> themeMode;
    std::optional<QColor> color;
    std::optional<QString> locale;
    std::optional<double> zoom;
};

namespace settings_event {
struct Started final {
    bool operator==(const Started&) const = default;
};
struct SetTheme final {
    ThemeMode themeMode = ThemeMode::system;
    QColor color = QColor::fromRgba(kBrandColor);
    bool operator==(const SetTheme&) const = default;
};
struct ToggleThemeMode final {
    bool operator==(const ToggleThemeMode&) const = default;
};
struct ToggleLocale final {
    bool operator==(const ToggleLocale&) const = default;
};
struct SetLocale final {
    QString code;
    bool operator==(const SetLocale&) const = default;
};
struct ZoomChanged final {
    double value = 1.0;
    bool operator==(const ZoomChanged&) const = default;
};
}  // namespace settings_event

using SettingsEvent = std::variant<settings_event::Started, settings_event::SetTheme, settings_event::ToggleThemeMode,
                                   settings_event::ToggleLocale, settings_event::SetLocale,
                                   settings_event::ZoomChanged>;

// "SettingsEvent.setLocale(code: fr)" and the like.
[[nodiscard]] QString toString(const SettingsEvent& event);

// The zoom factor held within 0.6 to 1.5.
[[nodiscard]] double clampZoom(double zoom);
// Next in the cycles system → light → dark → system and ar → en → fr → ar
// (any code other than "ar" and "en" counts as "fr").
[[nodiscard]] ThemeMode nextThemeMode(ThemeMode mode);
[[nodiscard]] QString nextLanguageCode(const QString& code);

}  // namespace selvo::ui
