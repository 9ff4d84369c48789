// The property fields on the inspector's compact controls: what each kind
// shows and writes, and the list of objects (defaults, moves, open states,
// items that are not objects).
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/src/storefront/schema_props/array_object_field.h"
#include "selvo_deroruda/src/storefront/schema_props/code_fields.h"
#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <nlohmann/json.hpp>

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using selvo::testing::waitUntil;

class PropertyFieldKindsTest : public testing::KitFixture {
public:
    PropertyField* field(const char* key, const char* schema, std::optional<const char*> value = std::nullopt)
    {
        reported.clear();
        auto* made = new PropertyField(
            QString::fromLatin1(key), Json::parse(schema),
            value ? std::optional(Json::parse(*value)) : std::nullopt,
            [this](std::optional<Json> changed) { reported.push_back(changed ? changed->dump() : std::string("none")); },
            window.get());
        auto* layout = window->layout() ? window->layout() : new QVBoxLayout(window.get());
        layout->addWidget(made);
        made->show();
        settle();
        return made;
    }
    std::vector<std::string> reported;
};

TEST_F(PropertyFieldKindsTest, TextNumberAndSwitchWriteAsTheirTypeSays)
{
    // No type, no tool: one line with the hint; clearing removes the prop.
    PropertyField* title = field("Title", "{}", R"("Hi")");
    auto* line = title->findChild<QLineEdit*>(QStringLiteral("propertyInput"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->placeholderText(), QStringLiteral("Enter Title"));
    title->findChild<QToolButton*>(QStringLiteral("propertyClear"))->click();
    EXPECT_EQ(reported, std::vector<std::string>{"none"});

    const struct {
        const char* typed;
        const char* written;
    } numbers[] = {{"12.5", "12.5"}, {"abc", "none"}, {"", "none"}, {" 3 ", "3.0"}};
    PropertyField* number = field("n", R"({"type":"number"})");
    auto* box = number->findChild<QLineEdit*>(QStringLiteral("propertyInput"));
    EXPECT_EQ(box->placeholderText(), QStringLiteral("0"));
    for (const auto& c : numbers) {
        reported.clear();
        box->setText(QString::fromLatin1(c.typed));
        ASSERT_FALSE(reported.empty()) << c.typed;
        EXPECT_EQ(reported.back(), c.written) << c.typed;
    }

    // A boolean: a switch in the label row; a value that is not a boolean shows off.
    PropertyField* flag = field("on", R"({"type":"boolean"})", R"("yes")");
    auto* shell = flag->findChild<EditorFieldShell*>();
    auto* toggle = flag->findChild<EditorSwitch*>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(shell->trailing(), toggle);
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    EXPECT_EQ(reported, std::vector<std::string>{"true"});
}

TEST_F(PropertyFieldKindsTest, ColourSelectAndSlider)
{
    const struct {
        const char* value;
        const char* label;
    } colours[] = {{R"("4294901760")", "#FFFF0000"}, {R"("#FF0000")", "#FFFF0000"}, {"4278190335", "#FF0000FF"}};
    for (const auto& c : colours) {
        PropertyField* colour = field("c", R"({"tool":"color"})", c.value);
        EXPECT_EQ(colour->findChild<EditorColorButton*>()->text(), QString::fromLatin1(c.label)) << c.value;
    }
    // A picked colour is written as its ARGB integer, through the kit's non-modal picker.
    PropertyField* colour = field("c", R"({"tool":"color"})");
    colour->findChild<EditorColorButton*>()->click();
    settle();
    QColorDialog* picker = openColorPicker(colour);
    ASSERT_NE(picker, nullptr);
    const auto* title = colour->window()->findChild<QLabel*>(QStringLiteral("colorPickerTitle"));
    ASSERT_NE(title, nullptr) << "titled with the field's label";
    EXPECT_EQ(title->text(), colour->label());
    picker->setCurrentColor(QColor::fromRgba(0xFF112233));
    picker->accept();
    settle();
    EXPECT_EQ(reported, std::vector<std::string>{std::to_string(0xFF112233LL)});
    // The caller keeps the field (no rebuild): the button shows the pick at once
    // and the next pick opens on it.
    auto* button = colour->findChild<EditorColorButton*>();
    EXPECT_EQ(button->text(), QStringLiteral("#FF112233"));
    EXPECT_EQ(button->colour().rgba(), 0xFF112233u);
    button->click();
    settle();
    picker = openColorPicker(colour);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentColor().rgba(), 0xFF112233u);
    picker->reject();
    settle();
    // Confirmed on the colour it opened with: nothing written, the form stays clean.
    button->click();
    settle();
    picker = openColorPicker(colour);
    ASSERT_NE(picker, nullptr);
    picker->accept();
    settle();
    EXPECT_EQ(reported, std::vector<std::string>{std::to_string(0xFF112233LL)});

    // Options given as numbers: the first one writes "1"; a value matching none shows an empty face.
    PropertyField* select = field("s", R"({"tool":"select","selectOptions":[1,2]})", R"("9")");
    auto* dropdown = select->findChild<EditorDropdown*>();
    EXPECT_EQ(dropdown->currentIndex(), -1);
    dropdown->setCurrentIndex(0);
    emit dropdown->activated(0);
    EXPECT_EQ(reported, std::vector<std::string>{R"("1")"});

    const struct {
        const char* tool;
        std::optional<int> divisions;
    } sliders[] = {{R"({"type":"slider","min":0,"max":100,"step":3})", 33}, {R"({"type":"slider","min":0,"max":7,"step":2})", 4},
                   {R"({"type":"slider","min":0,"max":10,"step":0})", std::nullopt}};
    for (const auto& c : sliders) {
        PropertyField* slider = field("v", (std::string(R"({"type":"number","tool":)") + c.tool + "}").c_str());
        EXPECT_EQ(slider->findChild<EditorSlider*>()->divisions(), c.divisions) << c.tool;
    }
    // Step 0.5 dragged to 12.5: 12.5 written, 12 in the box.
    PropertyField* half = field("v", R"({"type":"number","tool":{"type":"slider","min":0,"max":50,"step":0.5}})");
    auto* slider = half->findChild<EditorSlider*>();
    emit slider->sliderMoved(25);
    EXPECT_EQ(reported.back(), "12.5");
    EXPECT_EQ(half->findChild<QLineEdit*>(QStringLiteral("propertyNumber"))->text(), QStringLiteral("12"));
}

TEST_F(PropertyFieldKindsTest, CodeBoxIsTheEmbeddedEditorOnlyWhenPagesCanBeMade)
{
    const char* cssCode = R"({"type":"string","tool":{"type":"code","lang":"CSS"}})";
    {
        // No page factory: the plain box, an empty text written as no value.
        auto* box = field("css", cssCode, R"("a{}")")->findChild<CodeBox*>();
        ASSERT_NE(box->edit(), nullptr);
        EXPECT_EQ(box->codeEditor(), nullptr);
        box->edit()->setPlainText(QString());
        EXPECT_EQ(reported, std::vector<std::string>{"none"});
    }

    code_editor::testing::FakePages pages;
    pages.prepare = &code_editor::testing::FakePages::answering;
    PropertyField* shown = field("css", cssCode, R"("a{}")");
    auto* box = shown->findChild<CodeBox*>();
    ASSERT_EQ(box->edit(), nullptr);
    ASSERT_NE(box->codeEditor(), nullptr);
    code_editor::MonacoController* controller = box->codeController();
    ASSERT_TRUE(waitUntil([&] { return controller->isAttached(); }));
    const Json create = pages.last()->calls().at(0)["args"]["options"];
    EXPECT_EQ(create["language"], Json("css"));
    EXPECT_EQ(create["value"], Json("a{}"));

    // The page's edits are written; an emptied editor writes no value.
    pages.last()->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", "b{}"}}));
    pages.last()->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", ""}}));
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 2; }));
    EXPECT_EQ(reported, (std::vector<std::string>{R"("b{}")", "none"}));

    // A generated text comes in a fresh editor holding it, and is written.
    box->replaceText(QStringLiteral("c{}"));
    EXPECT_EQ(box->text(), "c{}");
    EXPECT_EQ(reported.back(), R"("c{}")");
    ASSERT_TRUE(waitUntil([&] { return box->codeController() && box->codeController()->isAttached(); }));
    EXPECT_EQ(pages.last()->calls().at(0)["args"]["options"]["value"], Json("c{}"));
    EXPECT_EQ(pages.made.size(), 2u);
}

