#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {
namespace {

TEST(SettingsSearchFilter, KeepsTextsContainingTheQueryWithCaseIgnored)
{
    const std::vector<QString> texts = {QStringLiteral("dz Algeria"), QStringLiteral("fr France"),
                                        QStringLiteral("ma Morocco"), QStringLiteral("Tunisia")};
    struct Case {
        const char* query;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3}},    // empty: everything, in order
        {"DZ", {0}},           {"alg", {0}}, {"ALG", {0}}, {"aLgEr", {0}},
        {"an", {1}},           // anywhere inside, not only at the start
        {"co", {2}},
        {" ", {0, 1, 2}},      // a space is a query, not nothing
        {"  ", {}},
        {"a", {0, 1, 2, 3}},   {"zz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filterSearchTexts(texts, QString::fromUtf8(c.query)), c.kept) << '"' << c.query << '"';
}

struct PickedCountry {
    QString code;
    QString name;
    bool operator==(const PickedCountry&) const = default;
};

class SharedSettingsWidgetsTest : public ui::testing::KitFixture {
protected:
    using Outcome = selvo::testing::TaskOutcome<std::optional<PickedCountry>>;

    void SetUp() override { open(1000, 700); }

    QCoro::Task<> openPicker(std::vector<PickedCountry> items, Outcome* outcome)
    {
        auto task = showSettingsSearchableListPanel<PickedCountry>(
            window.get(), QStringLiteral("Add Country"), std::move(items),
            [](const PickedCountry& c) { return c.code + QLatin1Char(' ') + c.name; },
            [](const PickedCountry& c) { return SettingsPickRow{c.code.toUpper(), false, c.name, c.code.toUpper()}; });
        return selvo::testing::awaitInto(std::move(task), outcome);
    }
    [[nodiscard]] SettingsSearchableListContent* picker() const
    {
        return window->findChild<SettingsSearchableListContent*>();
    }
    void search(const QString& text)
    {
        auto* field = picker()->searchField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }
    static std::vector<PickedCountry> countries()
    {
        return {{"dz", "Algeria"}, {"fr", "France"}, {"ma", "Morocco"}, {"tn", "Tunisia"}};
    }
};

TEST_F(SharedSettingsWidgetsTest, ThePickListFiltersOnEachKeystrokeAndAnswersTheRowTapped)
{
    Outcome outcome;
    auto running = openPicker(countries(), &outcome);
    advance(400);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(picker()->searchField()->hasFocus());
    search(QStringLiteral("R"));
    EXPECT_EQ(picker()->shown(), (std::vector<int>{0, 1, 2}));
    search(QStringLiteral("mOr"));
    EXPECT_EQ(picker()->shown(), (std::vector<int>{2}));
    shot(QStringLiteral("settings_pick_list_filtered"));

    QListView* list = picker()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, picker()->rowRect(0).center());
    advance(400);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.take(), (PickedCountry{"ma", "Morocco"}));
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(SharedSettingsWidgetsTest, ClosingThePickListAnswersNothingAndNoItemsShowNoResults)
{
    Outcome outcome;
    auto running = openPicker({}, &outcome);
    advance(400);
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->showsNoResults());
    EXPECT_TRUE(picker()->searchField()->isEnabled());
    shot(QStringLiteral("settings_pick_list_empty"));
    search(QStringLiteral("x"));
    EXPECT_TRUE(picker()->showsNoResults());
    QTest::keyClick(picker()->searchField(), Qt::Key_Escape);
    advance(400);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.take(), std::nullopt);

    // A search that leaves nothing shows the text; Enter then picks nothing.
    Outcome second;
    auto again = openPicker(countries(), &second);
    advance(400);
    EXPECT_TRUE(picker()->searchField()->text().isEmpty());  // nothing survives a closing
    search(QStringLiteral("   "));
    EXPECT_TRUE(picker()->showsNoResults());
    QTest::keyClick(picker()->searchField(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(second.done);
    search(QStringLiteral("tun"));
    QTest::keyClick(picker()->searchField(), Qt::Key_Return);
    advance(400);
    ASSERT_TRUE(second.done);
    EXPECT_EQ(second.take(), (PickedCountry{"tn", "Tunisia"}));
}

TEST_F(SharedSettingsWidgetsTest, PlaceholdersShowTheirButtonOnlyWithAnAction)
{
    int runs = 0;
    const auto count = [&runs] { ++runs; };
    struct Case {
        QString label;
        bool action;
        bool button;
    };
    const Case cases[] = {{QStringLiteral("Add"), true, true},
                          {QStringLiteral("Add"), false, false},
                          {QString(), true, false},
                          {QString(), false, false}};
    for (const Case& c : cases) {
        SettingsEmptyState empty(icons::rounded("public"), QStringLiteral("No countries added yet"), c.label,
                                 c.action ? std::function<void()>(count) : std::function<void()>{}, window.get());
        EXPECT_EQ(empty.actionButton() != nullptr, c.button) << c.label.toStdString() << c.action;
        if (empty.actionButton()) {
            empty.show();
            click(empty.actionButton());
        }
    }
    EXPECT_EQ(runs, 1);

    auto* error = new SettingsErrorState(QStringLiteral("Error"), count, window.get());
    error->show();
    ASSERT_NE(error->retryButton(), nullptr);
    EXPECT_EQ(error->retryButton()->text(), QStringLiteral("Retry"));
    click(error->retryButton());
    EXPECT_EQ(runs, 2);

    auto* add = new SettingsAddButton(QStringLiteral("Add Country"), {}, window.get());
    add->resize(400, 68);
    add->show();
    click(add);  // busy: looks the same, does nothing
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(runs, 2);
    add->setOnTap(count);
    click(add);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(runs, 4);
}

// A field's icon stands at the reading side of the form, also when its input
// is kept left to right (an e-mail in an Arabic form).
TEST_F(SharedSettingsWidgetsTest, AFieldsIconStandsAtTheReadingSideOfTheForm)
{
    for (Language language : {Language::ar, Language::en}) {
        for (bool keptLeftToRight : {false, true}) {
            open(600, 300, language);
            auto* column = new QVBoxLayout(window.get());
            auto* field = new SettingsTextField({.name = QStringLiteral("mail"), .label = QStringLiteral("E-mail"),
                                                 .icon = icons::rounded("mail")});
            if (keptLeftToRight)
                field->input()->setLayoutDirection(Qt::LeftToRight);
            column->addWidget(field);
            settle();
            QToolButton* icon = field->input()->findChild<QToolButton*>();
            ASSERT_TRUE(icon && icon->isVisible());
            const int centre = icon->geometry().center().x();
            const int middle = field->input()->width() / 2;
            if (language == Language::ar)
                EXPECT_GT(centre, middle) << "left to right kept: " << keptLeftToRight;
            else
                EXPECT_LT(centre, middle) << "left to right kept: " << keptLeftToRight;
        }
    }
}

TEST_F(SharedSettingsWidgetsTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        open(720, 720, language);
        auto* column = new QWidget(window.get());
        column->setGeometry(20, 20, 560, 680);
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(new SettingsEmptyState(icons::rounded("public"), QStringLiteral("No countries added yet"),
                                                 QStringLiteral("Add"), [] {}, column));
        layout->addWidget(new SettingsErrorState(QStringLiteral("Error"), [] {}, column));
        layout->addWidget(new SettingsAddButton(QStringLiteral("Add Country"), [] {}, column));
        column->show();
        shot(QStringLiteral("settings_list_controls_") + i18n::languageCode(language));
        Outcome outcome;
        auto running = openPicker(countries(), &outcome);
        advance(400);
        shot(QStringLiteral("settings_pick_list_") + i18n::languageCode(language));
        topRoute()->dismiss();
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
