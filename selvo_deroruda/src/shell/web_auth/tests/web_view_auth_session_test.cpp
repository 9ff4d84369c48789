// The real sign-in window, offscreen, against the stand-in server: it ends at
// the callback the server redirects to, and closing it cancels.
#include "selvo_deroruda/src/shell/web_auth/web_view_auth_session.h"

#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <memory>
#include <optional>

namespace selvo::ui {
namespace {

using selvo::testing::waitUntil;

// The web engine wants these before the application object exists; as root
// (CI) its sandbox cannot start.
const bool webEngineReady = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    return true;
}();

class WebViewAuth : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new selvo::testing::StandInServer;
        server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // A closed window deletes itself, its page before its profile.
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([] {
            // A close called from the test itself posts its deletion outside any loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("webAuthWindow"))
                    return false;
            return true;
        }));
    }
    static QUrl address(const QString& path)
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1%2").arg(server->port()).arg(path));
    }
    static QWidget* authWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("webAuthWindow") && widget->isVisible())
                return widget;
        return nullptr;
    }
    // What the window's page went through, for a run that never reaches the callback.
    static std::shared_ptr<QStringList> pageEvents(QWidget* window)
    {
        auto events = std::make_shared<QStringList>();
        auto* view = window->findChild<QWebEngineView*>();
        if (!view)
            return events;
        QWebEnginePage* page = view->page();
        QObject::connect(page, &QWebEnginePage::loadStarted, page, [events] { *events << QStringLiteral("started"); });
        QObject::connect(page, &QWebEnginePage::urlChanged, page,
                         [events](const QUrl& url) { *events << QStringLiteral("at ") + url.toString(); });
        QObject::connect(page, &QWebEnginePage::loadFinished, page,
                         [events](bool ok) { *events << (ok ? QStringLiteral("loaded") : QStringLiteral("load failed")); });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                         [events](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                             *events << QStringLiteral("renderer ended (%1, %2)").arg(int(status)).arg(code);
                         });
        return events;
    }
    static inline selvo::testing::StandInServer* server = nullptr;
};

// Runs a sign-in to its end: the callback, or the failure's text.
struct Outcome {
    std::optional<QUrl> url;
    QString failure;
    bool canceled = false;
    bool done = false;
};

QCoro::Task<> signIn(WebViewAuthSession& session, QUrl start, Outcome& outcome)
{
    try {
        const QString scheme = QStringLiteral("selvo");
        auto running = session.authenticate(nullptr, start, scheme);
        outcome.url = co_await std::move(running);
    } catch (const WebAuthCanceled& canceled) {
        outcome.canceled = true;
        outcome.failure = QString::fromUtf8(canceled.what());
    } catch (const std::exception& failure) {
        outcome.failure = QString::fromUtf8(failure.what());
    }
    outcome.done = true;
}

TEST_F(WebViewAuth, EndsAtTheRedirectToTheCallbackAndClosesItsWindow)
{
    ASSERT_TRUE(webEngineReady);
    WebViewAuthSession session;
    Outcome outcome;
    auto running = signIn(session,
                          address(QStringLiteral("/social/facebook/marketing/redirect?storeId=s1&callbackScheme=selvo")),
                          outcome);
    ASSERT_TRUE(waitUntil([] { return authWindow() != nullptr; }, 10000));
    EXPECT_EQ(authWindow()->windowTitle(), "Authenticate");
    EXPECT_EQ(authWindow()->size(), QSize(1280, 720));
    const auto events = pageEvents(authWindow());
    ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 30000))
        << "no callback reached; the page: " << events->join(QStringLiteral(", ")).toStdString()
        << "; the server had " << server->requests("GET", "/social/facebook/marketing/redirect").size()
        << " request(s) for the start address";
    ASSERT_TRUE(outcome.url) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.url->scheme(), "selvo");
    EXPECT_TRUE(outcome.url->query().startsWith("nonce=")) << outcome.url->toString().toStdString();
    EXPECT_TRUE(waitUntil([] { return authWindow() == nullptr; }));
}

TEST_F(WebViewAuth, ClosingTheWindowCancels)
{
    WebViewAuthSession session;
    Outcome outcome;
    auto running = signIn(session, address(QStringLiteral("/missing")), outcome);
    ASSERT_TRUE(waitUntil([] { return authWindow() != nullptr; }, 10000));
    authWindow()->close();
    ASSERT_TRUE(waitUntil([&] { return outcome.done; }));
    EXPECT_TRUE(outcome.canceled);
    EXPECT_EQ(outcome.failure, "User canceled");
    EXPECT_FALSE(outcome.url);
}

TEST_F(WebViewAuth, RefusesASchemeItDoesNotCatchWithoutAWindow)
{
    WebViewAuthSession session;
    Outcome other;
    // Named first: the coroutine reads its captures through the closure.
    auto refuse = [&]() -> QCoro::Task<> {
        try {
            const QString scheme = QStringLiteral("other");
            auto running = session.authenticate(nullptr, address(QStringLiteral("/missing")), scheme);
            co_await std::move(running);
        } catch (const std::exception& failure) {
            other.failure = QString::fromUtf8(failure.what());
        }
        other.done = true;
    };
    auto refused = refuse();
    ASSERT_TRUE(waitUntil([&] { return other.done; }));
    EXPECT_EQ(other.failure, "The callback scheme is not registered");
    EXPECT_EQ(authWindow(), nullptr);
}

}  // namespace
}  // namespace selvo::ui
