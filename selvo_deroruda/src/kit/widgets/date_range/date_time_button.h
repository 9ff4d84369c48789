#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/date_range/tap_target.h"

#include <functional>

namespace selvo::ui {

// A bordered box with a caption above an icon and a value; a click anywhere
// on it runs onTap.
class DateTimeButton final : public TapTarget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString value;
        Glyph icon;
        std::function<void()> onTap;
    };
    explicit DateTimeButton(Options options, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setLabel(const QString& label);
    [[nodiscard]] QString label() const { return m_options.label; }
    [[nodiscard]] QString value() const { return m_options.value; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options m_options;
};

}  // namespace selvo::ui
