#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_metrics.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/products_log.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"

#include <QDateTime>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

using products_list::Column;

namespace {

using product_rows::kHeaderHeight;

constexpr qint64 kRowAnimationMs = 280;
constexpr qint64 kEntranceMs = 260;
constexpr qint64 kSweepMs = 1400;  // one sweep of a stock bar without a ratio
constexpr int kEntranceRows = 15;
constexpr double kHeaderGap = 4;
constexpr double kRowGap = 2;

double rowsEaseOutCubic(double t)
{
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u;
}

double rowsEaseInCubic(double t)
{
    const double c = std::clamp(t, 0.0, 1.0);
    return c * c * c;
}

QString rowsBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

ProductRowsView::ProductRowsView(Callbacks callbacks, QWidget* parent)
    : QAbstractScrollArea(parent), m_callbacks(std::move(callbacks)), m_columns(products_list::activeColumns(1280))
{
    setObjectName(QStringLiteral("productRows"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    verticalScrollBar()->setSingleStep(24);
    m_sweep = std::make_unique<SeenFrames>(viewport(), [this] { repaintStockBars(); },
                                           SeenFrames::Options{.limit = 3 * milliseconds(kSweepMs)});
    // The list is one Tab stop: the arrows walk its rows and it marks the current one.
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ownFocusMark", true);

    m_loadMore = new QPushButton(viewport());
    m_loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    m_loadMore->setProperty("variant", QStringLiteral("text"));
    m_loadMore->setCursor(Qt::PointingHandCursor);
    m_loadMore->setFocusPolicy(Qt::NoFocus);  // Down past the last row loads more
    m_loadMore->hide();
    connect(m_loadMore, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onLoadMore)
            m_callbacks.onLoadMore();
    });
    m_loading = new SelvoAnimatedLogo(viewport());
    m_loading->setObjectName(QStringLiteral("productsLoading"));
    m_loading->setFixedSize(30, 30);
    m_loading->hide();
}

ProductRowsView::~ProductRowsView() = default;

qint64 ProductRowsView::now() const
{
    return qint64(RootScope::clockOf(this)->now().count());
}

void ProductRowsView::log(const QString& event, std::vector<std::pair<QString, QString>> fields)
{
    if (!lcProductsList().isDebugEnabled())
        return;
    const qint64 wall = QDateTime::currentMSecsSinceEpoch();
    if (!m_logStart)
        m_logStart = wall;
    qCDebug(lcProductsList).noquote() << products_list::logLine(wall, *m_logStart, event, fields);
}

void ProductRowsView::setTarget(std::optional<std::vector<Product>> target)
{
    m_target = std::move(target);
    ++m_buildCount;
    if (lcProductsList().isDebugEnabled()) {
        const std::vector<std::string> targetIds = m_target ? products_list::idsOf(*m_target) : std::vector<std::string>{};
        log(QStringLiteral("build"), {{QStringLiteral("build"), QString::number(m_buildCount)},
                                      {QStringLiteral("targetLen"), QString::number(targetIds.size())},
                                      {QStringLiteral("displayedLen"), QString::number(m_displayed ? m_displayed->size() : 0)},
                                      {QStringLiteral("useAnimatedList"), rowsBool(m_target.has_value())},
                                      {QStringLiteral("scheduled"), rowsBool(m_target && !m_syncScheduled)},
                                      {QStringLiteral("displayedIsNull"), rowsBool(!m_displayed)},
                                      {QStringLiteral("targetIds"), m_target ? products_list::idsPreview(targetIds) : QStringLiteral("null")}});
    }
    if (m_target && m_target->empty() && m_displayed && !m_displayed->empty()) {
        // An empty target paints no rows at once.
        m_leaving.clear();
    }
    scheduleSync();
    viewport()->update();
}

void ProductRowsView::scheduleSync()
{
    if (!m_target || m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(this, [this] { syncNow(); }, Qt::QueuedConnection);
}

void ProductRowsView::syncNow()
{
    if (!m_syncScheduled)
        return;
    m_syncScheduled = false;
    sync();
}

void ProductRowsView::beginRow(Row& row, int index, bool grow)
{
    const qint64 t = now();
    row.growStart = grow ? t : -1;
    if (index < kEntranceRows && !m_entered.count(row.product.id))
        row.entranceStart = t + std::clamp<qint64>(qint64(index) * 40, 0, 400);
    else
        row.entranceStart = -1;
}

void ProductRowsView::sync()
{
    ++m_syncCount;
    if (!m_target)
        return;
    std::vector<std::string> current;
    if (m_displayed)
        for (const Row& row : *m_displayed)
            current.push_back(row.product.id);
    const std::vector<std::string> target = products_list::idsOf(*m_target);
    log(QStringLiteral("sync_start"), {{QStringLiteral("sync"), QString::number(m_syncCount)},
                                       {QStringLiteral("currentLen"), QString::number(current.size())},
                                       {QStringLiteral("targetLen"), QString::number(target.size())},
                                       {QStringLiteral("listState"), QStringLiteral("mounted")},
                                       {QStringLiteral("currentIds"), products_list::idsPreview(current)},
                                       {QStringLiteral("targetIds"), products_list::idsPreview(target)}});
    const products_list::SyncPlan plan = products_list::planSync(current, target, true);
    // The current row leaving: the one after it that stays takes its place, else the one before.
    std::string nextCurrent = m_currentId;
    if (const auto was = std::find(current.begin(), current.end(), m_currentId);
        was != current.end() && std::find(target.begin(), target.end(), m_currentId) == target.end()) {
        const auto stays = [&](const std::string& id) { return std::find(target.begin(), target.end(), id) != target.end(); };
        const auto after = std::find_if(was + 1, current.end(), stays);
        const auto before = std::find_if(std::make_reverse_iterator(was), current.rend(), stays);
        nextCurrent = after != current.end() ? *after : before != current.rend() ? *before : std::string();
    }
    // An empty list reached from none takes the no-change path: it is still displayed.
    if (!m_displayed)
        m_displayed.emplace();
    const QString path = QString::fromLatin1(products_list::syncPathName(plan.path));
    using products_list::SyncPath;
    switch (plan.path) {
    case SyncPath::noop:
        // Same ids in the same order: the rows take the target's values.
        for (std::size_t i = 0; i < m_displayed->size(); ++i)
            (*m_displayed)[i].product = (*m_target)[i];
        log(QStringLiteral("sync_path"), {{QStringLiteral("path"), path}, {QStringLiteral("reason"), QStringLiteral("current_eq_target")}});
        break;
    case SyncPath::emptyToFullInsert:
    case SyncPath::emptyToFullBootstrap: {
        log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("empty_to_full_insert")},
                                          {QStringLiteral("count"), QString::number(target.size())}});
        m_displayed.emplace();
        for (std::size_t i = 0; i < m_target->size(); ++i) {
            Row row{(*m_target)[i]};
            beginRow(row, int(i), true);
            m_displayed->push_back(std::move(row));
            log(QStringLiteral("insertItem"), {{QStringLiteral("index"), QString::number(i)},
                                               {QStringLiteral("id"), QString::fromStdString(target[i])},
                                               {QStringLiteral("duration_ms"), QString::number(kRowAnimationMs)}});
        }
        log(QStringLiteral("setState"), {{QStringLiteral("after"), QStringLiteral("empty_to_full_insert")}});
        break;
    }
    case SyncPath::earlyExit:
    case SyncPath::removalsInsertions: {
        QStringList indices;
        for (int d : plan.removals)
            indices << QString::number(d);
        log(QStringLiteral("sync_path"), {{QStringLiteral("path"), path},
                                          {QStringLiteral("toRemoveCount"), QString::number(plan.toRemove)},
                                          {QStringLiteral("toRemoveIndices"), '[' + indices.join(QStringLiteral(", ")) + ']'}});
        const qint64 t = now();
        for (int d : plan.removals) {
            if (d < 0 || d >= int(m_displayed->size())) {
                log(QStringLiteral("removeItem_skip"), {{QStringLiteral("index"), QString::number(d)},
                                                        {QStringLiteral("reason"), QStringLiteral("out_of_range")},
                                                        {QStringLiteral("listLen"), QString::number(m_displayed->size())}});
                continue;
            }
            m_leaving.push_back(Leaving{(*m_displayed)[std::size_t(d)].product, d, t});
            log(QStringLiteral("removeItem"), {{QStringLiteral("index"), QString::number(d)},
                                               {QStringLiteral("id"), QString::fromStdString((*m_displayed)[std::size_t(d)].product.id)},
                                               {QStringLiteral("duration_ms"), QString::number(kRowAnimationMs)}});
            m_displayed->erase(m_displayed->begin() + d);
        }
        std::unordered_map<std::string_view, const Product*> byId;
        for (const Product& p : *m_target)
            byId.emplace(p.id, &p);
        // Rows that stay take the target's values (an update, a selection).
        for (Row& row : *m_displayed)
            if (const auto it = byId.find(row.product.id); it != byId.end())
                row.product = *it->second;
        for (int j : plan.insertions) {
            if (j > int(m_displayed->size())) {
                log(QStringLiteral("insertItem_skip"), {{QStringLiteral("index"), QString::number(j)},
                                                        {QStringLiteral("id"), QString::fromStdString(target[std::size_t(j)])},
                                                        {QStringLiteral("reason"), QStringLiteral("j_gt_listLen")},
                                                        {QStringLiteral("listLen"), QString::number(m_displayed->size())}});
                continue;
            }
            Row row{(*m_target)[std::size_t(j)]};
            beginRow(row, j, true);
            m_displayed->insert(m_displayed->begin() + j, std::move(row));
            log(QStringLiteral("insertItem"), {{QStringLiteral("index"), QString::number(j)},
                                               {QStringLiteral("id"), QString::fromStdString(target[std::size_t(j)])},
                                               {QStringLiteral("duration_ms"), QString::number(kRowAnimationMs)}});
        }
        log(QStringLiteral("setState"), {{QStringLiteral("after"), QStringLiteral("removals_insertions")},
                                         {QStringLiteral("displayedLen"), QString::number(m_displayed->size())}});
        break;
    }
    case SyncPath::fullReplace:
    case SyncPath::fullReplaceClear:
        if (plan.path == SyncPath::fullReplace)
            log(QStringLiteral("sync_path"), {{QStringLiteral("path"), path},
                                              {QStringLiteral("toRemove"), QString::number(plan.toRemove)},
                                              {QStringLiteral("toInsert"), QString::number(plan.toInsert)},
                                              {QStringLiteral("resetCounter"), QString::number(m_generation + 1)}});
        else
            log(QStringLiteral("sync_path"), {{QStringLiteral("path"), path}, {QStringLiteral("reason"), QStringLiteral("removing_all")}});
        ++m_generation;
        m_entered.clear();
        m_leaving.clear();
        m_displayed.emplace();
        for (std::size_t i = 0; i < m_target->size(); ++i) {
            Row row{(*m_target)[i]};
            beginRow(row, int(i), false);
            m_displayed->push_back(std::move(row));
        }
        break;
    }
    if (nextCurrent != m_currentId && !nextCurrent.empty())
        makeCurrent(nextCurrent);
    else
        m_currentId = nextCurrent;
    if (m_callbacks.fetchReport && m_hasStore)
        for (const Row& row : *m_displayed)
            if (!row.product.lor && m_reportsAsked.insert(row.product.id).second)
                m_callbacks.fetchReport(row.product);
    updateGeometryOfChildren();
    updateAnimating();
    viewport()->update();
}

