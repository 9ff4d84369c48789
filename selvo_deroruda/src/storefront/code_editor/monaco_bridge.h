#pragma once

// The call-and-reply bridge to the code editor's page: calls go into the page
// as script text, replies and editor events come back as text messages on
// the page's `VadChannel`. The page itself sits behind `MonacoPage`, so tests
// drive the bridge with a fake page and no web engine.

#include "selvo/core/json.h"
#include "selvo/core/stream.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class QColor;
class QWidget;

namespace selvo::ui {
class Clock;
}

namespace selvo::code_editor {

class Completion;

class MonacoBridgeException final : public std::exception {
public:
    explicit MonacoBridgeException(QString error, std::optional<QString> method = std::nullopt);
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& method() const { return m_method; }
    // "MonacoBridgeException[<method>]: <error>", or without the brackets.
    [[nodiscard]] QString text() const { return QString::fromStdString(m_what); }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_error;
    std::optional<QString> m_method;
    std::string m_what;
};

struct BridgeEvent final {
    QString type;
    Json payload = Json::object();  // always an object
    // payload["editorId"]; none when absent; throws JsonReadError-like
    // std::runtime_error when it is not text.
    [[nodiscard]] std::optional<QString> editorId() const;
    [[nodiscard]] QString toString() const;
};

// The web view that shows the page. The bridge owns it; the editor view
// shows its widget.
class MonacoPage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the platform has no background colour for its views.
    virtual bool setBackgroundColor(const QColor& color) = 0;
    virtual void load(const QUrl& url) = 0;
    virtual QCoro::Task<> runJavaScript(QString script) = 0;
    // The widget to show; none for a page without one.
    virtual QWidget* widget() = 0;

signals:
    // One text posted by the page through VadChannel.postMessage.
    void messagePosted(const QString& text);
    // The page cannot go on (its web engine process ended, or never started).
    void failed(const QString& error);
};
using MonacoPageFactory = std::function<std::unique_ptr<MonacoPage>()>;

class NativeMonacoBridge final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReadyTimeout{15000};

    // A bridge with its page requested; calls wait for the page's ready
    // message, at most kReadyTimeout on `clock` (the system clock when none).
    static QCoro::Task<NativeMonacoBridge*> create(QObject* parent, ui::Clock* clock = nullptr);
    // Where pages come from: the application installs the web engine's,
    // tests a fake. Without one `create` fails.
    static void setPageFactory(MonacoPageFactory factory);
    [[nodiscard]] static bool hasPageFactory();

    ~NativeMonacoBridge() override;

    // The page's reply value. Fails with MonacoBridgeException on an error
    // reply, a disposed bridge, a page that never became ready, or no reply
    // within `timeout` when one is given.
    QCoro::Task<Json> invoke(QString method, Json args = Json::object(),
                             std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Until the page's ready message; fails as a call would when it never comes.
    QCoro::Task<> whenReady();
    [[nodiscard]] Broadcast<BridgeEvent>& events() { return m_events; }
    // Fails what is pending with "bridge disposed"; later calls fail at once.
    QCoro::Task<> dispose();

    [[nodiscard]] MonacoPage* page() const { return m_page.get(); }
    [[nodiscard]] bool isReady() const;
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] std::size_t pendingCalls() const { return m_pending.size(); }

    // Handles one channel text; public for the page seam and tests.
    void onChannelMessage(const QString& text);

signals:
    // The page did not post "bridge.ready" in time.
    void readyTimedOut(const QString& error);
    // The page failed: what waited and what comes fails with `error`.
    void pageFailed(const QString& error);

private:
    explicit NativeMonacoBridge(QObject* parent);
    void disposeNow();
    void onPageFailed(const QString& error);

    std::unique_ptr<MonacoPage> m_page;
    ui::Clock* m_clock = nullptr;
    std::shared_ptr<Completion> m_ready;
    std::optional<QString> m_readyError;
    Broadcast<BridgeEvent> m_events;
    std::map<QString, std::shared_ptr<Completion>> m_pending;
    int m_nextCall = 1;
    bool m_disposed = false;
};

}  // namespace selvo::code_editor
