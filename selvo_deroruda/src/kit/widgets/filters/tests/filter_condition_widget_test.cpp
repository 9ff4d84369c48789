#include "selvo_deroruda/src/kit/widgets/filters/filter_condition_widget.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_value_inputs.h"
#include "selvo_deroruda/src/kit/widgets/filters/tests/filter_builder_test_support.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using braxo::QueryOperation;
using testing::chooseField;
using testing::chooseOperation;
using testing::KitFixture;
using testing::pickFromMenu;

std::vector<Json> texts(std::initializer_list<const char*> items)
{
    std::vector<Json> out;
    for (const char* item : items)
        out.emplace_back(std::string(item));
    return out;
}

class ConditionEditorTest : public KitFixture {
protected:
    FilterConditionWidget* mount(FilterCondition& condition)
    {
        auto* page = new QWidget(window.get());
        page->setGeometry(window->rect());
        auto* column = new QVBoxLayout(page);
        auto* row = new FilterConditionWidget(&condition, &config, page);
        column->addWidget(row);
        column->addStretch(1);
        page->show();
        settle();
        return row;
    }

    static QString caption(QWidget* row, const char* name)
    {
        auto* button = row->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return button ? button->text() : QStringLiteral("<none>");
    }
    static bool hintShown(QWidget* row) { return row->findChild<QWidget*>(QStringLiteral("conditionHint"))->isVisible(); }

    FilterBuilderConfig config = testing::ordersConfig();
};

TEST_F(ConditionEditorTest, NewConditionShowsPromptsAndTheHintOnlyOnceFieldAndOperationAreChosen)
{
    FilterCondition condition;
    auto* row = mount(condition);
    EXPECT_EQ(caption(row, "conditionFieldButton"), "Select Field");
    EXPECT_EQ(caption(row, "conditionOperationButton"), "Select Operation");
    EXPECT_NE(row->findChild<QLineEdit*>(QStringLiteral("conditionValueText")), nullptr);
    EXPECT_FALSE(hintShown(row));

    chooseField(row, QStringLiteral("name"));
    EXPECT_EQ(caption(row, "conditionFieldButton"), "Name");
    EXPECT_FALSE(condition.operation.has_value()) << "choosing a field chooses no operation";
    EXPECT_FALSE(hintShown(row));

    chooseOperation(row, QueryOperation::Contains);
    EXPECT_EQ(caption(row, "conditionOperationButton"), "Contains");
    EXPECT_TRUE(hintShown(row));
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("conditionHintText"))->text(), "Please enter a value");
}

TEST_F(ConditionEditorTest, TypingAListKeepsTheNonEmptyPartsAndTheSameInput)
{
    FilterCondition condition{.field = "name", .operation = QueryOperation::InList};
    auto* row = mount(condition);
    auto* edit = row->findChild<QLineEdit*>(QStringLiteral("conditionValueList"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("conditionValueListHelp"))->text(),
              "e.g., value1, value2, value3");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral(" a, ,b ,"));
    settle();
    EXPECT_EQ(condition.values, texts({"a", "b"}));
    EXPECT_FALSE(condition.value.has_value());
    EXPECT_FALSE(hintShown(row));
    // Keystrokes never rebuild the input: it keeps its focus and caret.
    EXPECT_EQ(row->findChild<QLineEdit*>(QStringLiteral("conditionValueList")), edit);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());

    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    settle();
    EXPECT_FALSE(condition.values.has_value());
    EXPECT_TRUE(hintShown(row));
}

TEST_F(ConditionEditorTest, SwitchingBetweenSingleAndListOperationsCarriesTheValue)
{
    FilterCondition condition{.field = "name", .operation = QueryOperation::Equals};
    auto* row = mount(condition);
    QTest::keyClicks(row->findChild<QLineEdit*>(QStringLiteral("conditionValueText")), QStringLiteral("x"));
    settle();

    chooseOperation(row, QueryOperation::InList);
    EXPECT_EQ(condition.values, texts({"x"}));
    EXPECT_FALSE(condition.value.has_value());
    ASSERT_NE(row->findChild<QLineEdit*>(QStringLiteral("conditionValueList")), nullptr);
    EXPECT_EQ(row->findChild<QLineEdit*>(QStringLiteral("conditionValueList"))->text(), "x");

    chooseOperation(row, QueryOperation::Equals);
    EXPECT_EQ(condition.value, Json("x"));
    EXPECT_FALSE(condition.values.has_value());
    EXPECT_EQ(row->findChild<QLineEdit*>(QStringLiteral("conditionValueText"))->text(), "x");
}

TEST_F(ConditionEditorTest, ChoosingAFieldKeepsASuitableOperationOrTakesTheFirstAndClearsTheValue)
{
    struct Case {
        const char* field;
        QueryOperation before;
        QueryOperation after;
        const char* input;
    };
    const Case cases[] = {
        {"paid", QueryOperation::Contains, QueryOperation::Equals, "conditionSwitch"},
        {"total", QueryOperation::GreaterThan, QueryOperation::GreaterThan, "conditionValueNumber"},
        {"created_at", QueryOperation::StartsWith, QueryOperation::Equals, "conditionDateButton"},
        {"tags", QueryOperation::Equals, QueryOperation::InList, "conditionChips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FilterCondition condition{.field = "name", .operation = c.before, .value = Json("true")};
        auto* row = mount(condition);
        chooseField(row, QString::fromLatin1(c.field));
        EXPECT_EQ(condition.field, std::string(c.field));
        EXPECT_EQ(condition.operation, c.after);
        EXPECT_FALSE(condition.value.has_value());
        EXPECT_FALSE(condition.values.has_value());
        auto* input = row->findChild<QWidget*>(QString::fromLatin1(c.input));
        ASSERT_NE(input, nullptr);
        if (auto* toggle = qobject_cast<QAbstractButton*>(input)) {
            EXPECT_FALSE(toggle->isChecked()) << "the switch starts off";
        }
        delete row->parentWidget();
    }
}

TEST_F(ConditionEditorTest, NumberInputDropsOtherCharactersAndKeepsText)
{
    FilterCondition condition{.field = "total", .operation = QueryOperation::GreaterThan};
    auto* row = mount(condition);
    auto* edit = row->findChild<QLineEdit*>(QStringLiteral("conditionValueNumber"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("12a.5"));
    settle();
    EXPECT_EQ(edit->text(), "12.5");
    EXPECT_EQ(condition.value, Json("12.5"));
    EXPECT_EQ(numberCharacters(QStringLiteral("-3,4x e5")), "-345");
}

TEST_F(ConditionEditorTest, SelectFieldOffersChipsUnderListsAndAMenuUnderEquals)
{
    FilterCondition condition{.field = "status", .operation = QueryOperation::Equals};
    auto* row = mount(condition);
    EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("conditionChips")), nullptr);
    EXPECT_EQ(caption(row, "conditionOptionButton"), "Value");
    pickFromMenu(row, QStringLiteral("conditionOptionButton"), QStringLiteral("conditionOptionMenu"),
         QStringLiteral("optionValue_accepted"));
    EXPECT_EQ(condition.value, Json("accepted"));
    EXPECT_EQ(caption(row, "conditionOptionButton"), "Accepted");

    chooseOperation(row, QueryOperation::InList);
    EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("conditionOptionButton")), nullptr);
    ASSERT_NE(row->findChild<QWidget*>(QStringLiteral("conditionChips")), nullptr);
    auto* accepted = row->findChild<QAbstractButton*>(QStringLiteral("optionChip_accepted"));
    ASSERT_NE(accepted, nullptr);
    EXPECT_TRUE(accepted->isChecked()) << "the value moved into the chosen set";
    click(row->findChild<QAbstractButton*>(QStringLiteral("optionChip_pending")));
    EXPECT_EQ(condition.values, texts({"accepted", "pending"}));
    EXPECT_EQ(row->valueText(), "accepted, pending");
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("chipsCount"))->text(), "(2)");
}

TEST_F(ConditionEditorTest, AllTurnsIntoClearAndClearLeavesNoValues)
{
    FilterCondition condition{.field = "tags", .operation = QueryOperation::InList, .values = texts({"shipped"})};
    auto* row = mount(condition);
    auto* all = row->findChild<QPushButton*>(QStringLiteral("chipsAllButton"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), "All");
    click(all);
    EXPECT_EQ(condition.values, texts({"shipped", "pending", "accepted"}));
    EXPECT_TRUE(condition.isValid());
    all = row->findChild<QPushButton*>(QStringLiteral("chipsAllButton"));
    EXPECT_EQ(all->text(), "Clear");
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("chipsCount"))->text(), "(3)");

    click(all);
    EXPECT_FALSE(condition.values.has_value());
    EXPECT_FALSE(condition.isValid());
    EXPECT_EQ(row->findChild<QPushButton*>(QStringLiteral("chipsAllButton"))->text(), "All");
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("chipsCount")), nullptr);
    EXPECT_TRUE(hintShown(row));
}

TEST_F(ConditionEditorTest, UnknownStoredFieldShowsItsKeyAndTheGeneralOperations)
{
    FilterCondition condition{.field = "legacy_key", .operation = QueryOperation::Like, .value = Json("a%")};
    auto* row = mount(condition);
    EXPECT_EQ(caption(row, "conditionFieldButton"), "legacy_key");
    EXPECT_EQ(caption(row, "conditionOperationButton"), "like") << "an untranslated operation shows its name";
    click(row->findChild<QAbstractButton*>(QStringLiteral("conditionOperationButton")));
    auto* menu = row->findChild<QMenu*>(QStringLiteral("conditionOperationMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList offered;
    for (QAction* action : menu->actions())
        offered.append(action->text());
    EXPECT_EQ(offered, QStringList({"Equals", "Not Equals", "Contains", "In List", "Not In", "Is Null", "Is Not Null"}));
    menu->close();
}

TEST_F(ConditionEditorTest, DateCaptionShowsAParsedValueOrValue)
{
    struct Case {
        const char* value;
        Language language;
        const char* caption;
    };
    const Case cases[] = {
        {"2026-03-04T09:41:00.000", Language::en, "Mar 4, 2026 9:41 AM"},
        {"2026-03-04 21:05", Language::en, "Mar 4, 2026 9:05 PM"},
        {"2026-03-04", Language::fr, "4 mars 2026 00:00"},
        {"next tuesday", Language::en, "Value"},
        {"", Language::en, "Value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateTimeCaption(QString::fromLatin1(c.value), c.language, QStringLiteral("Value")), c.caption)
            << c.value;
}

TEST_F(ConditionEditorTest, DatePickerThenTimePickerStoreALocalIsoText)
{
    FilterCondition condition{.field = "created_at", .operation = QueryOperation::GreaterThan, .value = Json("soon")};
    auto* row = mount(condition);
    EXPECT_EQ(caption(row, "conditionDateButton"), "Value");

    // Cancelling the date picker changes nothing.
    click(row->findChild<QAbstractButton*>(QStringLiteral("conditionDateButton")));
    auto* calendar = find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate()) << "an unreadable value starts today";
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);
    EXPECT_EQ(condition.value, Json("soon"));

    click(row->findChild<QAbstractButton*>(QStringLiteral("conditionDateButton")));
    find<QCalendarWidget>(QStringLiteral("datePickerCalendar"))->setSelectedDate(QDate(2026, 3, 9));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    auto* time = find<QTimeEdit>(QStringLiteral("timePickerEdit"));
    ASSERT_NE(time, nullptr);
    time->setTime(QTime(17, 5));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    EXPECT_EQ(condition.value, Json("2026-03-09T17:05:00.000"));
    EXPECT_EQ(caption(row, "conditionDateButton"), "Mar 9, 2026 5:05 PM");

    // The next picking starts from the stored moment.
    click(row->findChild<QAbstractButton*>(QStringLiteral("conditionDateButton")));
    EXPECT_EQ(find<QCalendarWidget>(QStringLiteral("datePickerCalendar"))->selectedDate(), QDate(2026, 3, 9));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    EXPECT_EQ(find<QTimeEdit>(QStringLiteral("timePickerEdit"))->time(), QTime(17, 5));
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);
    EXPECT_EQ(condition.value, Json("2026-03-09T17:05:00.000"));
}

TEST_F(ConditionEditorTest, APickSurvivesTheRowRedrawingItsInput)
{
    // The row redraws its value input (here on a language switch) while the
    // time picker is open; the chosen moment still reaches the condition.
    FilterCondition condition{.field = "created_at", .operation = QueryOperation::GreaterThan};
    auto* row = mount(condition);
    click(row->findChild<QAbstractButton*>(QStringLiteral("conditionDateButton")));
    find<QCalendarWidget>(QStringLiteral("datePickerCalendar"))->setSelectedDate(QDate(2026, 3, 9));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    auto* time = find<QTimeEdit>(QStringLiteral("timePickerEdit"));
    ASSERT_NE(time, nullptr);
    time->setTime(QTime(8, 30));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    EXPECT_EQ(condition.value, Json("2026-03-09T08:30:00.000"));
}

TEST_F(ConditionEditorTest, SwitchWritesTrueOrFalse)
{
    FilterCondition condition{.field = "paid", .operation = QueryOperation::Equals, .value = Json("TRUE")};
    auto* row = mount(condition);
    auto* toggle = row->findChild<QAbstractButton*>(QStringLiteral("conditionSwitch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    click(toggle);
    EXPECT_EQ(condition.value, Json("false"));
    click(row->findChild<QAbstractButton*>(QStringLiteral("conditionSwitch")));
    EXPECT_EQ(condition.value, Json("true"));
}

TEST_F(ConditionEditorTest, NarrowWindowPutsTheValueOnItsOwnLine)
{
    FilterCondition condition{.field = "name", .operation = QueryOperation::Equals};
    auto* row = mount(condition);
    auto* field = row->findChild<QWidget*>(QStringLiteral("conditionFieldButton"));
    auto* value = row->findChild<QWidget*>(QStringLiteral("conditionValueText"));
    EXPECT_TRUE(row->isWide());
    EXPECT_EQ(value->mapTo(row, QPoint()).y(), field->mapTo(row, QPoint()).y());
    EXPECT_GT(value->width(), field->width()) << "the value takes two shares";

    window->resize(420, 600);
    settle();
    EXPECT_FALSE(row->isWide());
    EXPECT_GT(value->mapTo(row, QPoint()).y(), field->y() + field->height() - 1);
    EXPECT_EQ(row->findChild<QLineEdit*>(QStringLiteral("conditionValueText")), value) << "arranged, not rebuilt";
}

TEST_F(ConditionEditorTest, TextsFollowTheLanguage)
{
    FilterCondition condition{.field = "total", .operation = QueryOperation::GreaterOrEqual};
    auto* row = mount(condition);
    EXPECT_EQ(caption(row, "conditionOperationButton"), "Greater Than or Equal");
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    EXPECT_EQ(caption(row, "conditionOperationButton"), "Supérieur ou égal à");
    EXPECT_EQ(row->findChild<QLineEdit*>(QStringLiteral("conditionValueNumber"))->placeholderText(), "Valeur");
}

}  // namespace
}  // namespace selvo::ui
