// The property panel, the reference inspector and the custom component tools:
// the pure rules as tables, then the panel on a controller, the inspector
// against the stand-in's library components, and the two dialogs.
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/src/storefront/schema_props/code_fields.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"
#include "selvo_deroruda/src/storefront/template_editor/inspector_seams.h"
#include "selvo_deroruda/src/storefront/template_editor/monaco_component_code_editor.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/reference_inspector.h"
#include "selvo_deroruda/src/storefront/template_editor/reference_source_cache.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "testing/screenshot.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <stdexcept>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;
using testing::StoresFixture;
using testing::StoresTestEnv;
using DocNode = template_doc::TemplateComponent;

const char* kPanelSchema = R"({
  "pages":{"home":{"name":"Home","sections":{"main":{"name":"Main"}},"layout":{"md":[{"type":"row","children":["main"]}]}}},
  "components":{
    "hero":{"name":"Hero banner","category":"content","propsSchema":{
      "headline":{"name":"Headline","type":"string"},
      "items":{"type":"array","items":{"type":"string"}},
      "responsive":{"name":"Mine","type":"object","propsSchema":{}}}},
    "grid":{"name":"Grid","category":"layout","propsSchema":{"gap":{"type":"number"}}},
    "tinted":{"name":"Tinted","category":"content","propsSchema":{"tint":{"name":"Tint","tool":"color"}}},
    "banner":{"name":"Banner","category":"content","propsSchema":{"title":{"name":"Title","type":"string"}}},
    "swatch":{"name":"Swatch","category":"content","propsSchema":{"tint":{"name":"Tint","tool":"color"},
      "day":{"name":"Day","tool":"date"},"label":{"name":"Label","type":"string"},"note":{"name":"Note","type":"string"}}},
    "custom":{"name":"Custom component","category":"custom","propsSchema":{
      "code":{"name":"Code","tool":"customComponentCode"},"propsSchema":{"name":"Props schema","type":"object"}}}},
  "sharedComponentsPropsSchema":{"responsive":{"name":"Visible on","type":"object","propsSchema":{"sm":{"type":"boolean"}}}}
})";

ordered_json panelNode(const std::string& type, const std::string& id, ordered_json extra = ordered_json::object())
{
    ordered_json n = {{"type", type}, {"instanceId", id}, {"props", ordered_json::object()}, {"children", ordered_json::array()}};
    for (auto& [key, value] : extra.items())
        n[key] = value;
    return n;
}

TEST(PropertyPanelRules, FieldSchemaMergeAndGroups)
{
    // A later key replaces in place.
    EXPECT_EQ(mergeFieldSchemas({Json::parse(R"({"a":1,"b":2})"), Json::parse(R"({"c":3,"a":4})")}).dump(),
              R"({"a":4,"b":2,"c":3})");
    const Json shared = Json::parse(R"({"responsive":{"type":"object"}})");
    const Json field = Json::parse(
        R"({"responsive":{"type":"object"},"t":{},"o":{"type":"object"},"n":{"type":"number"},"l":{"type":"array"},"bad":5})");
    EXPECT_EQ(groupPropertyKeys(field, shared),
              (PropertyGroupKeys{.simple = {"t", "n"}, .complex = {"o", "l"}, .shared = {"responsive"}}));

    const Json custom = Json::parse(R"({"propsSchema":{"code":{"tool":"customComponentCode"},"propsSchema":{"type":"object"},"x":{}}})");
    const DocNode bare = DocNode::fromJson(Json(panelNode("custom", "c1")));
    EXPECT_EQ(panelFieldSchema(shared, bare, custom, Json::object()).dump(),
              R"({"responsive":{"type":"object"},"code":{"tool":"customComponentCode"},"propsSchema":{"type":"object"},"x":{}})");
    const DocNode own = DocNode::fromJson(Json(panelNode("custom", "c1", {{"propsSchema", {{"headline", {{"type", "string"}}}, {"responsive", {{"type", "text"}}}}}})));
    EXPECT_EQ(panelFieldSchema(shared, own, custom, Json::object()).dump(),
              R"({"responsive":{"type":"text"},"code":{"tool":"customComponentCode"},"propsSchema":{"type":"object"},"headline":{"type":"string"}})");
}

TEST(ReferenceRules, JsonEqualityAndReadableErrors)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"null", "{}", true},        {"null", "[]", true},         {"{}", "null", true},
                 {"null", "\"\"", false},     {"1", "1.0", true},           {R"({"a":[1,{}]})", R"({"a":[1.0,{}]})", true},
                 {R"({"a":""})", "{}", false}, {R"({"a":1,"b":2})", R"({"b":2,"a":1})", true}, {"[1,2]", "[2,1]", false}};
    for (const auto& c : cases)
        EXPECT_EQ(jsonEqual(Json::parse(c.a), Json::parse(c.b)), c.equal) << c.a << " vs " << c.b;
    EXPECT_TRUE(jsonEqual(std::nullopt, Json::object()));

    const auto http = [](const char* body) {
        return HttpException(HttpException::Kind::BadResponse, "HTTP 500",
                             HttpResponse{.statusCode = 500, .body = QByteArray(body)});
    };
    const struct {
        const char* body;
        const char* text;
    } errors[] = {{R"({"message":"Nope"})", "Nope"},
                  {R"({"message":"","errors":[{"message":"Bad id"}]})", "Bad id"},
                  {R"({"errors":[5]})", ""},
                  {"plain", ""}};
    for (const auto& e : errors)
        EXPECT_EQ(readableRequestError(http(e.body)), QString::fromLatin1(e.text)) << e.body;
    // The client's own texts are never shown.
    EXPECT_EQ(readableRequestError(std::runtime_error("boom")), QString());
    EXPECT_EQ(readableRequestError(HttpException(HttpException::Kind::Transport, "Connection refused")), QString());
}

