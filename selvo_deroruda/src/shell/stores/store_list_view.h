#pragma once

#include "selvo/stores/store.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

class LorReportCache;

// One store card of the list: the store and whether the signed-in user is a
// member who does not own it (who alone gets the leave menu).
struct StoreListRow {
    Store store;
    bool memberNotOwner = false;
};

// Whether the signed-in user `userId` belongs to the store without owning it.
[[nodiscard]] bool isMemberNotOwner(const Store& store, const std::optional<std::string>& userId);

// The store cards of the stores home, painted in one widget as tall as its
// rows (the column around it scrolls): the badge (icon or logo), name with the
// verified mark over the slug, the 8-day chart, the leave menu, the QR button
// and a chevron. In placeholder mode it paints grey cards without buttons.
class StoreListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    static constexpr int kSpacing = 10;

    enum class Part { card, chart, menu, qr };

    struct Callbacks {
        std::function<void(const Store&)> onOpen;
        std::function<void(const Store&)> onChart;
        std::function<void(const Store&, QPoint globalPos)> onMenu;
        std::function<void(const Store&)> onQr;
    };

    explicit StoreListView(Callbacks callbacks, QWidget* parent = nullptr);

    void setRows(std::vector<StoreListRow> rows);
    void setPlaceholders(int count);
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] bool isPlaceholder() const { return m_placeholders > 0; }
    [[nodiscard]] const std::vector<StoreListRow>& rows() const { return m_rows; }

    // Where a part of a row is, in the view's coordinates (empty when the row
    // has no such part).
    [[nodiscard]] QRect partRect(int row, Part part) const;
    // The row and part under a point.
    [[nodiscard]] std::optional<std::pair<int, Part>> hit(QPoint point) const;
    // The card the keyboard stands on while the list has the focus (-1: none):
    // Tab and Backtab walk the cards, then leave; Enter and Space open it.
    [[nodiscard]] int keyRow() const { return hasFocus() ? m_keyRow : -1; }
    // The card it stands on, kept while the focus is away: the focus given back finds it.
    [[nodiscard]] int standingRow() const { return m_keyRow; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QRect cardRect(int row) const;
    // The keyboard stands on `row`: marked, and scrolled into view.
    void standOnRow(int row);
    void paintRow(QPainter& painter, int row, const QRect& card);
    void paintPlaceholder(QPainter& painter, const QRect& card);
    [[nodiscard]] QImage badgeImage(const QString& url, bool dark);
    void loadPictures();

    Callbacks m_callbacks;
    std::vector<StoreListRow> m_rows;
    int m_placeholders = 0;
    std::optional<std::pair<int, Part>> m_hover;
    int m_keyRow = -1;
    bool m_keyMark = false;  // the keyboard brought the focus or moved it
    QHash<QString, QImage> m_badges;  // by url and theme
    LorReportCache* m_reports;        // reports of stores listed without one
};

}  // namespace selvo::ui
