#pragma once

#include "selvo/orders/lite_orders_report.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace selvo::ui {

struct Theme;

// What one landing-page card shows.
struct LandingPageCardData final {
    QString name;
    std::optional<QString> description;
    QString updated;  // the last update as a relative time
    bool selected = false;
    bool hasPublicUrl = false;  // the open button and the chart badge need the store
    const LiteOrdersReport* lor = nullptr;
    bool lorUnavailable = false;
    bool showLorBadge = true;  // a card shown alone draws the caller's chart widget instead
    std::optional<QImage> screenshot;  // none: the placeholder
};

enum class LandingPageCardPart { none, card, checkbox, menu, open, badge };

// The card's hit parts, laid out for the direction (the checkbox at the start
// corner, the menu at the end corner, the badge at the preview's bottom end
// corner, the open button at the end of the footer).
struct LandingPageCardGeometry final {
    QRectF card, preview, checkbox, menu, open, badge;
    [[nodiscard]] LandingPageCardPart partAt(QPointF point, bool hasPublicUrl) const;
};
[[nodiscard]] LandingPageCardGeometry landingPageCardGeometry(const QRectF& card, Qt::LayoutDirection direction);

inline constexpr double kLandingPageCardHeight = 220;

// <store's public address>/plp/<page id>.
[[nodiscard]] QString landingPagePublicAddress(QString storeAddress, const QString& pageId);

// The page-screenshot service's base address (a build setting).
[[nodiscard]] QString landingPageScreenshotService();
// <service>/v1/screenshot?, what every screenshot's address starts with.
[[nodiscard]] QString landingPageScreenshotRequests(const QString& service = landingPageScreenshotService());
// <service>/v1/screenshot?url=<address + "?v=" + ISO time, encoded>&width=1024&height=512.0;
// empty without an address.
[[nodiscard]] QString landingPageScreenshotUrl(const std::optional<QString>& previewAddress, const QString& updatedAtIso,
                                               const QString& service = landingPageScreenshotService());

// One card: the page's screenshot or its placeholder, checkbox, menu button, chart badge, name,
// one line of description, the update time and the open button; a selected
// card has a 2 px primary border. The grid and a card shown alone both paint
// through this.
void paintLandingPageCard(QPainter& painter, const QRectF& card, const LandingPageCardData& data, const Theme& theme,
                          Qt::LayoutDirection direction, LandingPageCardPart hovered = LandingPageCardPart::none);

// Haptic feedback; the desktop has none, so the default does nothing.
class Haptics : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void mediumImpact() {}
    // The scope's holder<Haptics>(), else a no-op one.
    [[nodiscard]] static Haptics* of(const QObject* object);
};

// One landing page as a card of its own (the grid paints the same card):
// a tap opens, a long press pulses then calls back, the box reports its new
// value, the open button opens <store address>/plp/<id> (off without a store).
class LandingPageCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        ProductLandingPage page;
        bool selected = false;
        std::function<void(bool)> onSelectionChanged;
        std::function<void()> onTap;
        std::function<void()> onLongPress;
        std::function<QWidget*(const ProductLandingPage&)> menuBuilder;
        std::optional<QString> previewAddress;
        QWidget* chart = nullptr;
    };
    explicit LandingPageCard(Options options, QWidget* parent = nullptr);
    ~LandingPageCard() override;

    [[nodiscard]] QString screenshotUrl() const;
    // The screenshot is decoded and painted (it is asked for when not).
    [[nodiscard]] bool showsScreenshot();
    [[nodiscard]] LandingPageCardGeometry geometry() const;
    [[nodiscard]] QSize sizeHint() const override { return {320, int(kLandingPageCardHeight)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] std::optional<QUrl> openAddress() const;
    [[nodiscard]] std::optional<QImage> screenshot();
    void place();
    struct Press;
    Options m_options;
    ImageCacheLink m_images;
    QWidget* m_menu = nullptr;
    std::unique_ptr<Press> m_press;
};

}  // namespace selvo::ui