void ProductRowsView::setSelection(std::set<std::string> ids)
{
    if (ids == m_selection)
        return;
    m_selection = std::move(ids);
    viewport()->update();
}

void ProductRowsView::setStore(bool hasStore, QString currencySymbol)
{
    m_hasStore = hasStore;
    m_currency = std::move(currencySymbol);
    viewport()->update();
}

void ProductRowsView::setColumns(std::vector<Column> columns)
{
    if (columns == m_columns)
        return;
    m_columns = std::move(columns);
    updateAnimating();
    viewport()->update();
}

void ProductRowsView::setFooter(Footer footer)
{
    if (footer == m_footer)
        return;
    m_footer = footer;
    updateGeometryOfChildren();
    viewport()->update();
}

void ProductRowsView::setReport(const std::string& productId, LiteOrdersReport report)
{
    m_reports[productId] = std::move(report);
    viewport()->update();
}

void ProductRowsView::resetDisplayed()
{
    m_displayed.reset();
    m_entered.clear();
    m_leaving.clear();
    scheduleSync();
    viewport()->update();
}

void ProductRowsView::setTopBand(int height)
{
    m_topBand = height;
    updateGeometryOfChildren();
}

std::vector<std::string> ProductRowsView::displayedIds() const
{
    std::vector<std::string> ids;
    if (m_displayed)
        for (const Row& row : *m_displayed)
            ids.push_back(row.product.id);
    return ids;
}

