#pragma once

#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace selvo::ui {

class OverlayHost;
class Route;
class SnackBarQueue;

// The stack of modal routes of the root view's overlay. The router adds its
// pages on top of this later; the kit only pushes and pops overlay routes.
class Navigator final : public QObject {
    Q_OBJECT
public:
    explicit Navigator(OverlayHost* host, QObject* parent = nullptr);
    [[nodiscard]] OverlayHost* overlay() const;
    [[nodiscard]] bool canPop() const;
    // Closes the top route with nothing; false when there is none.
    bool maybePop();

private:
    QPointer<QObject> m_host;  // the OverlayHost, owned by the root view
};

// What lies above every widget of the application: the interface language and
// its texts, the theme, the clock, the app-wide state holders, the overlay
// layer and the navigator. A widget finds it through its parent chain (of());
// nothing of it is global.
class RootScope final : public QObject {
    Q_OBJECT
public:
    // With its own translation provider unless one is given; install() makes
    // the provider a child of the root view so views find it there too.
    explicit RootScope(QObject* parent = nullptr, i18n::TranslationProvider* translations = nullptr);
    ~RootScope() override;

    // Makes `window` the root view of this scope: the scope is found from every
    // widget under it, and the theme and direction are applied to it.
    void install(QWidget* window);
    [[nodiscard]] QWidget* rootView() const { return m_rootView; }

    // The scope above `object`, or none.
    [[nodiscard]] static RootScope* of(const QObject* object);
    // Convenience lookups with fallbacks for widgets shown outside any scope.
    [[nodiscard]] static const Theme& themeOf(const QObject* object);
    [[nodiscard]] static KitTexts textsOf(const QObject* object);
    // The translations of the scope above `object`; for a widget built before
    // it is placed, the application's (the active window's scope, else the one
    // installed last); Arabic without any.
    [[nodiscard]] static const i18n::Translations& translationsOf(const QObject* object);
    [[nodiscard]] static Clock* clockOf(const QObject* object);

    // --- language: the translation provider of the root view ---
    [[nodiscard]] i18n::TranslationProvider* translations() const { return m_translations; }
    [[nodiscard]] Language language() const;
    // Switches the provider's locale (loading its table); the direction, the
    // kit's texts and every widget follow when it has switched.
    QCoro::Task<> setLanguage(Language language);
    [[nodiscard]] KitTexts texts() const;

    // --- theme ---
    [[nodiscard]] Brightness brightness() const { return m_brightness; }
    void setBrightness(Brightness brightness);
    [[nodiscard]] const Theme& theme() const { return m_theme; }

    // --- time ---
    [[nodiscard]] Clock* clock() const { return m_clock; }
    void setClock(Clock* clock) { m_clock = clock ? clock : Clock::system(); }

    // --- app-wide state holders, one per type, owned by the scope ---
    template <typename T>
    T* holder() const
    {
        return qobject_cast<T*>(m_holders.value(&T::staticMetaObject).data());
    }
    template <typename T>
    T* addHolder(T* holder)
    {
        holder->setParent(this);
        m_holders.insert(&T::staticMetaObject, holder);
        return holder;
    }

    // --- overlay layer ---
    [[nodiscard]] OverlayHost* overlay() const;
    [[nodiscard]] Navigator* navigator() const { return m_navigator; }
    // The one snack-bar queue of the application.
    [[nodiscard]] SnackBarQueue* snackBars();

    // Applies the current theme and direction to a top-level window (the root
    // view gets it on install; overlays live inside it and inherit it).
    void applyTo(QWidget* window) const;

signals:
    void languageChanged(Language language);
    void themeChanged();

private:
    void onLanguageChanged();

    QPointer<i18n::TranslationProvider> m_translations;
    Brightness m_brightness = Brightness::light;
    Theme m_theme;
    Clock* m_clock = Clock::system();
    QPointer<QWidget> m_rootView;
    Navigator* m_navigator = nullptr;
    SnackBarQueue* m_snackBars = nullptr;
    QHash<const QMetaObject*, QPointer<QObject>> m_holders;
};

// Sends a LanguageChange event to the widget and everything under it.
void broadcastLanguageChange(QWidget* root);

}  // namespace selvo::ui
