#include "selvo_deroruda/src/storefront/code_editor/web/web_monaco_page.h"

#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/kit/core/platform/log_addresses.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace selvo::code_editor {

namespace {

Q_LOGGING_CATEGORY(lcWebPage, "selvo.codeEditor.web")

// Gives the page `VadChannel.postMessage(text)` at once; texts posted before
// the channel connects wait in order.
constexpr char kShim[] = R"JS(
(function () {
  if (window.VadChannel) return;
  var queue = [], target = null, tries = 0;
  Object.defineProperty(window, 'VadChannel', { value: Object.freeze({
    postMessage: function (text) { text = String(text); if (target) target.postMessage(text); else queue.push(text); }
  }) });
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) {
      if (++tries < 4000) setTimeout(connect, 5);
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      target = channel.objects.VadChannel;
      var waiting = queue; queue = [];
      waiting.forEach(function (t) { target.postMessage(t); });
    });
  }
  connect();
})();
)JS";

QUrl withoutFragment(QUrl url)
{
    url.setFragment(QString());
    return url;
}

class ChannelObject final : public QObject {
    Q_OBJECT
public:
    // A child of the channel that publishes it: the channel does not own what it registers.
    ChannelObject(WebMonacoPage* page, QObject* parent) : QObject(parent), m_page(page) {}
public slots:
    void postMessage(const QString& text) { m_page->deliver(text); }

private:
    WebMonacoPage* m_page;
};

class Interceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    QString prefix;  // the asset server's package address, set on load
    QStringList blocked;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (pageMayRequest(url, prefix))
            return;
        blocked << url.toString();
        qCWarning(lcWebPage).noquote() << "request refused:" << ui::addressForLog(url);
        info.block(true);
    }
};

class GuardedPage final : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    QUrl hostPage;
    QStringList refusedNavigations;
    QStringList refusedWindows;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !hostPage.isEmpty() && withoutFragment(url) == hostPage)
            return true;
        if (!isMainFrame && (url.scheme() == QLatin1String("about") || url.scheme() == QLatin1String("data") ||
                             url.scheme() == QLatin1String("blob")))
            return true;
        refusedNavigations << url.toString();
        qCWarning(lcWebPage).noquote() << "navigation refused:" << ui::addressForLog(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override
    {
        refusedWindows << QStringLiteral("window");
        qCWarning(lcWebPage) << "new window refused";
        return nullptr;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level == ErrorMessageLevel)
            qCWarning(lcWebPage).noquote() << "page:" << ui::withoutAddressQueries(message) << ui::addressForLog(QUrl(source)) << line;
    }
};

QString channelScriptSource()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QByteArray source;
    if (file.open(QIODevice::ReadOnly))
        source = file.readAll();
    else
        qCWarning(lcWebPage) << "qwebchannel.js missing: the page cannot post";
    return QString::fromUtf8(source) + QString::fromUtf8(kShim);
}

}  // namespace

struct WebMonacoPage::Parts {
    QWebEngineProfile* profile = nullptr;
    Interceptor* interceptor = nullptr;
    GuardedPage* page = nullptr;
    QPointer<QWebEngineView> view;
    QWebChannel* channel = nullptr;
    bool loaded = false;
    std::optional<QString> ready;  // the page's ready message, once posted
    bool warmOnReady = false;      // loaded ahead: warm the editor's languages once ready
    bool warmed = false;           // and that is done
};

namespace {

// One page loaded ahead in idle time, for the next editor to open at once:
// the web engine's start and the editor's scripts are paid before the click.
struct WarmPage {
    QPointer<WebMonacoPage> page;
    bool warming = false;
    bool wanted = false;  // warming is on in this process
};

WarmPage& warmPage()
{
    static WarmPage warm;
    return warm;
}

constexpr int kWarmAgainMs = 1500;  // after an editor took the page: let it draw first

QCoro::Task<> warmOnePage()
{
    WarmPage& warm = warmPage();
    if (!warm.wanted || warm.page || warm.warming || !QCoreApplication::instance())
        co_return;
    warm.warming = true;
    // The page first: the web engine starts while the asset server does, and
    // an editor opened meanwhile takes this page (and loads it itself).
    WebMonacoPage* page = nullptr;
    try {
        page = new WebMonacoPage;
        page->warmLanguagesWhenReady();
        warm.page = page;
        auto serverTask = MonacoAssetServer::instance();
        MonacoAssetServer* server = co_await std::move(serverTask);
        if (warm.page && warm.page.data() == page)
            page->load(QUrl(server->hostPageUrl()));
    } catch (const std::exception& e) {
        qCWarning(lcWebPage).noquote() << "no editor page warmed:" << e.what();
        if (warm.page && warm.page.data() == page) {
            warm.page.clear();
            delete page;
        }
    }
    warm.warming = false;
}

void warmAgainLater()
{
    if (warmPage().wanted)
        QTimer::singleShot(kWarmAgainMs, QCoreApplication::instance(), [] {
            auto task = warmOnePage();
            Q_UNUSED(task);
        });
}

std::unique_ptr<MonacoPage> takeWarmPage()
{
    WarmPage& warm = warmPage();
    if (!warm.page)
        return nullptr;
    WebMonacoPage* page = warm.page.data();
    warm.page.clear();
    return std::unique_ptr<MonacoPage>(page);
}

}  // namespace

void warmWebMonacoPages()
{
    if (!NativeMonacoBridge::hasPageFactory())
        return;
    if (!warmPage().wanted)  // gone before the application object: the web engine wants its pages first
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                         [] { stopWarmingWebMonacoPages(); });
    warmPage().wanted = true;
    auto task = warmOnePage();
    Q_UNUSED(task);
}