TEST_F(PropertyFieldKindsTest, AComponentsCodeFieldRegistersItsPropsDeclarationsOnceItsEditorIsReady)
{
    code_editor::testing::FakePages pages;
    pages.prepare = &code_editor::testing::FakePages::answering;
    const Json all = Json::parse(R"({"code":"<b/>","propsSchema":{"headline":{"type":"string"}}})");
    const auto declarationsOf = [](const code_editor::testing::FakeMonacoPage& page) {
        QStringList sent;
        for (const Json& call : page.calls())
            if (call["method"] == Json("selvo.setCustomPropsTypes"))
                sent << QString::fromStdString(call["args"]["content"]->get<std::string>());
        return sent;
    };
    auto* made = new PropertyField(
        QStringLiteral("code"), Json::parse(R"({"tool":"customComponentCode"})"), Json("<b/>"), [](std::optional<Json>) {},
        PropertyField::Extras{.onAiEditCustomComponent = [](QWidget*, AiCustomComponentEdit) -> QCoro::Task<> { co_return; },
                              .allProps = all,
                              .onUpdateProperty = [](const std::string&, std::optional<Json>) {}},
        window.get());
    made->show();
    auto* box = made->findChild<CodeBox*>();
    ASSERT_NE(box->codeController(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return pages.last() && !declarationsOf(*pages.last()).isEmpty(); }));  // made after the first frame
    const QStringList sent = declarationsOf(*pages.last());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(QLatin1String("  headline: string;\n"))) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains(QLatin1String("declare const props: SelvoCustomComponentProps;"))) << sent[0].toStdString();
    // After the editor's own create call.
    EXPECT_EQ(pages.last()->calls().at(0)["method"], Json("editor.create"));
    EXPECT_EQ(pages.last()->calls().at(0)["args"]["options"]["language"], Json("typescript"));
    // Its code returns JSX: checked as a .tsx model that keeps JSX as written.
    const Json model = pages.last()->calls().at(0)["args"]["model"];
    EXPECT_TRUE(QString::fromStdString(model["uri"].isString() ? model["uri"]->get<std::string>() : std::string())
                    .endsWith(QLatin1String(".tsx")))
        << model.dump();
    EXPECT_EQ(model["compilerOptions"]["jsx"], Json("preserve"));

    // A text from elsewhere makes a new editor, which gets them too.
    box->replaceText(QStringLiteral("<i/>"));
    ASSERT_TRUE(waitUntil([&] { return pages.made.size() == 2 && !declarationsOf(*pages.last()).isEmpty(); }));
    EXPECT_EQ(declarationsOf(*pages.last()), sent);
}

