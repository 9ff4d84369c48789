#include "selvo_deroruda/src/shell/app/application.h"

#include "selvo_deroruda/src/shell/app/handover_journal_file.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_audio_dialog.h"

#include "selvo/core/endpoints.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/stores/store.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/services/shared_preferences_selvo_storage.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/product_image_prompt_wizard.h"
#include "selvo_deroruda/src/shell/app/app_routes.h"
#include "selvo_deroruda/src/shell/app/build_config.h"
#include "selvo_deroruda/src/shell/app/main_log.h"
#include "selvo_deroruda/src/shell/app/web_views.h"
#include "selvo_deroruda/src/shell/app/window_place.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/sdk_start.h"
#include "selvo_deroruda/src/shell/app/screens.h"
#include "selvo_deroruda/src/shell/app/zoom_canvas.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/platform/app_links.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/scope_calls.h"
#include "selvo_deroruda/src/kit/core/unsettled_generations.h"
#include "selvo_deroruda/src/shell/app/product_tools_entries.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_modifiers.h"
#include "selvo_deroruda/src/shell/feedback/screenshot_feedback.h"
#include "selvo_deroruda/src/catalogue/image_editor/open_image_editor.h"
#include "selvo_deroruda/src/catalogue/product_body/body_page.h"
#include "selvo_deroruda/src/catalogue/product_body/landing_page_tabs.h"
#include "selvo_deroruda/src/catalogue/product_body/template_actions.h"
#include "selvo_deroruda/src/shell/push/push_routing.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/router/router.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/counter/partner/wallet_actions.h"
#include "selvo_deroruda/src/counter/wallet/wallet_settings.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/shared/media/media_calls.h"
#include "selvo_deroruda/src/shared/pickers/picker_calls.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_steps.h"
#include "selvo_deroruda/src/orders/order_card/order_card_actions.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/kit/widgets/app_overlays.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/src/kit/widgets/language/first_time_setup.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcConfig, "selvo.config")

namespace {

QtMessageHandler g_previousHandler = nullptr;

void errorSink(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        mainLogError(message, context.function ? std::optional<QString>(QString::fromUtf8(context.function)) : std::nullopt);
    if (g_previousHandler)
        g_previousHandler(type, context, withoutSecrets(message));
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString::fromUtf8("unknown error");
    }
}

// The signed-in user changed: the guards take the page again. A session the
// platform ended under a page with edits asks first, and says why, so what was
// typed is not dropped without a word; kept, the page stays until the next way out.
QCoro::Task<> followSignedInUser(QPointer<Router> router, QPointer<AuthBloc> auth)
{
    if (!router)
        co_return;
    if (auth && auth->sessionEnded() && !auth->currentUser() && router->asksBeforeLeaving()) {
        auto asking = router->mayLeavePage();
        // Without edits the checks have answered already and nothing is said.
        if (router->isAskingToLeave())
            if (QWidget* page = router->currentPage())
                showErrorSnackBar(page, [](const i18n::Translations& t) { return t.app().auth().sessionEnded(); });
        const bool leave = co_await std::move(asking);
        if (!router || !leave || !auth || auth->currentUser())
            co_return;
    }
    router->refresh();
}

// A task that runs on to its end while someone waits for it a limited time.
struct BoundedWait {
    bool ended = false;
    bool late = false;  // the waiter went on before the end
    std::exception_ptr failure;
    std::coroutine_handle<> waiter;

