#pragma once

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_card.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shared/resources/resource_types.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui {

class LorReportCache;
class ResourceControllerBase;

// The grid of landing-page cards: 1, 2, 3 or 4 columns by the window's width,
// 16 between cells and around them, every card painted (no widget per card).
// It pages on scroll: reaching the end (or a page too short to scroll) asks
// the controller for the next page. From the keys the cards are one Tab stop:
// the arrows walk them in reading order, Enter opens the current one as a
// click does, Space selects it, the menu key (Shift+F10) opens its menu.
class LandingPagesGrid final : public QScrollArea {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<const std::vector<ProductLandingPage>*()> pages;  // the loaded pages
        std::function<std::optional<QString>()> storeId;                // none: no public address, no chart
        std::function<void(const ProductLandingPage&)> onOpen;           // tap
        std::function<void(const ProductLandingPage&, QPoint globalAt)> onMenu;
        std::function<void(const ProductLandingPage&)> onPreview;
        std::function<void(const ProductLandingPage&)> onChart;
        // The page's public address, shot by the screenshot service; none: the placeholder.
        std::function<std::optional<QString>(const ProductLandingPage&)> previewAddress;
        QString screenshotService = landingPageScreenshotService();
    };
    LandingPagesGrid(ResourceControllerBase* controller, ResourceSelectionController selection, Callbacks callbacks,
                     LorReportCache* reports, QWidget* parent = nullptr);

    [[nodiscard]] int columns() const;
    [[nodiscard]] int cardCount() const;
    // In the content widget's coordinates.
    [[nodiscard]] QRectF cardRect(int index) const;
    [[nodiscard]] QWidget* content() const { return widget(); }
    // Clicks a part of a card as the pointer would.
    void activate(int index, LandingPageCardPart part);
    // The card the keys act on (it follows its page across reloads); -1: none.
    [[nodiscard]] int current() const;
    void setCurrent(int index);
    // The keys' card becomes this page's, wherever the list places it; the
    // scroll stays (a key brings it into view).
    void followPage(std::string id);
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class LandingPagesCanvas;
    void relayout();
    void maybeLoadMore();
    [[nodiscard]] LandingPageCardData dataOf(const ProductLandingPage& page);
    [[nodiscard]] QString screenshotOf(const ProductLandingPage& page) const;
    // Repaints the cards showing `url` alone.
    void pictureArrived(const QString& url);

    QPointer<ResourceControllerBase> m_controller;
    ResourceSelectionController m_selection;
    Callbacks m_callbacks;
    QPointer<LorReportCache> m_reports;
    bool m_wasLoading = false;
    std::optional<std::string> m_currentId;
    int m_currentIndex = 0;  // its place, for when its page goes
    ImageCacheLink m_images;
};

}  // namespace selvo::ui