TEST(ReferenceRules, OverridesCompareSlotChildrenWithoutInstanceIds)
{
    const auto source = [](const char* json) {
        simdjson::dom::parser parser;
        return selvo::TemplateComponent::fromJson(parser.parse(std::string(json)));
    };
    const auto placement = [](ordered_json extra) { return DocNode::fromJson(Json(panelNode("reference", "r1", std::move(extra)))); };
    const auto lib = source(R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","propsDefault":{"a":1},
        "slotsDefault":{"body":[{"type":"hero","props":{"title":"x"}}]}})");
    // An untouched placement with the default slots (fresh ids): no overrides.
    EXPECT_FALSE(hasLocalOverrides(placement({{"props", {{"a", 1}}}, {"slots", {{"body", {panelNode("hero", "hero_fresh_9", {{"props", {{"title", "x"}}}})}}}}}), lib));
    EXPECT_TRUE(hasLocalOverrides(placement({{"props", {{"a", 1}}}, {"slots", {{"body", {panelNode("hero", "h", {{"props", {{"title", "y"}}}})}}}}}), lib));
    EXPECT_TRUE(hasLocalOverrides(placement({{"props", {{"a", 2}}}}), lib));
    const auto plain = source(R"({"id":"c2","storeId":"s1","userId":"u1","title":"T"})");
    EXPECT_FALSE(hasLocalOverrides(placement({}), plain));
    EXPECT_TRUE(hasLocalOverrides(placement({{"props", {{"a", ""}}}}), plain));
}

class PropertyPanelTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void TearDown() override
    {
        setAiComponentDialogForTests({});
        setSaveToLibraryForTests({});
        setComponentCodeEditorFactoryForTests({});
        // The screen reads the controller, so it ends first.
        delete screen.data();
        controller.reset();
        StoresFixture::TearDown();
    }
    PropertyPanel* openPanel(ordered_json components, int width = 420, Language language = Language::en)
    {
        openScreen(width, 900, language);
        ordered_json data = {{"pages", {{"home", {{"props", ordered_json::object()},
                                                   {"sections", {{"main", {{"props", ordered_json::object()}, {"components", components}}}}}}}}},
                             {"props", ordered_json::object()}};
        const Json raw = Json::parse(kPanelSchema);
        const TemplateData document = TemplateData::fromJson(Json(data));
        controller = std::make_unique<TemplateEditorController>("md", "home", document, document, raw, TemplateSchema::fromMap(raw));
        auto* scroll = show(new QScrollArea);
        scroll->setWidgetResizable(true);
        // Made inside the window, so it reads the window's texts.
        auto* panel = new PropertyPanel(controller.get(), false, scroll->viewport());
        scroll->setWidget(panel);
        settle();
        return panel;
    }
    void chooseStore(const std::string& id)
    {
        ASSERT_TRUE(setCurrentStore(id));
        server().clearLog();
    }
    QString message() const
    {
        auto* label = find<QLabel>(QStringLiteral("propertyPanelMessage"));
        return label ? label->text() : QString();
    }
    QString floating() const
    {
        auto* label = find<QLabel>(QStringLiteral("floatingSnackBarText"));
        return label ? label->text() : QString();
    }
    void putLibrary(ordered_json component)
    {
        ReferenceSourceCache::invalidate(component.value("id", ""));
        server().put("template_components", component);
    }
    // The control named `name` of the field of `prop`, as the panel shows it now.
    template <typename T = QWidget>
    T* control(const char* prop, const char* name) const
    {
        const auto fields = window->findChildren<PropertyField*>(QStringLiteral("propertyField_") + QLatin1String(prop));
        for (PropertyField* field : fields)
            if (field->isVisible())
                return field->findChild<T*>(QLatin1String(name));
        return nullptr;
    }
    // The colour or date picker standing open (not on its way out), if any.
    QWidget* openPicker() const
    {
        if (QColorDialog* colour = openColorPicker(window.get()))
            return colour;
        for (QCalendarWidget* calendar : window->findChildren<QCalendarWidget*>(QStringLiteral("datePickerCalendar")))
            if (const Route* route = Route::of(calendar); route && !route->isCompleted())
                return calendar;
        return nullptr;
    }
    // Opens the picker of `button` from the keys, as the merchant does.
    void openPickerOf(QPushButton* button)
    {
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return openPicker() != nullptr; }));
        advance(200);
    }
    std::unique_ptr<TemplateEditorController> controller;
};

TEST_F(PropertyPanelTest, MessagesForWhatTheSelectionDoesNotReach)
{
    openPanel(ordered_json::array({panelNode("hero", "h1"), panelNode("mystery", "m1")}));
    EXPECT_EQ(message(), QStringLiteral("Select a component to edit its properties"));
    controller->selectComponent(0, "gone", 0);
    settle();
    EXPECT_EQ(message(), QStringLiteral("Component not found"));
    controller->selectComponent(0, "main", 5);
    settle();
    EXPECT_EQ(message(), QStringLiteral("Component not found"));
    controller->selectComponent(0, "main", 1);
    settle();
    EXPECT_EQ(message(), QStringLiteral("Component schema not found"));
}

TEST_F(PropertyPanelTest, GroupsTitleAndTypingKeepTheField)
{
    PropertyPanel* panel = openPanel(ordered_json::array({panelNode("hero", "h1", {{"title", "Top"}})}));
    controller->selectComponent(0, "main", 0);
    settle();
    // The node's "responsive" keeps the shared prop's place and group.
    auto* heading = find<QWidget>(QStringLiteral("sharedPropertiesHeading"));
    ASSERT_NE(heading, nullptr);
    auto* responsive = find<PropertyField>(QStringLiteral("propertyField_responsive"));
    auto* items = find<PropertyField>(QStringLiteral("propertyField_items"));
    ASSERT_TRUE(responsive && items);
    EXPECT_GT(responsive->y(), heading->y());
    EXPECT_LT(items->y(), heading->y());

    auto* title = find<QLineEdit>(QStringLiteral("propertyTitleInput"));
    EXPECT_EQ(title->text(), QStringLiteral("Top"));
    EXPECT_EQ(title->placeholderText(), QStringLiteral("Hero banner"));
    title->clear();
    settle();
    EXPECT_FALSE(controller->selectedComponent()->title.has_value());

    // A keystroke goes through the controller and back without a new build.
    const int builds = panel->builds();
    auto* text = find<PropertyField>(QStringLiteral("propertyField_headline"))->findChild<QLineEdit*>(QStringLiteral("propertyInput"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Ab"));
    settle();
    EXPECT_EQ(controller->selectedComponent()->props["headline"], Json("Ab"));
    EXPECT_EQ(panel->builds(), builds);
    EXPECT_TRUE(text->hasFocus());
}

// Another node selected while the colour picker is open: the picker closes,
// and neither node takes the colour picked in it.
TEST_F(PropertyPanelTest, TheColourPickerClosesWhenTheSelectionMovesOn)
{
    PropertyPanel* panel = openPanel(ordered_json::array({panelNode("tinted", "t1"), panelNode("tinted", "t2")}));
    controller->selectComponent(0, "main", 0);
    settle();
    auto* field = find<PropertyField>(QStringLiteral("propertyField_tint"));
    ASSERT_TRUE(field);
    auto* button = field->findChild<EditorColorButton*>();
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return openColorPicker(panel) != nullptr; }));
    QPointer<QColorDialog> picker = openColorPicker(panel);
    picker->setCurrentColor(QColor::fromRgba(0xFF112233));
    controller->selectComponent(0, "main", 1);
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return openColorPicker(panel) == nullptr; }));
    if (picker)
        picker->accept();
    settle();
    for (const int at : {1, 0}) {
        controller->selectComponent(0, "main", at);
        ASSERT_TRUE(controller->selectedComponent());
        EXPECT_FALSE(controller->selectedComponent()->props.contains("tint")) << at;
    }
}