double ProductRowsView::rowsTop() const
{
    return m_topBand + kHeaderHeight + kHeaderGap;
}

std::vector<ProductRowsView::Placed> ProductRowsView::placeRows(qint64 t) const
{
    std::vector<Placed> placed;
    // An empty target paints no rows, whatever is still displayed.
    if (!m_displayed || (m_target && m_target->empty()))
        return placed;
    double y = rowsTop();
    std::size_t leaving = 0;
    std::vector<const Leaving*> order;
    for (const Leaving& l : m_leaving)
        order.push_back(&l);
    std::stable_sort(order.begin(), order.end(), [](const Leaving* a, const Leaving* b) { return a->index < b->index; });
    const auto placeLeavingBefore = [&](int index) {
        while (leaving < order.size() && order[leaving]->index <= index) {
            const Leaving& l = *order[leaving++];
            const double v = 1 - std::clamp(double(t - l.start) / kRowAnimationMs, 0.0, 1.0);
            const double h = (kProductRowHeight + kRowGap) * rowsEaseInCubic(v);
            placed.push_back({&l.product, -1, y, h, v, 0.12 * kProductRowHeight * rowsEaseInCubic(v)});
            y += h;
        }
    };
    for (std::size_t i = 0; i < m_displayed->size(); ++i) {
        placeLeavingBefore(int(i));
        const Row& row = (*m_displayed)[i];
        double grow = 1;
        if (row.growStart >= 0)
            grow = rowsEaseOutCubic(double(t - row.growStart) / kRowAnimationMs);
        double opacity = 1, shift = 0;
        if (row.entranceStart >= 0 && !m_entered.count(row.product.id)) {
            if (t < row.entranceStart) {
                opacity = 0;
                shift = 12;
            } else {
                const double x = rowsEaseOutCubic(double(t - row.entranceStart) / kEntranceMs);
                opacity = x;
                shift = (1 - x) * 12;
            }
        }
        const double h = (kProductRowHeight + kRowGap) * grow;
        placed.push_back({&row.product, int(i), y, h, opacity, shift});
        y += h;
    }
    placeLeavingBefore(std::numeric_limits<int>::max());
    return placed;
}

