#pragma once

// Notices of what changed on the platform: the SDK's writes (the repositories'
// create, update and delete) and the realtime events mark the resource they
// touched; screens holding a copy of it follow the notices and read it again.

#include "selvo/core/stream.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo {

class Json;

enum class ChangeKind { created, updated, deleted };

// One resource touched: "orders", "stores", "products"... An empty store is
// not known (a delete by id); an empty id is the whole collection (an import).
struct ChangeNotice final {
    QString resource;
    QString storeId;
    QString id;
    ChangeKind kind = ChangeKind::updated;
    // Where it stands among the marks (1, 2, ...; a repeat takes the later
    // one); not part of what it names.
    std::uint64_t mark = 0;

    friend bool operator==(const ChangeNotice& a, const ChangeNotice& b)
    {
        return a.resource == b.resource && a.storeId == b.storeId && a.id == b.id && a.kind == b.kind;
    }
};

// What a follower wants to hear of: one resource, of one store and one id
// when given (an empty store or id takes any). A notice whose store or id is
// not known reaches every follower of the resource.
struct ChangeFilter final {
    QString resource;
    QString storeId;
    QString id;

    [[nodiscard]] bool matches(const ChangeNotice& notice) const;
};

// The process's notices. What is marked in one turn of the event loop is
// delivered after everything queued in that turn (a state holder taking the
// write's answer, a screen opened right after the write) has run, to whoever
// follows then: each follower once, with the matching notices, repeats
// folded. Lives on the main thread, like the SDK root.
class ChangeNotices final {
public:
    using Listener = std::function<void(const std::vector<ChangeNotice>& notices)>;

    ChangeNotices();
    ~ChangeNotices();
    ChangeNotices(const ChangeNotices&) = delete;
    ChangeNotices& operator=(const ChangeNotices&) = delete;

    void mark(ChangeNotice notice);
    // Follows what any of `filters` takes until the returned subscription ends.
    [[nodiscard]] StreamSubscription listen(std::vector<ChangeFilter> filters, Listener listener);

    // Something marked and not yet delivered.
    [[nodiscard]] bool hasPending() const { return m_scheduled; }
    // How many marks were made so far: a read sent now brings what the notices
    // marked up to this one name (`readCovers`).
    [[nodiscard]] std::uint64_t marks() const { return m_marks; }

private:
    struct Follower {
        int id;
        std::vector<ChangeFilter> filters;
        Listener listener;
    };
    void schedule();
    void deliver(const std::vector<ChangeNotice>& notices);

    QObject m_context;  // the posted deliveries go with the hub
    std::vector<ChangeNotice> m_pending;
    bool m_scheduled = false;
    std::shared_ptr<std::vector<Follower>> m_followers;
    int m_nextId = 1;
    std::uint64_t m_marks = 0;
};

// The hub of the process, beside `sv`.
[[nodiscard]] ChangeNotices& changeNotices();

// Whether a read sent when the hub stood at `marks` brings every change these
// notices name: all were marked before it was sent. A list reading when they
// arrive may skip reading again only then; a write answered after the read
// went may have been stored after the server read the list.
[[nodiscard]] bool readCovers(std::uint64_t marks, const std::vector<ChangeNotice>& notices);

// A write of the SDK's repositories: `storeId` empty when the model does not say.
void markChange(const QString& resource, const QString& storeId, const QString& id, ChangeKind kind);

// The notice of a realtime CRUD payload ({event, data}) on `channel`: the
// resource is the channel's last collection ("stores/<id>/orders": orders,
// "stores/<id>": stores), the store the one of a "stores/<id>..." channel,
// else the data's storeId (the data's id for the stores themselves). None
// when the payload is no CRUD event.
[[nodiscard]] std::optional<ChangeNotice> noticeOfRealtime(const QString& channel, const Json& payload);

namespace change_detail {

template <typename M>
QString storeIdOf(const M& model)
{
    if constexpr (requires { model.storeId.has_value(); })
        return model.storeId ? QString::fromStdString(*model.storeId) : QString();
    else if constexpr (requires { QString::fromStdString(model.storeId); })
        return QString::fromStdString(model.storeId);
    else
        return QString();
}

template <typename M>
QString idOf(const M& model)
{
    if constexpr (requires { QString::fromStdString(model.id); })
        return QString::fromStdString(model.id);
    else
        return QString();
}

}  // namespace change_detail

// The notice of a repository's write of `model` (the stores' own id is their store).
template <typename M>
void markModelChange(const QString& resource, const M& model, ChangeKind kind)
{
    const QString id = change_detail::idOf(model);
    const QString store = resource == QLatin1String("stores") ? id : change_detail::storeIdOf(model);
    markChange(resource, store, id, kind);
}

}  // namespace selvo
