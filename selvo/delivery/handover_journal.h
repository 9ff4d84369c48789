#pragma once

#include "selvo/core/json.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace selvo {

// Where the journal of hand-overs in flight is kept between runs. The app gives an
// atomically written file; tests keep it in memory.
class HandoverJournalStorage {
public:
    virtual ~HandoverJournalStorage() = default;
    // The stored journal, or nothing when none was written yet.
    [[nodiscard]] virtual std::optional<QByteArray> read() = 0;
    // Replaces the stored journal as a whole; throws when it cannot be written.
    virtual void write(const QByteArray& contents) = 0;
};

class InMemoryHandoverJournalStorage final : public HandoverJournalStorage {
public:
    std::optional<QByteArray> read() override { return m_contents; }
    void write(const QByteArray& contents) override
    {
        m_contents = contents;
        ++m_writes;
    }
    [[nodiscard]] int writes() const { return m_writes; }

private:
    std::optional<QByteArray> m_contents;
    int m_writes = 0;
};

// One hand-over in flight: written before the courier call, turned into
// "created" (with the courier's row) when the courier answered, removed once the
// outcome is recorded on the order or the courier refused.
struct HandoverEntry final {
    enum class State { sending, created };

    std::string orderId;
    std::string storeId;
    std::string courier;
    State state = State::sending;
    Json row;  // the courier's answer (or bulk row) once created
    std::string startedAt;

    bool operator==(const HandoverEntry&) const = default;
};

// The journal: entries by order id, written whole on every change.
class HandoverJournal final {
public:
    explicit HandoverJournal(std::shared_ptr<HandoverJournalStorage> storage);

    [[nodiscard]] const HandoverEntry* find(const std::string& orderId) const;
    [[nodiscard]] std::vector<HandoverEntry> entries() const;

    // Changes in memory; save() writes them.
    void put(HandoverEntry entry);
    void erase(const std::string& orderId);
    void save();

private:
    std::shared_ptr<HandoverJournalStorage> m_storage;
    std::map<std::string, HandoverEntry> m_entries;
    bool m_dirty = false;
};

}  // namespace selvo
