#pragma once

#include "transmit_client/message_event.h"
#include "transmit_client/sse_parser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace transmit {

// Reads one server-sent-events stream with a plain network client of its own
// (no shared headers, no credentials). Starts at once; `opened` or `failed`
// tells how the request went, then `message` carries each event and
// `errorOccurred` the loss of the stream (failure, end, malformed UTF-8).
class EventSourceIO final : public QObject {
    Q_OBJECT
public:
    explicit EventSourceIO(QUrl url, QObject* parent = nullptr);
    ~EventSourceIO() override;

    // Stops for good; no signal is emitted afterwards.
    void close();
    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] const QUrl& url() const { return m_url; }

signals:
    void opened();
    void failed(const QString& reason);
    void message(const transmit::MessageEvent& event);
    void errorOccurred();

private:
    void start();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(const QString& reason);
    void lose();
    void release();

    QUrl m_url;
    QPointer<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    SseParser m_parser;
    bool m_open = false;
    bool m_failed = false;
    bool m_closed = false;
    bool m_lost = false;
};

}  // namespace transmit
