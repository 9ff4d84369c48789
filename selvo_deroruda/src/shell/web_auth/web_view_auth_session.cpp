#include "selvo_deroruda/src/shell/web_auth/web_view_auth_session.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWidget>

#include <QCoroSignal>

#include <memory>
#include <optional>

namespace selvo::ui {

namespace {

constexpr const char* kCallbackScheme = "selvo";

const bool schemesRegistered = [] {
    QWebEngineUrlScheme scheme(kCallbackScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

// Catches the callback however the page reaches it: a navigation, or a
// redirect that only the scheme's handler sees.
class CallbackPage final : public QWebEnginePage {
    Q_OBJECT
public:
    CallbackPage(QWebEngineProfile* profile, QString scheme, QObject* parent)
        : QWebEnginePage(profile, parent), m_scheme(std::move(scheme))
    {
    }

signals:
    void callbackReached(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (url.scheme().compare(m_scheme, Qt::CaseInsensitive) != 0)
            return true;
        emit callbackReached(url);
        return false;
    }
    // Sign-in pages open no other windows here.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    QString m_scheme;
};

class CallbackSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        emit callbackReached(url);
    }

signals:
    void callbackReached(const QUrl& url);
};

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

class AuthWindow final : public QWidget {
    Q_OBJECT
public:
    AuthWindow(const QUrl& start, const QString& scheme)
    {
        setWindowTitle(QStringLiteral("Authenticate"));
        setObjectName(QStringLiteral("webAuthWindow"));
        resize(1280, 720);
        // A profile of its own, kept in memory only.
        auto* profile = new QWebEngineProfile(this);
        auto* handler = new CallbackSchemeHandler(profile);
        profile->installUrlSchemeHandler(scheme.toLatin1(), handler);
        m_view = new QWebEngineView(this);
        auto* page = new CallbackPage(profile, scheme, m_view);
        m_view->setPage(page);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        connect(page, &CallbackPage::callbackReached, this, &AuthWindow::finish);
        connect(handler, &CallbackSchemeHandler::callbackReached, this, &AuthWindow::finish);
        m_view->load(start);
    }
    ~AuthWindow() override
    {
        // The page goes before its profile.
        delete m_view;
    }

signals:
    // An empty address: the merchant closed the window.
    void ended(const QUrl& url);

protected:
    void closeEvent(QCloseEvent* event) override
    {
        end(QUrl());
        QWidget::closeEvent(event);
    }

private:
    void finish(const QUrl& url)
    {
        end(url);
        close();
    }
    void end(const QUrl& url)
    {
        if (m_ended)
            return;
        m_ended = true;
        emit ended(url);
    }

    QWebEngineView* m_view = nullptr;
    bool m_ended = false;
};

}  // namespace

QStringList webAuthSchemes()
{
    Q_UNUSED(schemesRegistered);
    return {QString::fromLatin1(kCallbackScheme)};
}

QCoro::Task<QUrl> WebViewAuthSession::authenticate(QWidget* context, QUrl start, QString callbackScheme)
{
    if (!webAuthSchemes().contains(callbackScheme, Qt::CaseInsensitive))
        throw std::runtime_error("The callback scheme is not registered");
    // Deleted once its answer is taken. Deleted on close, it could go before
    // the answer's queued delivery to the waiting sign-in, which then waited for good.
    const std::unique_ptr<AuthWindow, DeleteLater> window(new AuthWindow(start, callbackScheme));
    if (context && context->window())
        window->move(context->window()->geometry().center() - window->rect().center());
    window->show();
    const QUrl url = co_await qCoro(window.get(), &AuthWindow::ended);
    if (url.isEmpty())
        throw WebAuthCanceled();
    co_return url;
}

}  // namespace selvo::ui

#include "web_view_auth_session.moc"
