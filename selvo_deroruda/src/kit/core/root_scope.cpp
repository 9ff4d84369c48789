#include "selvo_deroruda/src/kit/core/root_scope.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/margin_direction.h"
#include "selvo_deroruda/src/kit/core/text_area_direction.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"

#include "selvo/core/transport_texts.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/menu_keeper.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/qt_translations.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/route_openers.h"
#include "selvo_deroruda/src/kit/core/wheel_guard.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>

#include <utility>
#include <vector>

namespace selvo::ui {

namespace {

// The windows a scope was installed on. Looked up by address on every theme and
// text read: far cheaper than a named property read on each ancestor.
struct ScopedWindow final {
    QPointer<QObject> window;
    QPointer<RootScope> scope;
};

std::vector<ScopedWindow>& scopedWindows()
{
    static std::vector<ScopedWindow> windows;
    return windows;
}

void setScopeOf(QObject* window, RootScope* scope)
{
    auto& windows = scopedWindows();
    std::erase_if(windows, [window](const ScopedWindow& e) { return !e.window || !e.scope || e.window == window; });
    if (scope)
        windows.push_back({window, scope});
}

// The scope a widget not placed yet reads its texts and theme from: the
// active window's, else the one installed last (the application has one).
RootScope* applicationScope()
{
    const auto& windows = scopedWindows();
    const QWidget* active = QApplication::activeWindow();
    RootScope* last = nullptr;
    for (const ScopedWindow& e : windows) {
        if (!e.window || !e.scope)
            continue;
        if (e.window == active)
            return e.scope;
        last = e.scope;
    }
    return last;
}

// The app's theme of a brightness, worked out once: solving its tones takes
// some milliseconds, and every scope and the scope-less lookups share it.
const Theme& appTheme(Brightness brightness)
{
    static const Theme light = getTheme(Brightness::light, QColor::fromRgba(kAppSeed));
    if (brightness == Brightness::light)
        return light;
    static const Theme dark = getTheme(Brightness::dark, QColor::fromRgba(kAppSeed));
    return dark;
}

// A request that got no answer is told in the interface's language, by why.
void applyTransportTexts(const i18n::Translations& t)
{
    const auto& transport = t.g().transport();
    setTransportTexts({.noConnection = transport.noInternetConnection().toStdString(),
                       .unreachable = transport.platformUnreachable().toStdString(),
                       .timedOut = transport.requestTimedOut().toStdString()});
}
}  // namespace

Navigator::Navigator(OverlayHost* host, QObject* parent) : QObject(parent), m_host(host) {}

OverlayHost* Navigator::overlay() const
{
    return qobject_cast<OverlayHost*>(m_host.data());
}

bool Navigator::canPop() const
{
    return overlay() && overlay()->topRoute();
}

bool Navigator::maybePop()
{
    Route* top = overlay() ? overlay()->topRoute() : nullptr;
    if (!top)
        return false;
    top->requestDismiss();
    return true;
}

RootScope::RootScope(QObject* parent, i18n::TranslationProvider* translations)
    : QObject(parent),
      m_translations(translations ? translations : new i18n::TranslationProvider(this)),
      m_theme(appTheme(Brightness::light))
{
    connect(m_translations, &i18n::TranslationProvider::changed, this, &RootScope::onLanguageChanged);
}

RootScope::~RootScope()
{
    if (m_rootView)
        setScopeOf(m_rootView, nullptr);
}

void RootScope::install(QWidget* window)
{
    m_rootView = window;
    if (!m_translations) {  // the previous root view took it along
        m_translations = new i18n::TranslationProvider(this);
        connect(m_translations, &i18n::TranslationProvider::changed, this, &RootScope::onLanguageChanged);
    }
    if (m_translations->parent() == this)
        m_translations->setParent(window);
    setScopeOf(window, this);
    installWheelGuard(qobject_cast<QApplication*>(QCoreApplication::instance()));
    installKitStyle(qobject_cast<QApplication*>(QCoreApplication::instance()));
    installTextAreaDirection(qobject_cast<QApplication*>(QCoreApplication::instance()));
    installMarginDirection(qobject_cast<QApplication*>(QCoreApplication::instance()));
    installFocusRing(qobject_cast<QApplication*>(QCoreApplication::instance()));
    installFocusHandOver(qobject_cast<QApplication*>(QCoreApplication::instance()));
    installMenuKeeper(qobject_cast<QApplication*>(QCoreApplication::instance()));
    watchRouteOpeners();
    delete m_navigator;
    m_navigator = new Navigator(OverlayHost::of(window), this);
    applyTo(window);
}

RootScope* RootScope::of(const QObject* object)
{
    const auto& windows = scopedWindows();
    for (const QObject* o = object; o; o = i18n::logicalParent(o))
        for (const ScopedWindow& e : windows)
            if (e.window.data() == o && e.scope)
                return e.scope.data();
    return nullptr;
}

const Theme& RootScope::themeOf(const QObject* object)
{
    RootScope* scope = of(object);
    if (!scope)
        scope = applicationScope();
    if (scope)
        return scope->theme();
    return appTheme(Brightness::light);
}

KitTexts RootScope::textsOf(const QObject* object)
{
    if (RootScope* scope = of(object))
        return scope->texts();
    return kitTexts(translationsOf(nullptr));
}

const i18n::Translations& RootScope::translationsOf(const QObject* object)
{
    RootScope* scope = of(object);
    if (!scope)
        scope = applicationScope();
    if (scope && scope->translations())
        return scope->translations()->current();
    static const i18n::TranslationRoots fallback;
    return fallback.arabic();
}

Language RootScope::language() const
{
    return m_translations ? m_translations->locale() : Language::ar;
}

KitTexts RootScope::texts() const
{
    if (m_translations)
        return kitTexts(m_translations->current());
    return textsOf(nullptr);
}

Clock* RootScope::clockOf(const QObject* object)
{
    if (RootScope* scope = of(object))
        return scope->clock();
    return Clock::system();
}

QCoro::Task<> RootScope::setLanguage(Language language)
{
    if (!m_translations)
        co_return;
    co_await m_translations->setLocale(language);
}

void RootScope::onLanguageChanged()
{
    if (m_rootView) {
        applyTo(m_rootView);
        broadcastLanguageChange(m_rootView);
    }
    emit languageChanged(language());
}

void RootScope::setBrightness(Brightness brightness)
{
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    const Theme before = std::exchange(m_theme, appTheme(brightness));
    if (m_rootView) {
        const ThemeColours colours(m_rootView);
        applyTo(m_rootView);
        colours.recolour(before, m_theme);
    }
    emit themeChanged();
}

OverlayHost* RootScope::overlay() const
{
    return m_navigator ? m_navigator->overlay() : nullptr;
}

SnackBarQueue* RootScope::snackBars()
{
    if (!m_snackBars)
        m_snackBars = new SnackBarQueue(this);
    return m_snackBars;
}

void RootScope::applyTo(QWidget* window) const
{
    // Widgets polished by the style sheet take the application's palette, not
    // their parent's: the root view's theme is the application's.
    // Pop-up menus and other windows take the application's direction, not
    // their parent's: it follows the root view's language too, and so do
    // Qt's own texts (file dialogs, standard buttons).
    const Qt::LayoutDirection direction = isRightToLeftLanguage(language()) ? Qt::RightToLeft : Qt::LeftToRight;
    if (window == m_rootView && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        useQtTranslations(language());
        applyTransportTexts(m_translations->current());
        QApplication::setPalette(m_theme.palette());
        QApplication::setFont(m_theme.text.bodyMedium.font());
        QApplication::setLayoutDirection(direction);
    }
    // The sheet first: a new sheet gives the window back the palette it had
    // when the old one was applied (the light one after a switch to dark).
    // The same sheet again would polish every widget under the window anew.
    if (const QString sheet = m_theme.styleSheet(); window->styleSheet() != sheet)
        window->setStyleSheet(sheet);
    window->setLayoutDirection(direction);
    window->setPalette(m_theme.palette());
    window->setFont(m_theme.text.bodyMedium.font());
    window->setAutoFillBackground(true);
}

void broadcastLanguageChange(QWidget* root)
{
    // A widget hands the event on to its children itself, so each is sent it
    // only if that did not reach it (a widget may keep it from its children).
    // A handler may rebuild its content and delete widgets further down the
    // list: those are skipped rather than sent to.
    class Reached final : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::LanguageChange)
                seen.insert(watched);
            return false;
        }
        QSet<const QObject*> seen;
    } reached;
    QList<QPointer<QWidget>> widgets;
    for (QWidget* child : root->findChildren<QWidget*>())
        widgets.append(child);
    QCoreApplication::instance()->installEventFilter(&reached);
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(root, &event);
    for (const QPointer<QWidget>& child : widgets)
        if (child && !reached.seen.contains(child.data()))
            QCoreApplication::sendEvent(child.data(), &event);
    QCoreApplication::instance()->removeEventFilter(&reached);
}

}  // namespace selvo::ui