// The same node changed elsewhere (the canvas, a teammate) while one of its
// pickers is open: the picker stays, the pick and the change both reach the
// document, and the panel shows both once the picker went, the focus on the
// field's new button.
TEST_F(PropertyPanelTest, AChangeOfTheNodeWhileAPickerIsOpenKeepsThePick)
{
    const QDate day = QDate::currentDate().addDays(3);
    const struct {
        const char* prop;
        const char* button;
        Json picked;
    } cases[] = {{"tint", "propertyColor", Json(static_cast<long long>(0xFF112233))},
                 {"day", "propertyPick", Json(propDateText(day).toStdString())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        PropertyPanel* panel = openPanel(ordered_json::array({panelNode("swatch", "s1")}));
        controller->selectComponent(0, "main", 0);
        settle();
        openPickerOf(control<QPushButton>(c.prop, c.button));
        const int builds = panel->builds();
        controller->updateComponentProperty("label", Json("From the canvas"));
        advance(400);
        ASSERT_NE(openPicker(), nullptr);
        EXPECT_EQ(panel->builds(), builds);

        if (auto* colour = qobject_cast<QColorDialog*>(openPicker())) {
            colour->setCurrentColor(QColor::fromRgba(0xFF112233));
            colour->accept();
        } else {
            qobject_cast<QCalendarWidget*>(openPicker())->setSelectedDate(day);
            click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        }
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return openPicker() == nullptr && panel->builds() > builds;
        }));
        const std::optional<DocNode> node = controller->selectedComponent();
        ASSERT_TRUE(node);
        EXPECT_EQ(node->props[c.prop], c.picked);
        EXPECT_EQ(node->props["label"], Json("From the canvas"));
        EXPECT_EQ(control<QLineEdit>("label", "propertyInput")->text(), QStringLiteral("From the canvas"));
        auto* button = control<QPushButton>(c.prop, c.button);
        ASSERT_NE(button, nullptr);
        if (auto* colour = qobject_cast<EditorColorButton*>(button))
            EXPECT_EQ(colour->colour().rgba(), 0xFF112233u);
        else
            EXPECT_EQ(button->text(), propDateText(day));
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// A rebuild under the focus (the node changed elsewhere) leaves it on the new
// control of the same prop, a text field among others or a picker's button,
// and typing goes on there.
TEST_F(PropertyPanelTest, ARebuildKeepsTheFocusOnTheSamePropsControl)
{
    const struct {
        const char* prop;
        const char* name;
    } cases[] = {{"note", "propertyInput"}, {"tint", "propertyColor"}, {"day", "propertyPick"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        PropertyPanel* panel = openPanel(ordered_json::array({panelNode("swatch", "s1")}));
        controller->selectComponent(0, "main", 0);
        settle();
        QWidget* before = control(c.prop, c.name);
        ASSERT_NE(before, nullptr);
        before->setFocus(Qt::TabFocusReason);
        if (auto* text = qobject_cast<QLineEdit*>(before))
            QTest::keyClicks(text, QStringLiteral("Ab"));
        settle();
        const int builds = panel->builds();
        controller->updateComponentProperty("label", Json("From the canvas"));
        advance(200);
        ASSERT_GT(panel->builds(), builds);
        QWidget* after = control(c.prop, c.name);
        ASSERT_TRUE(after && after != before);
        EXPECT_EQ(QApplication::focusWidget(), after);
        if (auto* text = qobject_cast<QLineEdit*>(after)) {
            QTest::keyClicks(text, QStringLiteral("c"));
            settle();
            EXPECT_EQ(controller->selectedComponent()->props["note"], Json("Abc"));
        }
    }
}

// A language switch words the panel anew and keeps what was typed and the
// focus; one made while a picker is open leaves the picker up, and the panel
// follows once the pick is written.
TEST_F(PropertyPanelTest, ALanguageSwitchWordsThePanelAgainAndKeepsTheTypingAndThePick)
{
    openPanel(ordered_json::array({panelNode("swatch", "s1")}), 420, Language::fr);
    controller->selectComponent(0, "main", 0);
    settle();
    const auto shown = [&] {
        auto* title = find<EditorFieldShell>(QStringLiteral("propertyTitleField"));
        auto* day = control<QPushButton>("day", "propertyPick");
        auto* label = control<QLineEdit>("label", "propertyInput");
        return QStringList{title ? title->label() : QString(), day ? day->text() : QString(),
                           label ? label->placeholderText() : QString()};
    };
    EXPECT_EQ(shown(), (QStringList{"Titre du composant", "Choisissez une valeur", "Entrer Label"}));
    auto* note = control<QLineEdit>("note", "propertyInput");
    note->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(note, QStringLiteral("Bonjour"));
    selvo::testing::runTask(scope->setLanguage(Language::en));
    EXPECT_TRUE(waitFor([&] {
        settle();
        return shown() == QStringList{"Component title", "Pick a value", "Enter Label"};
    })) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(control<QLineEdit>("note", "propertyInput")->text(), QStringLiteral("Bonjour"));
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("note", "propertyInput"));

    openPickerOf(control<QPushButton>("day", "propertyPick"));
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    advance(400);
    ASSERT_NE(openPicker(), nullptr);
    const QDate day = QDate::currentDate().addDays(2);
    qobject_cast<QCalendarWidget*>(openPicker())->setSelectedDate(day);
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    EXPECT_TRUE(waitFor([&] {
        advance(100);
        return openPicker() == nullptr && shown().first() == QStringLiteral("عنوان المكوّن");
    })) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(controller->selectedComponent()->props["day"], Json(propDateText(day).toStdString()));
    EXPECT_EQ(shown().at(1), propDateText(day));
    EXPECT_EQ(control<QLineEdit>("note", "propertyInput")->text(), QStringLiteral("Bonjour"));
}

