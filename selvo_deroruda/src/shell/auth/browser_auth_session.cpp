#include "selvo_deroruda/src/shell/auth/browser_auth_session.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/platform/app_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace selvo::ui {

namespace {
Q_LOGGING_CATEGORY(lcBrowser, "selvo.ui.auth.browser")
}  // namespace

struct BrowserAuthSession::Pending {
    QString scheme;
    QString state;
    std::coroutine_handle<> waiter;
    std::optional<QUrl> url;
    BrowserAuthError::Reason reason = BrowserAuthError::Reason::cancelled;
    QString error;
    bool done = false;
    QMetaObject::Connection links;
    std::unique_ptr<ClockTimer> timeout;

    struct Awaiter {
        std::shared_ptr<Pending> pending;
        bool await_ready() const noexcept { return pending->done; }
        void await_suspend(std::coroutine_handle<> handle) { pending->waiter = handle; }
        void await_resume() const noexcept {}
    };
};

QString oneTimeState()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

BrowserAuthSession::BrowserAuthSession(QObject* parent)
    : QObject(parent)
{
}

BrowserAuthSession::~BrowserAuthSession() { cancel(); }

void BrowserAuthSession::cancel()
{
    finish(std::nullopt, BrowserAuthError::Reason::cancelled, QStringLiteral("Sign-in was cancelled"));
}

void BrowserAuthSession::finish(std::optional<QUrl> url, BrowserAuthError::Reason reason, QString error)
{
    auto pending = std::exchange(m_pending, nullptr);
    if (!pending || pending->done)
        return;
    pending->done = true;
    pending->url = std::move(url);
    pending->reason = reason;
    pending->error = std::move(error);
    QObject::disconnect(pending->links);
    pending->timeout.reset();
    // The waiter resumes from the event loop, never inside the call that ended it.
    if (auto waiter = std::exchange(pending->waiter, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<QUrl> BrowserAuthSession::authenticate(QWidget* context, QUrl start, QString callbackScheme, QString state)
{
    cancel();
    auto pending = std::make_shared<Pending>();
    pending->scheme = callbackScheme.toLower();
    pending->state = state;
    m_pending = pending;

    if (auto* links = AppLinks::of(context)) {
        pending->links = connect(links, &AppLinks::linkReceived, this, [this, weak = std::weak_ptr<Pending>(pending)](const QUrl& link) {
            auto waiting = weak.lock();
            if (!waiting || waiting != m_pending || link.scheme().toLower() != waiting->scheme)
                return;
            const QString given = QUrlQuery(link).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
            if (given.isEmpty() || given != waiting->state) {
                qCInfo(lcBrowser) << "Ignored a callback link that does not belong to this sign-in";
                return;
            }
            finish(link, BrowserAuthError::Reason::cancelled, {});
        });
    }
    pending->timeout = RootScope::clockOf(context)->start(milliseconds(kTimeoutMs), false, this, [this, weak = std::weak_ptr<Pending>(pending)] {
        if (auto waiting = weak.lock(); waiting && waiting == m_pending)
            finish(std::nullopt, BrowserAuthError::Reason::timedOut, QStringLiteral("Sign-in timed out"));
    });

    qCInfo(lcBrowser).noquote() << "Opening the browser for sign-in at" << start.host() + start.path();
    if (!UrlLauncher::of(context)->launch(start))
        finish(std::nullopt, BrowserAuthError::Reason::browserNotOpened, QStringLiteral("Could not open the browser"));

    // A named awaiter: a temporary one in the co_await expression is not safe
    // with this compiler.
    Pending::Awaiter callback{pending};
    co_await callback;
    if (!pending->url)
        throw BrowserAuthError(pending->reason, pending->error.toStdString());
    co_return *pending->url;
}

}  // namespace selvo::ui
