#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_picker_sheet.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_time_button.h"
#include "selvo_deroruda/src/kit/widgets/date_range/preset_button.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>

#include <vector>

namespace selvo::ui {
namespace {

using testing::KitFixture;

QDateTime local(QDate day, QTime time)
{
    return QDateTime(day, time);
}

const QDateTime fixedNow = local(QDate(2026, 3, 11), QTime(10, 7, 33));

QString shortTime(QTime time)
{
    return QLocale(QLocale::English).toString(time, QLocale::ShortFormat);
}

class DateRangePickerTest : public KitFixture {
protected:
    DateRangePickerContent* openContent(std::optional<QDateTime> start = {}, std::optional<QDateTime> end = {})
    {
        DateRangePickerContent::Options options;
        options.initialStartDate = start;
        options.initialEndDate = end;
        options.onApply = [this](std::optional<DateTimeRange> range) { reports.push_back(range); };
        options.now = [] { return fixedNow; };
        auto* content = new DateRangePickerContent(std::move(options), window.get());
        content->setGeometry(0, 0, 400, 600);
        content->show();
        settle();
        return content;
    }

    [[nodiscard]] QString shown(const char* button) const
    {
        auto* b = find<DateTimeButton>(QString::fromLatin1(button));
        return b ? b->value() : QStringLiteral("<missing>");
    }

    [[nodiscard]] std::vector<int> selectedPresets() const
    {
        std::vector<int> selected;
        for (int i = 0; i < datePresetCount; ++i)
            if (find<PresetButton>(QStringLiteral("presetButton%1").arg(i))->isSelected())
                selected.push_back(i);
        return selected;
    }

    void pickDay(const char* button, QDate day)
    {
        click(find<DateTimeButton>(QString::fromLatin1(button)));
        auto* calendar = find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
        ASSERT_NE(calendar, nullptr);
        calendar->setSelectedDate(day);
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);
    }

    void pickTime(const char* button, QTime time)
    {
        click(find<DateTimeButton>(QString::fromLatin1(button)));
        auto* edit = find<QTimeEdit>(QStringLiteral("timePickerEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setTime(time);
        click(find<QPushButton>(QStringLiteral("pickerConfirm")));
        advance(400);
    }

    void press(const char* button) { click(find<QPushButton>(QString::fromLatin1(button))); }

    std::vector<std::optional<DateTimeRange>> reports;
};

TEST_F(DateRangePickerTest, InitialRangeIsShownAndAppliedWithWholeMinutes)
{
    openContent(local(QDate(2026, 3, 2), QTime(9, 15, 42)), local(QDate(2026, 3, 5), QTime(18, 30, 7)));
    EXPECT_EQ(shown("startDateButton"), QStringLiteral("2026/03/02"));
    EXPECT_EQ(shown("startTimeButton"), shortTime(QTime(9, 15)));
    EXPECT_EQ(shown("endDateButton"), QStringLiteral("2026/03/05"));
    EXPECT_EQ(shown("endTimeButton"), shortTime(QTime(18, 30)));
    EXPECT_TRUE(selectedPresets().empty());

    press("applyRangeButton");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0]);
    EXPECT_EQ(reports[0]->start, local(QDate(2026, 3, 2), QTime(9, 15, 0)));
    EXPECT_EQ(reports[0]->end, local(QDate(2026, 3, 5), QTime(18, 30, 59)));
}

TEST_F(DateRangePickerTest, WithoutRangeShowsPlaceholdersAndAppliesNothing)
{
    openContent();
    EXPECT_EQ(shown("startDateButton"), QStringLiteral("Select Date"));
    EXPECT_EQ(shown("endDateButton"), QStringLiteral("Select Date"));
    EXPECT_EQ(shown("startTimeButton"), QStringLiteral("Time"));
    EXPECT_EQ(shown("endTimeButton"), QStringLiteral("Time"));
    press("applyRangeButton");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0]);
}

