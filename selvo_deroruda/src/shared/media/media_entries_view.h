#pragma once

#include "selvo/files/file_object.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace selvo::ui {

class ImageCache;
class MediaBrowserController;
struct Theme;

// What one cell of the browser shows: an entry, the "more coming" cell, or a
// first-load placeholder.
enum class MediaCellKind { entry, loading, placeholder };

// The browser's entries as rows: the controller's files, then a loading cell
// while a further page or reload runs; placeholders while the first page loads.
class MediaEntriesModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kKindRole = Qt::UserRole + 1;

    explicit MediaEntriesModel(MediaBrowserController* controller, QObject* parent = nullptr);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const FileObject* entryAt(int row) const;
    // The rows that are entries (the first ones), not a loading cell or placeholders.
    [[nodiscard]] int entryCount() const;
    void setGridView(bool grid);
    // Re-reads the controller: a reset only when the list changed in shape.
    void refresh();

private:
    MediaBrowserController* m_controller;
    bool m_grid = true;
    int m_rows = 0;
    std::vector<std::string> m_paths;
};

// How a tile or row is drawn, shared by the view and the benchmark.
struct MediaCellLook {
    bool grid = true;
    bool hovered = false;
    int selectionPosition = 0;  // 1-based, 0 when not selected
    bool selectable = true;
    double shimmer = 0;         // placeholder shimmer phase, 0..1
    bool rtl = false;
    QString folderWord;  // a list row's kind, in the view's language
    QString fileWord;
    QString unknownSize;
    QString unknownDate;
};
void paintMediaCell(QPainter& painter, const QRect& rect, MediaCellKind kind, const FileObject* entry,
                    const MediaCellLook& look, const Theme& theme, ImageCache* images);
// The hit areas of a grid tile: the selection badge at its top end corner, the
// menu at its top start one (mirrored right to left).
[[nodiscard]] QRect mediaTileBadgeRect(const QRect& tile, bool rtl);
[[nodiscard]] QRect mediaTileMenuRect(const QRect& tile, bool rtl);
[[nodiscard]] QRect mediaRowMenuRect(const QRect& row, bool rtl);

// The painted grid or list of the browser. Taps, long presses and menu
// clicks come out as callbacks; layout follows the window's width. From the
// keys it is one Tab stop: arrows, Home and End walk its entries in reading
// order, Enter or Space runs what a tap runs, the menu key opens a file's menu
// and Delete asks to delete the file; the entry the keys stand on is marked.
class MediaEntriesView final : public QListView {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const FileObject&)> tap;
        std::function<void(const FileObject&)> longPress;
        std::function<void(const FileObject&, QPoint globalPos)> menu;
        std::function<void(const FileObject&)> remove;  // Delete on a file
    };
    MediaEntriesView(MediaBrowserController* controller, Callbacks callbacks, QWidget* parent = nullptr);

    void setGridView(bool grid);
    [[nodiscard]] bool isGridView() const { return m_grid; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] MediaEntriesModel* entries() const { return m_model; }
    // Where a click on the entry of `row` opens its menu, in the viewport.
    [[nodiscard]] QRect menuRect(int row) const;
    // Recomputes the tile size from the window width.
    void relayout();
    // The entry the keys stand on, or -1.
    [[nodiscard]] int keyRow() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    MediaBrowserController* m_controller;
    Callbacks m_callbacks;
    MediaEntriesModel* m_model;
    bool m_grid = true;
    int m_columns = 3;
    std::optional<std::chrono::milliseconds> m_pressedAt;
    QPersistentModelIndex m_pressed;
    int m_keyRow = -1;  // kept through a reload (a delete, a new page), as a place
    bool m_keysMoved = false;  // an arrow, Home or End moved the keys since the last click

    [[nodiscard]] int entryCount() const;
    [[nodiscard]] int laidOutColumns() const;
    [[nodiscard]] int firstInView() const;
    void makeCurrent(int row);
};

}  // namespace selvo::ui
