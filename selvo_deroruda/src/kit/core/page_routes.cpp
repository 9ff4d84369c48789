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
    }

    static PageTie* of(const Route* route)
    {
        // By name and dynamic_cast: without a meta-object of its own, findChild<PageTie*> takes any child.
        return route ? dynamic_cast<PageTie*>(route->findChild<QObject*>(QStringLiteral("pageTie"), Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    [[nodiscard]] QWidget* page() const { return m_page; }
    [[nodiscard]] bool left() const { return m_left; }

    void setWorking(QWidget* part, bool working)
    {
        std::erase_if(m_working, [part](const QPointer<QWidget>& w) { return !w || w == part; });
        if (working) {
            m_working.emplace_back(part);
            // A part that goes while it works ends its work; the route closes after its destructor.
            disconnect(part, &QObject::destroyed, this, nullptr);
            connect(part, &QObject::destroyed, this, [this] {
                QMetaObject::invokeMethod(this, [this] { closeWhenIdle(); }, Qt::QueuedConnection);
            });
        } else {
            closeWhenIdle();
        }
    }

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
        std::erase_if(m_working, [](const QPointer<QWidget>& w) { return !w; });
        if (m_left && m_working.empty() && !m_route->isCompleted())
            m_route->dismiss();
    }

    Route* m_route;
    QPointer<QWidget> m_page;
    QPointer<Navigation> m_navigation;
    std::vector<QPointer<QWidget>> m_working;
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
    if (PageTie* tie = PageTie::of(Route::of(part)))
        tie->setWorking(part, working);
}

}  // namespace selvo::ui