double ProductRowsView::contentHeight() const
{
    double y = rowsTop();
    const auto placed = placeRows(now());
    if (!placed.empty())
        y = placed.back().top + placed.back().height;
    switch (m_footer) {
    case Footer::loading: y += 30 + 16; break;
    case Footer::loadMore: y += 48; break;
    case Footer::none: y += 80; break;
    }
    return y;
}

void ProductRowsView::updateGeometryOfChildren()
{
    const double total = contentHeight();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(total)) - viewport()->height()));
    const int offset = verticalScrollBar()->value();
    double footerTop = total - (m_footer == Footer::loading ? 46 : m_footer == Footer::loadMore ? 48 : 80);
    m_loadMore->setVisible(m_footer == Footer::loadMore);
    m_loading->setVisible(m_footer == Footer::loading);
    const int w = viewport()->width();
    m_loadMore->setGeometry(16, int(footerTop) - offset + 4, std::max(0, w - 32), 40);
    m_loading->move(w / 2 - 15, int(footerTop) - offset + 8);
}

// Answers whether rows are moving (entering, growing, leaving); the sweeping
// stock bars have frames of their own.
bool ProductRowsView::updateAnimating()
{
    const qint64 t = now();
    bool active = !m_leaving.empty();
    bool movingBar = false;
    if (m_displayed) {
        const bool stockShown = std::find(m_columns.begin(), m_columns.end(), Column::stock) != m_columns.end();
        for (const Row& row : *m_displayed) {
            if ((row.growStart >= 0 && t - row.growStart < kRowAnimationMs)
                || (row.entranceStart >= 0 && !m_entered.count(row.product.id)))
                active = true;
            if (stockShown && !movingBar) {
                const auto stock = products_list::stockCellOf(row.product);
                movingBar = stock.hasBar && !stock.ratio;
            }
        }
    }
    if (active && !m_ticker) {
        m_ticker = RootScope::clockOf(this)->startFrames(this, [this] { tick(); });
    } else if (!active && m_ticker) {
        m_ticker.reset();
    }
    if (movingBar != m_sweep->isWanted())
        movingBar ? m_sweep->start() : m_sweep->stop();
    return active;
}

void ProductRowsView::tick()
{
    const qint64 t = now();
    std::erase_if(m_leaving, [&](const Leaving& l) { return t - l.start >= kRowAnimationMs; });
    if (m_displayed)
        for (Row& row : *m_displayed) {
            if (row.growStart >= 0 && t - row.growStart >= kRowAnimationMs)
                row.growStart = -1;
            if (row.entranceStart >= 0 && t - row.entranceStart >= kEntranceMs) {
                row.entranceStart = -1;
                m_entered.insert(row.product.id);
            }
        }
    updateGeometryOfChildren();
    updateAnimating();
    viewport()->update();
}

