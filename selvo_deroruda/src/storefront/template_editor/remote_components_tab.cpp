#include "selvo_deroruda/src/storefront/template_editor/remote_components_tab.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_editor/component_library_rules.h"

#include "selvo/core/http_types.h"

#include <QFontMetricsF>
#include <QAbstractListModel>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace selvo::ui {

using RemoteEntry = RemoteComponentsTab::Entry;

namespace {

constexpr double kPad = 12;
constexpr double kSpacing = 8;  // between cards
constexpr double kChipHeight = 24;
constexpr double kButtonHeight = 34;
constexpr double kFooterHeight = 48;
constexpr double kPullToRefresh = 80;

QString remoteStr(const std::string& value) { return QString::fromStdString(value); }

const i18n::TranslationsTemplateEditorAr& remoteTexts(const QWidget* widget)
{
    return RootScope::translationsOf(widget).templateEditor();
}

struct Badge {
    QString label;
    QColor fill;
    QColor ink;
};

Badge policyBadge(const QWidget* widget, TemplateComponentPolicy policy, bool owned)
{
    const ColorScheme& c = RootScope::themeOf(widget).colors;
    const auto& t = remoteTexts(widget);
    switch (policy) {
    case TemplateComponentPolicy::unlisted: return {t.unlisted(), c.tertiaryContainer, c.onTertiaryContainer};
    case TemplateComponentPolicy::public_: return {t.publicLabel(), c.primaryContainer, c.onPrimaryContainer};
    case TemplateComponentPolicy::deprecated: return {t.deprecated(), c.errorContainer, c.onErrorContainer};
    case TemplateComponentPolicy::private_: break;
    }
    return {owned ? t.owned() : t.privateLabel(), c.surfaceContainerHigh, c.onSurfaceVariant};
}

QStringList chipsOf(const QWidget* widget, const selvo::TemplateComponent& entry)
{
    QStringList chips;
    if (entry.category && !entry.category->empty())
        chips << remoteStr(*entry.category);
    for (std::size_t i = 0; i < entry.tags.size() && i < 3; ++i)
        chips << remoteStr(entry.tags[i]);
    chips << remoteTexts(widget).v(entry.version);
    return chips;
}

QFont titleFont(const QWidget* w) { return RootScope::themeOf(w).text.titleSmall.withWeight(600).font(); }
QFont bodyFont(const QWidget* w) { return RootScope::themeOf(w).text.bodySmall.font(); }
QFont labelFont(const QWidget* w) { return RootScope::themeOf(w).text.labelMedium.withWeight(600).font(); }

// Where each part of a card lies, left to right; mirrored when painted right to left.
struct CardGeometry {
    QRectF card;
    QRectF cover;
    QRectF title;
    QRectF badge;
    QRectF subtitle;
    std::vector<QRectF> chips;
    QRectF fork;
    QRectF insert;
};

CardGeometry cardGeometry(const QWidget* w, const selvo::TemplateComponent& entry, double width, bool hasFork,
                          const QStringList& chips, const Badge& badge)
{
    CardGeometry g;
    const double inner = width - 2 * kPad;
    double y = kPad;
    if (entry.imageUrl && !entry.imageUrl->empty()) {
        g.cover = QRectF(kPad, y, inner, inner * 9 / 16);
        y = g.cover.bottom() + 10;
    }
    const QFontMetricsF label(labelFont(w));
    const double badgeWidth = label.horizontalAdvance(badge.label) + 20;
    g.badge = QRectF(kPad + inner - badgeWidth, y, badgeWidth, 24);
    g.title = QRectF(kPad, y, inner - badgeWidth - 8, 24);
    y += 28;
    if (entry.subtitle && !entry.subtitle->empty()) {
        const QFontMetricsF body(bodyFont(w));
        const QRectF bound = body.boundingRect(QRectF(0, 0, inner, 1000), Qt::TextWordWrap, remoteStr(*entry.subtitle));
        g.subtitle = QRectF(kPad, y, inner, std::min(bound.height(), body.lineSpacing() * 2));
        y = g.subtitle.bottom() + 8;
    }
    const QFontMetricsF chipMetrics(bodyFont(w));
    double x = kPad;
    for (const QString& chip : chips) {
        const double chipWidth = std::min(inner, chipMetrics.horizontalAdvance(chip) + 20);
        if (x > kPad && x + chipWidth > kPad + inner) {
            x = kPad;
            y += kChipHeight + 6;
        }
        g.chips.emplace_back(x, y, chipWidth, kChipHeight);
        x += chipWidth + 6;
    }
    y += kChipHeight + 10;
    const double insertWidth = label.horizontalAdvance(remoteTexts(w).insert()) + 40;
    g.insert = QRectF(kPad + inner - insertWidth, y, insertWidth, kButtonHeight);
    if (hasFork) {
        const double forkWidth = label.horizontalAdvance(remoteTexts(w).forkIntoMyLibrary()) + 44;
        g.fork = QRectF(g.insert.left() - 8 - forkWidth, y, forkWidth, kButtonHeight);
    }
    g.card = QRectF(0, 0, width, y + kButtonHeight + kPad);
    return g;
}

}  // namespace

