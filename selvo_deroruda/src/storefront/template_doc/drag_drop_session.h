#pragma once

// The drags of the template canvas in this process: how many run, the
// payload of the one that runs, the hook the narrow layout's sheet installs,
// and a refresh that waits until no drag runs.

#include "selvo_deroruda/src/storefront/template_doc/drag_payload.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QMimeData;

namespace selvo::template_doc {

class DragDropSession final : public QObject {
    Q_OBJECT
public:
    // The MIME type a canvas drag carries; its data is the token of the drag,
    // the payload stays here.
    static constexpr const char* mimeType = "application/x-selvo-template-node";

    // The one session of the process (created on first use).
    [[nodiscard]] static DragDropSession& instance();

    // The count of drags in progress: start adds one, end takes one away and
    // never goes below 0. Each change is signalled.
    static void startDrag();
    static void endDrag();
    [[nodiscard]] static int activeDrags();

    // Called when a drag starts, after startDrag (the narrow layout's sheet
    // gets out of the way). An empty function removes it.
    static void setDragStartHook(std::function<void()> hook);
    static void runDragStartHook();

    // Holds the payload of the drag starting now (replacing any earlier one)
    // and gives the MIME data naming it; the caller owns the data.
    [[nodiscard]] static QMimeData* holdPayload(DragPayload payload);
    // The payload of a drag this process started and still holds; none for a
    // drag from elsewhere, a stale token or data without the editor's type.
    [[nodiscard]] static std::optional<DragPayload> payloadOf(const QMimeData* data);
    // Forgets the held payload when `data` names it (a finished drag).
    static void releasePayload(const QMimeData* data);
    // Forgets whatever payload is held.
    static void releaseAllPayloads();

signals:
    void activeDragsChanged(int count);

private:
    DragDropSession() = default;
    int m_activeDrags = 0;
    std::function<void()> m_hook;
    QByteArray m_token;
    std::optional<DragPayload> m_payload;
    quint64 m_serial = 0;
};

// Runs `refresh` on a later event-loop turn after `request()`, and only once
// no drag runs: QDrag runs a nested event loop, and no widget taking part in
// the drag may be destroyed under it. Requests while one is pending fold
// into it.
class DragSafeRefresh final : public QObject {
    Q_OBJECT
public:
    DragSafeRefresh(std::function<void()> refresh, QObject* parent);
    // Every notification of `controller` requests a refresh.
    void follow(TemplateEditorController* controller);
    void request();
    [[nodiscard]] bool isPending() const { return m_pending; }

private:
    void run();
    std::function<void()> m_refresh;
    bool m_pending = false;
    bool m_queued = false;
};

}  // namespace selvo::template_doc
