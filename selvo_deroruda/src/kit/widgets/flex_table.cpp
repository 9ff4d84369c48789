#include "selvo_deroruda/src/kit/widgets/flex_table.h"

#include <QEvent>
#include <QHBoxLayout>

namespace selvo::ui {

FlexTable::FlexTable(QList<std::optional<FlexTableItemConfig>> configs, int gap, QWidget* parent)
    : QWidget(parent), m_configs(std::move(configs)), m_gap(gap)
{
}

void FlexTable::setConfigs(QList<std::optional<FlexTableItemConfig>> configs, int gap)
{
    if (configs == m_configs && gap == m_gap)
        return;
    m_configs = std::move(configs);
    m_gap = gap;
    emit configsChanged();
}

FlexTableItemConfig FlexTable::configAt(int index) const
{
    if (index < 0 || index >= m_configs.size() || !m_configs[index])
        return kDefaultFlexConfig;
    return *m_configs[index];
}

FlexTable* FlexTable::of(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* t = qobject_cast<FlexTable*>(w))
            return t;
    return nullptr;
}

FlexTableItem::FlexTableItem(QList<QWidget*> cells, QWidget* parent) : QWidget(parent), m_cells(std::move(cells))
{
    relayout();
}

bool FlexTableItem::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange)
        relayout();
    return QWidget::event(e);
}

void FlexTableItem::relayout()
{
    FlexTable* table = FlexTable::of(this);
    if (table != m_table) {
        if (m_table)
            disconnect(m_table, nullptr, this, nullptr);
        m_table = table;
        if (m_table)
            connect(m_table, &FlexTable::configsChanged, this, &FlexTableItem::relayout);
    }
    delete layout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(table ? table->gap() : 0);
    for (int i = 0; i < m_cells.size(); ++i) {
        QWidget* cell = m_cells[i];
        const FlexTableItemConfig c = table ? table->configAt(i) : kDefaultFlexConfig;
        cell->setMinimumSize(0, 0);
        cell->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (c.width)
            cell->setFixedWidth(*c.width);
        if (c.height)
            cell->setFixedHeight(*c.height);
        cell->setSizePolicy(c.flex ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(cell, c.flex.value_or(0));
    }
}

}  // namespace selvo::ui
