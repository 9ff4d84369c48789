#pragma once

#include "selvo/core/model/number.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace selvo::i18n {
class TranslationsAppGeneralImportAr;
}

namespace selvo::ui {
class BusyButton;
class ClockTimer;
class Route;
}

namespace selvo::ui::import {

class ImportProvider;

inline constexpr int kCompactWidth = 600;

// Whether the window the widget is in is narrower than 600.
[[nodiscard]] bool isCompact(const QWidget* widget);
// A price as received ("1500", "1500.0") and a currency word.
[[nodiscard]] QString priceText(const Number& price, const QString& suffix);
[[nodiscard]] QLabel* importLabel(const QString& text, int pixelSize, int weight, const QColor& color,
                                  QWidget* parent = nullptr);
// The same showing `text`, read again on a language switch (the texts of `textsFrom`, else of `parent`).
[[nodiscard]] QLabel* importCaption(const Wording& text, int pixelSize, int weight, const QColor& color,
                                    QWidget* parent, const QWidget* textsFrom = nullptr);
// The import texts of the window `view` is in.
[[nodiscard]] const i18n::TranslationsAppGeneralImportAr& importTexts(const QWidget* view);
// A text of the import texts, as a wording.
[[nodiscard]] Wording importText(const QString& (i18n::TranslationsAppGeneralImportAr::*text)() const);

// One product tile of the selection and confirmation grids.
struct ProductTile {
    enum class Layer { none, importing, imported };
    QString id;
    QString name;
    QString description;
    QString pictureUrl;
    QString price;
    QString comparePrice;  // empty: none
    bool selected = false;
    Layer layer = Layer::none;
};

class ProductTileModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setTiles(std::vector<ProductTile> tiles);
    [[nodiscard]] const ProductTile& tile(int row) const { return m_tiles[std::size_t(row)]; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ProductTile> m_tiles;
};

// The painted grid of product tiles: at most 300 wide and 320 high, 16 apart
// (compact: 200, 280, 8). A tap anywhere on a tile toggles it; the grid is one
// Tab stop whose arrows, Home and End walk the tiles in reading order, and
// Enter or Space toggles the current one (marked while the focus ring shows).
// A key toggles only a tile shown as current: focused by a click or the code,
// or its tile gone or scrolled away, the first key shows the current tile.
// The card look (Storeino, Foorweb): a square picture over the name and prices,
// a badge for a selected or imported product, each tile 0.7 times as wide as
// high, 16 apart; imported tiles take no taps.
class ProductTileGrid final : public QListView {
    Q_OBJECT
public:
    enum class Look { overlay, card };
    explicit ProductTileGrid(std::function<void(const QString& id)> onToggle, QWidget* parent = nullptr);
    ~ProductTileGrid() override;
    void setTiles(std::vector<ProductTile> tiles);
    [[nodiscard]] ProductTileModel* tiles() const { return m_model; }
    [[nodiscard]] QSize tileSize() const { return m_tile; }
    // The tile's rectangle in the viewport (for tests).
    [[nodiscard]] QRect tileRect(int row) const { return visualRect(m_model->index(row)); }
    void setLook(Look look);
    [[nodiscard]] Look look() const { return m_look; }
    // Takes the height of all its rows instead of scrolling (inside a page that scrolls).
    void setGrowsWithContent(bool grows);
    // The importing mark's completion: drawn over 500 ms, then erased over 500 ms.
    struct LogoPhase {
        double start = 0;
        double end = 1;
    };
    [[nodiscard]] LogoPhase logoPhase() const;

    // The tile the keys act on; -1 without tiles.
    [[nodiscard]] int currentTile() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayoutTiles();
    void setCurrentTile(int row);
    void toggle(int row);
    QString m_currentId;  // the current tile's product, kept across new tiles
    int m_currentRow = 0;
    ProductTileModel* m_model;
    void fitHeight();
    void followImporting();
    std::function<void(const QString&)> m_onToggle;
    std::unique_ptr<ClockTimer> m_frames;
    QSize m_tile;
    int m_columns = 1;
    bool m_grows = false;
    Look m_look = Look::overlay;
};

// A centred card at most 600 wide holding `content`.
[[nodiscard]] QWidget* centredCard(QWidget* content, QWidget* parent = nullptr);
// The waiting card: the animated logo over a line in the primary colour; with a
// `detail`, a centred muted line and an indeterminate progress bar under it.
[[nodiscard]] QWidget* waitingCard(const Wording& text, QWidget* parent = nullptr, const Wording& detail = {});
// A card of an icon, a bold line and a muted line (errors, nothing found).
[[nodiscard]] QWidget* messageCard(const Glyph& glyph, const QColor& color, const Wording& title, const Wording& text,
                                   QWidget* parent = nullptr);

// The import confirmation dialog: "Confirm Import", a question and a muted
// note, Cancel and Confirm, all read again on a language switch. `onConfirm`
// runs only for Confirm.
Route* askImportConfirmation(QWidget* context, const Wording& question, const Wording& note,
                             std::function<void()> onConfirm);

// The bottom bar of the wizards with one primary action: a leading part, the
// primary button at the trailing end; in a column when `stacked`.
class WizardActionBar final : public QWidget {
    Q_OBJECT
public:
    explicit WizardActionBar(QWidget* parent = nullptr);
    // Shows one of the leading parts (nullptr: the 88-wide space).
    void setLeading(QWidget* leading);
    void setStacked(bool stacked);
    void addLeading(QWidget* leading);
    void setPrimary(QWidget* primary);
    [[nodiscard]] bool isStacked() const { return m_stacked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();
    QWidget* m_row;
    QWidget* m_spacer;
    QList<QWidget*> m_leading;
    QWidget* m_current = nullptr;
    QWidget* m_primary = nullptr;
    bool m_stacked = false;
};

// The frame of an import wizard: the title bar, the current step, the action bar.
class ImportWizardFrame : public QWidget {
    Q_OBJECT
public:
    ImportWizardFrame(const QString& title, QWidget* parent);
    [[nodiscard]] WizardActionBar* actionBar() const { return m_bar; }
    // The merchant chose to leave the page while it ran an import.
    [[nodiscard]] bool isLeft() const { return m_left; }

protected:
    void setTitle(const QString& title);
    // Puts `step` in place of the step shown (which goes).
    void showStep(QWidget* step);
    [[nodiscard]] QWidget* stepWidget() const { return m_stepWidget; }
    // The primary buttons side by side, handed to the bar.
    void setPrimaryButtons(const QList<QPushButton*>& buttons);
    // While a field holds what the merchant typed (a shop's address, pasted
    // links), products are chosen and not imported yet, or `provider` runs an
    // import, every way out of the page asks first. A leave during a run stops
    // it (no create after the one on its way, the products created so far
    // stay) and the page tells nothing more.
    void askBeforeLeavingWork(ImportProvider* provider);

private:
    QWidget* m_title;
    QVBoxLayout* m_stepHost;
    QWidget* m_stepWidget = nullptr;
    WizardActionBar* m_bar;
    bool m_left = false;
};

// A filled or outlined button with a glyph before its text.
[[nodiscard]] QPushButton* importButton(const QString& text, const Glyph& glyph, bool filled,
                                        QWidget* parent = nullptr);
// The title bar of an import page: the title at the start.
[[nodiscard]] QWidget* importTitleBar(const QString& title, QWidget* parent = nullptr);

}  // namespace selvo::ui::import
