#include "selvo/delivery/handover_journal.h"

#include "selvo/delivery/delivery_log.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

const char* journalStateName(HandoverEntry::State state)
{
    return state == HandoverEntry::State::created ? "created" : "sending";
}

std::optional<HandoverEntry> journalEntryFrom(const OrderedJson& item)
{
    if (!item.is_object() || !item.contains("orderId") || !item["orderId"].is_string())
        return std::nullopt;
    auto text = [&](const char* key) {
        const auto it = item.find(key);
        return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    HandoverEntry entry;
    entry.orderId = text("orderId");
    entry.storeId = text("storeId");
    entry.courier = text("courier");
    entry.state = text("state") == "created" ? HandoverEntry::State::created : HandoverEntry::State::sending;
    if (item.contains("row"))
        entry.row = Json(item["row"]);
    entry.startedAt = text("startedAt");
    return entry;
}

}  // namespace

HandoverJournal::HandoverJournal(std::shared_ptr<HandoverJournalStorage> storage) : m_storage(std::move(storage))
{
    const auto stored = m_storage->read();
    if (!stored || stored->isEmpty())
        return;
    const auto document = OrderedJson::parse(stored->constData(), stored->constData() + stored->size(), nullptr, false);
    if (!document.is_object() || !document.contains("entries") || !document["entries"].is_array()) {
        // An unreadable journal cannot tell which parcels may exist: keep it aside.
        qCWarning(deliveryLog) << "Hand-over journal unreadable; its entries are ignored";
        return;
    }
    for (const auto& item : document["entries"])
        if (auto entry = journalEntryFrom(item))
            m_entries[entry->orderId] = *entry;
}

const HandoverEntry* HandoverJournal::find(const std::string& orderId) const
{
    const auto it = m_entries.find(orderId);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<HandoverEntry> HandoverJournal::entries() const
{
    std::vector<HandoverEntry> out;
    out.reserve(m_entries.size());
    for (const auto& [id, entry] : m_entries)
        out.push_back(entry);
    return out;
}

void HandoverJournal::put(HandoverEntry entry)
{
    m_entries[entry.orderId] = std::move(entry);
    m_dirty = true;
}

void HandoverJournal::erase(const std::string& orderId)
{
    if (m_entries.erase(orderId))
        m_dirty = true;
}

void HandoverJournal::save()
{
    if (!m_dirty)
        return;
    OrderedJson entries = OrderedJson::array();
    for (const auto& [id, entry] : m_entries) {
        OrderedJson item = {{"orderId", entry.orderId},
                            {"storeId", entry.storeId},
                            {"courier", entry.courier},
                            {"state", journalStateName(entry.state)},
                            {"startedAt", entry.startedAt}};
        if (!entry.row.isNull())
            item["row"] = *entry.row;
        entries.push_back(std::move(item));
    }
    const OrderedJson document = {{"version", 1}, {"entries", std::move(entries)}};
    m_storage->write(QByteArray::fromStdString(document.dump()));
    m_dirty = false;
}

}  // namespace selvo
