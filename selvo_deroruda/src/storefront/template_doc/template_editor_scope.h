#pragma once

// Makes a TemplateEditorController reachable from every object below a host
// (the editor's widgets find it through their parent chain).

#include <QObject>
#include <QPointer>

namespace selvo::template_doc {

class TemplateEditorController;

class TemplateEditorScope final : public QObject {
    Q_OBJECT
public:
    // A child of `host` exposing `controller`; the controller stays its owner's.
    static TemplateEditorScope* install(QObject* host, TemplateEditorController* controller);

    // The controller of the nearest scope at or above `object`; throws
    // std::logic_error outside one (an editor view placed without its scope).
    [[nodiscard]] static TemplateEditorController* of(const QObject* object);
    // The same lookup, none outside a scope.
    [[nodiscard]] static TemplateEditorController* maybeOf(const QObject* object);

    [[nodiscard]] TemplateEditorController* controller() const { return m_controller; }

private:
    TemplateEditorScope(QObject* host, TemplateEditorController* controller);
    QPointer<TemplateEditorController> m_controller;
};

}  // namespace selvo::template_doc