// Only the sweeping stock bars move: repaint their cells, not the list (and the
// window under it, the list being see-through).
void ProductRowsView::repaintStockBars()
{
    if (m_ticker)
        return;  // the rows' frame paints them
    const qint64 t = now();
    const double offset = verticalScrollBar()->value();
    const QRectF visible(0, offset, viewport()->width(), viewport()->height());
    QRegion dirty;
    for (const Placed& row : placeRows(t)) {
        if (row.index < 0 || row.top > visible.bottom() || row.top + row.height < visible.top())
            continue;
        const auto stock = products_list::stockCellOf(*row.product);
        if (!stock.hasBar || stock.ratio)
            continue;
        const QRectF rect(8, row.top + row.shift - offset, viewport()->width() - 16, kProductRowHeight);
        dirty += productRowCellRect(rect, m_columns, Column::stock, layoutDirection()).toAlignedRect();
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}

std::optional<QImage> ProductRowsView::imageFor(const QString& url, QSize size)
{
    ImageCache* cache = ImageCache::of(this);
    if (!cache)
        return std::nullopt;
    if (auto image = cache->image(url, size))
        return image;
    if (!cache->hasFailed(url) && !cache->isLoading(url)) {
        connect(cache, &ImageCache::loaded, viewport(), qOverload<>(&QWidget::update), Qt::UniqueConnection);
        cache->load(url);
    }
    return std::nullopt;
}

void ProductRowsView::paintEvent(QPaintEvent*)
{
    if (!m_textsRead) {
        m_texts = productRowTexts(this);
        m_loadMore->setText(ordersTexts(this).app().loadMore());
        m_loadMore->setIcon(glyphIcon(icons::rounded("expand_more"), RootScope::themeOf(this).colors.primary, 20));
        m_textsRead = true;
    }
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double offset = verticalScrollBar()->value();
    const double width = viewport()->width();
    const Qt::LayoutDirection direction = layoutDirection();
    p.translate(0, -offset);
    paintProductColumnHeader(p, QRectF(0, m_topBand, width, kHeaderHeight), m_columns, m_texts, theme, direction);
    const qint64 t = now();
    const double phase = double(m_sweep->elapsed().count() % kSweepMs) / kSweepMs;
    const double visibleTop = offset, visibleBottom = offset + viewport()->height();
    for (const Placed& row : placeRows(t)) {
        if (row.height <= 0.5 || row.top > visibleBottom || row.top + row.height < visibleTop)
            continue;
        ProductRowInputs in;
        in.product = row.product;
        in.columns = &m_columns;
        in.texts = &m_texts;
        in.currencySymbol = m_currency;
        in.hasStore = m_hasStore;
        in.selected = m_selection.count(row.product->id) > 0;
        in.index = row.index;
        if (row.index >= 0 && m_hoverId == row.product->id) {
            in.hovered = m_hoverPart;
            in.pressed = m_pressId == row.product->id && m_pressPart == RowPart::row;
        }
        in.phase = phase;
        in.image = [this](const QString& url, QSize size) { return imageFor(url, size); };
        if (row.product->lor)
            in.report = &*row.product->lor;
        else if (const auto it = m_reports.find(row.product->id); it != m_reports.end())
            in.report = &it->second;
        in.direction = direction;
        in.context = this;
        p.save();
        p.setClipRect(QRectF(0, row.top, width, row.height));
        p.setOpacity(row.opacity);
        const QRectF rect(8, row.top + row.shift, width - 16, kProductRowHeight);
        paintProductRow(p, rect, in, theme);
        if (row.index >= 0 && row.product->id == m_currentId && showsFocusMark(this)) {
            p.setPen(QPen(theme.colors.primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 12, 12);
        }
        p.restore();
    }
}

void ProductRowsView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometryOfChildren();
}

void ProductRowsView::scrollContentsBy(int, int)
{
    updateGeometryOfChildren();
    viewport()->update();
}

const ProductRowsView::Placed* ProductRowsView::placedAt(QPointF pos, std::vector<Placed>& placed) const
{
    placed = placeRows(now());
    const double y = pos.y() + verticalScrollBar()->value();
    for (const Placed& row : placed)
        if (row.index >= 0 && y >= row.top && y < row.top + kProductRowHeight && row.opacity > 0)
            return &row;
    return nullptr;
}

std::optional<QRect> ProductRowsView::rowRect(const std::string& id) const
{
    for (const Placed& row : placeRows(now()))
        if (row.index >= 0 && row.product->id == id)
            return QRectF(8, row.top - verticalScrollBar()->value(), viewport()->width() - 16, kProductRowHeight).toRect();
    return std::nullopt;
}

std::optional<QRect> ProductRowsView::partRect(const std::string& id, RowPart part) const
{
    const auto row = rowRect(id);
    if (!row)
        return std::nullopt;
    // Scan the row for the part's rectangle.
    for (int x = row->left() + 1; x < row->right(); x += 2)
        for (int y = row->top() + 4; y < row->bottom(); y += 6) {
            QRectF found;
            if (hitProductRow(QRectF(*row), m_columns, m_hasStore, QPointF(x, y), layoutDirection(), &found) == part)
                return found.toRect();
        }
    return std::nullopt;
}

void ProductRowsView::mouseMoveEvent(QMouseEvent* event)
{
    std::vector<Placed> placed;
    const Placed* row = placedAt(event->position(), placed);
    std::string id;
    RowPart part = RowPart::none;
    if (row) {
        id = row->product->id;
        const QRectF rect(8, row->top - verticalScrollBar()->value(), viewport()->width() - 16, kProductRowHeight);
        part = hitProductRow(rect, m_columns, m_hasStore, event->position(), layoutDirection());
    }
    if (id != m_hoverId || part != m_hoverPart) {
        m_hoverId = id;
        m_hoverPart = part;
        viewport()->setCursor(part == RowPart::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
        if (part == RowPart::chart)
            viewport()->setToolTip(m_texts.chartLabel);
        else
            viewport()->setToolTip(QString());
        viewport()->update();
    }
}

void ProductRowsView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_hoverId.clear();
    m_hoverPart = RowPart::none;
    viewport()->update();
}

void ProductRowsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    std::vector<Placed> placed;
    const Placed* row = placedAt(event->position(), placed);
    m_pressId = row ? row->product->id : std::string();
    m_pressPart = RowPart::none;
    if (row) {
        const QRectF rect(8, row->top - verticalScrollBar()->value(), viewport()->width() - 16, kProductRowHeight);
        m_pressPart = hitProductRow(rect, m_columns, m_hasStore, event->position(), layoutDirection());
    }
    viewport()->update();
}

void ProductRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    std::vector<Placed> placed;
    const Placed* row = placedAt(event->position(), placed);
    const std::string pressed = std::exchange(m_pressId, std::string());
    const RowPart pressedPart = std::exchange(m_pressPart, RowPart::none);
    viewport()->update();
    if (!row || row->product->id != pressed)
        return;
    const QRectF rect(8, row->top - verticalScrollBar()->value(), viewport()->width() - 16, kProductRowHeight);
    QRectF part;
    const RowPart hit = hitProductRow(rect, m_columns, m_hasStore, event->position(), layoutDirection(), &part);
    if (hit != pressedPart)
        return;
    const Product product = *row->product;  // the callbacks may change the rows
    m_currentId = product.id;  // the keys go on from the row clicked
    runPart(hit, product, QRect(viewport()->mapToGlobal(part.toRect().topLeft()), part.toRect().size()));
}

// What a click on `part` of a row, or its key, does; `anchor` in global coordinates.
void ProductRowsView::runPart(RowPart part, const Product& product, QRect anchor)
{
    switch (part) {
    case RowPart::selection:
        if (m_callbacks.onToggleSelected)
            m_callbacks.onToggleSelected(product);
        break;
    case RowPart::status:
        if (m_callbacks.onStatusMenu)
            m_callbacks.onStatusMenu(product, anchor);
        break;
    case RowPart::actions:
        if (m_callbacks.onRowMenu)
            m_callbacks.onRowMenu(product, anchor);
        break;
    case RowPart::chart:
        if (m_callbacks.onChart)
            m_callbacks.onChart(product);
        break;
    case RowPart::row:
        if (m_callbacks.onTap)
            m_callbacks.onTap(product);
        break;
    case RowPart::none: break;
    }
}

void ProductRowsView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        m_textsRead = false;
        viewport()->update();
    }
}

bool ProductRowsView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateAnimating();
    return QAbstractScrollArea::viewportEvent(event);
}

const Product* ProductRowsView::displayedProduct(const std::string& id) const
{
    if (m_displayed)
        for (const Row& row : *m_displayed)
            if (row.product.id == id)
                return &row.product;
    return nullptr;
}

}  // namespace selvo::ui
