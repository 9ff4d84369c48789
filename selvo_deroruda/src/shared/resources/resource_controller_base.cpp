#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"

#include "selvo/core/http_types.h"

#include <QLoggingCategory>
#include <QPointer>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcResources, "selvo.ui.resources")

enum class ResourceRun { load, more, refresh, reload };

QCoro::Task<> runLogged(QPointer<ResourceControllerBase> controller, ResourceRun run)
{
    if (!controller)
        co_return;
    try {
        if (run == ResourceRun::more)
            co_await controller->loadMore();
        else if (run == ResourceRun::refresh)
            co_await controller->refresh();
        else if (run == ResourceRun::reload)
            co_await controller->reloadShown();
        else
            co_await controller->load();
    } catch (const RequestCancelled&) {
        qCDebug(lcResources) << "list load cancelled";
    } catch (const std::exception& error) {
        // A controller gone before its answer (its screen closed, the
        // application ending) wants neither the list nor its failure.
        const QString text = "Failed to load the list: " + QString::fromUtf8(error.what());
        if (controller)
            qCWarning(lcResources).noquote() << text;
        else
            qCDebug(lcResources).noquote() << text;
    }
}

}  // namespace

ResourceControllerBase::ResourceControllerBase(Json params, QObject* parent)
    : QObject(parent), m_params(std::move(params))
{
}

void ResourceControllerBase::setStatus(ResourceStatus status)
{
    m_status = status;
    emit changed();
}

void ResourceControllerBase::reset()
{
    m_page = 1;
    m_exhausted = false;
    m_list = m_loads.start();
    resetItems();
}

ResourceRequest ResourceControllerBase::request(int page) const
{
    return buildResourceRequest(m_filters, m_params, page, m_limit);
}

QCoro::Task<> ResourceControllerBase::refresh()
{
    reset();
    co_await load();
}

void ResourceControllerBase::setSearch(std::optional<QString> text)
{
    const QString next = text.value_or(QString());
    if (next == m_filters.searchQuery.value_or(QString()))
        return;
    m_filters = m_filters.copyWith(std::optional<QString>(next));
    reset();
    startLoad();
}

void ResourceControllerBase::setFilters(ResourceFilters filters)
{
    m_filters = std::move(filters);
    reset();
    startLoad();
}

void ResourceControllerBase::clearFilters()
{
    setFilters(ResourceFilters{});
}

void ResourceControllerBase::startLoad()
{
    runLogged(this, ResourceRun::load);
}

void ResourceControllerBase::startLoadMore()
{
    runLogged(this, ResourceRun::more);
}

void ResourceControllerBase::startLoadMoreSoon()
{
    QMetaObject::invokeMethod(this, [this] { startLoadMore(); }, Qt::QueuedConnection);
}

void ResourceControllerBase::startRefresh()
{
    runLogged(this, ResourceRun::refresh);
}

void ResourceControllerBase::startReload()
{
    runLogged(this, ResourceRun::reload);
}

void ResourceControllerBase::startRetry()
{
    runLogged(this, m_failedReload ? ResourceRun::reload : m_failedFurther ? ResourceRun::more : ResourceRun::load);
}

}  // namespace selvo::ui
