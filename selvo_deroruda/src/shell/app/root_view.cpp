#include "selvo_deroruda/src/shell/app/root_view.h"

#include "selvo/config/app_config.h"
#include "selvo/core/endpoints.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/shell/app/blur_feature.h"
#include "selvo_deroruda/src/shell/app/build_config.h"
#include "selvo_deroruda/src/shell/app/main_log.h"
#include "selvo_deroruda/src/shell/app/zoom_canvas.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/app_links.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/feedback/screenshot_feedback.h"
#include "selvo_deroruda/src/shell/push/push_routing.h"
#include "selvo_deroruda/src/shell/remote_config/config_handler.h"
#include "selvo_deroruda/src/shell/router/location.h"
#include "selvo_deroruda/src/shell/router/router.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/update/desktop_update_coordinator.h"
#include "selvo_deroruda/src/shell/update/update_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/language/first_time_setup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace selvo::ui {

std::optional<QString> deepLinkLocation(const QUrl& link, const QString& webAppHost)
{
    return webAppLinkLocation(link, webAppHost);
}

namespace {

// The self-updater of this program: the manifest under the storage host,
// files only from that host.
SelfUpdaterOptions rootDesktopUpdaterOptions(const QUrl& storage)
{
    SelfUpdaterOptions options;
    options.manifestUrl = storage.resolved(QUrl(QStringLiteral("deroruda/app-archive.json")));
    options.allowedOrigin = storage.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    options.platform = runningUpdatePlatform();
    options.installedBuild = QString::fromUtf8(build::buildNumber).toLongLong();
    options.programFolder = QCoreApplication::applicationDirPath();
    return options;
}

// Wires the handler's update check to the coordinator and the dialog.
void wireDesktopUpdate(ConfigHandlerOptions& options, RootScope* scope, const QString& storageBase)
{
    const QUrl storage(!storageBase.isEmpty() ? storageBase
                                              : QString::fromUtf8(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size())));
    options.buildNumber = QString::fromUtf8(build::buildNumber);
    options.probeUpdate = [scope = QPointer<RootScope>(scope), storage]() -> QCoro::Task<bool> {
        auto* coordinator = new DesktopUpdateCoordinator(rootDesktopUpdaterOptions(storage), RootScope::clockOf(scope));
        co_await coordinator->checkForRemoteUpdate();
        const bool found = coordinator->hasRemoteUpdate();
        coordinator->dispose();
        co_return found;
    };
    options.showUpdate = [storage](QWidget* context, const UpdateConfig& update, bool mandatory,
                                   std::function<void()> onDismissed) {
        UpdateDialogOptions dialog;
        dialog.whatsnew = QString::fromStdString(update.whatsnew);
        dialog.mandatory = mandatory;
        dialog.updater = rootDesktopUpdaterOptions(storage);
        dialog.webFallback = QUrl(QString::fromUtf8(build::webAppHomeUrl));
        dialog.onDismissed = std::move(onDismissed);
        showMerchantDesktopUpdateDialog(context, std::move(dialog));
    };
}

// The lock panel over the blurred screens: icon, message and "Confirm".
class LockPanel final : public QWidget {
public:
    explicit LockPanel(std::function<void()> onConfirm)
    {
        setObjectName(QStringLiteral("lockPanel"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(16);
        column->addWidget(new GlyphView(icons::rounded("lock"), RootScope::themeOf(this).colors.primary, 100, this), 0,
                          Qt::AlignHCenter);
        m_message = new QLabel(this);
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setWordWrap(true);
        column->addWidget(m_message);
        m_confirm = new QPushButton(this);
        m_confirm->setObjectName(QStringLiteral("lockConfirm"));
        m_confirm->setProperty("variant", QStringLiteral("filled"));
        connect(m_confirm, &QPushButton::clicked, this, std::move(onConfirm));
        column->addWidget(m_confirm, 0, Qt::AlignHCenter);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) && RootScope::of(this)) {
            const auto& general = i18n::translationsOf(this).app().general();
            m_message->setText(general.weUseLocalAuthenticationToHide());
            m_confirm->setText(general.confirm());
        }
        QWidget::changeEvent(event);
    }

private:
    QLabel* m_message;
    QPushButton* m_confirm;
};

}  // namespace

RootView::RootView(RootScope* scope, Router* router, SettingsBloc* settings, PreferencesStore* preferences,
                   QString webAppHost, const QString& updateStorageBase, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_router(router), m_webAppHost(std::move(webAppHost))
{
    setObjectName(QStringLiteral("rootViewContent"));
    mainLog(21, QStringLiteral("App.initState()"));
    // the feedback wrapper holds every routed screen, inside the zoom and below the app's overlays
    auto* routed = new ScreenshotFeedbackWrapper(router->createView(nullptr));
    m_blur = new BlurFeature(routed, new LockPanel([this] { handleLocalAuth(); }));
    auto* firstRun = new FirstTimeSetupWrapper(m_blur, preferences);
    ConfigHandlerOptions popups;
    popups.preferences = preferences;
    popups.currentPlace = [router = QPointer<Router>(router)]() -> std::optional<PopupPlace> {
        const RouterState* state = router ? router->currentState() : nullptr;
        if (!state)
            return std::nullopt;
        return PopupPlace{state->location(), state->pathParameters};
    };
    wireDesktopUpdate(popups, scope, updateStorageBase);
    m_canvas = new ZoomCanvas(new ConfigHandler(firstRun, std::move(popups)), this);

    if (auto* links = scope->holder<AppLinks>()) {
        connect(links, &AppLinks::linkReceived, this, &RootView::navigateToDeepLink);
        if (const auto initial = links->initialLink()) {
            const QUrl link = *initial;
            QMetaObject::invokeMethod(this, [this, link] { navigateToDeepLink(link); }, Qt::QueuedConnection);
        }
    }
    if (settings) {
        connect(settings, &SettingsBloc::stateChanged, this, &RootView::apply);
        apply(settings->state());
    }
    retitle();
}

void RootView::apply(const SettingsState& state)
{
    mainLog(22, QStringLiteral("App.build()"));
    if (m_scope)
        m_scope->setBrightness(SettingsBloc::brightnessOf(state.themeMode));
    m_canvas->setZoom(state.zoom);
}

void RootView::navigateToDeepLink(const QUrl& link)
{
    if (const auto location = deepLinkLocation(link, m_webAppHost); location && m_router)
        m_router->go(*location);
}

void RootView::handleLocalAuth()
{
    // This desktop offers no biometric or device-credential check, so there is
    // nothing to ask: the screens stay unlocked.
    m_unlocked = true;
    m_blur->setBlurred(!m_unlocked);
}

void RootView::retitle()
{
    if (!RootScope::of(this))
        return;
    if (QWidget* w = window())
        w->setWindowTitle(i18n::translationsOf(this).app().title());
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
}

void RootView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retitle();
    QWidget::changeEvent(event);
}

}  // namespace selvo::ui
