#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>

namespace selvo::ui {

class YalidineBulkSend;

// The rows of the bulk dialog as one painted list.
class YalidineBulkRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit YalidineBulkRowsModel(YalidineBulkSend* bulk, QObject* parent = nullptr);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] YalidineBulkSend* bulk() const { return m_bulk; }
    void refresh();

private:
    YalidineBulkSend* m_bulk;
    int m_count = 0;
};

// What a click on a row asks for.
enum class YalidineRowAction { none, edit, resend };

class YalidineBulkRowsView final : public QListView {
    Q_OBJECT
public:
    YalidineBulkRowsView(YalidineBulkSend* bulk, QWidget* parent = nullptr);
    [[nodiscard]] YalidineBulkRowsModel* rowsModel() const { return m_model; }
    // The action under a point of the viewport.
    [[nodiscard]] YalidineRowAction actionAt(const QPoint& point, int* row) const;
    // The rectangle of a row's "Edit and resend" button in viewport coordinates (empty: none).
    [[nodiscard]] QRect resendRect(int row) const;

signals:
    void rowAction(int row, YalidineRowAction action);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    YalidineBulkRowsModel* m_model;
};

}  // namespace selvo::ui
