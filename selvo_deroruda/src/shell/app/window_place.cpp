#include "selvo_deroruda/src/shell/app/window_place.h"

#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcWindowPlace, "selvo.window")

const QString kPlaceKey = QStringLiteral("window_place");
constexpr int kNoteDelayMs = 400;

// `rect` no larger than `area` and moved inside it.
QRect keptInside(QRect rect, const QRect& area)
{
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

std::vector<ScreenArea> screensNow()
{
    std::vector<ScreenArea> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back({primary->name(), primary->availableGeometry()});
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back({screen->name(), screen->availableGeometry()});
    return screens;
}

WindowPlace placeOf(const QWidget* window)
{
    const bool maximized = window->isMaximized() || window->isFullScreen();
    return {.geometry = maximized ? window->normalGeometry() : window->geometry(),
            .screen = window->screen() ? window->screen()->name() : QString(),
            .maximized = maximized};
}

// Notes the window's place a moment after it last moved or changed size.
class PlaceKeeper final : public QObject {
public:
    PlaceKeeper(QWidget* window, PreferencesStore* store) : QObject(window), m_window(window), m_store(store)
    {
        m_later.setSingleShot(true);
        m_later.setInterval(kNoteDelayMs);
        connect(&m_later, &QTimer::timeout, this, &PlaceKeeper::note);
        window->installEventFilter(this);
        // The window system's own word on moves and sizes, whatever filters the widget's events.
        window->createWinId();
        if (QWindow* handle = window->windowHandle()) {
            const auto later = [this] {
                if (m_window && m_window->isVisible())
                    m_later.start();
            };
            connect(handle, &QWindow::xChanged, this, later);
            connect(handle, &QWindow::yChanged, this, later);
            connect(handle, &QWindow::widthChanged, this, later);
            connect(handle, &QWindow::heightChanged, this, later);
            connect(handle, &QWindow::windowStateChanged, this, later);
        }
        // The program may end without closing the window.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &PlaceKeeper::noteIfPending);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                if (m_window->isVisible())
                    m_later.start();
                break;
            case QEvent::Close:
            case QEvent::Hide:
                noteIfPending();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void noteIfPending()
    {
        if (m_later.isActive())
            note();
    }

    void note()
    {
        m_later.stop();
        if (!m_window || !m_store || m_window->isMinimized())
            return;
        const WindowPlace place = placeOf(m_window);
        if (place.geometry.isEmpty() || storedWindowPlace(*m_store) == place)
            return;
        try {
            storeWindowPlace(*m_store, place);
        } catch (const PreferencesError& error) {
            qCInfo(lcWindowPlace) << "window place not kept:" << error.what();
        }
    }

    QPointer<QWidget> m_window;
    QPointer<PreferencesStore> m_store;
    QTimer m_later;
};

}  // namespace

std::optional<QRect> restoredGeometry(const WindowPlace& place, const std::vector<ScreenArea>& screens)
{
    if (screens.empty() || place.geometry.isEmpty())
        return std::nullopt;
    auto on = std::find_if(screens.begin(), screens.end(), [&](const ScreenArea& s) { return s.name == place.screen; });
    if (on == screens.end())
        on = std::find_if(screens.begin(), screens.end(),
                          [&](const ScreenArea& s) { return s.available.contains(place.geometry.center()); });
    if (on == screens.end())
        on = screens.begin();
    return keptInside(place.geometry, on->available);
}

std::optional<WindowPlace> storedWindowPlace(const PreferencesStore& store)
{
    const std::optional<Json> stored = store.value(kPlaceKey);
    if (!stored || !stored->isObject())
        return std::nullopt;
    const auto number = [&](std::string_view key) -> std::optional<int> {
        const Json member = (*stored)[key];
        if (!member->is_number_integer())
            return std::nullopt;
        return int(std::clamp<qint64>(member->get<qint64>(), -100000, 100000));
    };
    const auto x = number("x"), y = number("y"), width = number("width"), height = number("height");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    const Json screen = (*stored)["screen"];
    const Json maximized = (*stored)["maximized"];
    return WindowPlace{.geometry = QRect(*x, *y, *width, *height),
                       .screen = screen.isString() ? QString::fromStdString(screen->get<std::string>()) : QString(),
                       .maximized = maximized.isBool() && maximized->get<bool>()};
}

void storeWindowPlace(PreferencesStore& store, const WindowPlace& place)
{
    store.setValue(kPlaceKey, Json::object({{"x", place.geometry.x()},
                                            {"y", place.geometry.y()},
                                            {"width", place.geometry.width()},
                                            {"height", place.geometry.height()},
                                            {"screen", place.screen.toStdString()},
                                            {"maximized", place.maximized}}));
}

void keepWindowPlace(QWidget* window, PreferencesStore* store)
{
    if (!window || !store)
        return;
    if (const std::optional<WindowPlace> place = storedWindowPlace(*store)) {
        if (const std::optional<QRect> geometry = restoredGeometry(*place, screensNow())) {
            window->setGeometry(*geometry);
            if (place->maximized)
                window->setWindowState(window->windowState() | Qt::WindowMaximized);
        }
    }
    new PlaceKeeper(window, store);
}

}  // namespace selvo::ui
