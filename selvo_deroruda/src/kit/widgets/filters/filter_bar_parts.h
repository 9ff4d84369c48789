#pragma once

#include <QCheckBox>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace selvo::ui {

class FilterIconButton;

// The bar's row: scrolls sideways when it does not fit. The wide layout puts
// kSpacing between children; the narrow one puts a 4 px gap on the right of
// each host chip and nothing elsewhere.
class FilterBarLayout final : public QScrollArea {
    Q_OBJECT
public:
    struct Child {
        QWidget* widget = nullptr;
        bool hostChip = false;
    };
    static constexpr int kSpacing = 2;
    static constexpr int kNarrowChipGap = 4;

    explicit FilterBarLayout(QWidget* parent = nullptr);
    void setNarrow(bool narrow);
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    // Lays the children out in order; widgets left out stay with their owner.
    void setChildren(QList<Child> children);
    [[nodiscard]] QHBoxLayout* row() const { return m_row; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    void fitHeight();

    QWidget* m_content;
    QHBoxLayout* m_row;
    QList<Child> m_children;
    bool m_narrow = false;
};

// Select-all: ticked when everything is selected (and there are items, when
// their count is known); three-state when there are items, a click moving
// clear → ticked → mixed → clear.
class SelectAllCheckbox final : public QCheckBox {
    Q_OBJECT
public:
    struct Value {
        bool ticked = false;
        bool tristate = false;
        bool operator==(const Value&) const = default;
    };
    [[nodiscard]] static Value valueFor(bool allSelected, std::optional<int> itemCount);

    explicit SelectAllCheckbox(QWidget* parent = nullptr);
    void setState(bool allSelected, std::optional<int> itemCount);

signals:
    // After a click: whether the box is now ticked.
    void changedTo(bool ticked);

protected:
    void nextCheckState() override;
};

// A saved filter shown in the bar: its name in a rounded box, tinted when
// active, with a close button at its end.
class SavedFilterChip final : public QWidget {
    Q_OBJECT
public:
    SavedFilterChip(const QString& name, bool active, bool narrow, QWidget* parent = nullptr);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] FilterIconButton* closeButton() const { return m_close; }
    [[nodiscard]] QLabel* label() const { return m_label; }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor textColor() const;

signals:
    void tapped();
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextColor();

    QLabel* m_label;
    FilterIconButton* m_close;
    bool m_active;
};

}  // namespace selvo::ui