// Escape in a field's picker closes the picker alone: the page under the
// panel stays, and the focus is back on the field's button.
TEST_F(PropertyPanelTest, EscapeInAPickerClosesOnlyThePicker)
{
    for (const char* prop : {"tint", "day"}) {
        SCOPED_TRACE(prop);
        openPanel(ordered_json::array({panelNode("swatch", "s1")}));
        int wentBack = 0;
        goBackOnEscape(screen, [&wentBack] { ++wentBack; });
        controller->selectComponent(0, "main", 0);
        settle();
        auto* button = control<QPushButton>(prop, prop == std::string("tint") ? "propertyColor" : "propertyPick");
        openPickerOf(button);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] {
            advance(100);
            return openPicker() == nullptr;
        }));
        EXPECT_EQ(wentBack, 0);
        EXPECT_FALSE(controller->selectedComponent()->props.contains(prop));
        EXPECT_EQ(QApplication::focusWidget(), button);
        // The next Escape is the page's.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(wentBack, 1);
    }
}

TEST_F(PropertyPanelTest, APropNamedTitleIsThePropsAndTheComponentTitleIsTheNodes)
{
    openPanel(ordered_json::array(
        {panelNode("banner", "b1", {{"title", "Top banner"}, {"props", {{"title", "Welcome"}}}}),
         panelNode("grid", "g1", {{"children", {panelNode("banner", "b2", {{"title", "Inner"}})}}})}));
    for (const bool child : {false, true}) {
        SCOPED_TRACE(child ? "layout child" : "root");
        if (child)
            controller->selectChildPath(0, "main", 1, {0});
        else
            controller->selectComponent(0, "main", 0);
        settle();
        const std::string name = child ? "Inner" : "Top banner";
        auto* prop = find<PropertyField>(QStringLiteral("propertyField_title"))->findChild<QLineEdit*>(QStringLiteral("propertyInput"));
        auto* own = find<QLineEdit>(QStringLiteral("propertyTitleInput"));
        ASSERT_TRUE(prop && own);
        prop->setFocus();
        prop->selectAll();
        QTest::keyClicks(prop, QStringLiteral("Big sale"));
        settle();
        EXPECT_EQ(controller->selectedComponent()->props["title"], Json("Big sale"));
        EXPECT_EQ(controller->selectedComponent()->title, name);
        EXPECT_EQ(prop->text(), QStringLiteral("Big sale"));
        EXPECT_EQ(own->text(), QString::fromStdString(name));

        own->setFocus();
        own->selectAll();
        QTest::keyClicks(own, QStringLiteral("Renamed"));
        settle();
        EXPECT_EQ(controller->selectedComponent()->title, "Renamed");
        EXPECT_EQ(controller->selectedComponent()->props["title"], Json("Big sale"));
    }
}

TEST_F(PropertyPanelTest, TheCustomComponentToolbarNeverCutsItsLabels)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        for (const int width : {352, 420, 900}) {
            SCOPED_TRACE(codeOf(language).toStdString() + " " + std::to_string(width));
            openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "x"}})}), width, language);
            controller->selectComponent(0, "main", 0);
            settle();
            auto* header = find<QWidget>(QStringLiteral("customComponentHeader"));
            ASSERT_NE(header, nullptr);
            const auto actions = header->findChildren<ToolbarAction*>();
            ASSERT_EQ(actions.size(), 4);
            for (ToolbarAction* action : actions)
                EXPECT_GE(action->width(), action->sizeHint().width()) << action->text().toStdString();
            if (width == 420)
                selvo::testing::saveScreenshot(window.get(), QStringLiteral("inspector_custom_toolbar_") + codeOf(language));
        }
    }
}

TEST_F(PropertyPanelTest, ABreadcrumbLeadsBackToTheRootAndTheSlotsAreCounted)
{
    ordered_json custom = panelNode("custom", "c1", {{"code", "x"}, {"slotsSchema", {{"media", {{"name", "Media"}}}, {"body", 5}}},
                                                 {"slots", {{"media", {panelNode("hero", "h2")}}}}});
    openPanel(ordered_json::array({panelNode("grid", "g1", {{"children", {panelNode("hero", "h1")}}}), custom}));
    controller->selectChildPath(0, "main", 0, {0});
    settle();
    EXPECT_EQ(find<QPushButton>(QStringLiteral("propertyBreadcrumbParent"))->text(), QStringLiteral("Grid"));
    // A layout child writes through updateChildProperty.
    find<QLineEdit>(QStringLiteral("propertyTitleInput"))->setText(QStringLiteral("Inner"));
    EXPECT_EQ(controller->selectedComponent()->title, std::optional<std::string>("Inner"));
    click(find<QPushButton>(QStringLiteral("propertyBreadcrumbParent")));
    settle();
    EXPECT_FALSE(controller->selection().hasChild());

    controller->selectComponent(0, "main", 1);
    settle();
    QStringList rows;
    for (QLabel* row : screen->findChildren<QLabel*>(QStringLiteral("propertySlotRow")))
        rows << row->text();
    EXPECT_EQ(rows, (QStringList{"Media (1 items)", "body (0 items)"}));
}

