#include "selvo_deroruda/services/credential_store.h"

#include "selvo_deroruda/services/storage_log.h"

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcStorage, "selvo.storage")

QCoro::Task<std::optional<QString>> MemoryCredentialStore::get(QString key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        co_return std::nullopt;
    co_return std::optional<QString>(it->second);
}

QCoro::Task<> MemoryCredentialStore::set(QString key, QString value)
{
    m_values[key] = std::move(value);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key)
{
    m_values.erase(key);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::probe()
{
    co_return;
}

}  // namespace selvo::ui
