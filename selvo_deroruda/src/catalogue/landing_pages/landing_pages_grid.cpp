#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_grid.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/lor_report/lor_panel_parts.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_cache.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr double kGridGap = 16;
constexpr milliseconds kLongPress{500};

}  // namespace

// The painted surface inside the grid's scroll area.
class LandingPagesCanvas final : public QWidget {
public:
    explicit LandingPagesCanvas(LandingPagesGrid* grid) : QWidget(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("landingPagesCanvas"));
        setMouseTracking(true);
        setFocusPolicy(Qt::TabFocus);
        setProperty("ownFocusMark", true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const Theme& theme = RootScope::themeOf(this);
        const auto* pages = m_grid->m_callbacks.pages ? m_grid->m_callbacks.pages() : nullptr;
        if (!pages)
            return;
        for (int i = 0; i < int(pages->size()); ++i) {
            const QRectF card = m_grid->cardRect(i);
            // The region, not its bounding box: a picture arriving repaints its own card alone.
            if (!event->region().intersects(card.toAlignedRect()))
                continue;
            const LandingPageCardPart hovered = m_hover && m_hover->first == i ? m_hover->second : LandingPageCardPart::none;
            paintLandingPageCard(p, card, m_grid->dataOf((*pages)[std::size_t(i)]), theme, layoutDirection(), hovered);
        }
        if (const int at = m_grid->current(); at >= 0 && showsFocusMark(this)) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(focusRingColor(this), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(roundedRect(m_grid->cardRect(at).adjusted(-3, -3, 3, 3), 23));  // outside a selected card's border
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int at = m_grid->current();
        const int page = pageRows(this, int(m_grid->cardRect(std::max(at, 0)).height()));
        if (const std::optional<int> to =
                itemStep(event, at, m_grid->cardCount(), m_grid->columns(), layoutDirection(), page)) {
            markFocusForKeys(this);
            m_grid->setCurrent(*to);
        } else if (at >= 0 && (isMenuKey(event) || isRunKey(event)) && !currentItemShown(this, m_grid->cardRect(at))) {
            m_grid->setCurrent(at);  // no card showed as current: the next key acts on the one shown
        } else if (at >= 0 && isMenuKey(event)) {
            m_grid->activate(at, LandingPageCardPart::menu);
        } else if (at >= 0 && isRunKey(event)) {
            if (!event->isAutoRepeat())
                m_grid->activate(at, event->key() == Qt::Key_Space ? LandingPageCardPart::checkbox : LandingPageCardPart::card);
        } else {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        if (const int at = m_grid->current(); at >= 0 && showsFocusMark(this))
            QMetaObject::invokeMethod(this, [this] {  // after the kit's scroll to the canvas's start
                if (hasFocus() && m_grid->current() >= 0)
                    m_grid->setCurrent(m_grid->current());
            }, Qt::QueuedConnection);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const auto hit = hitAt(event->position());
        if (hit != m_hover) {
            m_hover = hit;
            setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
            update();
        }
    }
    void leaveEvent(QEvent*) override
    {
        m_hover.reset();
        update();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = hitAt(event->position());
        m_pressedId = m_pressed ? pageIdAt(m_pressed->first) : std::nullopt;
        m_longPressed = false;
        if (!m_pressed || m_pressed->second != LandingPageCardPart::card)
            return;
        const int index = m_pressed->first;
        const std::uint64_t press = ++m_pressCount;
        RootScope::clockOf(this)->singleShot(kLongPress, this, [this, index, press] {
            if (press != m_pressCount || !m_pressed || m_pressed->first != index || pageIdAt(index) != m_pressedId)
                return;
            m_longPressed = true;
            m_grid->activate(index, LandingPageCardPart::checkbox);
        });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ++m_pressCount;
        const auto hit = hitAt(event->position());
        // The card under the pointer must still be the page pressed: a live insert moves the others.
        if (event->button() == Qt::LeftButton && hit && hit == m_pressed && pageIdAt(hit->first) == m_pressedId
            && !m_longPressed) {
            m_grid->m_currentIndex = hit->first;  // the keys go on from the card clicked
            m_grid->m_currentId = m_pressedId;
            m_grid->activate(hit->first, hit->second);
        }
        m_pressed.reset();
        m_pressedId.reset();
    }

private:
    [[nodiscard]] std::optional<std::string> pageIdAt(int index) const
    {
        const auto* pages = m_grid->m_callbacks.pages ? m_grid->m_callbacks.pages() : nullptr;
        if (!pages || index < 0 || index >= int(pages->size()))
            return std::nullopt;
        return (*pages)[std::size_t(index)].id;
    }
    [[nodiscard]] std::optional<std::pair<int, LandingPageCardPart>> hitAt(QPointF point) const
    {
        const bool store = m_grid->m_callbacks.storeId && m_grid->m_callbacks.storeId().has_value();
        for (int i = 0; i < m_grid->cardCount(); ++i) {
            const QRectF card = m_grid->cardRect(i);
            if (!card.contains(point))
                continue;
            const auto part = landingPageCardGeometry(card, layoutDirection()).partAt(point, store);
            return std::pair{i, part};
        }
        return std::nullopt;
    }

    LandingPagesGrid* m_grid;
    std::optional<std::pair<int, LandingPageCardPart>> m_hover;
    std::optional<std::pair<int, LandingPageCardPart>> m_pressed;
    std::optional<std::string> m_pressedId;
    bool m_longPressed = false;
    std::uint64_t m_pressCount = 0;
};

LandingPagesGrid::LandingPagesGrid(ResourceControllerBase* controller, ResourceSelectionController selection,
                                   Callbacks callbacks, LorReportCache* reports, QWidget* parent)
    : QScrollArea(parent)
    , m_controller(controller)
    , m_selection(std::move(selection))
    , m_callbacks(std::move(callbacks))
    , m_reports(reports)
    , m_images(this, [this](const QString& url) { pictureArrived(url); })
{
    setObjectName(QStringLiteral("landingPagesGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(new LandingPagesCanvas(this));
    widget()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LandingPagesGrid::maybeLoadMore);
    if (m_controller)
        connect(m_controller, &ResourceControllerBase::changed, this, &LandingPagesGrid::refresh);
    if (m_reports)
        connect(m_reports, &LorReportCache::changed, widget(), qOverload<>(&QWidget::update));
    relayout();
}

int LandingPagesGrid::columns() const
{
    const QWidget* top = window();
    const double width = top ? top->width() : this->width();
    return forScreen<int>(width, {.sm = 1, .md = 2, .lg = 3, .xl = 4}).value_or(1);
}

int LandingPagesGrid::cardCount() const
{
    const auto* pages = m_callbacks.pages ? m_callbacks.pages() : nullptr;
    return pages ? int(pages->size()) : 0;
}

QRectF LandingPagesGrid::cardRect(int index) const
{
    const int cols = columns();
    const double inner = viewport()->width() - 2 * kGridGap;
    const double cell = (inner - (cols - 1) * kGridGap) / cols;
    const int row = index / cols;
    const int col = index % cols;
    const QRectF ltr(kGridGap + col * (cell + kGridGap), kGridGap + row * (kLandingPageCardHeight + kGridGap), cell,
                     kLandingPageCardHeight);
    return layoutDirection() == Qt::RightToLeft ? QRectF(viewport()->width() - ltr.right(), ltr.top(), ltr.width(), ltr.height())
                                                : ltr;
}

QString LandingPagesGrid::screenshotOf(const ProductLandingPage& page) const
{
    if (!m_callbacks.previewAddress)
        return {};
    return landingPageScreenshotUrl(m_callbacks.previewAddress(page), QString::fromStdString(page.updatedAt.toIso8601()),
                                    m_callbacks.screenshotService);
}

void LandingPagesGrid::pictureArrived(const QString& url)
{
    const auto* pages = m_callbacks.pages ? m_callbacks.pages() : nullptr;
    if (!pages)
        return;
    for (int i = 0; i < int(pages->size()); ++i)
        if (screenshotOf((*pages)[std::size_t(i)]) == url)
            widget()->update(cardRect(i).toAlignedRect());
}

LandingPageCardData LandingPagesGrid::dataOf(const ProductLandingPage& page)
{
    LandingPageCardData data;
    data.name = QString::fromStdString(page.name);
    if (page.description)
        data.description = QString::fromStdString(*page.description);
    data.updated = lorUpdateTimeText(QString::fromStdString(page.updatedAt.toIso8601()), QDateTime::currentDateTimeUtc(),
                                     RootScope::translationsOf(this));
    data.selected = m_selection.isSelected && m_selection.isSelected(QString::fromStdString(page.id));
    const std::optional<QString> store = m_callbacks.storeId ? m_callbacks.storeId() : std::nullopt;
    data.hasPublicUrl = store.has_value();
    if (const QString shot = screenshotOf(page); !shot.isEmpty()) {
        // Decoded once at the preview's size on a worker; until then the placeholder.
        ImageCache* cache = m_images.cache();
        // A screenshot's address names the page's version: one stored on disk stays right.
        cache->addLastingAddresses(landingPageScreenshotRequests(m_callbacks.screenshotService));
        const QRectF preview = landingPageCardGeometry(cardRect(0), layoutDirection()).preview;
        data.screenshot = cache->ready(shot, preview.size().toSize(), widget()->devicePixelRatioF());
        if (data.screenshot)
            cache->notePainted(shot);
    }
    if (store && m_reports) {
        const LorShown shown = m_reports->shown({.kind = LorRecordKind::landingPage, .storeId = *store,
                                                 .recordId = QString::fromStdString(page.id),
                                                 .title = data.name},
                                                page.lor ? &*page.lor : nullptr);
        data.lor = shown.report;
        data.lorUnavailable = shown.unavailable;
    }
    return data;
}

void LandingPagesGrid::activate(int index, LandingPageCardPart part)
{
    const auto* pages = m_callbacks.pages ? m_callbacks.pages() : nullptr;
    if (!pages || index < 0 || index >= int(pages->size()))
        return;
    const ProductLandingPage page = (*pages)[std::size_t(index)];
    const QString id = QString::fromStdString(page.id);
    switch (part) {
    case LandingPageCardPart::checkbox:
        if (m_selection.toggleSelection)
            m_selection.toggleSelection(id, !m_selection.isSelected(id));
        widget()->update();
        break;
    case LandingPageCardPart::menu:
        if (m_callbacks.onMenu) {
            const QRectF menu = landingPageCardGeometry(cardRect(index), layoutDirection()).menu;
            m_callbacks.onMenu(page, widget()->mapToGlobal(menu.bottomLeft().toPoint()));
        }
        break;
    case LandingPageCardPart::open:
        if (m_callbacks.onPreview)
            m_callbacks.onPreview(page);
        break;
    case LandingPageCardPart::badge:
        if (m_callbacks.onChart)
            m_callbacks.onChart(page);
        break;
    case LandingPageCardPart::card:
        if (m_callbacks.onOpen)
            m_callbacks.onOpen(page);
        break;
    case LandingPageCardPart::none:
        break;
    }
}

int LandingPagesGrid::current() const
{
    const auto* pages = m_callbacks.pages ? m_callbacks.pages() : nullptr;
    if (!pages || pages->empty())
        return -1;
    for (int i = 0; i < int(pages->size()); ++i)
        if (m_currentId && (*pages)[std::size_t(i)].id == *m_currentId)
            return i;
    return std::min(m_currentIndex, int(pages->size()) - 1);
}

void LandingPagesGrid::setCurrent(int index)
{
    const auto* pages = m_callbacks.pages ? m_callbacks.pages() : nullptr;
    if (!pages || pages->empty())
        return;
    m_currentIndex = std::clamp(index, 0, int(pages->size()) - 1);
    const ProductLandingPage& page = (*pages)[std::size_t(m_currentIndex)];
    m_currentId = page.id;
    widget()->setAccessibleName(QString::fromStdString(page.name));
    const QRectF card = cardRect(m_currentIndex);
    ensureVisible(int(card.center().x()), int(card.center().y()), int(card.width() / 2), int(card.height() / 2 + kGridGap));
    widget()->update();
}

void LandingPagesGrid::followPage(std::string id)
{
    m_currentId = std::move(id);
    if (const int at = current(); at >= 0) {
        m_currentIndex = at;
        widget()->setAccessibleName(QString::fromStdString((*m_callbacks.pages())[std::size_t(at)].name));
    }
    widget()->update();
}

void LandingPagesGrid::refresh()
{
    // The keys' card follows its page; one that went leaves its place to the
    // next, which shows as current only once a key asks.
    if (const auto* pages = m_callbacks.pages ? m_callbacks.pages() : nullptr; pages && !pages->empty() && m_currentId &&
        std::none_of(pages->begin(), pages->end(), [&](const ProductLandingPage& p) { return p.id == *m_currentId; }))
        dropFocusMark(widget());
    if (const int at = current(); at >= 0) {
        m_currentIndex = at;
        m_currentId = (*m_callbacks.pages())[std::size_t(at)].id;
    }
    relayout();
    widget()->update();
    // A page that arrived too short to scroll still reaches its end; live
    // inserts and removals ask for nothing.
    const bool loaded = m_wasLoading && m_controller && m_controller->status() == ResourceStatus::success;
    m_wasLoading = m_controller && m_controller->status() == ResourceStatus::loading;
    if (!loaded)
        return;
    QMetaObject::invokeMethod(this, [this] {
        if (verticalScrollBar()->maximum() == 0)
            maybeLoadMore();
    }, Qt::QueuedConnection);
}

void LandingPagesGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
    if (event->oldSize().height() != event->size().height() && verticalScrollBar()->maximum() == 0)
        maybeLoadMore();
}

void LandingPagesGrid::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    relayout();
}

void LandingPagesGrid::relayout()
{
    const int count = cardCount();
    const int rows = (count + columns() - 1) / std::max(1, columns());
    const int height = int(kGridGap + rows * (kLandingPageCardHeight + kGridGap));
    widget()->resize(viewport()->width(), std::max(height, 1));
}

void LandingPagesGrid::maybeLoadMore()
{
    if (!m_controller || !m_controller->hasMore() || m_controller->status() == ResourceStatus::loading)
        return;
    const QScrollBar* bar = verticalScrollBar();
    if (bar->value() >= bar->maximum() - int(kLandingPageCardHeight / 2))
        m_controller->startLoadMore();
}

}  // namespace selvo::ui