TEST_F(PropertyPanelTest, PropsSchemaDialogAndCodeEditor)
{
    openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "old"}})}));
    chooseStore("s1");
    controller->selectComponent(0, "main", 0);
    settle();
    // "[]": the error, the dialog stays with its text; Cancel writes nothing.
    click(find<QPushButton>(QStringLiteral("customAdvanced")));
    advance(300);
    auto* text = find<QPlainTextEdit>(QStringLiteral("propsSchemaText"));
    ASSERT_NE(text, nullptr);
    text->setPlainText(QStringLiteral("[]"));
    click(find<QPushButton>(QStringLiteral("propsSchemaApply")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("propsSchemaError"))->text(), QStringLiteral("propsSchema must be a JSON object at root."));
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("propsSchemaText"))->toPlainText(), QStringLiteral("[]"));
    text->setPlainText(QStringLiteral("{oops"));
    click(find<QPushButton>(QStringLiteral("propsSchemaApply")));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("propsSchemaError"))->text().startsWith(QStringLiteral("Invalid JSON: ")));
    click(find<QPushButton>(QStringLiteral("propsSchemaCancel")));
    advance(300);
    EXPECT_FALSE(controller->selectedComponent()->propsSchema.has_value());
    click(find<QPushButton>(QStringLiteral("customAdvanced")));
    advance(300);
    find<QPlainTextEdit>(QStringLiteral("propsSchemaText"))->setPlainText(QStringLiteral(R"({"headline":{"type":"string"}})"));
    click(find<QPushButton>(QStringLiteral("propsSchemaApply")));
    advance(300);
    EXPECT_TRUE(controller->selectedComponent()->propsSchema->contains("headline"));
    EXPECT_NE(find<PropertyField>(QStringLiteral("propertyField_headline")), nullptr);

    // The code editor: every exit disposes the editor once; Apply with "" removes the code.
    struct CountingEditor final : ComponentCodeEditor {
        explicit CountingEditor(int* disposals, QString code) : disposals(disposals), edit(new QPlainTextEdit(code)) {}
        QWidget* view() override { return edit; }
        QString text() const override { return edit->toPlainText(); }
        void setCustomPropsTypeScript(const QString& d) override { declarations = d; }
        QCoro::Task<> dispose() override
        {
            ++*disposals;
            co_return;
        }
        int* disposals;
        QPlainTextEdit* edit;
        QString declarations;
    };
    int disposals = 0;
    setComponentCodeEditorFactoryForTests([&disposals](QString code, bool) { return std::make_unique<CountingEditor>(&disposals, code); });
    click(find<QPushButton>(QStringLiteral("customCodeEditor")));
    advance(400);
    click(find<QPushButton>(QStringLiteral("componentCodeCancel")));
    advance(400);
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(controller->selectedComponent()->code, std::optional<std::string>("old"));
    click(find<QPushButton>(QStringLiteral("customCodeEditor")));
    advance(400);
    auto* editor = find<QPlainTextEdit>(QString());
    for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
        if (e->toPlainText() == QStringLiteral("old") && e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->layoutDirection(), Qt::LeftToRight);
    editor->clear();
    click(find<QPushButton>(QStringLiteral("componentCodeApply")));
    advance(400);
    EXPECT_EQ(disposals, 2);
    EXPECT_FALSE(controller->selectedComponent()->code.has_value());
}

// Typed in the props schema or the component's code: Cancel asks first; the
// question's Cancel keeps the text, its Confirm closes and writes nothing.
TEST_F(PropertyPanelTest, TheSchemaDialogAndTheCodePanelAskBeforeDroppingWhatWasTyped)
{
    openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "old"}})}));
    chooseStore("s1");
    controller->selectComponent(0, "main", 0);
    settle();
    setComponentCodeEditorFactoryForTests({});  // the plain editor
    const struct {
        const char* opener;
        const char* cancel;
    } surfaces[] = {{"customAdvanced", "propsSchemaCancel"}, {"customCodeEditor", "componentCodeCancel"}};
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(surface.opener);
        click(find<QPushButton>(QString::fromLatin1(surface.opener)));
        advance(400);
        QPointer<QPlainTextEdit> text;
        for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
            if (e->isVisible() && !e->isReadOnly() && Route::of(e))
                text = e;
        ASSERT_TRUE(text);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("x"));
        const QString typed = text->toPlainText();
        const auto cancel = [&](const char* answer) {
            click(find<QPushButton>(QString::fromLatin1(surface.cancel)));
            advance(300);
            ASSERT_NE(find<QPushButton>(QString::fromLatin1(answer)), nullptr) << "closed unasked";
            click(find<QPushButton>(QString::fromLatin1(answer)));
            advance(400);
        };
        cancel("confirmCancel");
        ASSERT_TRUE(text && text->isVisible());
        EXPECT_EQ(text->toPlainText(), typed);
        cancel("confirmAccept");
        EXPECT_FALSE(text && text->isVisible());
    }
    EXPECT_FALSE(controller->selectedComponent()->propsSchema.has_value());
    EXPECT_EQ(controller->selectedComponent()->code, std::optional<std::string>("old"));
}

TEST_F(PropertyPanelTest, TheCodePanelsEditorChecksTheCodeAsTypeScriptWithJsx)
{
    code_editor::testing::FakePages pages;
    pages.prepare = &code_editor::testing::FakePages::answering;
    std::unique_ptr<ComponentCodeEditor> editor
        = makeMonacoComponentCodeEditor(QStringLiteral("export default () => <section/>;"), false);
    QWidget* view = editor->view();
    view->setParent(window.get());
    view->setGeometry(0, 0, 400, 300);
    view->show();
    ASSERT_TRUE(waitFor([&] { return pages.last() && !pages.last()->calls().empty(); }));
    const Json create = pages.last()->calls().at(0);
    EXPECT_EQ(create["method"], Json("editor.create"));
    EXPECT_EQ(create["args"]["options"]["language"], Json("typescript"));
    const Json model = create["args"]["model"];
    ASSERT_TRUE(model.isObject()) << create.dump();
    EXPECT_TRUE(model["uri"]->get<std::string>().ends_with(".tsx")) << model.dump();
    EXPECT_EQ(model["compilerOptions"], Json::parse(R"({"jsx":"preserve"})"));
    auto dispose = editor->dispose();
    Q_UNUSED(dispose);
    delete view;  // the view goes before the controller it shows
}

// The code panel's Apply stores the text its page holds, asked of the page
// and waited for, not the last change the page reported (typing outran it).
TEST_F(PropertyPanelTest, TheCodePanelsApplyTakesThePagesCurrentText)
{
    const std::string whole = "export default function Offer() {\n  return <p>Inline walk</p>;\n}\n";
    code_editor::testing::FakePages pages;
    pages.prepare = [whole](code_editor::testing::FakeMonacoPage& page) {
        code_editor::testing::FakePages::answering(page);
        page.responder = [created = page.responder, whole](const Json& call) -> std::optional<Json> {
            if (call["method"] == Json("editor.getValue"))
                return Json(whole);
            return created(call);
        };
    };
    openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "old"}})}));
    chooseStore("s1");
    controller->selectComponent(0, "main", 0);
    settle();
    click(find<QPushButton>(QStringLiteral("customCodeEditor")));
    code_editor::MonacoEditor* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        editor = find<code_editor::MonacoEditor>(QStringLiteral("componentCodeEditor"));
        return editor && editor->editorId().has_value();
    }));
    auto* page = static_cast<code_editor::testing::FakeMonacoPage*>(editor->bridge()->page());
    const std::shared_ptr<QStringList> journal = page->journal;
    page->event("editor.contentChange", Json::object({{"editorId", Json(editor->editorId()->toStdString())}, {"value", "export"}}));
    settle();
    click(find<QPushButton>(QStringLiteral("componentCodeApply")));
    ASSERT_TRUE(waitFor([&] { return controller->selectedComponent()->code == std::optional(whole); }))
        << controller->selectedComponent()->code.value_or("<none>");
    EXPECT_TRUE(code_editor::testing::FakeMonacoPage::methodsOf(*journal).contains(QStringLiteral("editor.getValue")));
    // The inline Code field shows the applied code: typing there goes on from it.
    EXPECT_TRUE(waitFor([&] {
        auto* box = find<CodeBox>(QStringLiteral("codeBox"));
        return box && box->text() == QString::fromStdString(whole);
    }));
}

