#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class DropdownButton;

// One row of the filter builder: field, operation and value of one condition,
// edited in place. Typing only updates the condition and the hint; a field,
// operation or picked value rebuilds the row's value input. The row is bound
// to its condition for life: the builder makes new rows when its lists change.
class FilterConditionWidget final : public QWidget {
    Q_OBJECT
public:
    FilterConditionWidget(FilterCondition* condition, const FilterBuilderConfig* config, QWidget* parent = nullptr);

    [[nodiscard]] FilterCondition* condition() const { return m_condition; }
    // The value as text, as the text, number and list inputs hold it.
    [[nodiscard]] const QString& valueText() const { return m_text; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    // Unbinds the row before it is thrown away (its condition may move).
    void detach() { m_condition = nullptr; }

signals:
    void changed();
    void removeRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] const FilterFieldConfig* selectedField() const;
    void chooseField(const FilterFieldConfig& field);
    void chooseOperation(braxo::QueryOperation operation);
    void readText();
    void setPickedValue(const QString& text);
    void setChosenValues(const QStringList& values);
    void openFieldMenu();
    void openOperationMenu();

    void render();        // captions and a fresh value input
    void applyTexts();
    void refreshHint();
    void arrange();

    FilterCondition* m_condition;
    const FilterBuilderConfig* m_config;
    QString m_text;
    bool m_wide = true;

    QGridLayout* m_grid = nullptr;
    DropdownButton* m_fieldButton = nullptr;
    DropdownButton* m_operationButton = nullptr;
    QWidget* m_valueSlot = nullptr;
    QVBoxLayout* m_valueLayout = nullptr;
    QWidget* m_valueInput = nullptr;
    QToolButton* m_delete = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_hintText = nullptr;
};

}  // namespace selvo::ui