// The entries then, while loading or while more may come, one footer row.
class RemoteComponentsModel final : public QAbstractListModel {
public:
    explicit RemoteComponentsModel(QObject* parent) : QAbstractListModel(parent) {}

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size()) + (m_footer ? 1 : 0);
    }
    [[nodiscard]] QVariant data(const QModelIndex&, int) const override { return {}; }
    [[nodiscard]] const RemoteEntry* entry(int row) const
    {
        return row >= 0 && row < int(m_items.size()) ? &m_items[std::size_t(row)] : nullptr;
    }
    [[nodiscard]] bool isFooter(int row) const { return m_footer && row == int(m_items.size()); }

    // Appends in place when the old rows are a prefix of the new ones.
    void sync(const std::vector<RemoteEntry>& items, bool footer)
    {
        const bool prefix = items.size() >= m_items.size()
                            && std::equal(m_items.begin(), m_items.end(), items.begin());
        if (!prefix) {
            beginResetModel();
            m_items = items;
            m_footer = footer;
            endResetModel();
            return;
        }
        // A page lands before the footer, which stays the same row: the keys'
        // "Load more" is still theirs once the page came.
        if (items.size() > m_items.size()) {
            beginInsertRows({}, int(m_items.size()), int(items.size()) - 1);
            m_items = items;
            endInsertRows();
        }
        if (footer == m_footer)
            return;
        const int row = int(m_items.size());
        if (footer) {
            beginInsertRows({}, row, row);
            m_footer = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, row, row);
            m_footer = false;
            endRemoveRows();
        }
    }

private:
    std::vector<RemoteEntry> m_items;
    bool m_footer = false;
};

namespace {

class RemoteCardDelegate final : public QStyledItemDelegate {
public:
    RemoteCardDelegate(RemoteComponentsTab* tab, RemoteComponentsModel* model, QListView* view,
                       std::function<bool(const selvo::TemplateComponent&)> hasFork)
        : QStyledItemDelegate(view), m_tab(tab), m_model(model), m_view(view), m_hasFork(std::move(hasFork))
    {
    }

    [[nodiscard]] CardGeometry geometry(const selvo::TemplateComponent& entry) const
    {
        const double width = m_view->viewport()->width() - 2.0;
        return cardGeometry(m_view, entry, width, m_hasFork(entry), chipsOf(m_view, entry), badgeOf(entry));
    }
    [[nodiscard]] Badge badgeOf(const selvo::TemplateComponent& entry) const
    {
        return policyBadge(m_view, entry.policy, owned(entry));
    }
    [[nodiscard]] bool owned(const selvo::TemplateComponent& entry) const { return m_ownedBy && *m_ownedBy == entry.storeId; }
    void setOwner(std::string storeId) { m_ownedBy = std::move(storeId); }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (const RemoteEntry* entry = m_model->entry(index.row()))
            return QSize(m_view->viewport()->width() - 2, int(geometry(**entry).card.height() + kSpacing));
        return QSize(m_view->viewport()->width() - 2, int(kFooterHeight));
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Theme& theme = RootScope::themeOf(m_view);
        const ColorScheme& c = theme.colors;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF row = option.rect;
        const Qt::LayoutDirection direction = m_view->layoutDirection();
        const RemoteEntry* entryPtr = m_model->entry(index.row());
        // The keys' row: Return inserts its entry (or loads more on the footer).
        const bool keys = index == m_view->currentIndex() && showsFocusMark(m_view);
        if (!entryPtr) {
            paintFooter(p, row, c, keys);
            p->restore();
            return;
        }
        const selvo::TemplateComponent& entry = **entryPtr;
        const CardGeometry g = geometry(entry);
        const QRectF outer(row.left(), row.top(), g.card.width(), g.card.height());
        const auto at = [&](const QRectF& r) { return mirrored(r.translated(outer.topLeft()), outer, direction); };
        const QPainterPath shape = roundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 16);
        p->fillPath(shape, c.surfaceContainerLow);
        p->setPen(QPen(c.outlineVariant, 1));
        p->drawPath(shape);

