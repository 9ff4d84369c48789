#include "selvo_deroruda/src/kit/core/page_routes.h"

#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/route.h"

#include <QPointer>

#include <vector>

namespace selvo::ui {

namespace {

// The tie of one route to its page, a child of the route.
class PageTie final : public QObject {
public:
    PageTie(Route* route, QWidget* page, Navigation* navigation)
        : QObject(route), m_route(route), m_page(page), m_navigation(navigation)
    {
        setObjectName(QStringLiteral("pageTie"));
        connect(navigation, &Navigation::locationChanged, this, [this] {
            if (!m_navigation || m_navigation->currentPage() != m_page)
                leave();
        });
        // After the page's destructor: the focus goes back on close, not into a page being taken down.
        connect(page, &QObject::destroyed, this,
                [this] { QMetaObject::invokeMethod(this, [this] { leave(); }, Qt::QueuedConnection); });
        // A route left by its page waits for its work, then closes.
        connect(route, &Route::workEnded, this, [this] { closeWhenIdle(); });
    }

    static PageTie* of(const Route* route)
    {
        // By name and dynamic_cast: without a meta-object of its own, findChild<PageTie*> takes any child.
        return route ? dynamic_cast<PageTie*>(route->findChild<QObject*>(QStringLiteral("pageTie"), Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    [[nodiscard]] QWidget* page() const { return m_page; }
    [[nodiscard]] bool left() const { return m_left; }

private:
    void leave()
    {
        if (m_left)
            return;
        m_left = true;
        closeWhenIdle();
    }

    void closeWhenIdle()
    {
        if (m_left && !m_route->isWorking() && !m_route->isCompleted())
            m_route->dismiss();
    }

    Route* m_route;
    QPointer<QWidget> m_page;
    QPointer<Navigation> m_navigation;
    bool m_left = false;
};

}  // namespace

void bindToPage(Route* route, const QWidget* context)
{
    if (!route || PageTie::of(route))
        return;
    OverlayHost* host = route->host();
    Navigation* navigation = host ? Navigation::of(host->window()) : nullptr;
    QWidget* page = navigation ? navigation->currentPage() : nullptr;
    // The widget that opened it, when it stands in the window outside the route.
    const bool placed = context && context->window() == host->window() && context != route && !route->isAncestorOf(context);
    const QWidget* from = placed ? context : route->openedFrom();
    if (!page || !from)
        return;
    const Route* outer = Route::of(from);
    const bool fromPage = outer && outer != route ? pageOf(outer) == page && !PageTie::of(outer)->left()
                                                  : page == from || page->isAncestorOf(from);
    if (fromPage)
        new PageTie(route, page, navigation);
}

QWidget* pageOf(const Route* route)
{
    const PageTie* tie = PageTie::of(route);
    return tie ? tie->page() : nullptr;
}

bool pageLeftUnder(const QWidget* part)
{
    const PageTie* tie = PageTie::of(Route::of(part));
    return tie && tie->left();
}

void setRouteWorking(QWidget* part, bool working)
{
    if (Route* route = Route::of(part))
        route->setWorking(part, working);
}

}  // namespace selvo::ui
