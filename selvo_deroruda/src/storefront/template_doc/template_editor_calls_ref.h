#pragma once

// The shared handle of the template editor's calls, for headers that only
// pass it on (the calls themselves: template_editor_calls.h).

#include <memory>

namespace selvo::template_doc {

struct TemplateEditorCalls;
using TemplateEditorCallsRef = std::shared_ptr<const TemplateEditorCalls>;

}  // namespace selvo::template_doc
