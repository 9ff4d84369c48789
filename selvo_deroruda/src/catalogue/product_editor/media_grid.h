#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace selvo::ui {

class MediaCellsModel;
class ProductEditorModel;

// "Update" with one image field (current image, uploads into `folder`):
// none when cancelled, else the chosen image or none when it was removed.
QCoro::Task<std::optional<std::optional<QString>>> showImageUpdateDialog(QWidget* context, QString current, QString folder,
                                                                         QString fieldName);

// The editor's media section: the empty state, or a grid whose first cell
// adds images from the library and whose tiles reorder by dragging and carry
// a menu (delete, main image, replace, AI image).
class MediaGrid final : public QWidget {
    Q_OBJECT
public:
    MediaGrid(ProductEditorModel& model, QWidget* parent = nullptr);

    [[nodiscard]] QListView* grid() const { return m_grid; }
    [[nodiscard]] int columns() const { return m_columns; }
    // What a tap on the add cell, a tile's menu entries and its AI button do.
    QCoro::Task<> addFromLibrary();
    void openTileMenu(int index);
    QCoro::Task<> replaceImage(int index);
    QCoro::Task<> openImageWizard(std::optional<int> index);
    // Moves cell `from` to the place of cell `to` (cell 0 is the add cell).
    void moveCell(int from, int to);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void retranslate();
    void relayoutGrid();

    ProductEditorModel& m_model;
    MediaCellsModel* m_cells;
    QLabel* m_title;
    QPushButton* m_generate;
    QStackedWidget* m_body;
    QLabel* m_emptyText;
    QPushButton* m_emptyAdd;
    QListView* m_grid;
    int m_columns = 5;
};

}  // namespace selvo::ui
