#include "selvo/auth/selvo_storage.h"

namespace selvo {

QCoro::Task<std::optional<QString>> InMemorySelvoStorage::get(QString key)
{
    const auto it = m_values.find(key);
    co_return it == m_values.end() ? std::nullopt : std::optional<QString>(it->second);
}

QCoro::Task<> InMemorySelvoStorage::set(QString key, QString value)
{
    m_values[key] = value;
    co_return;
}

QCoro::Task<> InMemorySelvoStorage::remove(QString key)
{
    m_values.erase(key);
    co_return;
}

}  // namespace selvo