// Without texts of its host the picker shows the kit's own, in the window's language.
TEST_F(DateRangePickerTest, TheKitsOwnTextsFollowTheLanguage)
{
    struct Case {
        Language language;
        QStringList texts;  // from, to, time, unset day, quick options, clear, apply, first and last preset
    } cases[] = {
        {Language::ar,
         {QStringLiteral("من - التاريخ"), QStringLiteral("إلى - التاريخ"), QStringLiteral("الوقت"), QStringLiteral("اختر التاريخ"),
          QStringLiteral("خيارات سريعة"), QStringLiteral("مسح"), QStringLiteral("تطبيق"), QStringLiteral("اليوم"),
          QStringLiteral("هذا الشهر")}},
        {Language::fr,
         {QStringLiteral("Du - Date"), QStringLiteral("Au - Date"), QStringLiteral("Heure"), QStringLiteral("Choisir une date"),
          QStringLiteral("Options rapides"), QStringLiteral("Effacer"), QStringLiteral("Appliquer"), QStringLiteral("Aujourd'hui"),
          QStringLiteral("Ce mois-ci")}},
        {Language::en,
         {QStringLiteral("From - Date"), QStringLiteral("To - Date"), QStringLiteral("Time"), QStringLiteral("Select Date"),
          QStringLiteral("Quick Options"), QStringLiteral("Clear"), QStringLiteral("Apply"), QStringLiteral("Today"),
          QStringLiteral("This Month")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        open(800, 600, c.language);
        openContent();
        const QStringList texts{find<DateTimeButton>(QStringLiteral("startDateButton"))->label(),
                                find<DateTimeButton>(QStringLiteral("endDateButton"))->label(),
                                find<DateTimeButton>(QStringLiteral("startTimeButton"))->label(),
                                shown("startDateButton"),
                                find<QLabel>(QStringLiteral("quickOptionsTitle"))->text(),
                                find<QPushButton>(QStringLiteral("clearRangeButton"))->text(),
                                find<QPushButton>(QStringLiteral("applyRangeButton"))->text(),
                                find<PresetButton>(QStringLiteral("presetButton0"))->label(),
                                find<PresetButton>(QStringLiteral("presetButton%1").arg(datePresetCount - 1))->label()};
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(DateRangePickerTest, DayPickerBoundsAndStartingDays)
{
    openContent(std::nullopt, local(QDate(2026, 2, 20), QTime(8, 0)));
    click(find<DateTimeButton>(QStringLiteral("startDateButton")));
    auto* calendar = find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), fixedNow.date());  // no start yet: today
    EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2027, 3, 11));
    calendar->setSelectedDate(QDate(2026, 1, 1));
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);
    EXPECT_EQ(shown("startDateButton"), QStringLiteral("Select Date"));  // cancelled: unchanged

    click(find<DateTimeButton>(QStringLiteral("endDateButton")));
    EXPECT_EQ(find<QCalendarWidget>(QStringLiteral("datePickerCalendar"))->selectedDate(), QDate(2026, 2, 20));
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);

    click(find<DateTimeButton>(QStringLiteral("startTimeButton")));
    auto* edit = find<QTimeEdit>(QStringLiteral("timePickerEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->time(), QTime(10, 7));  // no start time yet: the present time of day
    click(find<QPushButton>(QStringLiteral("pickerCancel")));
    advance(400);
    EXPECT_EQ(shown("startTimeButton"), QStringLiteral("Time"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DateRangePickerTest, CustomChoices)
{
    struct Case {
        const char* name;
        std::optional<QDate> startDay;
        std::optional<QTime> startTime;
        std::optional<QDate> endDay;
        std::optional<QTime> endTime;
        std::optional<DateTimeRange> expected;
    } cases[] = {
        {"only a start day", QDate(2026, 3, 2), {}, {}, {}, std::nullopt},
        {"days without times", QDate(2026, 3, 2), {}, QDate(2026, 3, 4), {},
         DateTimeRange{local(QDate(2026, 3, 2), QTime(0, 0, 0)), local(QDate(2026, 3, 4), QTime(23, 59, 59))}},
        {"days and times", QDate(2026, 3, 2), QTime(7, 45), QDate(2026, 3, 4), QTime(16, 20),
         DateTimeRange{local(QDate(2026, 3, 2), QTime(7, 45, 0)), local(QDate(2026, 3, 4), QTime(16, 20, 59))}},
        {"end before start", QDate(2026, 3, 9), {}, QDate(2026, 3, 1), QTime(12, 0),
         DateTimeRange{local(QDate(2026, 3, 1), QTime(12, 0, 0)), local(QDate(2026, 3, 9), QTime(23, 59, 59))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        DateRangePickerContent* content = openContent();
        if (c.startDay)
            pickDay("startDateButton", *c.startDay);
        if (c.startTime)
            pickTime("startTimeButton", *c.startTime);
        if (c.endDay)
            pickDay("endDateButton", *c.endDay);
        if (c.endTime)
            pickTime("endTimeButton", *c.endTime);
        EXPECT_TRUE(reports.empty());  // picking reports nothing by itself
        if (c.startDay) {
            EXPECT_EQ(shown("startDateButton"), c.startDay->toString(QStringLiteral("yyyy/MM/dd")));
        }
        press("applyRangeButton");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.expected);
        delete content;
    }
}

TEST_F(DateRangePickerTest, PresetReportsItsRangeAtOnceAndIsMarked)
{
    openContent();
    for (int i = 0; i < datePresetCount; ++i) {
        const auto preset = static_cast<DatePreset>(i);
        SCOPED_TRACE(datePresetLabel(preset).toStdString());
        reports.clear();
        click(find<PresetButton>(QStringLiteral("presetButton%1").arg(i)));
        const DateTimeRange expected = datePresetRange(preset, fixedNow);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], expected);  // seconds kept
        EXPECT_EQ(selectedPresets(), std::vector<int>{i});
        EXPECT_EQ(shown("startDateButton"), expected.start.toString(QStringLiteral("yyyy/MM/dd")));
        EXPECT_EQ(shown("endTimeButton"), shortTime(QTime(expected.end.time().hour(), expected.end.time().minute())));
    }
    // "Last 2 Hours" then Apply: the shown minutes, with Apply's seconds
    click(find<PresetButton>(QStringLiteral("presetButton1")));
    reports.clear();
    press("applyRangeButton");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (DateTimeRange{local(QDate(2026, 3, 11), QTime(8, 7, 0)),
                                         local(QDate(2026, 3, 11), QTime(10, 7, 59))}));
}

TEST_F(DateRangePickerTest, ChangingADayOrATimeAfterAPresetRemovesTheMark)
{
    const std::vector<std::pair<const char*, bool>> changes = {
        {"startDateButton", true}, {"endDateButton", true}, {"startTimeButton", false}, {"endTimeButton", false}};
    for (const auto& [button, isDay] : changes) {
        SCOPED_TRACE(button);
        DateRangePickerContent* content = openContent();
        click(find<PresetButton>(QStringLiteral("presetButton4")));
        ASSERT_EQ(content->selectedPresetIndex(), 4);
        if (isDay)
            pickDay(button, QDate(2026, 3, 1));
        else
            pickTime(button, QTime(6, 30));
        EXPECT_EQ(content->selectedPresetIndex(), -1);
        EXPECT_TRUE(selectedPresets().empty());
        delete content;
    }
}

TEST_F(DateRangePickerTest, ClearEmptiesEverythingAndReportsNothing)
{
    DateRangePickerContent* content =
        openContent(local(QDate(2026, 3, 2), QTime(9, 15)), local(QDate(2026, 3, 5), QTime(18, 30)));
    click(find<PresetButton>(QStringLiteral("presetButton0")));
    reports.clear();
    press("clearRangeButton");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0]);
    EXPECT_EQ(content->selectedPresetIndex(), -1);
    EXPECT_EQ(shown("startDateButton"), QStringLiteral("Select Date"));
    EXPECT_EQ(shown("endDateButton"), QStringLiteral("Select Date"));
    EXPECT_EQ(shown("startTimeButton"), QStringLiteral("Time"));
    EXPECT_EQ(shown("endTimeButton"), QStringLiteral("Time"));
    press("applyRangeButton");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1]);  // the old range does not come back
}

