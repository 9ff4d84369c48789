#include "selvo_deroruda/src/shell/remote_config/config_handler.h"

#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/remote_config/popup_dialog.h"
#include "selvo_deroruda/src/shell/remote_config/popup_rules.h"

#include <QCoroTask>
#include <QEvent>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcConfigHandler, "selvo.config")

constexpr int kPopupCheckRetries = 10;
constexpr milliseconds kPopupCheckRetryDelay{500};
constexpr int kPopupShowRetries = 5;
constexpr milliseconds kPopupShowRetryDelay{100};
constexpr milliseconds kPopupChainDelay{300};

QString popupPathOf(const QString& location)
{
    const QUrl url(location);
    if (url.isValid())
        return url.path();
    return location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
}

}  // namespace

ConfigHandler::ConfigHandler(QWidget* child, ConfigHandlerOptions options, QWidget* parent)
    : QWidget(parent), m_child(child), m_options(std::move(options))
{
    setObjectName(QStringLiteral("configHandler"));
    if (m_child)
        m_child->setParent(this);
    loadPopupHistory();
    attach();
}

ConfigHandler::~ConfigHandler() = default;

Route* ConfigHandler::popupRoute() const
{
    auto* route = qobject_cast<Route*>(m_route.data());
    return route && !route->isCompleted() ? route : nullptr;
}

void ConfigHandler::attach()
{
    if (m_attached || !RootScope::of(this))
        return;
    m_attached = true;
    if (auto* provider = ConfigProvider::of(this))
        connect(provider, &ConfigProvider::configChanged, this, &ConfigHandler::onConfigChanged);
    if (auto* navigation = Navigation::of(this))
        connect(navigation, &Navigation::locationChanged, this, &ConfigHandler::scheduleCheck);
    onConfigChanged();
}

void ConfigHandler::onConfigChanged()
{
    checkForUpdate();
    scheduleCheck();
}

void ConfigHandler::checkForUpdate()
{
    if (m_updateDialogShown || m_updateCheckRunning || !m_options.buildNumber || !m_options.probeUpdate ||
        !m_options.showUpdate)
        return;
    auto* provider = ConfigProvider::of(this);
    if (!provider || !provider->config())
        return;
    bool numeric = false;
    const qint64 build = m_options.buildNumber->toLongLong(&numeric);
    const bool mandatory = (numeric ? build : 0) < provider->config()->update.force.value_or(0);
    m_updateCheckRunning = true;
    RootScope::clockOf(this)->singleShot(milliseconds(0), this, [this, mandatory] { runUpdateProbe(mandatory); });
}

QCoro::Task<void> ConfigHandler::runUpdateProbe(bool mandatory)
{
    if (m_updateDialogShown) {
        m_updateCheckRunning = false;
        co_return;
    }
    QPointer<ConfigHandler> self(this);
    bool found = false;
    QString failure;
    try {
        found = co_await m_options.probeUpdate();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure.isNull()) {
        qCDebug(lcConfigHandler).noquote() << "Desktop manifest probe failed: " + failure;
        m_updateCheckRunning = false;
        co_return;
    }
    if (found && !m_updateDialogShown) {
        // The check stays marked as running: one offer per run.
        tryShowUpdateDialog(mandatory);
        co_return;
    }
    m_updateCheckRunning = false;
}

void ConfigHandler::tryShowUpdateDialog(bool mandatory)
{
    if (m_updateDialogShown)
        return;
    OverlayHost* host = navigator();
    auto* provider = ConfigProvider::of(this);
    if (!host || !provider || !provider->config()) {
        RootScope::clockOf(this)->singleShot(kPopupShowRetryDelay, this, [this, mandatory] { tryShowUpdateDialog(mandatory); });
        return;
    }
    if (host->topRoute()) {
        whenNoRouteOpen(host, this, [this, mandatory] { tryShowUpdateDialog(mandatory); });
        return;
    }
    m_updateDialogShown = true;
    QPointer<ConfigHandler> self(this);
    m_options.showUpdate(host->window(), provider->config()->update, mandatory, [self] {
        if (self)
            self->m_updateDialogShown = false;
    });
}

void ConfigHandler::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        attach();
    QWidget::changeEvent(event);
}

void ConfigHandler::showEvent(QShowEvent* event)
{
    attach();
    QWidget::showEvent(event);
}

void ConfigHandler::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}

void ConfigHandler::loadPopupHistory()
{
    PreferencesStore* prefs = m_options.preferences;
    if (!prefs)
        return;
    const QString shownPrefix = QLatin1String(lastShownPrefix);
    const QString usedPrefix = QLatin1String(interactedPrefix);
    for (const QString& key : prefs->keys()) {
        if (key.startsWith(shownPrefix)) {
            if (const auto ms = prefs->getInt(key))
                m_lastShown.insert(key.mid(shownPrefix.size()), QDateTime::fromMSecsSinceEpoch(*ms));
        } else if (key.startsWith(usedPrefix)) {
            if (const auto used = prefs->getBool(key))
                m_interacted.insert(key.mid(usedPrefix.size()), *used);
        }
    }
}

void ConfigHandler::scheduleCheck()
{
    auto* provider = ConfigProvider::of(this);
    if (m_checkPending || !provider || !provider->config())
        return;
    m_checkPending = true;
    RootScope::clockOf(this)->singleShot(milliseconds(0), this, [this] {
        m_checkPending = false;
        checkAndShowPopups();
    });
}

void ConfigHandler::retryCheck()
{
    if (m_retryCount >= kPopupCheckRetries - 1) {
        m_retryCount = 0;
        return;
    }
    ++m_retryCount;
    RootScope::clockOf(this)->singleShot(kPopupCheckRetryDelay, this, [this] { checkAndShowPopups(); });
}

