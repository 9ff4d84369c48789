#pragma once

// A create the platform files under an id of its own, written once through the
// kit's writeOnce: what a create whose answer was lost made is told by its list,
// newest first, read just before it went and again after (a record of what was
// sent that was not listed before). A create of another body forgets the lost
// one: the merchant asked for something else.
//
//   std::shared_ptr<LostWrite<ListedWrite<Body>>> m_lost = std::make_shared<...>();
//   Made made = co_await writeOnceListed<Made>(m_lost, body, newest, holds, [=](Body b) { return calls->create(b); });
//
// `newest(const Body&)` gives the records where a create of the body would
// stand, newest first (a Task of a ListResponse); `holds(record, body)` tells
// a record made from the body.

#include "selvo/core/list_response.h"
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

template <class T, class Body, class Newest, class Holds, class Write>
QCoro::Task<T> writeOnceListed(std::shared_ptr<LostWrite<ListedWrite<Body>>> lost, Body body, Newest newest, Holds holds,
                               Write write)
{
    if (lost->key && lost->key->body.toJson() != body.toJson())
        lost->key.reset();
    std::set<std::string> before;
    {
        auto listing = newest(body);
        const auto listed = co_await std::move(listing);
        for (const T& record : listed.data)
            before.insert(record.id);
    }
    auto look = [newest, holds](ListedWrite<Body> sent) -> QCoro::Task<std::optional<T>> {
        auto listing = newest(sent.body);
        const auto listed = co_await std::move(listing);
        // One listed before is older than the create, wherever a tie of times puts it.
        for (const T& record : listed.data)
            if (!sent.before.contains(record.id) && holds(record, sent.body))
                co_return record;
        co_return std::nullopt;
    };
    ListedWrite<Body> sent{.body = body, .before = std::move(before)};
    auto making = writeOnce<T>(std::move(lost), std::move(sent), look, [write, body] { return write(body); });
    co_return co_await std::move(making);
}

}  // namespace selvo::ui