// --- the sheet ---

using DatePickerSheetTest = KitFixture;

struct PendingChoice {
    std::optional<std::optional<AppliedDateRange>> result;
    QCoro::Task<> task;
};

QCoro::Task<> runSheet(QWidget* context, PendingChoice* pending, std::optional<QDateTime> start = {},
                       std::optional<QDateTime> end = {})
{
    DateRangePickerContent::Options options;
    options.initialStartDate = start;
    options.initialEndDate = end;
    options.now = [] { return fixedNow; };
    auto shown = showDateRangePickerSheet(context, std::move(options));
    pending->result = co_await shown;
}

void openSheet(QWidget* context, PendingChoice& pending)
{
    pending.task = runSheet(context, &pending);
}

TEST_F(DatePickerSheetTest, OpensAtAShareOfTheWindowHeightByWidth)
{
    struct Case {
        int width;
        int height;
        int expected;
    } cases[] = {{400, 800, 720}, {599, 1000, 900}, {600, 1000, 700}, {1200, 800, 560}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        open(c.width, c.height);
        PendingChoice pending;
        openSheet(window.get(), pending);
        advance(300);
        auto* sheet = find<DatePickerSheet>(QStringLiteral("datePickerSheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->height(), c.expected);
        EXPECT_EQ(sheet->geometry().bottom(), c.height - 1);
        EXPECT_EQ(sheet->width(), c.width);
        topRoute()->dismiss();
        advance(300);
        ASSERT_TRUE(pending.result);
        EXPECT_FALSE(*pending.result);
    }
}

TEST_F(DatePickerSheetTest, DraggingStaysWithinItsExtentsAndFarDownDismisses)
{
    open(400, 800);
    PendingChoice pending;
    openSheet(window.get(), pending);
    advance(300);
    auto* sheet = find<DatePickerSheet>(QStringLiteral("datePickerSheet"));
    QWidget* handle = find<QWidget>(QStringLiteral("datePickerSheetHandle"));
    ASSERT_NE(handle, nullptr);
    auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(handle->mapToGlobal(at)), Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(handle, &event);
    };
    auto drag = [&](int dy) {
        const QPoint grip = handle->rect().center();
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(0, dy), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grip + QPoint(0, dy), Qt::NoButton);
        settle();
    };
    drag(-500);
    EXPECT_EQ(sheet->height(), 760);  // 95 %
    drag(410);  // 50 px below the lowest height: springs back
    EXPECT_EQ(sheet->height(), 400);  // 50 %
    EXPECT_FALSE(pending.result);
    drag(300);
    advance(300);
    ASSERT_TRUE(pending.result);
    EXPECT_FALSE(*pending.result);
}

