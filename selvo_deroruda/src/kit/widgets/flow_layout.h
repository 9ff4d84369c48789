#pragma once

#include <QLayout>
#include <QList>

namespace selvo::ui {

// Items in a row that wraps onto further lines when too narrow; lines align to
// the start or the end, mirrored right to left.
class FlowLayout final : public QLayout {
public:
    FlowLayout(QWidget* parent, int hSpacing, int vSpacing, Qt::Alignment lineAlignment = Qt::AlignLeading);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }
    void setGeometry(const QRect& rect) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool measureOnly) const;

    QList<QLayoutItem*> m_items;
    int m_h;
    int m_v;
    Qt::Alignment m_alignment;
};

}  // namespace selvo::ui
