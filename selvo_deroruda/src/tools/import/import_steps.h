#pragma once

#include "selvo_deroruda/src/tools/import/import_widgets.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace selvo::ui::import {

class ImportProvider;

// The products the last fetch left out because they could not be read, by
// name and why; hidden when there are none.
class SkippedProductsNote final : public QLabel {
public:
    // Follows the provider's changes and the language.
    SkippedProductsNote(const ImportProvider* provider, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QPointer<const ImportProvider> m_provider;
};

// The choice of products: an empty state until something was fetched, else the
// grid of tiles on a card, each tile showing its own progress during a run.
class ProductSelectionStep final : public QWidget {
    Q_OBJECT
public:
    ProductSelectionStep(ImportProvider* provider, std::function<std::vector<ProductTile>()> tiles, QWidget* parent);
    void refresh();
    [[nodiscard]] ProductTileGrid* grid() const { return m_grid; }

private:
    std::function<std::vector<ProductTile>()> m_tiles;
    QStackedLayout* m_stack;
    ProductTileGrid* m_grid;
    SkippedProductsNote* m_skipped;
};

// What the review step reads of an import state; both the YouCan and the
// Lightfunnels states fill it.
struct ReviewSource {
    std::function<bool()> isLoading;
    std::function<std::optional<Wording>()> error;  // as the merchant reads it
    std::function<std::vector<ProductTile>()> tiles;  // every fetched product, prices in dinars
    std::function<bool()> isImporting;
    std::function<std::optional<Wording>()> importError;
    std::function<void(const QString&)> toggle;
    const ImportProvider* provider = nullptr;  // its skipped products are named above the grid
};

// The review of the fetched products: loading, error or not-found cards, else
// the grid with the run's status under it. `refresh()` follows the state.
class ImportConfirmationStep final : public QWidget {
    Q_OBJECT
public:
    explicit ImportConfirmationStep(ReviewSource source, QWidget* parent = nullptr);
    void refresh();
    [[nodiscard]] ProductTileGrid* grid() const { return m_grid; }
    // Which card shows: "loading", "error", "empty" or "review".
    [[nodiscard]] QString shown() const { return m_shown; }

private:
    ReviewSource m_source;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_error = nullptr;
    QWidget* m_empty;
    QWidget* m_review;
    ProductTileGrid* m_grid;
    QWidget* m_status;
    QLabel* m_statusText;
    QWidget* m_statusLogo;
    SkippedProductsNote* m_skipped = nullptr;
    QString m_shown;
    QString m_errorShown;
};

}  // namespace selvo::ui::import
