#include "selvo_deroruda/services/credential_store_chooser.h"

#include "selvo_deroruda/services/credential_store.h"
#include "selvo_deroruda/services/file_credential_store.h"
#include "selvo_deroruda/services/keychain_credential_store.h"
#include "selvo_deroruda/services/storage_log.h"

namespace selvo::ui {

namespace {

enum class Probe { Usable, Unavailable, Failed };

struct ProbeResult {
    Probe probe = Probe::Unavailable;
    QString why;
};

QCoro::Task<ProbeResult> probe(CredentialStore* store)
{
    if (!store)
        co_return ProbeResult{Probe::Unavailable, QStringLiteral("not configured")};
    try {
        co_await store->probe();
        co_return ProbeResult{Probe::Usable, {}};
    } catch (const CredentialStoreUnavailable& error) {
        co_return ProbeResult{Probe::Unavailable, QString::fromUtf8(error.what())};
    } catch (const std::exception& error) {
        co_return ProbeResult{Probe::Failed, QString::fromUtf8(error.what())};
    }
}

ChosenCredentialStore inMemory(const QString& why)
{
    qCWarning(lcStorage).noquote() << "The credential store cannot be reached (" + why
            + "); the session is kept in memory for this run";
    return {std::make_shared<MemoryCredentialStore>(), CredentialBackendKind::Memory};
}

}  // namespace

CredentialBackends CredentialBackends::platform(const QString& folder)
{
    return {std::make_shared<KeychainCredentialStore>(),
            std::make_shared<FileCredentialStore>(FileCredentialStore::filePathIn(folder))};
}

QString backendName(CredentialBackendKind kind)
{
    switch (kind) {
    case CredentialBackendKind::Keychain:
        return QStringLiteral("keychain");
    case CredentialBackendKind::File:
        return QStringLiteral("file");
    case CredentialBackendKind::Memory:
        break;
    }
    return QStringLiteral("memory");
}

QCoro::Task<ChosenCredentialStore> chooseCredentialStore(CredentialBackends backends)
{
    const ProbeResult keychain = co_await probe(backends.keychain.get());
    if (keychain.probe == Probe::Usable) {
        qCInfo(lcStorage) << "The session is kept in the platform keychain";
        co_return ChosenCredentialStore{backends.keychain, CredentialBackendKind::Keychain};
    }
    if (keychain.probe == Probe::Failed)
        co_return inMemory(keychain.why);

    const ProbeResult file = co_await probe(backends.file.get());
    if (file.probe == Probe::Usable) {
        qCInfo(lcStorage).noquote() << "No keychain here (" + keychain.why
                + "); the session is kept in a file readable only by the user";
        co_return ChosenCredentialStore{backends.file, CredentialBackendKind::File};
    }
    co_return inMemory(QStringLiteral("no keychain: %1; the credentials file: %2").arg(keychain.why, file.why));
}

}  // namespace selvo::ui
