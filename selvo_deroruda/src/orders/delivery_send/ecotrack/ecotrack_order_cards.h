#pragma once

// The painted list of the bulk dialog: one card per row, never a widget per row.

#include <QAbstractListModel>
#include <QListView>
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

// The list of the cards from the keys: one Tab stop; Up, Down, Home and End walk
// the cards, Left and Right (as seen) a card's parts in reading order (the card,
// then its trailing button), Enter or Space runs the marked one as a click does
// (one unmarked, or scrolled away, it shows first); the delegate draws the
// kit's mark around it.
class OrderCardList final : public QListView {
    Q_OBJECT
public:
    explicit OrderCardList(QWidget* parent = nullptr);
    // The part the keys mark on the current card: 1 card, 2 trailing button.
    [[nodiscard]] int keyPart() const { return m_keyPart; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_keyPart = 1;
};

// Paints the order cards and reports taps on a card and on its trailing button.
class OrderCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Texts {
        QString retry;
        QString copyTracking;
        QString noName;
    };
    explicit OrderCardDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void setTexts(Texts texts) { m_texts = std::move(texts); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The part of the card at `point` (a view position): 0 none, 1 card, 2 trailing button.
    [[nodiscard]] int partAt(const QRect& itemRect, const QModelIndex& index, const QPoint& point,
                             Qt::LayoutDirection direction) const;
    // Whether the row has `part` to run (1 its edit, 2 its Retry or Copy tracking).
    [[nodiscard]] static bool hasPart(const QModelIndex& index, int part);
    // Runs `part` of the row as a click on it does.
    void run(const QModelIndex& index, int part) const;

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
