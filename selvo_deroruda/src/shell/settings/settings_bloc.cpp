#include "selvo_deroruda/src/shell/settings/settings_bloc.h"

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include "selvo/core/closed_events.h"

#include <QLoggingCategory>
#include <QLocale>

#include <cmath>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcSettingsBloc, "selvo.ui.settings")

constexpr double kZoomEpsilon = 0.0001;

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

}  // namespace

SettingsBloc::SettingsBloc(const QString& locale, RootScope* scope, PreferencesStore* store)
    : m_state(SettingsState::initial(ThemeMode::system, QColor::fromRgba(kBrandColor),
                                     i18n::canonicalLanguageCode(locale), clampZoom(1.0)))
    , m_scope(scope)
    , m_store(store)
{
    scope->addHolder<SettingsBloc>(this);
    scope->addHolder<LocaleController>(this);
    add(settings_event::Started{});
}

SettingsBloc::~SettingsBloc() = default;

Theme SettingsBloc::lightTheme()
{
    return getTheme(Brightness::light, QColor::fromRgba(kBrandColor));
}

Theme SettingsBloc::darkTheme()
{
    return getTheme(Brightness::dark, QColor::fromRgba(kBrandColor));
}

Brightness SettingsBloc::brightnessOf(ThemeMode mode)
{
    return mode == ThemeMode::dark ? Brightness::dark : Brightness::light;
}

Language SettingsBloc::languageOf(const QString& code)
{
    if (code == QStringLiteral("ar"))
        return Language::ar;
    if (code == QStringLiteral("fr"))
        return Language::fr;
    return Language::en;
}

void SettingsBloc::setLocale(const QString& code)
{
    add(settings_event::SetLocale{code});
}

void SettingsBloc::add(SettingsEvent event)
{
    ++m_running;
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event)] { run(event); }, Qt::QueuedConnection);
}

QCoro::Task<> SettingsBloc::run(SettingsEvent event)
{
    QPointer<SettingsBloc> guard(this);
    const QString name = toString(event);
    try {
        co_await handle(std::move(event));
    } catch (const std::exception& error) {
        // The handler ends; states it already emitted stay.
        qCWarning(lcSettingsBloc).noquote() << name + QStringLiteral(" failed: ") + QString::fromUtf8(error.what());
    }
    if (guard)
        --m_running;
}

QCoro::Task<> SettingsBloc::handle(SettingsEvent event)
{
    using namespace settings_event;
    // Held apart from the co_await: temporaries inside a co_await expression
    // are not safe with this compiler.
    QCoro::Task<> task = std::visit(
        selvo::Overloaded{
            [this](Started&) { return onStarted(); },
            [this](SetTheme& theme) {
                onSetTheme(theme.themeMode);
                return selvo::handledNow();
            },
            [this](ToggleThemeMode&) {
                onSetTheme(nextThemeMode(m_state.themeMode));
                return selvo::handledNow();
            },
            [this](ToggleLocale&) { return onSetLocale(nextLanguageCode(m_state.locale)); },
            [this](SetLocale& locale) { return onSetLocale(locale.code); },
            [this](ZoomChanged& zoom) {
                onZoomChanged(zoom.value);
                return selvo::handledNow();
            },
        },
        event);
    co_await task;
}

QCoro::Task<> SettingsBloc::onStarted()
{
    const PreferencesStore& prefs = store();
    const std::optional<QString> storedLocale = prefs.getString(key(localeKey));
    const std::optional<double> storedZoom = prefs.getDouble(key(zoomKey));
    const std::optional<QString> storedTheme = prefs.getString(key(themeModeKey));

    const SettingsState seen = m_state;
    SettingsState restored = seen;
    bool localeRestored = false;
    if (storedLocale) {
        const QString code = i18n::canonicalLanguageCode(*storedLocale);
        if (code != seen.locale) {
            restored.locale = code;
            QPointer<SettingsBloc> guard(this);
            localeRestored = co_await switchLanguage(code);
            if (!guard)
                co_return;
            if (localeRestored)
                applyFormatting(code);
        }
    }
    if (storedZoom && *storedZoom != seen.zoom)
        restored.zoom = clampZoom(*storedZoom);
    if (storedTheme)
        restored.themeMode = themeModeFromName(*storedTheme);

    // An event handled while the table loaded wins over the stored value of
    // the field it changed.
    const SettingsState now = m_state;
    SettingsState result = now;
    if (localeRestored && now.locale == seen.locale)
        result.locale = restored.locale;
    if (now.zoom == seen.zoom)
        result.zoom = restored.zoom;
    if (now.themeMode == seen.themeMode)
        result.themeMode = restored.themeMode;
    emitState(result);
}

QCoro::Task<> SettingsBloc::onSetLocale(QString code)
{
    code = i18n::canonicalLanguageCode(code);
    QPointer<SettingsBloc> guard(this);
    const bool current = co_await switchLanguage(code);
    if (!guard || !current)
        co_return;  // a newer choice took over
    emitState(SettingsState::localeState(m_state.themeMode, QColor::fromRgba(kBrandColor), code, m_state.zoom));
    applyFormatting(code);
    store().setString(key(localeKey), code);
}

void SettingsBloc::onSetTheme(ThemeMode mode)
{
    emitState(SettingsState::theme(mode, QColor::fromRgba(kBrandColor), m_state.locale, m_state.zoom));
    store().setString(key(themeModeKey), themeModeName(mode));
}

void SettingsBloc::onZoomChanged(double value)
{
    const double zoom = clampZoom(value);
    if (std::abs(zoom - m_state.zoom) < kZoomEpsilon)
        return;
    emitState(m_state.copyWith({.zoom = zoom}));
    store().setDouble(key(zoomKey), zoom);
}

QCoro::Task<bool> SettingsBloc::switchLanguage(QString code)
{
    const ScopedRequest request = m_languageSwitch.start();
    QPointer<RootScope> scope = m_scope;
    if (scope)
        co_await scope->setLanguage(languageOf(code));
    co_return request.current();
}

void SettingsBloc::applyFormatting(const QString& code)
{
    const std::optional<i18n::AppLocale> locale = i18n::localeFromCode(code);
    QLocale::setDefault(locale ? i18n::formattingLocale(*locale) : QLocale(code));
    if (m_relativeTime)
        m_relativeTime(code, languageOf(code));
}

PreferencesStore& SettingsBloc::store() const
{
    if (!m_store)
        throw PreferencesError("the preferences store is not available");
    return *m_store;
}

void SettingsBloc::emitState(const SettingsState& state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(m_state);
    emit changed();
}

}  // namespace selvo::ui
