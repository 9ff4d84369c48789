#include "selvo_deroruda/src/shell/update/desktop_update_coordinator.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/platform/log_addresses.h"

#include <QLoggingCategory>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcUpdateCoordinator, "selvo.update")

namespace {

QString updateFailureText(const std::exception& error) { return QString::fromUtf8(error.what()); }

}  // namespace

// Counts an operation under way, so dispose() waits for it.
struct DesktopUpdateCoordinator::Busy {
    explicit Busy(DesktopUpdateCoordinator* owner) : self(owner) { ++self->m_busy; }
    ~Busy()
    {
        if (self && --self->m_busy == 0 && self->m_disposed)
            self->deleteLater();
    }
    QPointer<DesktopUpdateCoordinator> self;
};

DesktopUpdateCoordinator::DesktopUpdateCoordinator(SelfUpdaterOptions options, Clock* clock, QObject* parent)
    : QObject(parent), m_updater(new SelfUpdater(std::move(options), this)), m_clock(clock ? clock : Clock::system())
{
    connect(m_updater, &SelfUpdater::changed, this, &DesktopUpdateCoordinator::changed);
}

QCoro::Task<> DesktopUpdateCoordinator::checkForRemoteUpdate()
{
    Busy busy(this);
    QPointer<DesktopUpdateCoordinator> guard(this);
    m_lastError.reset();
    std::optional<QString> failure;
    try {
        co_await m_updater->checkVersion();
    } catch (const std::exception& error) {
        failure = updateFailureText(error);
    }
    if (!guard)
        co_return;
    if (failure) {
        m_lastError = failure;
        if (failure->contains(QLatin1String("hashes.json")))
            qCDebug(lcUpdateCoordinator) << "the folder address of a manifest entry must not end with \"/\": the hash list "
                                            "is fetched from the folder address + \"/hashes.json\"";
        // An update host out of reach is the machine's condition (offline,
        // a test without one), not a fault of the program.
        qCInfo(lcUpdateCoordinator).noquote() << "DesktopUpdateCoordinator.checkForRemoteUpdate: " + withoutAddressQueries(*failure);
    } else if (!m_updater->updateNeeded()) {
        m_lastError = QString::fromLatin1(kNoRemoteUpdate);
    }
    emit changed();
}

QCoro::Task<> DesktopUpdateCoordinator::startDownload()
{
    Busy busy(this);
    QPointer<DesktopUpdateCoordinator> guard(this);
    if (!m_updater->updateNeeded())
        co_return;
    m_lastError.reset();
    QPointer<SelfUpdater> updater(m_updater);
    auto limit = m_clock->start(kDownloadLimit, false, this, [updater] {
        if (updater)
            updater->cancelDownload(QStringLiteral("Desktop update download timed out"));
    });
    std::optional<QString> failure;
    try {
        co_await m_updater->downloadUpdate();
    } catch (const std::exception& error) {
        failure = updateFailureText(error);
    }
    if (!guard)
        co_return;
    limit->stop();
    if (failure) {
        m_lastError = failure;
        qCWarning(lcUpdateCoordinator).noquote() << "DesktopUpdateCoordinator.startDownload: " + withoutAddressQueries(*failure);
    }
    emit changed();
}

QCoro::Task<> DesktopUpdateCoordinator::restartApp()
{
    Busy busy(this);
    QPointer<DesktopUpdateCoordinator> guard(this);
    std::optional<QString> failure;
    try {
        co_await m_updater->restart();
    } catch (const std::exception& error) {
        failure = updateFailureText(error);
    }
    if (!guard || !failure)
        co_return;
    m_lastError = failure;
    qCWarning(lcUpdateCoordinator).noquote() << "DesktopUpdateCoordinator.restartApp: " + withoutAddressQueries(*failure);
    emit changed();
}

void DesktopUpdateCoordinator::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_updater->cancelDownload(QStringLiteral("The update was stopped"));
    disconnect(m_updater, nullptr, this, nullptr);
    if (m_busy == 0)
        deleteLater();
}

}  // namespace selvo::ui
