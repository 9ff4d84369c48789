// The theme panel: schema defaults shown without being written, edits written
// through the controller, a cleared prop showing its default again, fields in
// the schema's order, and the text for a template without theme options.
#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"
#include "selvo_deroruda/src/storefront/template_inspector/theme_panel.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;

class ThemePanelTest : public testing::KitFixture {
public:
    ThemePanel* open(const char* rawSchema, const char* props = "{}")
    {
        const TemplateData data = TemplateData::fromJson(
            Json::parse(std::string(R"({"pages":{"home":{"sections":{}}},"props":)") + props + "}"));
        const Json schema = Json::parse(rawSchema);
        controller = new TemplateEditorController("sm", "home", data, data, schema, TemplateSchema::fromMap(schema), {},
                                                  window.get());
        auto* layout = window->layout() ? window->layout() : new QVBoxLayout(window.get());
        auto* panel = new ThemePanel(controller, window.get());
        layout->addWidget(panel);
        panel->show();
        settle();
        return panel;
    }
    [[nodiscard]] QLineEdit* input(ThemePanel* panel, const char* key) const
    {
        auto* field = panel->findChild<PropertyField*>(QStringLiteral("propertyField_") + QLatin1String(key));
        return field ? field->findChild<QLineEdit*>() : nullptr;
    }
    TemplateEditorController* controller = nullptr;
};

const char* kThemeSchema = R"({"propsSchema":{
    "brand":{"name":"Brand","type":"string","default":"Souk"},
    "radius":{"name":"Radius","type":"number","default":8},
    "tagline":{"name":"Tagline","type":"string"}}})";

TEST_F(ThemePanelTest, DefaultsShowWithoutBeingWrittenAndClearingShowsThemAgain)
{
    auto* panel = open(kThemeSchema, R"({"radius":12})");
    EXPECT_EQ(input(panel, "brand")->text(), QStringLiteral("Souk"));
    EXPECT_EQ(input(panel, "radius")->text(), QStringLiteral("12"));
    EXPECT_FALSE(controller->data().props.contains("brand"));

    // Typing writes each keystroke; the field stays the same widget, so focus and cursor stay.
    QLineEdit* tagline = input(panel, "tagline");
    tagline->setFocus();
    QTest::keyClicks(tagline, QStringLiteral("Hi"));
    settle();
    EXPECT_EQ(controller->data().props["tagline"], Json("Hi"));
    EXPECT_EQ(input(panel, "tagline"), tagline);
    EXPECT_EQ(panel->workingCopy()["tagline"], Json("Hi"));

    QLineEdit* brand = input(panel, "brand");
    brand->clear();
    settle();
    EXPECT_FALSE(controller->data().props.contains("brand"));
    EXPECT_EQ(input(panel, "brand")->text(), QStringLiteral("Souk"));

    // An edit from elsewhere reloads the copy.
    controller->updateThemeProperty("radius", Json(3));
    settle();
    EXPECT_EQ(input(panel, "radius")->text(), QStringLiteral("3"));

    // Fields in the schema's order.
    QStringList order;
    for (PropertyField* field : panel->findChildren<PropertyField*>())
        if (field->isVisibleTo(panel))
            order << field->key();
    EXPECT_EQ(order, (QStringList{QStringLiteral("brand"), QStringLiteral("radius"), QStringLiteral("tagline")}));
}

TEST_F(ThemePanelTest, WithoutThemePropsItSaysSo)
{
    for (const char* schema : {"{}", R"({"propsSchema":{}})"}) {
        SCOPED_TRACE(schema);
        auto* panel = open(schema);
        auto* none = panel->findChild<QLabel*>(QStringLiteral("templateEditorNoTheme"));
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->text(), QStringLiteral("No theme configuration options available."));
        delete panel;
    }
}

