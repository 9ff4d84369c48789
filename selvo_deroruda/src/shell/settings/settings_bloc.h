#pragma once

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/settings/settings_state.h"
#include "selvo_deroruda/src/kit/widgets/language/locale_controller.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>

namespace selvo::ui {

class PreferencesStore;
class RootScope;

// The app-wide holder of the theme mode, the interface language and the zoom
// factor. Restores them from the preferences store when it starts, stores each
// change, and switches the scope's language (then the default QLocale for
// dates, then the relative-time formatter through its hook). Registered in the
// scope as holder<SettingsBloc>() and holder<LocaleController>().
//
// Events are handled in the order added, each from a later turn of the event
// loop; handlers may interleave where they wait for a language table.
class SettingsBloc final : public LocaleController {
    Q_OBJECT
public:
    // Gives the relative-time formatter the messages of `messages` and makes
    // `code` its default language.
    using RelativeTimeHook = std::function<void(const QString& code, Language messages)>;

    static constexpr const char* localeKey = "locale";
    static constexpr const char* themeModeKey = "theme_mode";
    static constexpr const char* zoomKey = "zoom";

    // Starts from `locale` (a language code), registers itself in `scope`
    // (which owns it) and adds the start event.
    SettingsBloc(const QString& locale, RootScope* scope, PreferencesStore* store);
    ~SettingsBloc() override;

    [[nodiscard]] const SettingsState& state() const { return m_state; }
    void add(SettingsEvent event);

    void setRelativeTimeHook(RelativeTimeHook hook) { m_relativeTime = std::move(hook); }
    // Events added whose handlers have not finished yet.
    [[nodiscard]] int runningHandlers() const { return m_running; }

    // The shared theme seeded with the brand colour; independent of the state.
    [[nodiscard]] static Theme lightTheme();
    [[nodiscard]] static Theme darkTheme();
    // Qt 6.4 tells nothing of the desktop's colour scheme: system means light.
    [[nodiscard]] static Brightness brightnessOf(ThemeMode mode);
    // "ar" and "fr" as named; any other code gives English texts.
    [[nodiscard]] static Language languageOf(const QString& code);

    [[nodiscard]] QString languageCode() const override { return m_state.locale; }
    void setLocale(const QString& code) override;

signals:
    void stateChanged(const SettingsState& state);

private:
    QCoro::Task<> run(SettingsEvent event);
    QCoro::Task<> handle(SettingsEvent event);
    QCoro::Task<> onStarted();
    QCoro::Task<> onSetLocale(QString code);
    void onSetTheme(ThemeMode mode);
    void onZoomChanged(double value);
    // Switches the texts; false when a newer switch took over meanwhile.
    QCoro::Task<bool> switchLanguage(QString code);
    void applyFormatting(const QString& code);
    [[nodiscard]] PreferencesStore& store() const;
    void emitState(const SettingsState& state);

    SettingsState m_state;
    QPointer<RootScope> m_scope;
    QPointer<PreferencesStore> m_store;
    RelativeTimeHook m_relativeTime;
    RequestScope m_languageSwitch;
    int m_running = 0;
};

}  // namespace selvo::ui
