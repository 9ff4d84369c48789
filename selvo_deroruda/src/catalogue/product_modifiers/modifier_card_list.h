#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

// What one offer or add-on card shows.
struct ModifierCard final {
    QString title;
    std::optional<QString> code;      // offers: the code chip
    std::optional<QString> subtitle;  // shown when not blank
    QString price;
    bool freeDelivery = false;
    bool image = false;               // add-ons: the 48 x 48 picture or its icon tile
    std::optional<QString> photoUrl;
};

// A painted list of cards whose whole card is the drag area: a drag starts at
// once in a window at least 500 wide, after a long press in a narrower one.
// One Tab stop: Up, Down, Home and End walk the cards, Enter or Space edits the
// current one, Delete or Backspace asks to remove it, Ctrl+Up and Ctrl+Down
// move it. A key acts only on a card shown as current: focused by a click or
// the code, or its card gone or scrolled away, the first key shows the
// current card.
class ModifierCardList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 100;

    explicit ModifierCardList(QWidget* parent = nullptr);
    void setCards(std::vector<ModifierCard> cards);
    [[nodiscard]] int count() const { return int(m_cards.size()); }
    [[nodiscard]] const std::vector<ModifierCard>& cards() const { return m_cards; }

    std::function<void(int index)> onEdit;
    std::function<void(int index)> onRemove;
    // From the item's index to the drop index between items (0..count).
    std::function<void(int from, int to)> onReorder;

    // The buttons of a card, in widget coordinates (for tests and hit testing).
    [[nodiscard]] QRect editButtonRect(int index) const;
    [[nodiscard]] QRect removeButtonRect(int index) const;
    [[nodiscard]] QRect cardRect(int index) const;
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    // The card the keys stand on, -1 without cards.
    [[nodiscard]] int current() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintCard(QPainter& painter, const ModifierCard& card, const QRect& rect);
    [[nodiscard]] int dropIndexAt(int top) const;
    // Makes card `index` the current one: named for the screen reader, scrolled into view.
    void setCurrent(int index);
    // What tells card `index` from the others across setCards (none past the end).
    [[nodiscard]] std::optional<QString> identity(int index) const;

    std::vector<ModifierCard> m_cards;
    int m_current = 0;
    int m_pressed = -1;
    QPoint m_pressAt;
    QPoint m_at;
    bool m_dragArmed = false;  // a long press armed the drag
    bool m_dragging = false;
    bool m_moved = false;
    quint64 m_pressGeneration = 0;
    std::optional<QString> m_removedByKeys;  // the card a Delete asked away
    std::optional<QString> m_movedByKeys;    // the card a Ctrl+arrow moved
};

}  // namespace selvo::ui