// A failed read of the editor's text is shown in the panel; what was typed
// stays, Apply is pressed again and then applies it.
TEST_F(PropertyPanelTest, TheCodePanelShowsAFailedReadAndAppliesOnTheNextTry)
{
    struct FailingEditor final : ComponentCodeEditor {
        explicit FailingEditor(int* failures, QString code) : failures(failures), edit(new QPlainTextEdit(code)) {}
        QWidget* view() override { return edit; }
        QString text() const override { return edit->toPlainText(); }
        QCoro::Task<QString> currentText() override
        {
            if (*failures > 0) {
                --*failures;
                throw std::runtime_error("the page went away");
            }
            const QString now = edit->toPlainText();
            co_return now;
        }
        void setCustomPropsTypeScript(const QString&) override {}
        QCoro::Task<> dispose() override { co_return; }
        int* failures;
        QPlainTextEdit* edit;
    };
    int failures = 1;
    setComponentCodeEditorFactoryForTests([&failures](QString code, bool) { return std::make_unique<FailingEditor>(&failures, code); });
    openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "old"}})}));
    chooseStore("s1");
    controller->selectComponent(0, "main", 0);
    settle();
    click(find<QPushButton>(QStringLiteral("customCodeEditor")));
    QPlainTextEdit* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
            if (e->toPlainText() == QStringLiteral("old") && e->isVisible())
                editor = e;
        return editor != nullptr;
    }));
    editor->setPlainText(QStringLiteral("export default () => <p>typed</p>;"));
    auto* apply = find<QPushButton>(QStringLiteral("componentCodeApply"));
    click(apply);
    ASSERT_TRUE(waitFor([&] {
        auto* error = find<QLabel>(QStringLiteral("componentCodeError"));
        return error && error->isVisible();
    }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("componentCodeError"))->text(),
              QStringLiteral("The code could not be read from the editor: Something went wrong, please try again."));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("export default () => <p>typed</p>;"));
    EXPECT_EQ(controller->selectedComponent()->code, std::optional<std::string>("old"));

    click(apply);
    ASSERT_TRUE(waitFor([&] {
        return controller->selectedComponent()->code == std::optional<std::string>("export default () => <p>typed</p>;");
    }));
    EXPECT_TRUE(waitFor([&] {
        auto* panel = find<QWidget>(QStringLiteral("componentCodePanel"));
        return !panel || !panel->isVisible();
    }));
}

TEST_F(PropertyPanelTest, SaveAndAiEditGoThroughTheirDialogs)
{
    openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "x"}, {"props", {{"p", 1}}}})}));
    controller->selectComponent(0, "main", 0);
    settle();
    int saves = 0;
    setSaveToLibraryForTests([&saves](QWidget*, TemplateEditorController*, QString) -> QCoro::Task<std::optional<selvo::TemplateComponent>> {
        ++saves;
        co_return selvo::TemplateComponent{.id = "lib1", .storeId = "s1", .userId = "u1", .title = "T"};
    });
    // No current store: nothing happens.
    click(find<QPushButton>(QStringLiteral("customSave")));
    settle();
    EXPECT_EQ(saves, 0);
    chooseStore("s1");
    click(find<QPushButton>(QStringLiteral("customSave")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Saved to library"); }));
    EXPECT_EQ(saves, 1);

    std::optional<AiComponentDialogRequest> asked;
    setAiComponentDialogForTests([&asked](QWidget*, AiComponentDialogRequest request) -> QCoro::Task<> {
        asked = std::move(request);
        co_return;
    });
    click(find<QPushButton>(QStringLiteral("customAiEdit")));
    settle();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->edit.currentCode, QStringLiteral("x"));
    EXPECT_EQ(asked->edit.currentProps["p"], Json(1));
    EXPECT_EQ(asked->controller, controller.get());
}

class ReferenceInspectorTest : public PropertyPanelTest {
public:
    void SetUp() override
    {
        PropertyPanelTest::SetUp();
        putLibrary({{"id", "own1"}, {"storeId", "s1"}, {"userId", "u1"}, {"title", "Promo banner"}, {"subtitle", "Our banner"},
                    {"code", "export default () => null"}, {"version", 3}, {"policy", "private"},
                    {"propsSchema", {{"headline", {{"name", "Headline"}, {"type", "string"}}}}},
                    {"propsDefault", {{"headline", "Sale"}}}});
        putLibrary({{"id", "far1"}, {"storeId", "s3"}, {"userId", "u2"}, {"title", "Trust badges"}, {"version", 1},
                    {"policy", "unlisted"}, {"propsSchema", ordered_json::object()},
                    {"slotsDefault", {{"body", {{{"type", "hero"}, {"props", {{"title", "x"}}}}}}}}});
    }
    void openReference(ordered_json placement, Language language = Language::en)
    {
        openPanel(ordered_json::array({placement}), 420, language);
        chooseStore("s1");
        controller->selectComponent(0, "main", 0);
        settle();
    }
    QString errorDetail() const
    {
        auto* label = find<QLabel>(QStringLiteral("referenceErrorDetail"));
        return label ? label->text() : QString();
    }
};

TEST_F(ReferenceInspectorTest, LoadFailuresAndRetry)
{
    openReference(panelNode("reference", "r0"));
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceError")); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("referenceErrorTitle"))->text(), QStringLiteral("Couldn't load components"));
    EXPECT_EQ(errorDetail(), QStringLiteral("Reference placement has no refId"));

    server().script("GET", "/template_components/own1", Answer::json(500, {{"message", "Down"}}), 1);
    openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 3}}));
    EXPECT_TRUE(waitFor([&] { return errorDetail() == QStringLiteral("Down"); }));
    click(find<QPushButton>(QStringLiteral("referenceRetry")));
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));
    EXPECT_EQ(server().requests("GET", "/template_components/own1").size(), 2u);
    EXPECT_EQ(find<QWidget>(QStringLiteral("referenceNewerBanner")), nullptr);  // v3 against v3
}

