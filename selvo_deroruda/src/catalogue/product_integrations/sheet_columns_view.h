#pragma once

// The spreadsheet columns editor shared by the per-product panel and the
// store's export settings: a title row with the add menu, then one row per
// column (drag handle, header, switch, delete) in a reorderable column.
// Columns are never renamed here.

#include "selvo/integrations/google_sheets_column.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;
class QToolButton;

namespace selvo::ui {

class ReorderableColumn;

// Read again on a language change.
struct SheetColumnsTexts final {
    Wording title;
    Wording subtitle;
    Wording addColumn;
    Wording deleteColumn;
};

// How the editor offers, switches and deletes columns.
struct SheetColumnRules final {
    std::function<std::vector<GoogleSheetsColumn>(const std::vector<GoogleSheetsColumn>&)> addable;
    std::function<std::vector<GoogleSheetsColumn>(std::vector<GoogleSheetsColumn>, const GoogleSheetsColumn&, bool)> enable;
    std::function<std::vector<GoogleSheetsColumn>(std::vector<GoogleSheetsColumn>, const GoogleSheetsColumn&)> remove;
    bool addDisabledWhenNothingLeft = false;

    // Defaults of unused fields, the first equal column acted on.
    [[nodiscard]] static SheetColumnRules perProduct();
    // Defaults equal to no column, every equal column acted on.
    [[nodiscard]] static SheetColumnRules storeExport();
};

class SheetColumnsView final : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const std::vector<GoogleSheetsColumn>&)>;
    // `context` gives the theme while the view is not in the window yet.
    SheetColumnsView(std::vector<GoogleSheetsColumn> columns, SheetColumnsTexts texts, SheetColumnRules rules,
                     OnChanged onChanged, QWidget* context, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<GoogleSheetsColumn>& columns() const { return m_columns; }
    [[nodiscard]] QMenu* addMenu() const;
    void openAddMenu();
    void moveColumn(int from, int dropPosition);

private:
    void changed();
    void rebuild();
    void fillAddMenu();

    std::vector<GoogleSheetsColumn> m_columns;
    SheetColumnsTexts m_texts;
    SheetColumnRules m_rules;
    OnChanged m_onChanged;
    QPointer<QWidget> m_context;
    QToolButton* m_add;
    ReorderableColumn* m_list;
    QMenu* m_menu;
};

}  // namespace selvo::ui