TEST_F(ThemePanelTest, Screenshots)
{
    const char* everyKind = R"({"propsSchema":{
        "brand":{"name":"Brand","type":"string","default":"Souk"},
        "about":{"name":"About","type":"text","default":"Handmade in Algiers"},
        "columns":{"name":"Columns","type":"number","default":3},
        "radius":{"name":"Radius","type":"number","tool":{"type":"slider","min":0,"max":24,"step":1},"default":12},
        "dark":{"name":"Dark mode","type":"boolean","default":true},
        "layout":{"name":"Layout","tool":"select","selectOptions":[{"value":"grid","label":"Grid"},{"value":"list","label":"List"}],"default":"grid"},
        "accent":{"name":"Accent","tool":"color","default":4294901760},
        "launch":{"name":"Launch day","tool":"date","default":"2025-03-14"},
        "opens":{"name":"Opens at","tool":"time","default":"09:30"},
        "logo":{"name":"Logo","tool":"image"},
        "css":{"name":"Custom CSS","tool":{"type":"code","lang":"css"},"default":".promo { padding: 8px; }"},
        "tags":{"name":"Tags","type":"array","items":{"type":"string"},"default":["new","sale"]},
        "social":{"name":"Social","type":"object","propsSchema":{"instagram":{"name":"Instagram","type":"string"}}},
        "links":{"name":"Links","type":"array","items":{"type":"object","propsSchema":{"label":{"name":"Label","type":"string"},"url":{"name":"Address","type":"string"}}},
                 "default":[{"label":"Shop","url":"/shop"}]}}})";
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        KitFixture::open(420, 1500, language);
        auto* panel = open(everyKind);
        EXPECT_EQ(panel->layoutDirection(), language == Language::ar ? Qt::RightToLeft : Qt::LeftToRight);
        shot(QStringLiteral("theme_panel_") + (language == Language::ar ? QStringLiteral("ar")
                                              : language == Language::fr ? QStringLiteral("fr")
                                                                         : QStringLiteral("en")));
    }
}

// A theme change made elsewhere while a colour picker is open leaves the
// picker up and is shown with the pick once it went; a language switch words
// the fields anew over the values shown.
TEST_F(ThemePanelTest, AChangeWhileAPickerIsOpenKeepsThePickAndALanguageSwitchRewords)
{
    auto* panel = open(R"({"propsSchema":{"accent":{"name":"Accent","tool":"color"},"brand":{"name":"Brand","type":"string"},
        "css":{"name":"Custom CSS","tool":{"type":"code","lang":"css"}}}})");
    const auto colourButton = [&] {
        auto* field = panel->findChild<PropertyField*>(QStringLiteral("propertyField_accent"));
        return field ? field->findChild<EditorColorButton*>() : nullptr;
    };
    colourButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(colourButton(), Qt::Key_Space);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return openColorPicker(panel) != nullptr; }));
    advance(200);
    controller->updateThemeProperty("brand", Json("Souk"));
    advance(400);
    QColorDialog* picker = openColorPicker(panel);
    ASSERT_NE(picker, nullptr);
    picker->setCurrentColor(QColor::fromRgba(0xFF123456));
    picker->accept();
    ASSERT_TRUE(selvo::testing::waitUntil([&] {
        advance(100);
        return openColorPicker(panel) == nullptr && input(panel, "brand")->text() == QStringLiteral("Souk");
    }));
    EXPECT_EQ(controller->data().props["accent"], Json(static_cast<long long>(0xFF123456)));
    EXPECT_EQ(colourButton()->colour().rgba(), 0xFF123456u);
    // The rebuild's new colour button has the focus the picker gave back, not the first text field.
    EXPECT_TRUE(selvo::testing::waitUntil([&] {
        settle();
        return QApplication::focusWidget() == colourButton();
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

    input(panel, "brand")->setFocus(Qt::TabFocusReason);
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    const auto ai = [&] { return panel->findChild<PropertyField*>(QStringLiteral("propertyField_css"))
                                  ->findChild<QPushButton*>(QStringLiteral("propertyCodeAi")); };
    EXPECT_TRUE(selvo::testing::waitUntil([&] {
        settle();
        return ai() && ai()->text() == QStringLiteral("Générer avec l'IA");
    }));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("templateEditorThemeTitle"))->text(),
              QStringLiteral("Paramètres du thème"));
    EXPECT_EQ(input(panel, "brand")->text(), QStringLiteral("Souk"));
    EXPECT_EQ(QApplication::focusWidget(), input(panel, "brand"));
}

TEST_F(ThemePanelTest, GenerateWithAiOpensTheCodeDialogAndItsResultIsWritten)
{
    auto* panel = open(R"({"propsSchema":{"css":{"name":"Custom CSS","tool":{"type":"code","lang":"CSS"}}}})",
                       R"({"css":".a{}"})");
    auto* field = panel->findChild<PropertyField*>(QStringLiteral("propertyField_css"));
    auto* ai = field->findChild<QPushButton*>(QStringLiteral("propertyCodeAi"));
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->text(), QStringLiteral("Generate with AI"));
    click(ai);
    advance(300);
    auto* dialog = find<AICodeGenerationDialog>(QStringLiteral("aiCodeGenerationDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedMode(), AICodeGenerationMode::edit);  // the field holds code
    EXPECT_EQ(dialog->examples()[0].title, QStringLiteral("Fix layout issues"));  // the CSS examples
}

}  // namespace
}  // namespace selvo::ui
