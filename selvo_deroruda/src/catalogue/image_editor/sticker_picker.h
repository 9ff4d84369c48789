#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"
#include "selvo_deroruda/src/catalogue/image_editor/sticker_rules.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace selvo::ui {
class Animation;
}

namespace selvo::ui::image_editor {

class ImageEditorPage;
class StickerGrid;
class ChipStrip;

// The sticker area of the editor's sticker page: quick access to the
// account photo and the store's pictures, the stickers used during this
// opening, eight demo categories and imports through the media picker.
class DemoBuildStickers final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void(Layer)> setLayer;  // hands the chosen sticker to the editor
        ImageEditorPage* editor = nullptr;    // its loading dialog
        MediaPickFunction pickMedia;          // the media picker; pickFromMediaLibrary when empty
        QString pictureBaseUrl;               // the placeholder pictures' host; the build's when empty
    };
    explicit DemoBuildStickers(Options options, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<StickerCategory>& categories() const { return m_categories; }
    [[nodiscard]] const QStringList& recentStickers() const { return m_recent; }
    [[nodiscard]] int selectedCategory() const { return m_selected; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] int columns() const;
    [[nodiscard]] std::vector<QuickAccessAction> quickAccess() const;
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

    QCoro::Task<> addStickerFromUrl(QString url);
    QCoro::Task<> pickImageAsSticker(std::optional<QString> initialPath = std::nullopt);
    void scrollToCategory(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void setBusy(bool busy);

    Options m_options;
    std::vector<StickerCategory> m_categories;
    QStringList m_recent;
    int m_selected = 0;
    bool m_busy = false;
    QWidget* m_panel;
    QScrollArea* m_scroll;
    QPushButton* m_import;
    QPushButton* m_add;
    ChipStrip* m_quick;
    QLabel* m_recentTitle;
    ChipStrip* m_recentRow;
    std::vector<QWidget*> m_sections;
    std::vector<StickerGrid*> m_grids;
    std::vector<QToolButton*> m_chips;
    Animation* m_scrollRun;
    int m_scrollFrom = 0;
    int m_scrollTo = 0;
};

// The editor's sticker page: emoji or the sticker area, in a bottom sheet
// over the editor. Completes with the chosen layer, or nothing.
QCoro::Task<std::optional<Layer>> openStickerPage(ImageEditorPage* editor, MediaPickFunction pickMedia = {});

}  // namespace selvo::ui::image_editor