    void wake()
    {
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

QCoro::Task<> runToItsEnd(QCoro::Task<> task, std::shared_ptr<BoundedWait> wait)
{
    try {
        co_await std::move(task);
    } catch (...) {
        wait->failure = std::current_exception();
    }
    wait->ended = true;
    if (wait->late && wait->failure)
        mainLogError(describe(wait->failure));
    wait->wake();
}

// `co_await AtMost{wait, limit}` resumes when the task ends or the limit passes.
struct AtMost {
    std::shared_ptr<BoundedWait> wait;
    std::chrono::milliseconds limit;

    [[nodiscard]] bool await_ready() const noexcept { return wait->ended; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        wait->waiter = handle;
        QTimer::singleShot(limit, QCoreApplication::instance(), [wait = wait] { wait->wake(); });
    }
    void await_resume() const noexcept {}
};

// Draws the first frame of the window offscreen, then tells the host.
void afterFirstFrame(QWidget* view, std::function<void()> then)
{
    QMetaObject::invokeMethod(
        view,
        [view, then = std::move(then)] {
            view->ensurePolished();
            if (QLayout* layout = view->layout())
                layout->activate();
            then();
        },
        Qt::QueuedConnection);
}

// Runs `then` once `window` has painted and the event loop has nothing
// pending: a zero timer queued from the first paint in the window fires after
// it. (The window's children cover it: the paint may reach only them.) A
// window that never paints (minimised at start) runs it after `fallbackMs`.
void whenFirstPaintedAndIdle(QWidget* window, int fallbackMs, std::function<void()> then)
{
    class FirstPaint final : public QObject {
    public:
        FirstPaint(QWidget* window, std::function<void()> then)
            : QObject(window), m_window(window), m_then(std::move(then))
        {
            qApp->installEventFilter(this);
        }
        void run()
        {
            if (!m_then)
                return;
            auto then = std::move(m_then);
            m_then = nullptr;
            qApp->removeEventFilter(this);
            deleteLater();
            then();
        }

    protected:
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && m_then && !m_painted && object->isWidgetType() &&
                static_cast<QWidget*>(object)->window() == m_window) {
                m_painted = true;
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] { run(); });
            }
            return false;
        }

    private:
        QWidget* m_window;
        std::function<void()> m_then;
        bool m_painted = false;
    };
    auto* waiter = new FirstPaint(window, std::move(then));
    QTimer::singleShot(fallbackMs, waiter, [waiter] { waiter->run(); });
}

}  // namespace

void installErrorSinks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_previousHandler = qInstallMessageHandler(errorSink);
}

QString getSelvoApiBaseUrl()
{
    return QString::fromUtf8(build::apiOrigin) + QString::fromUtf8("/v1");
}

std::optional<QUrl> Application::startLink(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
            return url;
    }
    return std::nullopt;
}

Application::Application(SelvoEngineHost* host, Options options, QObject* parent)
    : QObject(parent), m_host(host), m_options(std::move(options))
{
    for (int i = 0; host && i < host->argc; ++i)
        m_arguments << QString::fromUtf8(host->argv[i]);
    screens::useTemplateHost(m_options.templateHost);
}

Application::~Application()
{
    if (m_rootView)
        delete m_rootView;
}

RootView* Application::rootView() const { return m_rootView; }

QCoro::Task<> Application::start()
{
    QPointer<Application> guard(this);
    try {
        co_await body();
    } catch (...) {
        mainLogError(describe(std::current_exception()));
        if (guard && !m_rootView && m_host && m_host->failed)
            m_host->failed(m_host->hostContext, 1);
    }
}