void ConfigHandler::checkAndShowPopups()
{
    auto* provider = ConfigProvider::of(this);
    if (!provider || !provider->config()) {
        m_retryCount = 0;
        return;
    }
    // One selection at a time: a navigation while a pop-up is up waits for it.
    // A pop-up belongs to the page it was chosen for and closes when the
    // merchant goes elsewhere; what the new page offers is checked then.
    if (m_showing) {
        m_checkMissed = true;
        if (!onSelectionPage())
            if (Route* route = popupRoute())
                route->dismiss();
        return;
    }
    if (!navigator())
        return retryCheck();
    const std::optional<PopupPlace> current = place();
    if (!current || popupPathOf(current->location).isEmpty())
        return retryCheck();
    m_retryCount = 0;
    std::vector<PopupConfig> selection = selectPopups(*current);
    if (!selection.empty()) {
        m_selectionPath = popupPathOf(current->location);
        showPopup(std::move(selection), 0, current->pathParameters, 0);
    }
}

bool ConfigHandler::onSelectionPage() const
{
    const std::optional<PopupPlace> current = place();
    return current && popupPathOf(current->location) == m_selectionPath;
}

void ConfigHandler::endSelection()
{
    m_showing = false;
    // A navigation made while the pop-up was up may have its own pop-ups.
    if (std::exchange(m_checkMissed, false))
        scheduleCheck();
}

std::vector<PopupConfig> ConfigHandler::selectPopups(const PopupPlace& place) const
{
    std::vector<PopupConfig> selection;
    const QDateTime moment = now();
    for (const PopupConfig& popup : ConfigProvider::of(this)->config()->popups) {
        const QString id = QString::fromStdString(popup.imageUrl);
        if (m_shownThisRun.contains(id))
            continue;
        const bool onRoute = std::any_of(popup.routes.begin(), popup.routes.end(), [&](const std::string& pattern) {
            return popupMatchesRoute(QString::fromStdString(pattern), place.location, place.pathParameters);
        });
        if (!onRoute)
            continue;
        const auto last = m_lastShown.constFind(id);
        const std::optional<QDateTime> lastShown =
            last == m_lastShown.constEnd() ? std::nullopt : std::optional<QDateTime>(*last);
        if (popupStrategyAllows(popup.strategy, lastShown, m_interacted.value(id, false), moment))
            selection.push_back(popup);
    }
    return selection;
}

void ConfigHandler::showPopup(std::vector<PopupConfig> selection, std::size_t index,
                              QHash<QString, QString> pathParameters, int retryCount)
{
    m_showing = false;
    if (index >= selection.size())
        return;
    m_showing = true;
    if (!onSelectionPage())
        return endSelection();
    OverlayHost* host = navigator();
    if (!host) {
        // Not on screen, so not recorded: the pop-up is offered again later.
        if (retryCount < kPopupShowRetries) {
            RootScope::clockOf(this)->singleShot(kPopupShowRetryDelay, this,
                                                 [this, selection, index, pathParameters, retryCount] {
                                                     showPopup(selection, index, pathParameters, retryCount + 1);
                                                 });
        } else {
            m_showing = false;
        }
        return;
    }
    if (host->topRoute()) {
        whenNoRouteOpen(host, this, [this, selection, index, pathParameters, retryCount] {
            showPopup(selection, index, pathParameters, retryCount);
        });
        return;
    }
    const PopupConfig popup = selection[index];
    const QString id = QString::fromStdString(popup.imageUrl);
    Route* route = showPopupDialog(host->window(), popup, pathParameters, [this, id] { recordInteracted(id); });
    m_route = route;
    if (route->isVisible())
        recordShown(id);
    QPointer<ConfigHandler> self(this);
    route->onCompleted([self, selection, index, pathParameters](bool acted) {
        if (!self)
            return;
        if (acted || index + 1 >= selection.size() || !self->onSelectionPage())
            return self->endSelection();
        RootScope::clockOf(self)->singleShot(kPopupChainDelay, self, [self, selection, index, pathParameters] {
            self->showPopup(selection, index + 1, pathParameters, 0);
        });
    });
}

void ConfigHandler::recordShown(const QString& imageUrl)
{
    const QDateTime moment = now();
    m_shownThisRun.insert(imageUrl);
    m_lastShown.insert(imageUrl, moment);
    if (!m_options.preferences)
        return;
    try {
        m_options.preferences->setInt(QLatin1String(lastShownPrefix) + imageUrl, moment.toMSecsSinceEpoch());
    } catch (const PreferencesError& error) {
        qCWarning(lcConfigHandler) << "ConfigHandler: could not save the pop-up history:" << error.what();
    }
}

void ConfigHandler::recordInteracted(const QString& imageUrl)
{
    m_interacted.insert(imageUrl, true);
    if (!m_options.preferences)
        return;
    try {
        m_options.preferences->setBool(QLatin1String(interactedPrefix) + imageUrl, true);
    } catch (const PreferencesError& error) {
        qCWarning(lcConfigHandler) << "ConfigHandler: could not save the pop-up history:" << error.what();
    }
}

std::optional<PopupPlace> ConfigHandler::place() const
{
    if (m_options.currentPlace)
        return m_options.currentPlace();
    if (auto* navigation = Navigation::of(this))
        return PopupPlace{navigation->location(), {}};
    return std::nullopt;
}

OverlayHost* ConfigHandler::navigator()
{
    if (m_options.navigator)
        return m_options.navigator();
    if (!RootScope::of(this))
        return nullptr;
    OverlayHost* host = OverlayHost::rootOf(this);
    return host && host->window() && host->window()->isVisible() ? host : nullptr;
}

QDateTime ConfigHandler::now() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

}  // namespace selvo::ui
