// The full template JSON editor's apply: the schema text and the document
// text (split at the first NUL byte; without one, the input is the document
// over a fixed schema) are applied or refused, and what an applied controller
// shows in its editors applies again to the same document and schema.
#include "fuzz/fuzz_quiet.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/storefront/code_editor/template_json/full_json_apply.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using selvo::template_doc::TemplateData;
using selvo::template_doc::TemplateEditorController;
using selvo::template_doc::TemplateSchema;

const char* kSchema = R"({"components":{"hero":{"name":"Hero","propsSchema":{}}},
  "pages":{"home":{"layout":{"sm":[{"children":["main"]}],"md":[{"children":["main"]}]},"sections":{"main":{"name":"Main"}}},
           "blog":{"sections":{"main":{"name":"Main"}}}}})";
const char* kDocument = R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"hero","instanceId":"h1"}]}}},
  "blog":{"sections":{"main":{"components":[]}}}},"props":{"color":"#fff"}})";

const TemplateEditorController& current()
{
    static const std::unique_ptr<TemplateEditorController> controller = [] {
        const selvo::Json raw = selvo::Json::parse(kSchema);
        const TemplateData data = TemplateData::fromJson(selvo::Json::parse(kDocument));
        return std::make_unique<TemplateEditorController>("md", "home", data, data, raw, TemplateSchema::fromMap(raw));
    }();
    return *controller;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvo::fuzz::silenceLogs();
    (void)current();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::template_json;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString schema = split < 0 ? QString::fromUtf8(kSchema) : QString::fromUtf8(bytes.left(split));
    const QString document = QString::fromUtf8(split < 0 ? bytes : bytes.mid(split + 1));
    const FullJsonApplyResult result = applyFullTemplateJson(current(), schema, document);
    if (result.ok() == result.failure.has_value())
        std::abort();
    if (!result.ok())
        return 0;
    const TemplateEditorController& next = *result.controller;
    const FullJsonApplyResult again = applyFullTemplateJson(next, schemaEditorText(next), documentEditorText(next));
    if (!again.ok() || !(again.controller->data() == next.data()) || !(again.controller->rawSchema() == next.rawSchema()) ||
        again.controller->currentPageId() != next.currentPageId() || again.controller->breakpoint() != next.breakpoint()) {
        std::fprintf(stderr, "applied texts do not apply again: %s\n", qPrintable(again.error));
        std::abort();
    }
    return 0;
}
