#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class JoinSwitch;

// The head of a group: the join icon, "Main Condition:" (the root) or the
// join's word (a nested group), the AND / OR switch and, nested, a delete
// button. Tinted by the join.
class FilterGroupHeader final : public QWidget {
    Q_OBJECT
public:
    FilterGroupHeader(FilterGroup* group, bool nested, QWidget* parent = nullptr);
    [[nodiscard]] QColor tint() const;

signals:
    void joinChanged();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setJoin(bool isAnd);
    void applyTexts();

    FilterGroup* m_group;
    bool m_nested;
    QWidget* m_icon;
    QLabel* m_title;
    JoinSwitch* m_switch;
    QToolButton* m_delete = nullptr;
};

// The editor of one group: a row per condition, a card per nested group, and
// the "Add Condition" / "Add Group" buttons. Adding or removing rebuilds this
// group's rows only, so typing elsewhere keeps its focus.
class FilterGroupWidget final : public QWidget {
    Q_OBJECT
public:
    FilterGroupWidget(FilterGroup* group, const FilterBuilderConfig* config, int depth, QWidget* parent = nullptr);

    [[nodiscard]] FilterGroup* group() const { return m_group; }
    // Unbinds this editor and everything under it before it is thrown away.
    void detach();

signals:
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applyTexts();

    FilterGroup* m_group;
    const FilterBuilderConfig* m_config;
    int m_depth;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QPushButton* m_addCondition = nullptr;
    QPushButton* m_addGroup = nullptr;
};

}  // namespace selvo::ui
