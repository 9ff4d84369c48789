#include "selvo_deroruda/src/code_editor/web/web_monaco_page.h"

#include "selvo_deroruda/src/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/core/platform/log_addresses.h"

#include <QColor>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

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
    explicit ChannelObject(WebMonacoPage* page) : m_page(page) {}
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
};

void installWebMonacoPages()
{
    NativeMonacoBridge::setPageFactory([]() -> std::unique_ptr<MonacoPage> { return std::make_unique<WebMonacoPage>(); });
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
    p.channel = new QWebChannel(this);
    p.channel->registerObject(QStringLiteral("VadChannel"), new ChannelObject(this));
    p.page->setWebChannel(p.channel, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("vad-channel"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(channelScriptSource());
    p.page->scripts().insert(script);
    connect(p.page, &QWebEnginePage::loadFinished, this, [this](bool ok) { m_parts->loaded = ok; });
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
    emit messagePosted(text);
}

const QStringList& WebMonacoPage::refusedNavigations() const { return m_parts->page->refusedNavigations; }
const QStringList& WebMonacoPage::refusedWindows() const { return m_parts->page->refusedWindows; }
const QStringList& WebMonacoPage::blockedRequests() const { return m_parts->interceptor->blocked; }
bool WebMonacoPage::isLoaded() const { return m_parts->loaded; }

}  // namespace selvo::code_editor

#include "web_monaco_page.moc"
