#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace selvo::ui {

class DateTimeButton;
class PresetButton;

// Chooses a range for a list filter: quick presets (the kit's seven or the
// host's own), or a start and an end day with optional times. Reports through onApply and never closes
// itself; at most 600 high, and lower where there is less room: the part
// above the footer scrolls, the footer stays.
class DateRangePickerContent final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QDateTime> initialStartDate;
        std::optional<QDateTime> initialEndDate;
        // A range when a preset is chosen or Apply has both days; nothing on
        // Clear or on Apply with a day missing.
        std::function<void(std::optional<DateTimeRange>)> onApply;
        // The present local date-time; empty: the wall clock.
        std::function<QDateTime()> now;
        // The days a date may be picked from; empty: 1 January 2020 to a year
        // from now.
        std::optional<QDate> firstDay;
        std::optional<QDate> lastDay;

        // A host's own quick options in place of the kit's seven.
        struct Preset {
            Glyph icon;
            std::function<DateTimeRange(const QDateTime& now)> range;
        };
        std::vector<Preset> presets;
        // A host's own texts, read whenever the view renders (after it is
        // placed and on every language change); empty: fixed English.
        struct Texts {
            QString fromDate, toDate, time, chooseDate, quickOptions, clear, apply;
            std::vector<QString> presetLabels;  // one per preset
        };
        std::function<Texts(const QWidget* view)> texts;
    };
    explicit DateRangePickerContent(Options options, QWidget* parent = nullptr);

    [[nodiscard]] int selectedPresetIndex() const { return m_selectedPresetIndex; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class End { start, end };

    [[nodiscard]] QDateTime now() const;
    void selectPreset(int index);
    QCoro::Task<> selectDate(End end);
    QCoro::Task<> selectTime(End end);
    void applyChanges();
    void clearRange();
    void render();
    void applyTheme();
    [[nodiscard]] QString timeText(const std::optional<QTime>& time, const QString& unset) const;

    Options m_options;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    std::optional<QTime> m_startTime;
    std::optional<QTime> m_endTime;
    int m_selectedPresetIndex = -1;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_upper = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_title = nullptr;
    DateTimeButton* m_startDateButton = nullptr;
    DateTimeButton* m_startTimeButton = nullptr;
    DateTimeButton* m_endDateButton = nullptr;
    DateTimeButton* m_endTimeButton = nullptr;
    std::vector<PresetButton*> m_presetButtons;
    QPushButton* m_clear = nullptr;
    QPushButton* m_apply = nullptr;
};

}  // namespace selvo::ui
