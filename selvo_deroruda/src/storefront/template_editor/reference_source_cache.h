#pragma once

// The library entries that reference tiles draw their slots from, looked up
// once per id for the whole process: every tile asking for the same id
// shares one request, and its answer (or a failure, kept as "nothing") stays
// until the id is invalidated.

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"

#include "selvo/template_components/template_component.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace selvo::ui {

class ReferenceLookup final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool isFinished() const { return m_finished; }
    // The entry, or none (still running, failed, or no such component).
    [[nodiscard]] const std::optional<selvo::TemplateComponent>& entry() const { return m_entry; }

signals:
    void finished();

private:
    friend class ReferenceSourceCache;
    bool m_finished = false;
    std::optional<selvo::TemplateComponent> m_entry;
};

class ReferenceSourceCache final {
public:
    ReferenceSourceCache() = delete;
    // The lookup of `id`, started on the first call through `calls`; never fails.
    [[nodiscard]] static std::shared_ptr<ReferenceLookup> fetch(const std::string& id,
                                                                template_doc::TemplateEditorCallsRef calls);
    // The next fetch of `id` asks the server again.
    static void invalidate(const std::string& id);
};

}  // namespace selvo::ui
