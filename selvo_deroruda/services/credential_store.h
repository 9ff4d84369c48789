#pragma once

#include <QCoroTask>
#include <QString>

#include <map>
#include <optional>
#include <stdexcept>

namespace selvo::ui {

// A credential backend failed. The message names the backend and what went
// wrong, never a stored value.
class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The backend does not exist on this machine (no keyring service, say), as
// opposed to one that exists and fails.
class CredentialStoreUnavailable final : public CredentialStoreError {
public:
    using CredentialStoreError::CredentialStoreError;
};

// Texts kept by key in a protected place. Failures throw CredentialStoreError.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The text under the key, or none.
    virtual QCoro::Task<std::optional<QString>> get(QString key) = 0;
    // Stores the text under the key, replacing an earlier one.
    virtual QCoro::Task<> set(QString key, QString value) = 0;
    // Deletes the key; a key that holds nothing is no error.
    virtual QCoro::Task<> remove(QString key) = 0;
    // Checks once that the backend can be used here: throws
    // CredentialStoreUnavailable when it does not exist, CredentialStoreError
    // when it exists but fails.
    virtual QCoro::Task<> probe() = 0;
};

// Keeps the texts for this run only.
class MemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> probe() override;

    [[nodiscard]] const std::map<QString, QString>& values() const { return m_values; }

private:
    std::map<QString, QString> m_values;
};

}  // namespace selvo::ui
