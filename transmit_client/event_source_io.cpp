#include "transmit_client/event_source_io.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace transmit {

EventSourceIO::EventSourceIO(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url)) { start(); }

EventSourceIO::~EventSourceIO() { close(); }

void EventSourceIO::start()
{
    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-cache, no-transform");
    request.setRawHeader("Connection", "keep-alive");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(0);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &EventSourceIO::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &EventSourceIO::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &EventSourceIO::onFinished);
}

void EventSourceIO::onMetaData()
{
    if (m_open || m_failed || m_closed || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    const int code = status.toInt();
    if (code >= 300 && code < 400 && m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return;  // followed by the network client
    if (code != 200) {
        fail(QStringLiteral("SSE connection failed: %1").arg(code));
        return;
    }
    m_open = true;
    emit opened();
}

void EventSourceIO::onReadyRead()
{
    if (m_closed || m_failed || m_lost || !m_reply)
        return;
    if (!m_open) {
        onMetaData();
        if (!m_open) {
            if (m_reply)
                m_reply->readAll();
            return;
        }
    }
    const QByteArray chunk = m_reply->readAll();
    std::vector<MessageEvent> events;
    try {
        events = m_parser.feed(chunk);
    } catch (const MalformedStream&) {
        // Events completed before the bad bytes in this chunk are dropped with it.
        lose();
        return;
    }
    QPointer<EventSourceIO> self(this);
    for (const auto& event : events) {
        if (!self || m_closed || m_lost)
            return;
        emit message(event);
    }
}

void EventSourceIO::onFinished()
{
    if (m_closed || m_failed || m_lost || !m_reply)
        return;
    if (!m_open) {
        onMetaData();
        if (!m_open) {
            if (!m_failed) {
                const QString reason = m_reply->error() != QNetworkReply::NoError ? m_reply->errorString()
                                                                                  : QStringLiteral("no answer");
                fail(QStringLiteral("SSE connection failed: %1").arg(reason));
            }
            return;
        }
    }
    QPointer<EventSourceIO> self(this);
    if (m_reply->bytesAvailable() > 0)
        onReadyRead();
    if (self && !m_closed && !m_lost)
        lose();
}

void EventSourceIO::fail(const QString& reason)
{
    m_failed = true;
    QPointer<EventSourceIO> self(this);
    emit failed(reason);
    if (self && !m_closed)
        emit errorOccurred();
    if (self)
        release();
}

void EventSourceIO::lose()
{
    m_lost = true;
    QPointer<EventSourceIO> self(this);
    if (!m_closed)
        emit errorOccurred();
    if (self)
        release();
}

void EventSourceIO::release()
{
    if (m_reply) {
        m_reply->disconnect(this);
        // Aborting from inside the reply's own signals upsets it; do it next.
        // One whose error is in by then ends by itself (a second error draws Qt's warning).
        QNetworkReply* reply = m_reply.data();
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
                    reply->abort();
            },
            Qt::QueuedConnection);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_network) {
        m_network->deleteLater();
        m_network = nullptr;
    }
}

void EventSourceIO::close()
{
    if (m_closed)
        return;
    m_closed = true;
    release();
}

}  // namespace transmit
