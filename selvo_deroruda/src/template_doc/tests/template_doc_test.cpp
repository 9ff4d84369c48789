// The editor state holder and its scope.
#include "selvo_deroruda/src/template_doc/template_data.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/template_doc/template_schema.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace selvo::template_doc {
namespace {

TEST(TemplateEditorController, ReplacingTheDocumentKeepsAKnownPageAndTellsItsViews)
{
    const TemplateSchema schema = TemplateSchema::fromMap(Json::parse(R"({"pages":{"landing_page":{}}})"));
    const TemplateData start = TemplateData::fromJson(Json::parse(R"({"pages":{"custom":{"sections":{}}}})"));
    TemplateEditorController controller("sm", "custom", start, start, Json::object(), schema);
    QSignalSpy replaced(&controller, &TemplateEditorController::dataReplaced);
    QSignalSpy changed(&controller, &TemplateEditorController::changed);

    controller.setThemeProp("bg", Json(1));
    EXPECT_TRUE(controller.isDirty());
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(changed.count(), 1);

    // A document without the shown page, which the schema lacks too: its first page.
    controller.updateData(TemplateData::fromJson(Json::parse(R"({"pages":{"a":{"sections":{}},"b":{"sections":{}}}})")));
    EXPECT_EQ(controller.pageId(), "a");
    EXPECT_EQ(replaced.count(), 1);
    // A page the schema knows stays even when the document lacks it.
    controller.setPageId("landing_page");
    controller.updateData(start);
    EXPECT_EQ(controller.pageId(), "landing_page");
    EXPECT_FALSE(controller.isDirty());
}

TEST(TemplateEditorScope, IsFoundFromBelowItsHostOnly)
{
    QObject host;
    auto* child = new QObject(&host);
    auto* grandChild = new QObject(child);
    QObject outside;
    auto controller = std::make_unique<TemplateEditorController>("sm", "p", TemplateData(), TemplateData(),
                                                                 Json::object(), TemplateSchema());
    TemplateEditorScope::install(&host, controller.get());
    EXPECT_EQ(TemplateEditorScope::of(grandChild), controller.get());
    EXPECT_EQ(TemplateEditorScope::of(&host), controller.get());
    EXPECT_EQ(TemplateEditorScope::of(&outside), nullptr);
    controller.reset();
    EXPECT_EQ(TemplateEditorScope::of(grandChild), nullptr);
}

}  // namespace
}  // namespace selvo::template_doc
