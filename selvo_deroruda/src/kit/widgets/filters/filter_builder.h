#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_state.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class FilterGroupWidget;

// The editing view of an advanced filter: its name and its root group, edited
// in the builder's own copy of the initial group. Hosts ask state() to
// validate and for the result.
class FilterBuilder final : public QWidget {
    Q_OBJECT
public:
    explicit FilterBuilder(FilterBuilderConfig config, const std::optional<FilterGroup>& initialGroup = std::nullopt,
                           const QString& initialName = {}, QWidget* parent = nullptr);

    [[nodiscard]] FilterBuilderState& state() { return m_state; }
    [[nodiscard]] const FilterBuilderState& state() const { return m_state; }
    [[nodiscard]] const FilterBuilderConfig& config() const { return m_config; }

signals:
    // Any edit: the name, a condition, a join, an added or removed entry.
    void changed();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTexts();

    FilterBuilderConfig m_config;
    FilterBuilderState m_state;
    const i18n::Translations* m_texts = nullptr;  // the table the texts were taken from
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    FilterGroupWidget* m_root = nullptr;
};

}  // namespace selvo::ui
