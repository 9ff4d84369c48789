#pragma once

#include "selvo_deroruda/services/credential_store.h"

#include <QCoroTimer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>

namespace selvo::ui::testing {

// A scripted credential backend: records each call, fails where told to, and
// can answer on a later event-loop turn so operations interleave.
class FakeCredentialStore final : public CredentialStore {
public:
    enum class ProbeAnswer { Usable, Unavailable, Failed };

    ProbeAnswer probeAnswer = ProbeAnswer::Usable;
    std::optional<QString> failSetOf;  // set of this key throws
    bool failEverything = false;
    std::chrono::milliseconds delay{0};
    std::map<QString, QString> values;
    QStringList calls;  // "get key", "set key", "remove key", "probe"

    QCoro::Task<std::optional<QString>> get(QString key) override
    {
        calls.append(QStringLiteral("get ") + key);
        co_await pause();
        throwIfBroken();
        const auto it = values.find(key);
        if (it == values.end())
            co_return std::nullopt;
        co_return std::optional<QString>(it->second);
    }

    QCoro::Task<> set(QString key, QString value) override
    {
        calls.append(QStringLiteral("set ") + key);
        co_await pause();
        throwIfBroken();
        if (failSetOf == key)
            throw CredentialStoreError("fake: write refused");
        values[key] = value;
    }

    QCoro::Task<> remove(QString key) override
    {
        calls.append(QStringLiteral("remove ") + key);
        co_await pause();
        throwIfBroken();
        values.erase(key);
    }

    QCoro::Task<> probe() override
    {
        calls.append(QStringLiteral("probe"));
        co_await pause();
        if (probeAnswer == ProbeAnswer::Unavailable)
            throw CredentialStoreUnavailable("fake: no such service");
        if (probeAnswer == ProbeAnswer::Failed)
            throw CredentialStoreError("fake: access denied");
    }

private:
    QCoro::Task<> pause()
    {
        if (delay.count() == 0)
            co_return;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
    }

    void throwIfBroken() const
    {
        if (failEverything)
            throw CredentialStoreError("fake: backend broken");
    }
};

}  // namespace selvo::ui::testing