QCoro::Task<> Application::body()
{
    QPointer<Application> guard(this);
    mainLog(1, QString::fromUtf8("main() entered"));
    holdLaterFonts(true);  // the waits below leave the loop idle: they come after the first frame
    startLoadingFonts();   // on a worker meanwhile; the root view waits for them
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the host program has not started the widget toolkit");
    mainLog(2, QString::fromUtf8("QApplication::instance() done"));
    mainLog(3, QString::fromUtf8("before printWelcomeMessage()"));
    mainLog(4, QString::fromUtf8("after printWelcomeMessage()"));
    mainLog(5, QString::fromUtf8("before usePathUrlStrategy()"));
    mainLog(6, QString::fromUtf8("after usePathUrlStrategy()"));

    ZoomCanvas::installParentResolver();
    m_scope = new RootScope(this);
    auto* push = m_scope->addHolder<PushMessaging>(new DesktopPushMessaging);
    mainLog(7, QString::fromUtf8("before initFirebaseServices()"));
    try {
        co_await push->setForegroundPresentationOptions(true, true, true);
    } catch (...) {
        mainLogError(QString::fromUtf8("initFirebaseServices failed: ") + describe(std::current_exception()));
    }
    if (!guard)
        co_return;
    const QString pushWebAppHost = QString::fromUtf8(build::webAppHost);
    FirebaseNotifications* notifications = co_await initFirebaseServices(m_scope, pushWebAppHost);
    if (!guard)
        co_return;
    m_notifications = notifications;
    mainLog(8, QString::fromUtf8("after initFirebaseServices()"));

    mainLog(9, QString::fromUtf8("before LocaleSettings"));
    m_scope->translations()->useDeviceLocale();
    m_scope->setLanguage(Language::ar);
    mainLog(10, QString::fromUtf8("after LocaleSettings"));

    mainLog(11, QString::fromUtf8("before PreferencesStore::open()"));
    m_preferences = new PreferencesStore(
        m_options.preferencesFile.isEmpty() ? PreferencesStore::defaultFilePath() : m_options.preferencesFile, this);
    if (!m_preferences->openError().isEmpty())
        mainLogError(m_preferences->openError());
    m_scope->addHolder(m_preferences);
    mainLog(12, QString::fromUtf8("after PreferencesStore::open()"));

    // Courier hand-overs in flight survive an abrupt end in a journal beside the preferences.
    installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<HandoverJournalFile>(
        QFileInfo(m_preferences->filePath()).absolutePath() + QStringLiteral("/handover_journal.json"))));
    mainLog(13, QString::fromUtf8("before startSdk()"));
    const QString baseUrl = m_options.apiBaseUrl.isEmpty() ? getSelvoApiBaseUrl() : m_options.apiBaseUrl;
    connectAhead(baseUrl);
    auto storage = co_await SharedPreferencesSelvoStorage::open(m_preferences);
    if (!guard)
        co_return;
    qCInfo(lcConfig).noquote() << "api" << baseUrl << "storefront" << build::storefrontDomain << "storage"
                               << QString::fromUtf8(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size())) << "templates" << screens::templateHost() << "webApp"
                               << build::webAppHost;
    auto pushTokenSource = [push = QPointer<PushMessaging>(push)]() -> QCoro::Task<std::optional<QString>> {
        if (!push)
            co_return std::nullopt;
        co_return co_await push->getToken();
    };
    auto starting = std::make_shared<BoundedWait>();
    runToItsEnd(startSdk(baseUrl, pushTokenSource, storage), starting);
    // Named, not a braced temporary: GCC 12 destroys such a temporary twice
    // across the suspension.
    AtMost waitForServer{starting, m_options.serverWaitAtStart};
    co_await waitForServer;
    if (!guard)
        co_return;
    if (!starting->ended) {
        starting->late = true;
        qCInfo(lcConfig) << "the server has not answered yet: the first screen comes meanwhile";
    } else if (starting->failure) {
        // Its last step, the remote configuration, failed: start without one.
        mainLogError(describe(starting->failure));
    }
    mainLog(14, QString::fromUtf8("after startSdk()"));
    mainLog(21, QString::fromUtf8("schedule initSelvoMetaSdk()"));
    mainLog(15, QString::fromUtf8("before unawaited initializeDateFormatting()"));
    // Qt carries the date formats of every locale: nothing to load.
    mainLog(16, QString::fromUtf8("after unawaited initializeDateFormatting() (scheduled)"));
    mainLog(20, QString::fromUtf8("before mountRootView()"));
    mount();
}

