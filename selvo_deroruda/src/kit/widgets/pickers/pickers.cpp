#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// A card with `body` and a Cancel / Confirm row; Confirm closes the route
// with what `value` reads at that moment.
template <typename T>
DialogRoute* openPickerRoute(QWidget* context, QWidget* body, std::function<T()> value, const QString& name)
{
    const Theme& theme = RootScope::themeOf(context);
    const KitTexts texts = RootScope::textsOf(context);
    auto* card = new SelvoCard(SelvoCard::Options{theme.colors.surfaceContainerHigh, 28, QColor(Qt::transparent)});
    card->setObjectName(name);
    auto* column = card->contentLayout();
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    column->addWidget(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(texts.cancel);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton(texts.confirm);
    confirm->setObjectName(QStringLiteral("pickerConfirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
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