        if (!g.cover.isEmpty()) {
            const QRectF cover = at(g.cover);
            const QPainterPath coverShape = roundedRect(cover, 10);
            p->fillPath(coverShape, c.surfaceContainerHighest);
            ImageCache* cache = ImageCache::of(m_view);
            const QString url = remoteStr(*entry.imageUrl);
            const std::optional<QImage> image = cache->image(url, cover.size().toSize());
            if (image) {
                p->save();
                p->setClipPath(coverShape);
                const QSizeF scaled = QSizeF(image->size()).scaled(cover.size(), Qt::KeepAspectRatioByExpanding);
                p->drawImage(QRectF(cover.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *image);
                p->restore();
            } else if (cache->hasFailed(url) || !isFetchableImageUrl(QUrl(url))) {
                paintGlyph(*p, cover, icons::rounded("image_not_supported"), c.onSurfaceVariant, 28);
            } else {
                cache->load(url);
            }
        }
        const Badge badge = badgeOf(entry);
        p->setFont(titleFont(m_view));
        p->setPen(c.onSurface);
        const QRectF title = at(g.title);
        p->drawText(title, Qt::AlignVCenter | Qt::AlignLeading,
                    elidedInOwnDirection(QFontMetricsF(p->font()), remoteStr(entry.title), title.width()));
        const QRectF pill = at(g.badge);
        p->setPen(Qt::NoPen);
        p->setBrush(badge.fill);
        p->drawRoundedRect(pill, 12, 12);
        p->setPen(badge.ink);
        p->setFont(labelFont(m_view));
        p->drawText(pill, Qt::AlignCenter, badge.label);
        if (!g.subtitle.isEmpty()) {
            p->setFont(bodyFont(m_view));
            p->setPen(c.onSurfaceVariant);
            drawWrappedText(*p, at(g.subtitle), Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, remoteStr(*entry.subtitle));
        }
        const QStringList chips = chipsOf(m_view, entry);
        p->setFont(bodyFont(m_view));
        for (std::size_t i = 0; i < g.chips.size() && int(i) < chips.size(); ++i) {
            const QRectF chip = at(g.chips[i]);
            p->setPen(QPen(c.outlineVariant, 1));
            p->setBrush(c.surfaceContainer);
            p->drawRoundedRect(chip, 8, 8);
            p->setPen(c.onSurfaceVariant);
            p->drawText(chip.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                        elidedInOwnDirection(QFontMetricsF(p->font()), chips[int(i)], chip.width() - 16));
        }
        p->setFont(labelFont(m_view));
        if (!g.fork.isEmpty()) {
            const QRectF fork = at(g.fork);
            const bool busy = m_tab->isForking(entry.id);
            const QColor ink = busy ? withOpacity(c.primary, 0.5) : c.primary;
            const QRectF icon(fork.left() + 10, fork.center().y() - 8, 16, 16);
            const QRectF iconAt = direction == Qt::RightToLeft ? QRectF(fork.right() - 26, icon.top(), 16, 16) : icon;
            if (busy) {
                p->setPen(QPen(ink, 2));
                p->setBrush(Qt::NoBrush);
                p->drawArc(iconAt.adjusted(1, 1, -1, -1), 90 * 16, 270 * 16);
            } else {
                paintGlyph(*p, iconAt, icons::rounded("call_split"), ink, 16);
            }
            p->setPen(ink);
            p->drawText(fork.adjusted(30, 0, -10, 0).translated(direction == Qt::RightToLeft ? -20 : 0, 0),
                        Qt::AlignCenter, remoteTexts(m_view).forkIntoMyLibrary());
        }
        const QRectF insert = at(g.insert);
        p->setPen(Qt::NoPen);
        p->setBrush(c.secondaryContainer);
        p->drawRoundedRect(insert, insert.height() / 2, insert.height() / 2);
        p->setPen(c.onSecondaryContainer);
        p->drawText(insert, Qt::AlignCenter, remoteTexts(m_view).insert());
        if (keys)
            paintItemFocusMark(*p, outer, 16, m_view);
        p->restore();
    }