// A load or a fork that fails without the server's words shows the translated
// "Unknown error", never the client's own text.
TEST_F(ReferenceInspectorTest, AFailureWithoutTheServersWordsShowsUnknownError)
{
    const Answer wordless{.status = 502, .body = "<html>Bad gateway</html>", .contentType = "text/html"};
    server().script("GET", "/template_components/far1", wordless, 1);
    openReference(panelNode("reference", "r1", {{"refId", "far1"}, {"refVersion", 1}}), Language::fr);
    EXPECT_TRUE(waitFor([&] { return !errorDetail().isEmpty(); }));
    EXPECT_EQ(errorDetail(), QStringLiteral("Erreur inconnue"));
    click(find<QPushButton>(QStringLiteral("referenceRetry")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));

    server().script("POST", "/template_components/far1/fork", wordless, 1);
    click(find<QPushButton>(QStringLiteral("referenceFork")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Échec du fork : Erreur inconnue"); })) << floating().toStdString();
}

TEST_F(ReferenceInspectorTest, NewerVersionBannerAndUpdate)
{
    openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 2}, {"props", {{"headline", "Sale"}}}}));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("referenceNewerText")); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("referenceNewerText"))->text(), QStringLiteral("A newer version (v3) is available."));
    EXPECT_EQ(find<QLabel>(QStringLiteral("referenceSourceOrigin"))->text(), QStringLiteral("Owned · v3"));
    // Props over the library defaults; Reset is off without overrides.
    EXPECT_EQ(find<PropertyField>(QStringLiteral("propertyField_headline"))->findChild<QLineEdit*>(QStringLiteral("propertyInput"))->text(),
              QStringLiteral("Sale"));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("referenceReset"))->isEnabled());
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("referenceUpdate")));
    EXPECT_EQ(controller->selectedComponent()->refVersion, std::optional<std::int64_t>(3));
    EXPECT_TRUE(waitFor([&] { return !server().requests("GET", "/template_components/own1").empty(); }));
}

TEST_F(ReferenceInspectorTest, ForkRetargetsTheMeantPlacementOrReportsTheFailure)
{
    // Placed with the library's default slots, under fresh instance ids.
    openReference(panelNode("reference", "r1", {{"refId", "far1"}, {"refVersion", 1},
                                                {"slots", {{"body", {panelNode("hero", "hero_placed_1", {{"props", {{"title", "x"}}}})}}}}}));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("referenceSourceOrigin"))->text(), QStringLiteral("Public · v1"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("referencePolicyBadge"))->text(), QStringLiteral("Unlisted (link only)"));
    // Untouched with the library's default slots: Reset is off.
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("referenceReset"))->isEnabled());

    server().script("POST", "/template_components/far1/fork", Answer::json(500, {{"message", "Nope"}}), 1);
    click(find<QPushButton>(QStringLiteral("referenceFork")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Fork failed: Nope"); }));
    EXPECT_EQ(controller->selectedComponent()->refId, std::optional<std::string>("far1"));

    click(find<QPushButton>(QStringLiteral("referenceFork")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Forked into your library"); }));
    const auto forks = server().requests("POST", "/template_components/far1/fork");
    ASSERT_EQ(forks.size(), 2u);
    EXPECT_EQ(ordered_json::parse(forks.back().body), ordered_json({{"storeId", "s1"}}));
    EXPECT_NE(controller->selectedComponent()->refId, std::optional<std::string>("far1"));
}

TEST_F(ReferenceInspectorTest, AiEditSourceSendsOnlyWhatHasAValueAndStampsTheVersion)
{
    openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 3}}));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));
    setAiComponentDialogForTests([](QWidget*, AiComponentDialogRequest request) -> QCoro::Task<> {
        EXPECT_EQ(request.controller, nullptr);
        EXPECT_EQ(request.edit.currentProps["headline"], Json("Sale"));
        AiComponentResult generated{.code = QStringLiteral("new code"),
                                       .propsSchema = Json::parse(R"({"a":{"type":"string"}})"),
                                       .props = Json::parse(R"({"a":"b"})"),
                                       .title = QStringLiteral("  Fresh  ")};
        auto task = request.onGenerated(std::move(generated));
        co_await std::move(task);
    });
    server().script("PUT", "/template_components/own1",
                    Answer::json(200, {{"id", "own1"}, {"storeId", "s1"}, {"userId", "u1"}, {"title", "Fresh"}, {"version", 4}}), 1);
    click(find<QPushButton>(QStringLiteral("referenceAiEditSource")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Saved to library"); }));
    const auto puts = server().requests("PUT", "/template_components/own1");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(ordered_json::parse(puts[0].body),
              ordered_json::parse(R"({"title":"Fresh","code":"new code","propsSchema":{"a":{"type":"string"}},"propsDefault":{"a":"b"}})"));
    EXPECT_EQ(controller->selectedComponent()->refVersion, std::optional<std::int64_t>(4));
}

// A teammate writes the library entry while the AI rewrites it: what the AI
// gave back as it was shown is not sent, so their change stays; a part they
// changed that the AI rewrote too refuses the save and shows the entry as stored.
TEST_F(ReferenceInspectorTest, AnAiEditSavesOverTheEntryAsStoredNow)
{
    openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 3}}));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));
    ordered_json written;  // what the teammate writes while the AI runs
    setAiComponentDialogForTests([&written](QWidget*, AiComponentDialogRequest request) -> QCoro::Task<> {
        ordered_json stored = server().item("template_components", "own1");
        stored.update(written);
        server().put("template_components", stored);
        // The AI kept the title, schema and defaults it was shown and rewrote the code.
        AiComponentResult generated{.code = request.edit.currentCode + QStringLiteral(" rewritten"),
                                    .propsSchema = request.edit.currentPropsSchema,
                                    .props = request.edit.currentProps,
                                    .title = QStringLiteral("Promo banner")};
        auto task = request.onGenerated(std::move(generated));
        co_await std::move(task);
    });
    written = {{"title", "Team banner"}, {"propsDefault", {{"headline", "Soldes"}}}};
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("referenceAiEditSource")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Saved to library"); }));
    const auto puts = server().requests("PUT", "/template_components/own1");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(ordered_json::parse(puts[0].body), ordered_json({{"code", "export default () => null rewritten"}}));
    const ordered_json kept = server().item("template_components", "own1");
    EXPECT_EQ(kept["title"], "Team banner");
    EXPECT_EQ(kept["propsDefault"], ordered_json({{"headline", "Soldes"}}));
    EXPECT_EQ(kept["code"], "export default () => null rewritten");

    // The code itself changed elsewhere meanwhile: nothing is sent, and the card shows it as stored.
    written = {{"code", "export default () => <b>team</b>"}};
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("referenceAiEditSource")));
    EXPECT_TRUE(waitFor([&] {
        return floating()
               == QStringLiteral("This library component was changed elsewhere while the AI rewrote it, so nothing was "
                                 "saved. Run the AI edit again on the saved version.");
    })) << floating().toStdString();
    EXPECT_TRUE(server().requests("PUT", "/template_components/own1").empty());
    EXPECT_EQ(server().item("template_components", "own1")["code"], "export default () => <b>team</b>");
}