TEST(ArrayObjectValues, DefaultsMovesAndFieldEdits)
{
    const Json items = Json::parse(
        R"({"type":"object","propsSchema":{"a":{"type":"string","default":"x"},"b":{"type":"number"},"c":{"type":"boolean","default":false},"d":{"default":null}}})");
    EXPECT_EQ(arrayItemDefaults(items), Json::parse(R"({"a":"x","c":false})"));
    EXPECT_EQ(arrayMoved(Json::parse(R"(["a","b","c"])"), 0, 3), Json::parse(R"(["b","c","a"])"));
    EXPECT_EQ(arrayMoved(Json::parse(R"(["a","b","c"])"), 2, 0), Json::parse(R"(["c","a","b"])"));
    // An item that is not an object: the defaults plus the edited field.
    EXPECT_EQ(arrayWithItemField(Json::parse(R"([5])"), 0, items, "b", Json(2)), Json::parse(R"([{"a":"x","c":false,"b":2}])"));
    // Clearing a field removes that key of that item only; past the end appends.
    EXPECT_EQ(arrayWithItemField(Json::parse(R"([{"a":"y","b":1},{"a":"z"}])"), 0, items, "a", std::nullopt),
              Json::parse(R"([{"b":1},{"a":"z"}])"));
    EXPECT_EQ(arrayWithItemField(Json::parse(R"([])"), 3, items, "b", Json(1)), Json::parse(R"([{"a":"x","c":false,"b":1}])"));
}

TEST_F(PropertyFieldKindsTest, ListOfObjectsCards)
{
    PropertyField* list = field("rows",
                                R"({"name":"Rows","type":"array","items":{"type":"object","propsSchema":{
                                    "a":{"type":"string","default":"x"},"b":{"type":"number","default":1},"c":{"type":"string"}}}})",
                                R"([{"a":"a"},{"a":"b"},7])");
    auto* objects = list->findChild<ArrayObjectField*>();
    ASSERT_NE(objects, nullptr);
    auto* column = objects->findChild<ReorderableColumn*>();
    ASSERT_EQ(column->items().size(), 3);
    // The item that is not an object shows the defaults.
    auto* third = column->items()[2]->findChild<PropertyField*>(QStringLiteral("propertyField_a"));
    EXPECT_EQ(third->findChild<QLineEdit*>(QStringLiteral("propertyInput"))->text(), QStringLiteral("x"));

    // Close the first card; remove the second: the first stays closed, the third open.
    objects->setOpen(0, false);
    QWidget* firstCard = column->items()[0];
    objects->remove(1);
    settle();
    ASSERT_EQ(column->items().size(), 2);
    EXPECT_EQ(column->items()[0], firstCard);
    EXPECT_FALSE(objects->isOpen(0));
    EXPECT_TRUE(objects->isOpen(1));
    EXPECT_EQ(reported.back(), R"([{"a":"a"},7])");

    // Collapse all, then add: the new card is open and carries the two defaults.
    objects->toggleAll();
    EXPECT_FALSE(objects->isOpen(0));
    objects->add();
    EXPECT_TRUE(objects->isOpen(2));
    EXPECT_EQ(reported.back(), R"([{"a":"a"},7,{"a":"x","b":1}])");

    // Dragging the first below the last: the cards move with their items.
    QWidget* moved = column->items()[0];
    objects->reorder(0, 3);
    EXPECT_EQ(reported.back(), R"([7,{"a":"x","b":1},{"a":"a"}])");
    EXPECT_EQ(column->items()[2], moved);
    EXPECT_FALSE(objects->isOpen(2));

    // Editing the item that was not an object replaces it by the defaults plus that field.
    auto* c = column->items()[0]->findChild<PropertyField*>(QStringLiteral("propertyField_c"));
    c->findChild<QLineEdit*>(QStringLiteral("propertyInput"))->setText(QStringLiteral("k"));
    EXPECT_EQ(reported.back(), R"([{"a":"x","b":1,"c":"k"},{"a":"x","b":1},{"a":"a"}])");
}

}  // namespace
}  // namespace selvo::ui
