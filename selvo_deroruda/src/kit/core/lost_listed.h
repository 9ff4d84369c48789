#pragma once

// A create the platform files under an id of its own, written once through the
// kit's writeOnce: what a create whose answer was lost made is told by its list,
// newest first, read just before it went and again after (a record of what was
// sent that was not listed before). A create of another body forgets the lost
// one: the merchant asked for something else.
//
//   std::shared_ptr<LostWrite<ListedWrite<Body>>> m_lost = std::make_shared<...>();
//   Made made = co_await writeOnceListed<Made>(m_lost, body, newest, holds, std::identity(),
//                                              [=](Body b) { return calls->create(b); });
//
// `newest(const Body&)` gives the records where a create of the body would
// stand, newest first (a Task of a list with `data`); `holds(record, body)`
// tells a record made from the body; `found(record)` turns the record found
// into the create's answer. A record without an id is never the one made.
// `listedWrite` and `writeListedOnce` are its two halves, for a caller that
// keeps the create as it went.

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace selvo::ui {

template <class Body>
struct ListedWrite {
    Body body;
    std::set<std::string> before;  // the ids listed just before it went
};

// A listed record's id, empty when it has none.
template <class Record>
std::string listedId(const Record& record)
{
    return record.id;
}

[[nodiscard]] std::string listedId(const Json& record);

// The create of `body` as it goes: the ids where it would stand, listed just before.
template <class Body, class Newest>
QCoro::Task<ListedWrite<Body>> listedWrite(Body body, Newest newest)
{
    std::set<std::string> before;
    {
        auto listing = newest(body);
        const auto listed = co_await std::move(listing);
        for (const auto& record : listed.data)
            if (std::string id = listedId(record); !id.empty())
                before.insert(std::move(id));
    }
    co_return ListedWrite<Body>{.body = std::move(body), .before = std::move(before)};
}

// The create `sent`, listed already, written once.
template <class T, class Body, class Newest, class Holds, class Found, class Write>
QCoro::Task<T> writeListedOnce(std::shared_ptr<LostWrite<ListedWrite<Body>>> lost, ListedWrite<Body> sent, Newest newest,
                               Holds holds, Found found, Write write)
{
    auto look = [newest, holds, found](ListedWrite<Body> earlier) -> QCoro::Task<std::optional<T>> {
        auto listing = newest(earlier.body);
        const auto listed = co_await std::move(listing);
        // One listed before is older than the create, wherever a tie of times puts it.
        for (const auto& record : listed.data)
            if (const std::string id = listedId(record);
                !id.empty() && !earlier.before.contains(id) && holds(record, earlier.body))
                co_return found(record);
        co_return std::nullopt;
    };
    Body body = sent.body;
    auto making = writeOnce<T>(std::move(lost), std::move(sent), look, [write, body] { return write(body); });
    co_return co_await std::move(making);
}

template <class T, class Body, class Newest, class Holds, class Found, class Write>
QCoro::Task<T> writeOnceListed(std::shared_ptr<LostWrite<ListedWrite<Body>>> lost, Body body, Newest newest, Holds holds,
                               Found found, Write write)
{
    if (lost->key && lost->key->body.toJson() != body.toJson())
        lost->key.reset();
    auto listing = listedWrite(std::move(body), newest);
    ListedWrite<Body> sent = co_await std::move(listing);
    auto making = writeListedOnce<T>(std::move(lost), std::move(sent), std::move(newest), std::move(holds),
                                     std::move(found), std::move(write));
    co_return co_await std::move(making);
}

}  // namespace selvo::ui