    // The card part under `point` of row `index`: "fork", "insert", "card" or "".
    [[nodiscard]] QString hit(const QModelIndex& index, const QPointF& point) const
    {
        const RemoteEntry* entry = m_model->entry(index.row());
        if (!entry)
            return m_model->isFooter(index.row()) ? QStringLiteral("footer") : QString();
        const QRect row = m_view->visualRect(index);
        const CardGeometry g = geometry(**entry);
        const QRectF outer(row.left(), row.top(), g.card.width(), g.card.height());
        const auto at = [&](const QRectF& r) { return mirrored(r.translated(outer.topLeft()), outer, m_view->layoutDirection()); };
        if (!g.fork.isEmpty() && at(g.fork).contains(point))
            return QStringLiteral("fork");
        if (at(g.insert).contains(point))
            return QStringLiteral("insert");
        return outer.contains(point) ? QStringLiteral("card") : QString();
    }

private:
    void paintFooter(QPainter* p, const QRectF& row, const ColorScheme& c, bool keys) const
    {
        if (m_tab->isLoading()) {
            const QRectF ring(row.center().x() - 10, row.center().y() - 10, 20, 20);
            p->setPen(QPen(c.primary, 2.5));
            p->drawArc(ring, 90 * 16, 270 * 16);
            return;
        }
        p->setFont(labelFont(m_view));
        p->setPen(c.primary);
        const QString label = remoteTexts(m_view).loadMore();
        const double width = QFontMetricsF(p->font()).horizontalAdvance(label) + 28;
        const QRectF button(row.center().x() - width / 2, row.center().y() - 16, width, 32);
        paintGlyph(*p, QRectF(button.left(), button.top() + 6, 20, 20), icons::rounded("expand_more"), c.primary, 18);
        p->drawText(button.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        if (keys)
            paintItemFocusMark(*p, button.adjusted(-7.5, -3.5, 7.5, 3.5), 19.5, m_view);
    }

    RemoteComponentsTab* m_tab;
    RemoteComponentsModel* m_model;
    QListView* m_view;
    std::function<bool(const selvo::TemplateComponent&)> m_hasFork;
    std::optional<std::string> m_ownedBy;
};

}  // namespace