// The reset question opened in French reads in English once the merchant
// switches while it is open.
TEST_F(ReferenceInspectorTest, TheResetQuestionFollowsALanguageSwitch)
{
    openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 2}, {"title", "Summer"},
                                                {"props", {{"headline", "Mine"}}}}),
                  Language::fr);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));
    click(find<QPushButton>(QStringLiteral("referenceReset")));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("referenceResetTitle")); }));
    const auto shown = [&] {
        return QStringList{find<QLabel>(QStringLiteral("referenceResetTitle"))->text(),
                           find<QLabel>(QStringLiteral("referenceResetMessage"))->text().left(14),
                           find<QPushButton>(QStringLiteral("confirmDialogConfirm"))->text()};
    };
    EXPECT_EQ(shown(), (QStringList{"Rétablir les valeurs de la bibliothèque ?", "Les propriétés", "Réinitialiser"}));
    selvo::testing::runTask(scope->setLanguage(Language::en));
    EXPECT_TRUE(waitFor([&] {
        return shown() == QStringList{"Reset to library defaults?", "Properties and", "Reset"};
    })) << shown().join(QLatin1Char('|')).toStdString();
    click(find<QPushButton>(QStringLiteral("confirmDialogCancel")));
    advance(400);
}

// Reset asks first: Cancel keeps the placement's values, Reset puts the
// library's back; Detach makes the placement a custom component of the
// library's code with its own values and title.
TEST_F(ReferenceInspectorTest, ResetAsksFirstAndDetachKeepsThePlacementsOwnValues)
{
    openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 2}, {"title", "Summer"},
                                                {"props", {{"headline", "Mine"}}}}));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceSourceCard")); }));
    const auto headline = [&] {
        auto* field = find<PropertyField>(QStringLiteral("propertyField_headline"));
        return field ? field->findChild<QLineEdit*>(QStringLiteral("propertyInput")) : nullptr;
    };
    ASSERT_TRUE(find<QPushButton>(QStringLiteral("referenceReset"))->isEnabled());
    click(find<QPushButton>(QStringLiteral("referenceReset")));
    ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("confirmDialogCancel")); }));
    click(find<QPushButton>(QStringLiteral("confirmDialogCancel")));
    advance(400);
    EXPECT_EQ(controller->selectedComponent()->props.dump(), R"({"headline":"Mine"})");
    EXPECT_EQ(headline()->text(), QStringLiteral("Mine"));

    click(find<QPushButton>(QStringLiteral("referenceReset")));
    ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("confirmDialogConfirm")); }));
    click(find<QPushButton>(QStringLiteral("confirmDialogConfirm")));
    EXPECT_TRUE(waitFor([&] { return floating() == QStringLiteral("Reset to library defaults"); }));
    EXPECT_EQ(controller->selectedComponent()->props.dump(), R"({"headline":"Sale"})");
    EXPECT_EQ(controller->selectedComponent()->refVersion, std::optional<std::int64_t>(3));
    EXPECT_TRUE(waitFor([&] { return headline() && headline()->text() == QStringLiteral("Sale"); }));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("referenceReset"))->isEnabled());

    headline()->setFocus();
    headline()->selectAll();
    QTest::keyClicks(headline(), QStringLiteral("Own"));
    settle();
    ASSERT_EQ(controller->selectedComponent()->props.dump(), R"({"headline":"Own"})");
    click(find<QPushButton>(QStringLiteral("referenceDetach")));
    settle();
    const std::optional<DocNode> detached = controller->selectedComponent();
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->type, "custom");
    EXPECT_EQ(detached->instanceId, std::optional<std::string>("r1"));
    EXPECT_EQ(detached->title, std::optional<std::string>("Summer"));
    EXPECT_EQ(detached->code, std::optional<std::string>("export default () => null"));
    EXPECT_EQ(detached->props.dump(), R"({"headline":"Own"})");

    // A prop the placement never had keeps the library's value the reference showed.
    openReference(panelNode("reference", "r2", {{"refId", "own1"}, {"refVersion", 3}, {"props", {{"note", "kept"}}}}));
    ASSERT_TRUE(waitFor([&] { return headline() && headline()->text() == QStringLiteral("Sale"); }));
    click(find<QPushButton>(QStringLiteral("referenceDetach")));
    settle();
    EXPECT_EQ(controller->selectedComponent()->type, "custom");
    EXPECT_EQ(controller->selectedComponent()->props.dump(), R"({"headline":"Sale","note":"kept"})");
}

TEST_F(ReferenceInspectorTest, Screenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openReference(panelNode("reference", "r1", {{"refId", "own1"}, {"refVersion", 2}, {"props", {{"headline", "Mine"}}}}), language);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("referenceNewerBanner")); }));
        settle();
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("inspector_reference_") + codeOf(language));
        openPanel(ordered_json::array({panelNode("grid", "g1", {{"children", {panelNode("hero", "h1", {{"title", "Inner"}})}}})}), 420, language);
        controller->selectChildPath(0, "main", 0, {0});
        settle();
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("inspector_properties_") + codeOf(language));
        openPanel(ordered_json::array({panelNode("custom", "c1", {{"code", "x"}})}), 420, language);
        controller->selectComponent(0, "main", 0);
        settle();
        click(find<QPushButton>(QStringLiteral("customAdvanced")));
        advance(300);
        find<QPlainTextEdit>(QStringLiteral("propsSchemaText"))->setPlainText(QStringLiteral("[]"));
        click(find<QPushButton>(QStringLiteral("propsSchemaApply")));
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("inspector_props_schema_") + codeOf(language));
        click(find<QPushButton>(QStringLiteral("propsSchemaCancel")));
        advance(300);
        click(find<QPushButton>(QStringLiteral("customCodeEditor")));
        advance(400);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("inspector_code_editor_") + codeOf(language));
        click(find<QPushButton>(QStringLiteral("componentCodeCancel")));
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui
