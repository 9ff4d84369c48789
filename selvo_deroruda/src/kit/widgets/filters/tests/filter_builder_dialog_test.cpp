#include "selvo_deroruda/src/kit/widgets/filters/filter_builder.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_dialog.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_condition_widget.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/tests/filter_builder_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using braxo::QueryOperation;
using testing::chooseField;
using testing::chooseOperation;
using testing::KitFixture;

using Outcome = std::optional<std::optional<FilterBuilderResult>>;

QCoro::Task<> openDialog(QWidget* context, FilterBuilderConfig config, Outcome* outcome)
{
    std::function<FilterBuilderResult(const FilterBuilderResult&)> identity = [](const FilterBuilderResult& r) {
        return r;
    };
    auto shown = FilterBuilderDialog::show<FilterBuilderResult>(context, std::move(config), std::move(identity));
    *outcome = co_await shown;
}

class FilterBuilderDialogTest : public KitFixture {
protected:
    FilterBuilderDialog* openBuilder(FilterBuilderConfig config = testing::ordersConfig())
    {
        m_task = openDialog(window.get(), std::move(config), &outcome);
        advance(300);
        return find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog"));
    }
    void typeName(const QString& text)
    {
        auto* name = find<QLineEdit>(QStringLiteral("filterNameField"));
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, text);
        settle();
    }
    void save()
    {
        click(find<QPushButton>(QStringLiteral("filterBuilderSave")));
        advance(300);
    }
    [[nodiscard]] QString shownError() const
    {
        auto* box = find<QWidget>(QStringLiteral("filterBuilderError"));
        return box && box->isVisible() ? box->findChild<QLabel*>(QStringLiteral("alertCardTitle"))->text() : QString();
    }
    // The editor that `card` holds (the root card when none is given).
    [[nodiscard]] QWidget* groupOf(QWidget* card) const
    {
        return (card ? card : find<QWidget>(QStringLiteral("filterRootCard")))
            ->findChild<QWidget*>(QStringLiteral("filterGroup"));
    }
    void typeValue(QWidget* row, const QString& text)
    {
        QTest::keyClicks(row->findChild<QLineEdit*>(QStringLiteral("conditionValueText")), text);
        settle();
    }

    Outcome outcome;
    QCoro::Task<> m_task;
};

TEST_F(FilterBuilderDialogTest, SaveRefusesABlankNameThenAGroupWithoutAValidCondition)
{
    FilterBuilderDialog* dialog = openBuilder();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("filterBuilderTitle"))->text(), "Create Advanced Filter");
    EXPECT_EQ(find<QLabel>(QStringLiteral("filterNameLabel"))->text(), "Filter Name");
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("filterNameField"))->placeholderText(), "e.g., Unpaid orders from Algiers");
    EXPECT_TRUE(shownError().isEmpty());

    save();
    EXPECT_EQ(shownError(), "Filter name is required");
    typeName(QStringLiteral("   "));
    save();
    EXPECT_EQ(shownError(), "Filter name is required");

    typeName(QStringLiteral("Unpaid"));
    save();
    EXPECT_EQ(shownError(), "At least one condition is required");

    // A condition without an operation, then one without a value.
    click(find<QPushButton>(QStringLiteral("addConditionButton")));
    QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
    ASSERT_NE(row, nullptr);
    chooseField(row, QStringLiteral("name"));
    save();
    EXPECT_EQ(shownError(), "At least one condition is required");
    chooseOperation(row, QueryOperation::Equals);
    save();
    EXPECT_EQ(shownError(), "At least one condition is required");
    EXPECT_FALSE(outcome.has_value()) << "the dialog stays open";
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("filterBuilderSave"))->isEnabled());

    // The error follows the language.
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    EXPECT_EQ(shownError(), "يجب إضافة شرط واحد على الأقل");
    EXPECT_EQ(find<QLabel>(QStringLiteral("filterBuilderTitle"))->text(), "إنشاء فلتر متقدم");
}

TEST_F(FilterBuilderDialogTest, AcceptsATrimmedNameAndAConditionThatOnlyANestedGroupHolds)
{
    openBuilder();
    typeName(QStringLiteral("  Unpaid orders  "));
    click(find<QPushButton>(QStringLiteral("addConditionButton")));  // stays empty
    click(find<QPushButton>(QStringLiteral("addGroupButton")));
    QWidget* card = find<QWidget>(QStringLiteral("nestedGroupCard"));
    ASSERT_NE(card, nullptr);
    click(card->findChild<QPushButton*>(QStringLiteral("addConditionButton")));
    QWidget* row = card->findChild<QWidget*>(QStringLiteral("filterConditionRow"));
    ASSERT_NE(row, nullptr);
    chooseField(row, QStringLiteral("name"));
    chooseOperation(row, QueryOperation::Equals);
    typeValue(row, QStringLiteral("x"));
    // A further group inside the nested one; left empty, it drops out of the query.
    click(card->findChild<QPushButton*>(QStringLiteral("addGroupButton")));
    EXPECT_EQ(card->findChildren<QWidget*>(QStringLiteral("nestedGroupCard")).size(), 1);

    save();
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(outcome->has_value());
    const FilterBuilderResult& result = **outcome;
    EXPECT_EQ(result.name, "Unpaid orders");
    const braxo::ApiQueryFilteringGroup& root = result.query.filtering;
    EXPECT_EQ(root.condition, braxo::FilterConditionType::And);
    EXPECT_TRUE(root.filters.empty());
    ASSERT_EQ(root.groups.size(), 1U);
    EXPECT_EQ(root.groups[0], braxo::and_({braxo::ApiQueryFilter{.field = "name", .operation = QueryOperation::Equals,
                                                                 .value = Json("x")}}));
}

TEST_F(FilterBuilderDialogTest, CancelBarrierAndEscapeCloseWithNothing)
{
    struct Case {
        const char* how;
        std::function<void(FilterBuilderDialogTest&)> close;
    };
    const Case cases[] = {
        {"cancel", [](FilterBuilderDialogTest& t) { t.click(t.find<QPushButton>(QStringLiteral("filterBuilderCancel"))); }},
        {"barrier", [](FilterBuilderDialogTest& t) { QTest::mouseClick(t.topRoute(), Qt::LeftButton, {}, QPoint(3, 3)); }},
        {"escape", [](FilterBuilderDialogTest& t) { QTest::keyClick(t.topRoute(), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        outcome.reset();
        openBuilder();
        typeName(QStringLiteral("Kept nowhere"));
        c.close(*this);
        advance(400);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->has_value());
        EXPECT_EQ(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog")), nullptr);
    }
}

TEST_F(FilterBuilderDialogTest, SubmitFailureShowsItsTextAndKeepsTheDialogOpen)
{
    std::function<int(const FilterBuilderResult&)> failing = [](const FilterBuilderResult&) -> int {
        throw std::runtime_error("store is read-only");
    };
    auto run = [&]() -> QCoro::Task<> { co_await FilterBuilderDialog::show<int>(window.get(), testing::ordersConfig(), failing); };
    QCoro::Task<> task = run();
    advance(300);
    auto* dialog = find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog"));
    typeName(QStringLiteral("Big"));
    click(find<QPushButton>(QStringLiteral("addConditionButton")));
    QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
    chooseField(row, QStringLiteral("name"));
    chooseOperation(row, QueryOperation::IsNotNull);
    save();
    EXPECT_EQ(shownError(), "store is read-only");
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_FALSE(topRoute()->isCompleted());
}

class FilterBuilderViewTest : public KitFixture {
protected:
    FilterBuilder* mount(FilterBuilderConfig config, const std::optional<FilterGroup>& initial)
    {
        auto* page = new QWidget(window.get());
        page->setGeometry(window->rect());
        auto* column = new QVBoxLayout(page);
        auto* builder = new FilterBuilder(std::move(config), initial, QStringLiteral("Mine"), page);
        column->addWidget(builder);
        page->show();
        settle();
        return builder;
    }
};

TEST_F(FilterBuilderViewTest, EditsACopyAndKeepsEachRowOnItsConditionAfterARemoval)
{
    const FilterGroup initial{.filters = {
                                  FilterCondition{.field = "name", .operation = QueryOperation::Equals, .value = Json("a")},
                                  FilterCondition{.field = "name", .operation = QueryOperation::Contains, .value = Json("b")},
                              }};
    const FilterGroup untouched = initial;
    FilterBuilder* builder = mount(testing::ordersConfig(), initial);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("filterNameField"))->text(), "Mine");

    QList<FilterConditionWidget*> rows = builder->findChildren<FilterConditionWidget*>();
    ASSERT_EQ(rows.size(), 2);
    QTest::keyClicks(rows[1]->findChild<QLineEdit*>(QStringLiteral("conditionValueText")), QStringLiteral("c"));
    click(find<QAbstractButton>(QStringLiteral("joinOrSegment")));
    click(rows[0]->findChild<QAbstractButton*>(QStringLiteral("conditionDelete")));

    rows = builder->findChildren<FilterConditionWidget*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->findChild<QLineEdit*>(QStringLiteral("conditionValueText"))->text(), "bc");
    const FilterGroup& edited = builder->state().root();
    ASSERT_EQ(edited.filters.size(), 1U);
    EXPECT_EQ(edited.filters[0].operation, QueryOperation::Contains);
    EXPECT_EQ(edited.filters[0].value, Json("bc"));
    EXPECT_FALSE(edited.isAnd);
    // Typing into the row that moved up edits the condition that moved up.
    QTest::keyClicks(rows[0]->findChild<QLineEdit*>(QStringLiteral("conditionValueText")), QStringLiteral("d"));
    EXPECT_EQ(builder->state().root().filters[0].value, Json("bcd"));
    EXPECT_EQ(initial, untouched);
}

TEST_F(FilterBuilderViewTest, AddGroupIsOfferedWhileTheNestingLimitAllows)
{
    struct Case {
        int maxDepth;
        int levelsWithAddGroup;  // counted from the root, up to 3
    };
    const Case cases[] = {{2, 2}, {3, 3}, {0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDepth);
        FilterBuilder* builder = mount(testing::ordersConfig(c.maxDepth), std::nullopt);
        QWidget* group = builder->findChild<QWidget*>(QStringLiteral("filterGroup"));
        int levels = 0;
        for (int depth = 0; depth < 3 && group; ++depth) {
            auto* add = group->findChild<QPushButton*>(QStringLiteral("addGroupButton"), Qt::FindDirectChildrenOnly);
            if (!add)
                break;
            ++levels;
            click(add);
            QWidget* card = group->findChild<QWidget*>(QStringLiteral("nestedGroupCard"));
            group = card ? card->findChild<QWidget*>(QStringLiteral("filterGroup")) : nullptr;
        }
        EXPECT_EQ(levels, c.levelsWithAddGroup);
        delete builder->parentWidget();
        settle();
    }
}

TEST_F(FilterBuilderViewTest, GalleryScreenshots)
{
    const FilterGroup initial{
        .filters = {FilterCondition{.field = "name", .operation = QueryOperation::Contains, .value = Json("Karim")},
                    FilterCondition{.field = "status", .operation = QueryOperation::InList,
                                    .values = std::vector<Json>{Json("pending"), Json("shipped")}},
                    FilterCondition{.field = "created_at", .operation = QueryOperation::GreaterOrEqual,
                                    .value = Json("2026-03-04T09:41:00.000")}},
        .groups = {FilterGroup{.isAnd = false,
                               .filters = {FilterCondition{.field = "total", .operation = QueryOperation::GreaterThan},
                                           FilterCondition{.field = "paid", .operation = QueryOperation::Equals,
                                                           .value = Json("true")}}}}};
    struct Case {
        const char* name;
        Language language;
        int width;
    };
    const Case cases[] = {{"filter_builder_en", Language::en, 900},
                          {"filter_builder_ar", Language::ar, 900},
                          {"filter_builder_narrow_fr", Language::fr, 440}};
    for (const Case& c : cases) {
        open(c.width, c.width < 500 ? 1040 : 820, c.language);
        mount(testing::ordersConfig(), initial);
        shot(QString::fromLatin1(c.name));
    }
}

// The row's 1:1:2 shares ignore the drop-downs' own sizes: their captions
// ("Select Operation", "Sélectionner l'opération") must still be whole, and
// the dialog, in a window tall enough, holds its rows without scrolling; its
// texts are of the window's language.
TEST_F(FilterBuilderDialogTest, DropDownCaptionsStayWholeAndTheDialogHoldsItsRowsAt1280x720)
{
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        SCOPED_TRACE(int(language));
        open(1280, 720, language);
        FilterBuilderDialog* dialog = openBuilder();
        ASSERT_NE(dialog, nullptr);
        // Cancel reads the window's language like the rest of the dialog.
        EXPECT_EQ(find<QPushButton>(QStringLiteral("filterBuilderCancel"))->text(),
                  language == Language::en   ? QStringLiteral("Cancel")
                  : language == Language::fr ? QStringLiteral("Annuler")
                                             : QStringLiteral("إلغاء"));
        for (int i = 0; i < 2; ++i)
            click(find<QPushButton>(QStringLiteral("addConditionButton")));
        advance(300);
        QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
        ASSERT_NE(row, nullptr);
        for (const char* name : {"conditionFieldButton", "conditionOperationButton"}) {
            auto* button = dynamic_cast<DropdownButton*>(row->findChild<QWidget*>(QString::fromLatin1(name)));
            ASSERT_NE(button, nullptr);
            EXPECT_GE(button->width(), button->sizeHint().width()) << name;
            // Whole-pixel metrics fell a fraction short of "Select Operation".
            // (The caption is drawn embedded in its own direction: the marks take no room.)
            QString shown = button->shownCaption();
            shown.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
            EXPECT_EQ(shown, button->text()) << name;
        }
        auto* body = find<QScrollArea>(QStringLiteral("filterBuilderBody"));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->verticalScrollBar()->maximum(), 0) << "the body scrolls in a dialog that could be taller";
        EXPECT_LE(dialog->height(), window->height());
        QTest::keyClick(dialog, Qt::Key_Escape);
        advance(300);
    }
}

TEST_F(FilterBuilderDialogTest, GalleryScreenshots)
{
    for (const Language language : {Language::en, Language::ar}) {
        open(800, 640, language);
        openBuilder();
        click(find<QPushButton>(QStringLiteral("addConditionButton")));
        QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
        chooseField(row, QStringLiteral("status"));
        chooseOperation(row, QueryOperation::Equals);
        save();
        shot(language == Language::en ? QStringLiteral("filter_builder_dialog_en")
                                      : QStringLiteral("filter_builder_dialog_ar"));
    }
}

}  // namespace
}  // namespace selvo::ui
