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
    // Whether the keys stand on the current row's "Edit and resend" button
    // rather than on the row.
    [[nodiscard]] bool keysOnResend() const;

signals:
    void rowAction(int row, YalidineRowAction action);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Makes `row` current with the keys on `resend` (its button) or on the row,
    // in view, and names it for the screen reader.
    void showKeys(int row, bool resend);
    void nameKeysPlace();

    YalidineBulkRowsModel* m_model;
    bool m_keysOnResend = false;
};

}  // namespace selvo::ui
