#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <QMimeData>
#include <QUuid>

namespace selvo::template_doc {

DragDropSession& DragDropSession::instance()
{
    static DragDropSession* session = new DragDropSession;  // lives as long as the process
    return *session;
}

void DragDropSession::startDrag()
{
    DragDropSession& s = instance();
    ++s.m_activeDrags;
    emit s.activeDragsChanged(s.m_activeDrags);
}

void DragDropSession::endDrag()
{
    DragDropSession& s = instance();
    if (s.m_activeDrags == 0)
        return;
    --s.m_activeDrags;
    emit s.activeDragsChanged(s.m_activeDrags);
}

int DragDropSession::activeDrags() { return instance().m_activeDrags; }

void DragDropSession::setDragStartHook(std::function<void()> hook) { instance().m_hook = std::move(hook); }

void DragDropSession::runDragStartHook()
{
    // A copy: the hook may replace itself.
    if (const std::function<void()> hook = instance().m_hook)
        hook();
}

QMimeData* DragDropSession::holdPayload(DragPayload payload)
{
    DragDropSession& s = instance();
    // Unguessable, so a drag of another program cannot name ours.
    s.m_token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '-' + QByteArray::number(++s.m_serial);
    s.m_payload = std::move(payload);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), s.m_token);
    return data;
}

std::optional<DragPayload> DragDropSession::payloadOf(const QMimeData* data)
{
    const DragDropSession& s = instance();
    if (!data || !s.m_payload || !data->hasFormat(QString::fromLatin1(mimeType)))
        return std::nullopt;
    if (data->data(QString::fromLatin1(mimeType)) != s.m_token)
        return std::nullopt;
    return s.m_payload;
}

void DragDropSession::releasePayload(const QMimeData* data)
{
    DragDropSession& s = instance();
    if (data && data->data(QString::fromLatin1(mimeType)) == s.m_token)
        releaseAllPayloads();
}

void DragDropSession::releaseAllPayloads()
{
    DragDropSession& s = instance();
    s.m_payload.reset();
    s.m_token.clear();
}

DragSafeRefresh::DragSafeRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent), m_refresh(std::move(refresh))
{
    connect(&DragDropSession::instance(), &DragDropSession::activeDragsChanged, this, [this](int count) {
        if (count == 0 && m_pending)
            request();
    });
}

void DragSafeRefresh::follow(TemplateEditorController* controller)
{
    connect(controller, &TemplateEditorController::changed, this, &DragSafeRefresh::request);
}

void DragSafeRefresh::request()
{
    m_pending = true;
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &DragSafeRefresh::run, Qt::QueuedConnection);
}

void DragSafeRefresh::run()
{
    m_queued = false;
    // Under a running drag (QDrag's nested loop) wait for its end.
    if (!m_pending || DragDropSession::activeDrags() > 0)
        return;
    m_pending = false;
    m_refresh();
}

}  // namespace selvo::template_doc
