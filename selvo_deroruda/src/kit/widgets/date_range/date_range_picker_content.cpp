#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_time_button.h"
#include "selvo_deroruda/src/kit/widgets/date_range/preset_button.h"
#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr int maxHeight = 600;
const QDate firstAllowedDay(2020, 1, 1);

// A 1-pixel line in the divider colour, centred in 16.
class DividerLine final : public QWidget {
public:
    DividerLine() { setFixedHeight(16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() / 2, width(), 1), RootScope::themeOf(this).dividerColor);
    }
};

// The footer: card colour, a top border, the lower corners rounded.
class FooterBar final : public QWidget {
public:
    FooterBar() { setObjectName(QStringLiteral("dateRangeFooter")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const QRectF r = rect();
        const double radius = 12;
        QPainterPath shape;
        shape.moveTo(r.topLeft());
        shape.lineTo(r.topRight());
        shape.lineTo(r.right(), r.bottom() - radius);
        shape.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        shape.lineTo(r.left() + radius, r.bottom());
        shape.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
        shape.closeSubpath();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, theme.cardColor);
        p.fillRect(QRectF(0, 0, width(), 1), theme.dividerColor);
    }
};

QHBoxLayout* buttonRow(DateTimeButton* day, DateTimeButton* time)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(day, 2);
    row->addWidget(time, 1);
    return row;
}

QString dayText(const std::optional<QDate>& day, const QString& unset)
{
    return day ? day->toString(QStringLiteral("yyyy/MM/dd")) : unset;
}

// The kit's own texts, with a label per preset of `datePresetRange` in its order.
DateRangePickerContent::Options::Texts kitRangeTexts(const QWidget* view)
{
    const auto& g = RootScope::translationsOf(view).g();
    const auto& d = g.dateRange();
    return {d.fromDate(),
            d.toDate(),
            d.time(),
            d.chooseDate(),
            d.quickOptions(),
            g.clear(),
            g.apply(),
            {d.today(), d.lastTwoHours(), d.yesterday(), d.last24Hours(), d.last7Days(), d.thisWeek(), d.thisMonth()}};
}

}  // namespace

DateRangePickerContent::DateRangePickerContent(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("dateRangePickerContent"));
    setMaximumHeight(maxHeight);
    // Lower than it asks where there is less room (a low window's sheet): the
    // part above the footer scrolls and the footer stays in sight.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    if (m_options.initialStartDate) {
        m_startDate = m_options.initialStartDate->date();
        const QTime t = m_options.initialStartDate->time();
        m_startTime = QTime(t.hour(), t.minute());
    }
    if (m_options.initialEndDate) {
        m_endDate = m_options.initialEndDate->date();
        const QTime t = m_options.initialEndDate->time();
        m_endTime = QTime(t.hour(), t.minute());
    }

    auto makeButton = [](const char* name, const QString& label, Glyph icon, std::function<void()> onTap) {
        auto* button = new DateTimeButton({label, {}, std::move(icon), std::move(onTap)});
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    const Glyph calendar = icons::rounded("calendar_today");
    const Glyph clock = icons::rounded("schedule");
    m_startDateButton = makeButton("startDateButton", QStringLiteral("From - Date"), calendar,
                                   [this] { selectDate(End::start); });
    m_startTimeButton = makeButton("startTimeButton", QStringLiteral("Time"), clock, [this] { selectTime(End::start); });
    m_endDateButton =
        makeButton("endDateButton", QStringLiteral("To - Date"), calendar, [this] { selectDate(End::end); });
    m_endTimeButton = makeButton("endTimeButton", QStringLiteral("Time"), clock, [this] { selectTime(End::end); });

    m_upper = new QWidget;
    m_upper->setObjectName(QStringLiteral("dateRangeUpper"));
    auto* column = new QVBoxLayout(m_upper);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addLayout(buttonRow(m_startDateButton, m_startTimeButton));
    column->addSpacing(8);
    column->addLayout(buttonRow(m_endDateButton, m_endTimeButton));
    column->addSpacing(8);
    column->addWidget(new DividerLine);
    column->addSpacing(8);
    m_title = new QLabel(QStringLiteral("Quick Options"));
    m_title->setObjectName(QStringLiteral("quickOptionsTitle"));
    m_title->setFont(RootScope::themeOf(nullptr).text.titleSmall.withWeight(700).font());
    column->addWidget(m_title);
    column->addSpacing(8);
    const int presetCount = m_options.presets.empty() ? datePresetCount : int(m_options.presets.size());
    for (int i = 0; i < presetCount; ++i) {
        if (i > 0)
            column->addSpacing(4);
        PresetButton::Options presetOptions{static_cast<DatePreset>(std::min(i, datePresetCount - 1)), false,
                                            [this, i] { selectPreset(i); }};
        if (!m_options.presets.empty()) {
            presetOptions.icon = m_options.presets[i].icon;
            presetOptions.label = QString();
        }
        auto* preset = new PresetButton(std::move(presetOptions));
        preset->setObjectName(QStringLiteral("presetButton%1").arg(i));
        m_presetButtons.push_back(preset);
        column->addWidget(preset);
    }
    column->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("dateRangeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_upper);

    m_footer = new FooterBar;
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(12, 10, 12, 10);
    footer->setSpacing(8);
    m_clear = new QPushButton(QStringLiteral("Clear"));
    m_clear->setObjectName(QStringLiteral("clearRangeButton"));
    m_clear->setProperty("variant", QStringLiteral("text"));
    m_clear->setIconSize(QSize(18, 18));
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_apply->setObjectName(QStringLiteral("applyRangeButton"));
    m_apply->setProperty("variant", QStringLiteral("filled"));
    footer->addWidget(m_clear);
    footer->addStretch(1);
    footer->addWidget(m_apply);
    connect(m_clear, &QPushButton::clicked, this, &DateRangePickerContent::clearRange);
    connect(m_apply, &QPushButton::clicked, this, &DateRangePickerContent::applyChanges);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_footer);

    applyTheme();
    render();
}

