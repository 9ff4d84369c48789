#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/storefront/schema_props/schema_props_form.h"

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <nlohmann/json.hpp>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

TEST(SchemaPropsOrder, SimpleFirstThenCompoundEachInSchemaOrder)
{
    const Json schema = Json::parse(
        R"({"o":{"type":"object"},"s":{"type":"string"},"a":{"type":"array"},"n":{},"bad":5,"t":{"type":"text"}})");
    EXPECT_EQ(SchemaPropsForm::shownOrder(schema), (QStringList{"s", "n", "t", "o", "a"}));
    EXPECT_TRUE(SchemaPropsForm::shownOrder(Json::object()).isEmpty());
}

TEST(PropertyColour, ValuesReadAsArgb)
{
    const struct {
        const char* value;
        quint32 argb;
    } cases[] = {{"4294901760", 0xFFFF0000}, {"\"4294901760\"", 0xFFFF0000}, {"\"0xff00ff00\"", 0xFF00FF00},
                 {"\"#FF0000\"", 0xFFFF0000}, {"null", 0xFFFFFFFF},         {"true", 0xFFFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(propColorValue(Json::parse(c.value)), c.argb) << c.value;
}

class SchemaPropsFormTest : public testing::KitFixture {
public:
    SchemaPropsForm* form(const char* schema, const char* values)
    {
        auto* made = new SchemaPropsForm(Json::parse(schema), Json::parse(values),
                                         [this](const QString& key, const Json& value) {
                                             edits.emplace_back(key, value.dump());
                                         },
                                         window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(made);
        made->show();
        settle();
        return made;
    }
    std::vector<std::pair<QString, std::string>> edits;
};

TEST_F(SchemaPropsFormTest, EachControlReportsOnlyItsOwnKey)
{
    auto* shown = form(R"({"title":{"name":"Title"},"count":{"type":"number"},"on":{"type":"boolean"},
                           "city":{"tool":"select","selectOptions":[{"value":1,"label":"One"},{"value":2,"label":"Two"}]},
                           "tags":{"type":"array","items":{"type":"string"}}})",
                       R"({"title":"Vase","city":"9"})");
    auto* title = shown->findChild<QWidget*>(QStringLiteral("propertyField_title"))->findChild<QLineEdit*>();
    EXPECT_EQ(title->text(), "Vase");
    EXPECT_EQ(title->placeholderText(), "Enter Title");
    QTest::keyClicks(title, QStringLiteral("s"));
    title->clear();  // the clear button's effect
    auto* count = shown->findChild<QWidget*>(QStringLiteral("propertyField_count"))->findChild<QLineEdit*>();
    QTest::keyClicks(count, QStringLiteral("2.5"));
    QTest::keyClicks(count, QStringLiteral("x"));
    shown->findChild<QWidget*>(QStringLiteral("propertyField_on"))->findChild<QCheckBox*>()->setChecked(true);
    auto* city = shown->findChild<QWidget*>(QStringLiteral("propertyField_city"))->findChild<QComboBox*>();
    EXPECT_EQ(city->currentIndex(), -1);  // "9" matches no option
    city->activated(1);
    auto* tags = shown->findChild<QWidget*>(QStringLiteral("propertyField_tags"));
    EXPECT_NE(tags->findChild<QLabel*>(QStringLiteral("propertyNoItems")), nullptr);
    click(tags->findChild<QPushButton*>(QStringLiteral("propertyAdd")));
    const std::vector<std::pair<QString, std::string>> expected = {
        {"title", "\"Vases\""}, {"title", "null"},        {"count", "2.0"},  {"count", "2.0"},  {"count", "2.5"},
        {"count", "null"},      {"on", "true"},           {"city", "\"2\""}, {"tags", "[\"\"]"}};
    EXPECT_EQ(edits, expected);
}

TEST_F(SchemaPropsFormTest, ToolsFollowTheSchemaToolRules)
{
    // Names in any case, bounds from the tool options, a select tool's own options,
    // and a select without a tool when the definition lists options.
    auto* shown = form(R"({"size":{"type":"number","tool":"Slider","toolOptions":{"min":0,"max":10,"step":0.5}},
                           "fit":{"tool":{"type":"SELECT","options":["S",{"value":"m","name":"M"}]},"selectOptions":["x"]},
                           "mode":{"selectOptions":["a","b"]},
                           "other":{"tool":{"type":"foo"},"selectOptions":["a"]},
                           "broken":{"tool":"select","toolOptions":"x"}})",
                       R"({"size":4})");
    auto* slider = shown->findChild<QWidget*>(QStringLiteral("propertyField_size"))->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 20);
    EXPECT_EQ(slider->value(), 8);
    auto* fit = shown->findChild<QWidget*>(QStringLiteral("propertyField_fit"))->findChild<QComboBox*>();
    ASSERT_NE(fit, nullptr);
    ASSERT_EQ(fit->count(), 2);
    EXPECT_EQ(fit->itemText(1), "M");
    EXPECT_EQ(fit->itemData(1).toString(), "m");
    EXPECT_NE(shown->findChild<QWidget*>(QStringLiteral("propertyField_mode"))->findChild<QComboBox*>(), nullptr);
    EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("propertyField_other"))->findChild<QComboBox*>(), nullptr);
    EXPECT_NE(shown->findChild<QWidget*>(QStringLiteral("propertyField_broken"))->findChild<QLineEdit*>(), nullptr);
}