void stopWarmingWebMonacoPages()
{
    WarmPage& warm = warmPage();
    warm.wanted = false;
    delete warm.page.data();
    warm.page.clear();
}

bool hasWarmWebMonacoPage() { return warmPage().page && warmPage().page->isWarmed(); }

bool prepareWebEngineSandbox()
{
#ifdef Q_OS_UNIX
    // The web engine ends the whole process when asked for its sandbox as
    // root. The pages shown here are our own, locked down to the loopback
    // asset server (and the sign-in window to its provider), so as root they
    // run without it.
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qCInfo(lcWebPage) << "running as root: web views run without the web engine's sandbox";
    return true;
#else
    return false;
#endif
}

std::unique_ptr<MonacoPage> makeWebMonacoPage()
{
    std::unique_ptr<MonacoPage> page = takeWarmPage();
    warmAgainLater();
    if (page)
        return page;
    // The bridge shows a failure as the editor's error line; nothing here may end the program.
    try {
        return std::make_unique<WebMonacoPage>();
    } catch (const std::exception& e) {
        qCWarning(lcWebPage).noquote() << "web view not made:" << e.what();
        return nullptr;
    }
}

void installWebMonacoPages()
{
    prepareWebEngineSandbox();
    NativeMonacoBridge::setPageFactory(&makeWebMonacoPage);
}

WebMonacoPage::WebMonacoPage() : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.profile = new QWebEngineProfile(this);  // no storage name: off the record
    p.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    p.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    p.interceptor = new Interceptor(p.profile);
    p.profile->setUrlRequestInterceptor(p.interceptor);
    p.page = new GuardedPage(p.profile, this);
    QWebEngineSettings* settings = p.page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // The page has no icon: the engine would ask for /favicon.ico, refused.
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    p.channel = new QWebChannel(this);
    p.channel->registerObject(QStringLiteral("VadChannel"), new ChannelObject(this, p.channel));
    p.page->setWebChannel(p.channel, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("vad-channel"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(channelScriptSource());
    p.page->scripts().insert(script);
    connect(p.page, &QWebEnginePage::loadFinished, this, [this](bool ok) { m_parts->loaded = ok; });
    connect(p.page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int code) {
                emit failed(QStringLiteral("the editor page's process ended (code %1)").arg(code));
            });
    p.view = new QWebEngineView();
    p.view->setObjectName(QStringLiteral("monacoWebView"));
    p.view->setPage(p.page);
}

WebMonacoPage::~WebMonacoPage()
{
    // The view first: it must not outlive the page it shows.
    delete m_parts->view.data();
    delete m_parts->page;
    m_parts->page = nullptr;
}

bool WebMonacoPage::setBackgroundColor(const QColor& color)
{
    m_parts->page->setBackgroundColor(color);
    return true;
}

void WebMonacoPage::load(const QUrl& url)
{
    if (!m_parts->page->hostPage.isEmpty() && withoutFragment(url) == m_parts->page->hostPage) {
        // A page loaded ahead: its ready message is told again to the bridge that took it.
        if (m_parts->ready)
            QMetaObject::invokeMethod(this, [this, text = *m_parts->ready] { emit messagePosted(text); },
                                      Qt::QueuedConnection);
        return;
    }
    m_parts->page->hostPage = withoutFragment(url);
    QUrl prefix = url;
    prefix.setPath(QStringLiteral("/packages/code_editor/"));
    prefix.setQuery(QString());
    prefix.setFragment(QString());
    m_parts->interceptor->prefix = prefix.toString(QUrl::FullyEncoded);
    m_parts->page->load(url);
}

QCoro::Task<> WebMonacoPage::runJavaScript(QString script)
{
    // Scripts run in the order given; the reply comes back on the channel.
    m_parts->page->runJavaScript(script, QWebEngineScript::MainWorld);
    co_return;
}

QWidget* WebMonacoPage::widget() { return m_parts->view; }

void WebMonacoPage::deliver(const QString& text)
{
    if (withoutFragment(m_parts->page->url()) != m_parts->page->hostPage)
        return;  // another document must not speak for the editor
    if (!m_parts->ready && text.contains(QLatin1String("\"bridge.ready\""))) {
        m_parts->ready = text;
        if (m_parts->warmOnReady)  // its answer finds no call waiting and is dropped
            m_parts->page->runJavaScript(
                QStringLiteral("window.__vadDispatch({\"method\":\"selvo.warm\",\"callId\":\"warm\",\"args\":"
                               "{\"languages\":[\"typescript\",\"javascript\",\"json\",\"css\",\"html\"]}})"),
                QWebEngineScript::MainWorld);
    }
    if (m_parts->warmOnReady && !m_parts->warmed && text.contains(QLatin1String("\"callId\":\"warm\"")))
        m_parts->warmed = true;
    emit messagePosted(text);
}

bool WebMonacoPage::isReady() const { return m_parts->ready.has_value(); }

void WebMonacoPage::warmLanguagesWhenReady() { m_parts->warmOnReady = true; }
bool WebMonacoPage::isWarmed() const { return m_parts->warmed; }

const QStringList& WebMonacoPage::refusedNavigations() const { return m_parts->page->refusedNavigations; }
const QStringList& WebMonacoPage::refusedWindows() const { return m_parts->page->refusedWindows; }
const QStringList& WebMonacoPage::blockedRequests() const { return m_parts->interceptor->blocked; }
bool WebMonacoPage::isLoaded() const { return m_parts->loaded; }

}  // namespace selvo::code_editor

#include "web_monaco_page.moc"