RemoteComponentsTab::RemoteComponentsTab(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_stack(new QStackedLayout(this))
{
    setObjectName(m_options.listStoreId ? QStringLiteral("library-tab") : QStringLiteral("marketplace-tab"));
    const Theme& theme = RootScope::themeOf(parent ? parent : this);

    m_errorView = new QWidget(this);
    auto* errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->addStretch(1);
    auto* icon = new QLabel(m_errorView);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(glyphIcon(icons::rounded("error_outline"), theme.colors.error, 36).pixmap(36, 36));
    errorColumn->addWidget(icon);
    m_errorTitle = new QLabel(m_errorView);
    m_errorTitle->setAlignment(Qt::AlignCenter);
    m_errorTitle->setFont(theme.text.titleSmall.withWeight(600).font());
    errorColumn->addWidget(m_errorTitle);
    m_errorText = new QLabel(m_errorView);
    m_errorText->setObjectName(QStringLiteral("remoteTabError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    errorColumn->addWidget(m_errorText);
    m_retry = new QPushButton(m_errorView);
    m_retry->setObjectName(QStringLiteral("remoteTabRetry"));
    m_retry->setProperty("variant", QStringLiteral("tonal"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        auto task = refresh(true);
        Q_UNUSED(task);
    });
    errorColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_stack->addWidget(m_errorView);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("remoteTabList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setProperty("ownFocusMark", true);  // on the keys' card, not around the list
    m_list->installEventFilter(this);
    m_model = new RemoteComponentsModel(this);
    // A row that goes (a new query, the footer once the last page came) takes
    // the mark along: the next key shows which row is current now. Heard
    // before the list's selection moves its current row off it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, m_list, [this] { dropFocusMark(m_list); });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, m_list, [this](const QModelIndex&, int first, int last) {
        if (const int at = m_list->currentIndex().row(); at >= first && at <= last)
            dropFocusMark(m_list);
    });
    m_list->setModel(m_model);
    const std::string owner = m_options.currentStoreId.toStdString();
    auto* delegate = new RemoteCardDelegate(this, m_model, m_list, [this, owner](const selvo::TemplateComponent& e) {
        return bool(m_options.onFork) && e.storeId != owner;
    });
    delegate->setOwner(owner);
    m_list->setItemDelegate(delegate);
    m_list->viewport()->installEventFilter(this);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    connect(ImageCache::of(this), &ImageCache::loaded, m_list->viewport(), [this] { m_list->viewport()->update(); });
    m_stack->addWidget(m_list);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("remoteTabEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->setContentsMargins(24, 24, 24, 24);
    m_stack->addWidget(m_empty);

    changeEvent(nullptr);
    render();
}

RemoteComponentsTab::~RemoteComponentsTab()
{
    if (m_cancel)
        m_cancel->cancel();
}

void RemoteComponentsTab::changeEvent(QEvent* event)
{
    if (event)
        QWidget::changeEvent(event);
    if (event && event->type() != QEvent::LanguageChange)
        return;
    const auto& t = remoteTexts(this);
    m_errorTitle->setText(t.couldnTLoadComponents());
    m_retry->setText(t.retry());
    m_empty->setText(m_options.listStoreId ? t.noSavedComponentsYetSaveCustom() : t.noPublicComponentsMatchYourSearch());
    if (m_error)
        m_errorText->setText(m_error->isEmpty() ? t.unknownError() : *m_error);
}

bool RemoteComponentsTab::event(QEvent* event)
{
    // Built before it joined the window: its texts are read again once it is there.
    if (event->type() == QEvent::Show)
        changeEvent(nullptr);
    return QWidget::event(event);
}

QString RemoteComponentsTab::currentQueryKey() const { return library::queryKey(m_options.listStoreId, m_query); }

void RemoteComponentsTab::loadFirstPage()
{
    if (m_started)
        return;
    m_started = true;
    auto task = refresh(true);
    Q_UNUSED(task);
}

void RemoteComponentsTab::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (!m_started)
        return;
    auto task = refresh(true);
    Q_UNUSED(task);
}

QCoro::Task<> RemoteComponentsTab::refresh(bool reset)
{
    if (m_loading)
        co_return;
    if (m_cancel)
        m_cancel->cancel();
    m_cancel = CancelToken();
    const CancelToken token = *m_cancel;
    const QString key = currentQueryKey();
    if (reset || m_lastQueryKey != key) {
        m_items.clear();
        m_hasMore = true;
        m_page = 0;
        m_error.reset();
        m_lastQueryKey = key;
    }
    if (!m_hasMore) {
        render();
        co_return;
    }
    m_loading = true;
    render();
    const int page = int(m_page) + 1;
    const std::optional<QString> search = m_query.isEmpty() ? std::nullopt : std::optional(m_query);
    QPointer<RemoteComponentsTab> guard(this);
    try {
        auto request = m_options.calls->listComponents(page, m_options.listStoreId, search);
        const ListResponse<selvo::TemplateComponent> answer = co_await std::move(request);
        if (!guard || token.isCancelled())
            co_return;
        m_loading = false;
        // The query changed while this page loaded: its results are not shown.
        if (m_lastQueryKey != currentQueryKey()) {
            auto again = refresh(true);
            Q_UNUSED(again);
            co_return;
        }
        for (const selvo::TemplateComponent& entry : answer.data)
            m_items.push_back(std::make_shared<const selvo::TemplateComponent>(entry));
        const library::PageOutcome outcome = library::pageOutcome(page, answer.currentPage, answer.perPage, answer.total);
        m_page = outcome.page;
        m_hasMore = outcome.hasMore;
        render();
    } catch (const RequestCancelled&) {
    } catch (...) {
        if (!guard)
            co_return;
        m_error = library::errorText(std::current_exception());
        m_loading = false;
        if (m_lastQueryKey != currentQueryKey()) {
            auto again = refresh(true);
            Q_UNUSED(again);
            co_return;
        }
        render();
    }
}

void RemoteComponentsTab::render()
{
    if (m_error && m_items.empty()) {
        m_errorText->setText(m_error->isEmpty() ? remoteTexts(this).unknownError() : *m_error);
        m_stack->setCurrentWidget(m_errorView);
    } else if (!m_items.empty() || m_loading) {
        m_stack->setCurrentWidget(m_list);
    } else {
        m_stack->setCurrentWidget(m_empty);
    }
    m_model->sync(m_items, m_loading || m_hasMore);
    m_list->viewport()->update();
}

void RemoteComponentsTab::onScroll()
{
    QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->maximum() <= 0 && bar->value() == 0)
        return;
    if (library::wantsNextPage(bar->value(), bar->maximum(), m_loading, m_hasMore)) {
        auto task = refresh(false);
        Q_UNUSED(task);
    }
}

int RemoteComponentsTab::firstRowInView() const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_list->viewport()->rect().intersects(m_list->visualRect(m_model->index(row, 0))))
            return row;
    return m_model->rowCount() > 0 ? 0 : -1;
}