TEST_F(SchemaPropsFormTest, NestedObjectsWriteACopyWithTheirKey)
{
    auto* shown = form(R"({"box":{"type":"object","name":"Box","propsSchema":{"w":{"type":"number"},"label":{}}}})",
                       R"({"box":{"w":3,"label":"Top"}})");
    auto* group = shown->findChild<QWidget*>(QStringLiteral("propertyField_box"));
    auto* label = group->findChild<QWidget*>(QStringLiteral("propertyField_label"))->findChild<QLineEdit*>();
    label->clear();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].first, "box");
    EXPECT_EQ(edits[0].second, R"({"w":3})");
}

TEST_F(SchemaPropsFormTest, PickersWriteFixedTextsAndCancelWritesNothing)
{
    for (Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(800, 600, language);
        edits.clear();
        auto* shown = form(R"({"day":{"tool":"date"},"at":{"tool":"datetime"},"time":{"tool":"TIME"}})", R"({"time":"٠٩:٣٠"})");
        const auto pick = [shown](const char* key) {
            return shown->findChild<QWidget*>(QStringLiteral("propertyField_") + QLatin1String(key))
                ->findChild<QPushButton*>(QStringLiteral("propertyPick"));
        };
        // A stored locale text is shown as it stands.
        EXPECT_EQ(pick("time")->text(), QString::fromUtf8("٠٩:٣٠"));
        EXPECT_FALSE(pick("day")->text().isEmpty());  // "Pick a value" in the locale

        click(pick("day"));
        auto* calendar = find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
        EXPECT_EQ(calendar->minimumDate(), QDate(QDate::currentDate().year() - 10, 1, 1));
        calendar->setSelectedDate(QDate(2025, 3, 14));
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);

        click(pick("at"));
        find<QCalendarWidget>(QStringLiteral("datePickerCalendar"))->setSelectedDate(QDate(2025, 3, 14));
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);
        find<QTimeEdit>(QStringLiteral("timePickerEdit"))->setTime(QTime(9, 30));
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);

        click(pick("time"));
        find<QTimeEdit>(QStringLiteral("timePickerEdit"))->setTime(QTime(9, 30));
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);

        // A date chosen, then the time cancelled: nothing.
        click(pick("at"));
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);
        click(find<QPushButton>(QStringLiteral("pickerCancel")));
        advance(400);

        const std::vector<std::pair<QString, std::string>> expected = {
            {"day", "\"2025-03-14\""}, {"at", "\"2025-03-14T09:30:00.000\""}, {"time", "\"09:30\""}};
        EXPECT_EQ(edits, expected);
        EXPECT_EQ(pick("time")->text(), QStringLiteral("09:30"));
    }
}

TEST_F(SchemaPropsFormTest, ForeignSchemasStayEditable)
{
    // Nested groups 40 deep: the form still builds, groups past 32 are empty.
    std::string deep = R"({"type":"string"})";
    for (int i = 0; i < 40; ++i)
        deep = R"({"type":"object","propsSchema":{"n":)" + deep + "}}";
    auto* shown = form((std::string(R"({"deep":)") + deep + R"(,"odd":{"type":"object","propsSchema":{"a":5,"b":{"type":"string"}}},
        "named":{"name":7,"type":"string"},"flag":{"type":"boolean"}})").c_str(), R"({"flag":"yes"})");
    EXPECT_LE(shown->findChildren<PropertyField*>(QStringLiteral("propertyField_n")).size(), 32);
    auto* odd = shown->findChild<QWidget*>(QStringLiteral("propertyField_odd"));
    EXPECT_EQ(odd->findChild<QWidget*>(QStringLiteral("propertyField_a")), nullptr);  // not an object: skipped
    EXPECT_NE(odd->findChild<QWidget*>(QStringLiteral("propertyField_b")), nullptr);
    EXPECT_EQ(shown->findChild<PropertyField*>(QStringLiteral("propertyField_named"))->label(), QStringLiteral("named"));
    EXPECT_FALSE(shown->findChild<QWidget*>(QStringLiteral("propertyField_flag"))->findChild<QCheckBox*>()->isChecked());
}

}  // namespace
}  // namespace selvo::ui
