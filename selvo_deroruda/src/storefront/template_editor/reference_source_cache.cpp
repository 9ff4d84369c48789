#include "selvo_deroruda/src/storefront/template_editor/reference_source_cache.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QPointer>

#include <map>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcReferenceSources, "selvo.templateEditor.references")

std::map<std::string, std::shared_ptr<ReferenceLookup>>& inFlight()
{
    static auto* lookups = new std::map<std::string, std::shared_ptr<ReferenceLookup>>;
    return *lookups;
}

}  // namespace

std::shared_ptr<ReferenceLookup> ReferenceSourceCache::fetch(const std::string& id,
                                                             template_doc::TemplateEditorCallsRef calls)
{
    auto& lookups = inFlight();
    if (auto found = lookups.find(id); found != lookups.end())
        return found->second;
    auto lookup = std::make_shared<ReferenceLookup>();
    lookups.emplace(id, lookup);
    [](std::shared_ptr<ReferenceLookup> lookup, QString id,
       template_doc::TemplateEditorCallsRef calls) -> QCoro::Task<> {
        try {
            auto task = calls->findComponent(id);
            lookup->m_entry = co_await std::move(task);
        } catch (const std::exception& e) {
            qCInfo(lcReferenceSources) << "library component" << id << "not found:" << e.what();
        }
        lookup->m_finished = true;
        emit lookup->finished();
    }(lookup, QString::fromStdString(id), std::move(calls));
    return lookup;
}

void ReferenceSourceCache::invalidate(const std::string& id)
{
    inFlight().erase(id);
}

}  // namespace selvo::ui