TEST_F(DatePickerSheetTest, FirstReportClosesTheSheet)
{
    PendingChoice pending;
    openSheet(window.get(), pending);
    advance(300);
    click(find<PresetButton>(QStringLiteral("presetButton0")));
    advance(300);
    ASSERT_TRUE(pending.result);
    ASSERT_TRUE(*pending.result);
    EXPECT_EQ((*pending.result)->range, datePresetRange(DatePreset::today, fixedNow));
    EXPECT_EQ(find<DatePickerSheet>(QStringLiteral("datePickerSheet")), nullptr);

    PendingChoice cleared;
    openSheet(window.get(), cleared);
    advance(300);
    click(find<QPushButton>(QStringLiteral("clearRangeButton")));
    advance(300);
    ASSERT_TRUE(cleared.result);
    ASSERT_TRUE(*cleared.result);  // reported, with no range
    EXPECT_FALSE((*cleared.result)->range);
}

TEST_F(DatePickerSheetTest, TheSheetClosesWithTheWidgetItWasOpenedFor)
{
    auto* owner = new QWidget(window.get());
    owner->show();
    PendingChoice pending;
    openSheet(owner, pending);
    advance(300);
    ASSERT_NE(find<DatePickerSheet>(QStringLiteral("datePickerSheet")), nullptr);
    delete owner;
    advance(300);
    ASSERT_TRUE(pending.result);
    EXPECT_FALSE(*pending.result);
    EXPECT_EQ(find<DatePickerSheet>(QStringLiteral("datePickerSheet")), nullptr);
}

