#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"
#include "selvo_deroruda/src/kit/widgets/date_range/tap_target.h"

#include <functional>
#include <optional>

namespace selvo::ui {

[[nodiscard]] Glyph datePresetIcon(DatePreset preset);

// An outlined line with a preset's icon and label; the selected one is tinted
// and carries a check mark at its end.
class PresetButton final : public TapTarget {
    Q_OBJECT
public:
    struct Options {
        DatePreset preset = DatePreset::today;
        bool selected = false;
        std::function<void()> onTap;
        // A host's own preset: its label and icon in place of the kit's.
        std::optional<QString> label;
        std::optional<Glyph> icon;
    };
    explicit PresetButton(Options options, QWidget* parent = nullptr);

    void setSelected(bool selected);
    void setLabel(const QString& label);
    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isSelected() const { return m_options.selected; }
    [[nodiscard]] DatePreset preset() const { return m_options.preset; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options m_options;
};

}  // namespace selvo::ui
