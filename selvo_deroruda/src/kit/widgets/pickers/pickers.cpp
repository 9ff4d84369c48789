#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The calendar's day names short where seven of them fit its width, else one
// letter each (Arabic's short names are its whole names).
class DayNamesFit final : public QObject {
public:
    explicit DayNamesFit(QCalendarWidget* calendar) : QObject(calendar), m_calendar(calendar)
    {
        calendar->installEventFilter(this);
    }
    void fit() const
    {
        const QFontMetrics metrics(m_calendar->font());
        int widest = 0;
        for (int day = 1; day <= 7; ++day)
            widest = std::max(widest, metrics.horizontalAdvance(m_calendar->locale().dayName(day, QLocale::ShortFormat)));
        const bool fits = 7 * (widest + 12) <= m_calendar->width();
        m_calendar->setHorizontalHeaderFormat(fits ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_calendar && (event->type() == QEvent::Resize || event->type() == QEvent::LocaleChange))
            fit();
        return false;
    }

private:
    QCalendarWidget* m_calendar;
};

// A card with `body` and a Cancel / Confirm row; Confirm closes the route
// with what `value` reads at that moment.
template <typename T>
DialogRoute* openPickerRoute(QWidget* context, QWidget* body, std::function<T()> value, const QString& name)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* card = new SelvoCard(SelvoCard::Options{theme.colors.surfaceContainerHigh, 28, QColor(Qt::transparent)});
    card->setObjectName(name);
    auto* column = card->contentLayout();
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    column->addWidget(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton;
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton;
    showWording(confirm, kitWording(&KitTexts::confirm), context);
    confirm->setObjectName(QStringLiteral("pickerConfirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
    markMainAction(confirm);  // Enter in the time box confirms, as a day's Enter does
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);

    auto* route = new DialogRoute(Route::Options{}, card);
    route->setObjectName(name + QStringLiteral("Route"));
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route, value = std::move(value)] {
        if (!route->isCompleted())
            route->close(value());
    });
    dismissWhenGone(route, context);  // it goes with the widget it was opened for
    route->open(OverlayHost::of(context));
    return route;
}

}  // namespace

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QDate initial, QDate first, QDate last)
{
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial.isValid() ? initial : QDate::currentDate());
    calendar->setMinimumSize(320, 260);
    // Its columns no narrower than their texts: the header's own minimum is the
    // font's widest glyph (the bundled font's is some 100 px), which asked 763 px
    // of a week and left three days in a narrow window.
    if (auto* days = calendar->findChild<QTableView*>())
        days->horizontalHeader()->setMinimumSectionSize(24);
    new DayNamesFit(calendar);
    // Month and day names in the interface language, also after a switch while it is open.
    showInLanguage(calendar, context, [calendar](const i18n::Translations& texts) {
        calendar->setLocale(i18n::formattingLocale(texts.locale()));
    });
    DialogRoute* route = openPickerRoute<QDate>(
        context, calendar, [calendar] { return calendar->selectedDate(); }, QStringLiteral("datePicker"));
    // A double click or Enter on a day confirms it, as in the platform's own picker.
    QObject::connect(calendar, &QCalendarWidget::activated, route, [route](QDate day) {
        if (!route->isCompleted())
            route->close(day);
    });
    auto completion = route->result<QDate>();
    co_return co_await completion;
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget* context, QTime initial)
{
    auto* edit = new QTimeEdit;
    edit->setObjectName(QStringLiteral("timePickerEdit"));
    // Read from the right, or formatted in Arabic, Qt turns the sections round
    // (17:05 as "05:17"); hours and minutes in digits need neither. Set before
    // the format, which is parsed in the locale of that moment.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setLocale(QLocale::c());
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    const QTime start = initial.isValid() ? initial : QTime::currentTime();
    edit->setTime(QTime(start.hour(), start.minute()));
    edit->setFont(withScaledSize(edit->font(), 2));
    edit->setMinimumWidth(180);
    DialogRoute* route = openPickerRoute<QTime>(
        context, edit, [edit] { const QTime t = edit->time(); return QTime(t.hour(), t.minute()); },
        QStringLiteral("timePicker"));
    auto completion = route->result<QTime>();
    co_return co_await completion;
}

}  // namespace selvo::ui