QSize DateRangePickerContent::sizeHint() const
{
    // The scroll area reports a small hint; ask for what the column needs.
    const QSize upper = m_upper->sizeHint();
    const QSize footer = m_footer->sizeHint();
    return {std::max({upper.width(), footer.width(), 320}), std::min(upper.height() + footer.height(), maxHeight)};
}

void DateRangePickerContent::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        render();
    else if (event->type() == QEvent::PaletteChange)
        applyTheme();
    QWidget::changeEvent(event);
}

void DateRangePickerContent::showEvent(QShowEvent* event)
{
    // The language and theme of the window it was placed in.
    applyTheme();
    render();
    QWidget::showEvent(event);
}

QDateTime DateRangePickerContent::now() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

void DateRangePickerContent::selectPreset(int index)
{
    const DateTimeRange range = m_options.presets.empty() ? datePresetRange(static_cast<DatePreset>(index), now())
                                                          : m_options.presets[index].range(now());
    m_selectedPresetIndex = index;
    m_startDate = range.start.date();
    m_endDate = range.end.date();
    m_startTime = QTime(range.start.time().hour(), range.start.time().minute());
    m_endTime = QTime(range.end.time().hour(), range.end.time().minute());
    render();
    if (m_options.onApply)
        m_options.onApply(range);
}

QCoro::Task<> DateRangePickerContent::selectDate(End end)
{
    const QDateTime present = now();
    const std::optional<QDate> current = end == End::start ? m_startDate : m_endDate;
    QPointer<DateRangePickerContent> guard(this);
    const QDate first = m_options.firstDay.value_or(firstAllowedDay);
    const QDate last = m_options.lastDay.value_or(present.addDays(365).date());
    auto picked = showDatePicker(this, std::clamp(current.value_or(present.date()), first, last), first, last);
    const std::optional<QDate> day = co_await picked;
    if (!guard || !day)
        co_return;
    (end == End::start ? m_startDate : m_endDate) = *day;
    m_selectedPresetIndex = -1;
    render();
}

QCoro::Task<> DateRangePickerContent::selectTime(End end)
{
    const std::optional<QTime> current = end == End::start ? m_startTime : m_endTime;
    QPointer<DateRangePickerContent> guard(this);
    auto picked = showTimePicker(this, current.value_or(now().time()));
    const std::optional<QTime> time = co_await picked;
    if (!guard || !time)
        co_return;
    (end == End::start ? m_startTime : m_endTime) = *time;
    m_selectedPresetIndex = -1;
    render();
}

void DateRangePickerContent::applyChanges()
{
    const std::optional<DateTimeRange> range = customRange(m_startDate, m_startTime, m_endDate, m_endTime);
    if (m_options.onApply)
        m_options.onApply(range);
}

void DateRangePickerContent::clearRange()
{
    m_startDate.reset();
    m_endDate.reset();
    m_startTime.reset();
    m_endTime.reset();
    m_selectedPresetIndex = -1;
    render();
    if (m_options.onApply)
        m_options.onApply(std::nullopt);
}

QString DateRangePickerContent::timeText(const std::optional<QTime>& time, const QString& unset) const
{
    if (!time)
        return unset;
    const RootScope* scope = RootScope::of(this);
    const QLocale locale = scope ? QLocale(i18n::languageCode(scope->language())) : QLocale();
    return locale.toString(*time, QLocale::ShortFormat);
}

void DateRangePickerContent::render()
{
    const Options::Texts t = m_options.texts ? m_options.texts(this) : kitRangeTexts(this);
    m_startDateButton->setLabel(t.fromDate);
    m_endDateButton->setLabel(t.toDate);
    m_startTimeButton->setLabel(t.time);
    m_endTimeButton->setLabel(t.time);
    m_title->setText(t.quickOptions);
    m_clear->setText(t.clear);
    m_apply->setText(t.apply);
    m_startDateButton->setValue(dayText(m_startDate, t.chooseDate));
    m_endDateButton->setValue(dayText(m_endDate, t.chooseDate));
    m_startTimeButton->setValue(timeText(m_startTime, t.time));
    m_endTimeButton->setValue(timeText(m_endTime, t.time));
    for (int i = 0; i < int(m_presetButtons.size()); ++i) {
        m_presetButtons[i]->setSelected(i == m_selectedPresetIndex);
        if (i < int(t.presetLabels.size()))
            m_presetButtons[i]->setLabel(t.presetLabels[i]);
    }
    // A label aligns by its text's direction; a title in a left-to-right script keeps to the start edge.
    m_title->setAlignment((isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void DateRangePickerContent::applyTheme()
{
    const QColor error = RootScope::themeOf(this).colors.error;
    m_clear->setIcon(glyphIcon(icons::rounded("clear"), error, 18));
    m_clear->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; } QPushButton:hover { background: %2; }")
            .arg(error.name(), QStringLiteral("rgba(%1,%2,%3,20)").arg(error.red()).arg(error.green()).arg(error.blue())));
}

}  // namespace selvo::ui
