#include "selvo/core/change_notices.h"

#include "selvo/core/json.h"

#include <nlohmann/json.hpp>

#include <QMetaObject>
#include <QStringList>

#include <algorithm>

namespace selvo {

namespace {

bool takes(const QString& wanted, const QString& given)
{
    return wanted.isEmpty() || given.isEmpty() || wanted == given;
}

QString textOf(const Json& value)
{
    if (value.isString())
        return QString::fromStdString(value->get<std::string>());
    if (value.isNumber())
        return QString::fromStdString(value.dump());
    return {};
}

}  // namespace

bool ChangeFilter::matches(const ChangeNotice& notice) const
{
    return notice.resource == resource && takes(storeId, notice.storeId) && takes(id, notice.id);
}

ChangeNotices::ChangeNotices() : m_followers(std::make_shared<std::vector<Follower>>()) {}

ChangeNotices::~ChangeNotices() = default;

void ChangeNotices::mark(ChangeNotice notice)
{
    notice.mark = ++m_marks;
    if (const auto held = std::find(m_pending.begin(), m_pending.end(), notice); held != m_pending.end())
        held->mark = notice.mark;
    else
        m_pending.push_back(std::move(notice));
    if (!m_scheduled)
        schedule();
}

// Two hops: the first takes what its turn marked, and goes behind what that
// turn queued; the second delivers it. Marks made meanwhile wait for the next round.
void ChangeNotices::schedule()
{
    m_scheduled = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            QMetaObject::invokeMethod(
                &m_context,
                [this, notices = std::exchange(m_pending, {})] {
                    deliver(notices);
                    m_scheduled = false;
                    if (!m_pending.empty())
                        schedule();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

StreamSubscription ChangeNotices::listen(std::vector<ChangeFilter> filters, Listener listener)
{
    const int id = m_nextId++;
    m_followers->push_back({id, std::move(filters), std::move(listener)});
    return StreamSubscription([weak = std::weak_ptr(m_followers), id] {
        if (const auto followers = weak.lock())
            std::erase_if(*followers, [id](const Follower& f) { return f.id == id; });
    });
}

void ChangeNotices::deliver(const std::vector<ChangeNotice>& notices)
{
    // Followers may come and go while called: each is looked up again first.
    std::vector<int> ids;
    for (const Follower& follower : *m_followers)
        ids.push_back(follower.id);
    for (const int id : ids) {
        const auto at = std::find_if(m_followers->begin(), m_followers->end(), [id](const Follower& f) { return f.id == id; });
        if (at == m_followers->end())
            continue;
        std::vector<ChangeNotice> matching;
        for (const ChangeNotice& notice : notices)
            if (std::any_of(at->filters.begin(), at->filters.end(),
                            [&](const ChangeFilter& filter) { return filter.matches(notice); }))
                matching.push_back(notice);
        if (matching.empty())
            continue;
        const Listener listener = at->listener;  // a copy: the follower may end inside
        listener(matching);
    }
}

ChangeNotices& changeNotices()
{
    static ChangeNotices hub;
    return hub;
}

bool readCovers(std::uint64_t marks, const std::vector<ChangeNotice>& notices)
{
    return std::all_of(notices.begin(), notices.end(), [marks](const ChangeNotice& n) { return n.mark != 0 && n.mark <= marks; });
}

void markChange(const QString& resource, const QString& storeId, const QString& id, ChangeKind kind)
{
    changeNotices().mark({resource, storeId, id, kind});
}

std::optional<ChangeNotice> noticeOfRealtime(const QString& channel, const Json& payload)
{
    if (!payload.isObject() || !payload["event"].isString())
        return std::nullopt;
    const std::string event = payload["event"]->get<std::string>();
    ChangeNotice notice;
    if (event == "created")
        notice.kind = ChangeKind::created;
    else if (event == "updated")
        notice.kind = ChangeKind::updated;
    else if (event == "deleted")
        notice.kind = ChangeKind::deleted;
    else
        return std::nullopt;
    // Channels alternate collection and id: "stores/<id>/orders" names a
    // collection, "stores/<id>" one record.
    const QStringList parts = channel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    const bool record = parts.size() % 2 == 0;
    notice.resource = record ? parts.at(parts.size() - 2) : parts.last();
    const Json data = payload["data"];
    if (data.isObject())
        notice.id = textOf(data["id"]);
    if (notice.id.isEmpty() && record)
        notice.id = parts.last();
    if (parts.size() >= 2 && parts.first() == QLatin1String("stores"))
        notice.storeId = parts.at(1);
    else if (notice.resource == QLatin1String("stores"))
        notice.storeId = notice.id;
    else if (data.isObject())
        notice.storeId = textOf(data["storeId"]);
    return notice;
}

}  // namespace selvo
