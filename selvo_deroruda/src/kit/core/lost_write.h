#pragma once

// A create whose answer may have been lost, written once: `writeOnce` runs the
// write, and after a failure that may have landed (`mayHaveLanded`) looks for
// what it made. Found, it is the result; while the look cannot be read, the key
// stays in `LostWrite` and the next try looks for it before writing again (a
// look that fails then writes nothing and throws its failure).
//
//   std::shared_ptr<LostWrite<std::string>> m_lost = std::make_shared<...>();
//   Store made = co_await writeOnce<Store>(m_lost, slug, lookBySlug, [=] { return calls->createStore(body); });

#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace selvo::ui {

// The key of the last write whose outcome is unknown, none once it is settled.
template <class Key>
struct LostWrite {
    std::optional<Key> key;
};

// `look(key)` answers the write's result when the server holds it; `write()` makes it.
template <class T, class Key, class Look, class Write>
QCoro::Task<T> writeOnce(std::shared_ptr<LostWrite<Key>> lost, Key key, Look look, Write write)
{
    if (lost->key) {
        const Key earlier = *lost->key;
        auto looking = look(earlier);
        std::optional<T> found = co_await std::move(looking);
        lost->key.reset();
        if (found)
            co_return *std::move(found);
    }
    std::exception_ptr failure;
    std::optional<T> made;
    try {
        auto writing = write();
        made = co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (made)
        co_return *std::move(made);
    if (!mayHaveLanded(failure))
        std::rethrow_exception(failure);
    try {
        auto looking = look(key);
        std::optional<T> found = co_await std::move(looking);
        if (found)
            co_return *std::move(found);
    } catch (...) {
        lost->key = std::move(key);  // still unknown: the next try looks first
    }
    std::rethrow_exception(failure);
}

}  // namespace selvo::ui
