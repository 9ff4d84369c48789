#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"
#include "selvo_deroruda/i18n/app_locale.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimeEdit>

namespace selvo::ui {
namespace {

using testing::KitFixture;
using PickersTest = KitFixture;

// Starts the picker coroutine and keeps it alive while the test answers it.
template <typename T>
struct Pending {
    std::optional<std::optional<T>> result;
    QCoro::Task<> task;
};

TEST_F(PickersTest, DatePickerAnswersTheChosenDayOrNothing)
{
    const QDate first(2020, 1, 1);
    const QDate last(2027, 12, 15);
    Pending<QDate> pending;
    auto run = [&]() -> QCoro::Task<> { pending.result = co_await showDatePicker(window.get(), QDate(2026, 3, 4), first, last); };
    pending.task = run();
    settle();
    auto* calendar = find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 4));
    EXPECT_EQ(calendar->minimumDate(), first);
    EXPECT_EQ(calendar->maximumDate(), last);
    calendar->setSelectedDate(QDate(2026, 3, 9));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    ASSERT_TRUE(pending.result.has_value());
    EXPECT_EQ(*pending.result, QDate(2026, 3, 9));

    Pending<QDate> cancelled;
    auto again = [&]() -> QCoro::Task<> { cancelled.result = co_await showDatePicker(window.get(), {}, first, last); };
    cancelled.task = again();
    settle();
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);
    ASSERT_TRUE(cancelled.result.has_value());
    EXPECT_FALSE(cancelled.result->has_value());
}

TEST_F(PickersTest, TimePickerDropsSeconds)
{
    Pending<QTime> pending;
    auto run = [&]() -> QCoro::Task<> { pending.result = co_await showTimePicker(window.get(), QTime(9, 41, 30)); };
    pending.task = run();
    settle();
    auto* edit = find<QTimeEdit>(QStringLiteral("timePickerEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->time(), QTime(9, 41));
    edit->setTime(QTime(17, 5));
    click(find<QPushButton>(QStringLiteral("pickerConfirm")));
    advance(400);
    ASSERT_TRUE(pending.result.has_value());
    EXPECT_EQ(*pending.result, QTime(17, 5));
}

// Hours before minutes in every language: a window read from the right must
// not turn the box's sections round (17:05 shown as "05:17").
TEST_F(PickersTest, TheTimeReadsHoursFirstInArabic)
{
    // As the application formats in Arabic: its locale the default one.
    const QLocale before;
    QLocale::setDefault(i18n::formattingLocale(i18n::AppLocale::ar));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    open(800, 600, Language::ar);
    Pending<QTime> pending;
    auto run = [&]() -> QCoro::Task<> { pending.result = co_await showTimePicker(window.get(), QTime(17, 5)); };
    pending.task = run();
    settle();
    auto* edit = find<QTimeEdit>(QStringLiteral("timePickerEdit"));
    ASSERT_NE(edit, nullptr);
    auto* text = edit->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("17:05"));
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);
}

TEST_F(PickersTest, APickerClosesWithTheWidgetItWasOpenedFor)
{
    for (const bool date : {true, false}) {
        SCOPED_TRACE(date ? "date" : "time");
        auto* owner = new QWidget(window.get());
        owner->show();
        bool answered = false;
        bool gotValue = true;
        auto run = [&]() -> QCoro::Task<> {
            if (date)
                gotValue = (co_await showDatePicker(owner, QDate(2026, 3, 4), QDate(2020, 1, 1), QDate(2027, 1, 1)))
                               .has_value();
            else
                gotValue = (co_await showTimePicker(owner, QTime(9, 41))).has_value();
            answered = true;
        };
        QCoro::Task<> task = run();
        settle();
        ASSERT_TRUE(topRoute());
        delete owner;
        advance(400);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(gotValue);
        EXPECT_EQ(topRoute(), nullptr);
    }
}

}  // namespace
}  // namespace selvo::ui
