#pragma once

#include <QCoroTask>
#include <QString>

#include <map>
#include <optional>

namespace selvo {

// The string key-value storage that keeps the session.
class SelvoStorage {
public:
    virtual ~SelvoStorage() = default;
    virtual QCoro::Task<std::optional<QString>> get(QString key) = 0;
    virtual QCoro::Task<> set(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Keeps values in memory; for tests and for runs without a credential store.
class InMemorySelvoStorage final : public SelvoStorage {
public:
    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    [[nodiscard]] const std::map<QString, QString>& values() const { return m_values; }

private:
    std::map<QString, QString> m_values;
};

}  // namespace selvo