// In a low window the range's upper part scrolls and its buttons row stays in
// sight, inside the window, in either reading direction: in the sheet and in
// the pop-up under a filter chip.
TEST_F(DatePickerSheetTest, ItsButtonsStayInSightInALowWindow)
{
    enum class Shown { sheet, popUp };
    const QSize sizes[] = {QSize(1024, 600), QSize(1024, 420), QSize(480, 360)};
    for (Shown shown : {Shown::sheet, Shown::popUp}) {
        for (Language language : {Language::en, Language::ar}) {
            for (QSize size : sizes) {
                SCOPED_TRACE((shown == Shown::sheet ? "sheet " : "pop-up ") + i18n::languageCode(language).toStdString()
                             + " " + std::to_string(size.height()));
                open(size.width(), size.height(), language);
                PendingChoice pending;
                MenuController controller;
                if (shown == Shown::sheet) {
                    openSheet(window.get(), pending);
                } else {
                    DateRangePickerContent::Options options;
                    options.now = [] { return fixedNow; };
                    auto* content = new DateRangePickerContent(std::move(options));
                    content->setFixedWidth(360);
                    auto* menu = new Menu(new QPushButton(QStringLiteral("Date")), content, &controller, window.get());
                    menu->setGeometry(20, 100, 120, 40);
                    menu->show();
                    controller.open();
                }
                advance(300);
                for (const char* name : {"applyRangeButton", "clearRangeButton"}) {
                    auto* button = find<QPushButton>(QString::fromLatin1(name));
                    ASSERT_NE(button, nullptr);
                    const QRect inWindow(button->mapTo(window.get(), QPoint(0, 0)), button->size());
                    EXPECT_TRUE(window->rect().contains(inWindow)) << name;
                    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name;
                }
                // The presets below the fold are reached by scrolling the part above the buttons.
                auto* last = find<PresetButton>(QStringLiteral("presetButton%1").arg(datePresetCount - 1));
                auto* upper = find<QScrollArea>(QStringLiteral("dateRangeScroll"));
                ASSERT_NE(upper, nullptr);
                upper->ensureWidgetVisible(last);
                settle();
                EXPECT_FALSE(last->visibleRegion().isEmpty());
                if (shown == Shown::sheet)
                    topRoute()->dismiss();
                controller.close();
                advance(300);
                window.reset();
            }
        }
    }
}

// With SCREENSHOT_DIR set, pictures of the sheet for a person to look at.
TEST_F(DatePickerSheetTest, GalleryScreenshots)
{
    for (Language language : {Language::en, Language::ar}) {
        for (QSize size : {QSize(420, 860), QSize(900, 700)}) {
            open(size.width(), size.height(), language);
            PendingChoice pending;
            pending.task = runSheet(window.get(), &pending, local(QDate(2026, 3, 2), QTime(9, 15)),
                                    local(QDate(2026, 3, 5), QTime(18, 30)));
            advance(300);
            shot(QStringLiteral("date_range_sheet_%1_%2").arg(i18n::languageCode(language)).arg(size.width()));
            topRoute()->dismiss();
            advance(300);
        }
        open(420, 700, language);
        DateRangePickerContent::Options options;
        options.now = [] { return fixedNow; };
        auto* content = new DateRangePickerContent(std::move(options), window.get());
        content->setGeometry(10, 10, 400, 600);
        content->show();
        settle();
        click(find<PresetButton>(QStringLiteral("presetButton5")));
        shot(QStringLiteral("date_range_content_preset_%1").arg(i18n::languageCode(language)));
    }
}

}  // namespace
}  // namespace selvo::ui
