#include "selvo_deroruda/src/catalogue/product_integrations/sheet_columns_view.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_rules.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

SheetColumnRules SheetColumnRules::perProduct()
{
    return SheetColumnRules{.addable = product_integrations::addableColumns,
                            .enable = product_integrations::withColumnEnabled,
                            .remove = product_integrations::withoutColumn,
                            .addDisabledWhenNothingLeft = true};
}

SheetColumnRules SheetColumnRules::storeExport()
{
    return SheetColumnRules{.addable = product_integrations::defaultsNotPresent,
                            .enable = product_integrations::withEveryColumnEnabled,
                            .remove = product_integrations::withoutEveryColumn};
}

SheetColumnsView::SheetColumnsView(std::vector<GoogleSheetsColumn> columns, SheetColumnsTexts texts,
                                   SheetColumnRules rules, OnChanged onChanged, QWidget* context, QWidget* parent)
    : QWidget(parent), m_columns(std::move(columns)), m_texts(std::move(texts)), m_rules(std::move(rules)),
      m_onChanged(std::move(onChanged)), m_context(context)
{
    setObjectName(QStringLiteral("sheetColumns"));
    const Theme& theme = RootScope::themeOf(context);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    auto* title = new QLabel(this);
    showWording(title, m_texts.title, context);
    title->setFont(theme.text.bodyLarge.withWeight(500).font());
    heading->addWidget(title);
    auto* sub = new QLabel(this);
    showWording(sub, m_texts.subtitle, context);
    sub->setFont(theme.text.bodySmall.font());
    sub->setWordWrap(true);
    heading->addWidget(sub);
    head->addLayout(heading, 1);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("sheetAddColumn"));
    showTip(m_add, m_texts.addColumn, context);
    m_add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.primary, 22));
    m_add->setAutoRaise(true);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("sheetAddColumnMenu"));
    opensMenuUnder(m_add, m_menu, [this] { fillAddMenu(); });
    head->addWidget(m_add);
    column->addLayout(head);
    m_list = new ReorderableColumn(this);
    m_list->setObjectName(QStringLiteral("sheetColumnList"));
    m_list->onReorder = [this](int from, int to) { moveColumn(from, to); };
    column->addWidget(m_list);
    rebuild();
}

QMenu* SheetColumnsView::addMenu() const
{
    return m_menu;
}

void SheetColumnsView::openAddMenu()
{
    fillAddMenu();
    popupUnder(m_menu, m_add);
}

void SheetColumnsView::fillAddMenu()
{
    m_menu->clear();
    for (const GoogleSheetsColumn& c : m_rules.addable(m_columns)) {
        QAction* action = m_menu->addAction(QString::fromStdString(c.name));
        connect(action, &QAction::triggered, this, [this, c] {
            m_columns.push_back(c);
            changed();
        });
    }
}

void SheetColumnsView::moveColumn(int from, int dropPosition)
{
    moveItem(m_columns, from, dropPosition);
    changed();
}

void SheetColumnsView::changed()
{
    rebuild();
    if (m_onChanged) {
        auto onChanged = m_onChanged;
        onChanged(m_columns);
    }
}

void SheetColumnsView::rebuild()
{
    const QObject* source = RootScope::of(this) ? static_cast<const QObject*>(this) : m_context.data();
    const Theme& theme = RootScope::themeOf(source);
    QList<QWidget*> rows;
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        const GoogleSheetsColumn c = m_columns[static_cast<std::size_t>(i)];
        // Twin columns (equal in every field) act together; their rows drag from the first.
        const int handle = static_cast<int>(std::find(m_columns.begin(), m_columns.end(), c) - m_columns.begin());
        auto* row = new SelvoCard(SelvoCard::Options{.radius = 10});
        row->setObjectName(QStringLiteral("sheetColumn-") + QString::fromStdString(c.field.value_or(c.name)));
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 4, 8, 4);
        row->contentLayout()->addLayout(line);
        line->addWidget(new GlyphView(icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 18, row));
        auto* name = new StartLabel(QString::fromStdString(c.name), row);
        name->setObjectName(QStringLiteral("sheetColumnName"));
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        auto* toggle = new ToggleSwitch(row);
        toggle->setObjectName(QStringLiteral("sheetColumnEnabled"));
        toggle->setChecked(c.enabled);
        connect(toggle, &QAbstractButton::toggled, this, [this, c](bool on) {
            m_columns = m_rules.enable(m_columns, c, on);
            changed();
        });
        line->addWidget(toggle);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("sheetColumnDelete"));
        remove->setAutoRaise(true);
        showTip(remove, m_texts.deleteColumn, m_context.data());
        remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 18));
        connect(remove, &QToolButton::clicked, this, [this, c] {
            m_columns = m_rules.remove(m_columns, c);
            changed();
        });
        line->addWidget(remove);
        rows.append(reorderableDragHandle(row, handle));
    }
    m_list->setItems(rows);
    if (m_rules.addDisabledWhenNothingLeft)
        m_add->setEnabled(!m_rules.addable(m_columns).empty());
}

}  // namespace selvo::ui