void RemoteComponentsTab::makeCurrent(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_list->scrollTo(index);
    m_list->viewport()->update();
}

void RemoteComponentsTab::pressInsert(int row)
{
    if (const RemoteEntry* entry = m_model->entry(row); entry && m_options.onInsert) {
        const auto insert = m_options.onInsert;
        const RemoteEntry keep = *entry;
        insert(*keep);
    }
}

void RemoteComponentsTab::pressFork(int row)
{
    const RemoteEntry* entry = m_model->entry(row);
    if (!entry || !m_options.onFork || (*entry)->storeId == m_options.currentStoreId.toStdString()
        || isForking((*entry)->id))
        return;
    auto task = fork(*entry);
    Q_UNUSED(task);
}

void RemoteComponentsTab::pressLoadMore()
{
    if (m_loading)
        return;
    auto task = refresh(false);
    Q_UNUSED(task);
}

QCoro::Task<> RemoteComponentsTab::fork(RemoteEntry entry)
{
    const QString id = QString::fromStdString(entry->id);
    m_forking.insert(id);
    m_list->viewport()->update();
    QPointer<RemoteComponentsTab> guard(this);
    const auto onFork = m_options.onFork;
    auto task = onFork(*entry);
    co_await std::move(task);
    if (!guard)
        co_return;
    m_forking.remove(id);
    m_list->viewport()->update();
}

bool RemoteComponentsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // The arrows and page keys walk the rows; Return or Space runs the
        // keys' row as a click on its card does, once it shows as current.
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        const int at = current.isValid() ? current.row() : firstRowInView();
        const int page = pageRows(m_list, m_list->visualRect(m_model->index(std::max(at, 0), 0)).height());
        if (const std::optional<int> to = itemStep(key, at, m_model->rowCount(), 1, m_list->layoutDirection(), page)) {
            markFocusForKeys(m_list);
            makeCurrent(*to);
            return true;
        }
        if (isWalkKey(key))
            return true;
        if (!isRunKey(key) || at < 0)
            return QWidget::eventFilter(watched, event);
        if (!current.isValid() || !currentItemShown(m_list, m_list->visualRect(current))) {
            markFocusForKeys(m_list);
            makeCurrent(at);  // no row showed as current: the next key runs the one shown
        } else if (!key->isAutoRepeat()) {
            if (m_model->isFooter(current.row()))
                pressLoadMore();
            else
                pressInsert(current.row());
        }
        return true;
    }
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressY = static_cast<QMouseEvent*>(event)->position().y();
        m_pull = 0;
        break;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (m_pressY && (move->buttons() & Qt::LeftButton) && m_list->verticalScrollBar()->value() == 0)
            m_pull = move->position().y() - *m_pressY;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* release = static_cast<QMouseEvent*>(event);
        const bool pulled = m_pull > kPullToRefresh;
        m_pressY.reset();
        m_pull = 0;
        if (pulled) {
            auto task = refresh(true);
            Q_UNUSED(task);
            return true;
        }
        if (release->button() != Qt::LeftButton)
            break;
        const QModelIndex index = m_list->indexAt(release->position().toPoint());
        if (!index.isValid())
            break;
        const QString part = static_cast<RemoteCardDelegate*>(m_list->itemDelegate())->hit(index, release->position());
        if (part == QLatin1String("fork"))
            pressFork(index.row());
        else if (part == QLatin1String("insert") || part == QLatin1String("card"))
            pressInsert(index.row());
        else if (part == QLatin1String("footer"))
            pressLoadMore();
        return true;
    }
    case QEvent::Wheel: {
        // Scrolling up past the top pulls to refresh.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (m_list->verticalScrollBar()->value() == 0 && wheel->angleDelta().y() > 0) {
            m_pull += wheel->angleDelta().y() / 2.0;
            if (m_pull > kPullToRefresh * 3) {
                m_pull = 0;
                auto task = refresh(true);
                Q_UNUSED(task);
            }
        } else {
            m_pull = 0;
        }
        break;
    }
    case QEvent::Resize:
        m_list->doItemsLayout();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace selvo::ui
