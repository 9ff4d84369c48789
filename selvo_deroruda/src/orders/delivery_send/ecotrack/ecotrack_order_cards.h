#pragma once

// The painted list of the bulk dialog: one card per row, never a widget per row.

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>

namespace selvo::ui {

class BulkSendCore;

// The rows of a bulk state; follows its row changes.
class BulkRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BulkRowsModel(const BulkSendCore* state, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const BulkSendCore* state() const { return m_state; }

private:
    void onRowChanged(int row);

    const BulkSendCore* m_state;
    std::vector<int> m_heights;  // the height each row was laid out with
    bool m_relayoutQueued = false;
};

// Paints the order cards and reports taps on a card and on its trailing button.
class OrderCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Texts {
        QString retry;
        QString copyTracking;
        QString currency;
        QString noName;
    };
    explicit OrderCardDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void setTexts(Texts texts) { m_texts = std::move(texts); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The part of the card at `point` (a view position): 0 none, 1 card, 2 trailing button.
    [[nodiscard]] int partAt(const QRect& itemRect, const QModelIndex& index, const QPoint& point,
                             Qt::LayoutDirection direction) const;

    std::function<void(int row)> onEdit;
    std::function<void(int row)> onRetry;
    std::function<void(int row)> onCopyTracking;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    Texts m_texts;
};

// The card height of a row (also the model's layout check).
[[nodiscard]] int orderCardHeight(const BulkSendCore& state, int row);

}  // namespace selvo::ui