void Application::mount()
{
    QWidget* window = m_host ? m_host->view : nullptr;
    if (!window)
        throw std::runtime_error("the host program gave no window");
    ensureFontsLoaded();  // before any text is measured
    m_scope->install(window);
    if (window->isWindow())
        keepWindowPlace(window, m_preferences);  // before its first frame shows it

    auto* links = m_scope->addHolder(new AppLinks);
    links->setInitialLink(startLink(m_arguments));
    if (m_host) {
        m_host->appContext = links;
        m_host->deliverLink = [](void* context, const char* url) {
            static_cast<AppLinks*>(context)->deliver(QUrl(QString::fromUtf8(url)));
        };
    }
    m_scope->addHolder<UrlLauncher>(new DesktopUrlLauncher);
    m_scope->addHolder(new WalletSettingsHolder(WalletSettings::fromEnvironment()));
    m_scope->addHolder<WalletEntry>(new partner::PartnerWalletEntry(partner::sdkPartnerCalls()));  // the stores home's card and sheet
    m_scope->addHolder<FileChooser>(new DesktopFileChooser);
    m_scope->addHolder<ImageCache>(new NetworkImageDiskCache);
    m_scope->addHolder(new FileSaver);
    installScopeCalls(*m_scope, sdkMediaCalls());   // the media library, pickers and uploads of every screen
    installScopeCalls(*m_scope, sdkPickerCalls());  // the product and template pickers
    // The couriers the delivery menus open and the hub's and setup guide's carrier cards.
    installCourierRegistry(*m_scope, sdkDeliveryCalls(), integrations::sdkCarrierCalls());
    installLazyWebMonacoPages();  // the code editors' pages run in web views
    m_scope->addHolder<WebAuthSession>(new LazyWebAuthSession);
    // The product editor's later parts, with the per-product tools they open.
    auto* productEditor = m_scope->addHolder(new ProductEditorExtensions);
    installProductModifiers(*productEditor, productToolsSeams(), sdkProductAiCalls());
    m_scope->addHolder<ImageEditor>(new image_editor::AppImageEditor(image_editor::sdkImageEditorCalls()));
    m_scope->addHolder<FeedbackEntry>(new ScreenshotFeedbackEntry);
    // The order card's tag menu opens the store settings' label dialogs.
    m_scope->addHolder(new OrderCardTagDialogs({.showAddCustomTagDialog = &store_settings::showAddCustomTagDialog,
                                                .showDeleteCustomTagDialog = &store_settings::showDeleteCustomTagDialog}));
    // The onboarding's language, currency, country and members steps embed the
    // store settings' editors.
    m_scope->addHolder(new OnboardingStepEditors(&store_settings::onboardingStepEditor));
    installProductImageWizard(m_scope, sdkImageWizardCalls());
    installRecordAudioDialog(sdkRecordingCalls());
    installProductBodyExtensions(*productEditor);
    installProductTemplateExtensions(*productEditor, screens::templateHost());
    installLandingPageTabs(*productEditor, screens::templateHost(), sdkLandingPageTabsCalls());

    ConfigProviderWidget::install(m_scope);
    auto* auth = m_scope->addHolder(new AuthBloc(m_scope->holder<PushMessaging>()));
    auto* stores = m_scope->addHolder(new ReraviriStoresBloc);
    auto* settings = new SettingsBloc(i18n::languageCode(m_scope->language()), m_scope, m_preferences);

    GuardContext guards{
        [auth = QPointer<AuthBloc>(auth)]() -> const AuthResponse* {
            return auth && auth->state()->response() ? &*auth->state()->response() : nullptr;
        },
        [stores = QPointer<ReraviriStoresBloc>(stores)]() -> const Store* {
            return stores && stores->state().store ? &*stores->state().store : nullptr;
        }};
    m_router = new Router(Router::Options{.routes = appRoutes(guards), .topLevelRedirect = authCodeRedirectForUri}, this);
    m_scope->addHolder<Navigation>(m_router);
    askBeforeClosing(m_router, window->window());
    stores->followLocation(m_router);  // the store of the page shown ends current
    connect(auth, &AuthBloc::currentUserChanged, m_router,
            [router = QPointer<Router>(m_router), auth = QPointer<AuthBloc>(auth)] { followSignedInUser(router, auth); });
    connect(auth, &AuthBloc::currentUserChanged, this,
            [starts = UnsettledGenerations::of(*m_scope), auth = QPointer<AuthBloc>(auth)] {
                if (auth && auth->currentUser())
                    starts->signedIn(auth->currentUser()->id);
            });
    // The store-access check also runs once the stores holder reaches the store.
    auto lastStore = std::make_shared<std::optional<std::string>>();
    connect(stores, &ReraviriStoresBloc::stateChanged, m_router, [router = m_router, lastStore](const ReraviriStoresState& state) {
        std::optional<std::string> id = state.store ? std::optional(state.store->id) : std::nullopt;
        if (id == *lastStore)
            return;
        *lastStore = id;
        router->refresh();
    });

    auto* layout = window->layout() ? window->layout() : new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rootView = new RootView(m_scope, m_router, settings, m_preferences, QString::fromUtf8(build::webAppHost),
                              m_options.updateStorageBaseUrl, window);
    layout->addWidget(m_rootView);
    mountAppOverlays(m_scope);
    const auto firstRoute = [self = QPointer<Application>(this)] {
        if (!self)
            return;
        self->m_router->go(QString::fromUtf8("/"));
        if (self->m_notifications)
            self->m_notifications->routePending();  // the message that launched the application
    };
    // On a first run the language chooser stands over the routed screens: the screen
    // built behind it waits for the first idle moment after the chooser's first frame.
    const bool chooserFirst =
        !startLink(m_arguments) && !m_preferences->getBool(QString::fromLatin1(hasSeenLanguageSelectionKey)).value_or(false);
    if (!chooserFirst)
        firstRoute();

    afterFirstFrame(window, [window, host = m_host, later = chooserFirst ? std::function<void()>(firstRoute) : nullptr] {
        // initSelvoMetaSdk: nothing to start on this desktop.
        if (host && host->firstFrame)
            host->firstFrame(host->hostContext);
        holdLaterFonts(false);
        if (later)
            QTimer::singleShot(0, window, later);
        // The web engine starts and one editor page loads as soon as the
        // first frame is out, so the first code editor opens at once.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            whenFirstPaintedAndIdle(window, 800, [] { warmWebViews(); });
    });
}

}  // namespace selvo::ui
