#pragma once

#include "selvo/products/product.h"
#include "selvo_deroruda/src/catalogue/products/product_row_painter.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QPushButton;

namespace selvo::ui {

class ClockTimer;
class SeenFrames;
class SelvoAnimatedLogo;

// The products table body: one painted scroll area holding a top band, the
// column header, the keyed rows and the footer. It keeps the rows it shows
// (the displayed list) and brings them in line with the target after each
// change: rows that leave collapse and fade, new rows grow in, the first rows
// of a fresh list fade and rise one after another, and a large change (or a
// change of order) replaces the list in one step.
class ProductRowsView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Footer { none, loading, loadMore };

    struct Callbacks {
        std::function<void(const Product&)> onTap;
        std::function<void(const Product&)> onToggleSelected;
        std::function<void(const Product&, QRect anchor)> onStatusMenu;
        std::function<void(const Product&, QRect anchor)> onRowMenu;
        std::function<void(const Product&)> onChart;
        std::function<void()> onLoadMore;
        // The report of a product without an embedded one (fetched once).
        std::function<void(const Product&)> fetchReport;
    };

    explicit ProductRowsView(Callbacks callbacks, QWidget* parent = nullptr);
    ~ProductRowsView() override;

    // The rows the list should reach (none before the first page); schedules
    // one synchronisation after the current turn.
    void setTarget(std::optional<std::vector<Product>> target);
    void setSelection(std::set<std::string> ids);
    void setStore(bool hasStore, QString currencySymbol);
    void setColumns(std::vector<products_list::Column> columns);
    void setFooter(Footer footer);
    void setReport(const std::string& productId, LiteOrdersReport report);
    // Forgets the displayed rows, so the next rows enter afresh (refresh).
    void resetDisplayed();
    // The top band kept clear for the bar pinned over the list.
    void setTopBand(int height);

    // --- for tests and the benchmark ---
    [[nodiscard]] std::vector<std::string> displayedIds() const;
    [[nodiscard]] int generation() const { return m_generation; }
    [[nodiscard]] int syncCount() const { return m_syncCount; }
    [[nodiscard]] bool isSyncScheduled() const { return m_syncScheduled; }
    [[nodiscard]] int removingCount() const { return int(m_leaving.size()); }
    // The row rectangle (viewport coordinates) of a displayed product.
    [[nodiscard]] std::optional<QRect> rowRect(const std::string& id) const;
    // The part's rectangle in a row, in viewport coordinates.
    [[nodiscard]] std::optional<QRect> partRect(const std::string& id, RowPart part) const;
    [[nodiscard]] const std::vector<products_list::Column>& columns() const { return m_columns; }
    [[nodiscard]] QPushButton* loadMoreButton() const { return m_loadMore; }
    // The row the keys walk (empty before the list has the focus).
    [[nodiscard]] const std::string& currentId() const { return m_currentId; }
    // Runs a scheduled synchronisation now.
    void syncNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Row {
        Product product;
        qint64 growStart = -1;      // the insertion's growth, none when -1
        qint64 entranceStart = -1;  // the delayed fade and rise, none when -1
    };
    struct Leaving {
        Product product;
        int index;  // where it stood among the displayed rows
        qint64 start;
    };
    struct Placed {
        const Product* product;
        int index;  // displayed index, -1 for a leaving row
        double top;
        double height;
        double opacity;
        double shift;
    };

    void scheduleSync();
    void sync();
    void log(const QString& event, std::vector<std::pair<QString, QString>> fields);
    void beginRow(Row& row, int index, bool grow);
    [[nodiscard]] std::vector<Placed> placeRows(qint64 now) const;
    [[nodiscard]] double contentHeight() const;
    [[nodiscard]] double rowsTop() const;
    [[nodiscard]] qint64 now() const;
    void updateGeometryOfChildren();
    bool updateAnimating();
    void tick();
    void repaintStockBars();
    [[nodiscard]] const Placed* placedAt(QPointF viewportPos, std::vector<Placed>& placed) const;
    [[nodiscard]] std::optional<QImage> imageFor(const QString& url, QSize size);
    [[nodiscard]] const Product* displayedProduct(const std::string& id) const;
    void makeCurrent(const std::string& id);
    [[nodiscard]] std::string firstInView() const;
    void runPart(RowPart part, const Product& product, QRect anchor);

    Callbacks m_callbacks;
    std::optional<std::vector<Product>> m_target;
    std::optional<std::vector<Row>> m_displayed;
    std::vector<Leaving> m_leaving;
    std::unordered_set<std::string> m_entered;
    std::set<std::string> m_selection;
    std::string m_currentId;
    std::unordered_map<std::string, LiteOrdersReport> m_reports;
    std::unordered_set<std::string> m_reportsAsked;
    std::vector<products_list::Column> m_columns;
    ProductRowTexts m_texts;
    bool m_textsRead = false;
    bool m_hasStore = false;
    QString m_currency;
    Footer m_footer = Footer::none;
    int m_topBand = 48;
    int m_generation = 0;
    bool m_syncScheduled = false;
    int m_syncCount = 0;
    int m_buildCount = 0;
    std::optional<qint64> m_logStart;
    std::string m_hoverId;
    RowPart m_hoverPart = RowPart::none;
    std::string m_pressId;
    RowPart m_pressPart = RowPart::none;
    std::unique_ptr<ClockTimer> m_ticker;
    std::unique_ptr<SeenFrames> m_sweep;  // the bars without a ratio: a few sweeps while seen
    QPushButton* m_loadMore = nullptr;
    SelvoAnimatedLogo* m_loading = nullptr;
};

}  // namespace selvo::ui
