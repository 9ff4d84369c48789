// The public gallery screen: top bar, explore header with search and stories,
// the grid or feed of posts, paging on scroll.
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_view.h"

#include "selvo/image_generations/image_generations_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_delegates.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_model.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_post_sheet.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kSkeletonTiles = 24;
constexpr int kSkeletonStories = 8;
constexpr int kStories = 12;

QToolButton* barButton(const QString& name, const QString& tooltip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    return button;
}

// A list of posts from the keys: one Tab stop whose arrows, Home and End walk
// its posts in reading order (grid, feed or strip, as laid out), Enter or
// Space opens the current one as a click does; the delegate marks it.
class GalleryList final : public QListView {
public:
    explicit GalleryList(std::function<void(int row)> open) : m_open(std::move(open))
    {
        setProperty("ownFocusMark", true);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const auto* posts = static_cast<const GalleryModel*>(model());
        const int count = posts && !posts->isSkeletonRow(0) ? posts->rowCount() : 0;
        if (count == 0) {
            QListView::keyPressEvent(event);
            return;
        }
        const int at = currentIndex().isValid() ? currentIndex().row() : firstInView();
        const int page = pageRows(this, visualRect(model()->index(std::max(at, 0), 0)).height());
        if (const std::optional<int> to = itemStep(event, at, count, columns(), layoutDirection(), page)) {
            markFocusForKeys(this);
            makeCurrent(*to);
        } else if (isRunKey(event)) {
            if (!currentItemShown(this, visualRect(model()->index(at, 0))))
                makeCurrent(at);  // no post showed as current, or it is scrolled away: the next key opens the one shown
            else if (!event->isAutoRepeat())
                m_open(at);
        } else if (isWalkKey(event)) {
            // Nothing that way (the feed's sides, a modified arrow): the list has no selection to extend.
        } else {
            QListView::keyPressEvent(event);
            return;
        }
        event->accept();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QListView::focusInEvent(event);
        // The keys start from a post in view, not one scrolled away.
        if (model() && model()->rowCount() > 0 &&
            (!currentIndex().isValid() || !viewport()->rect().intersects(visualRect(currentIndex()))))
            selectionModel()->setCurrentIndex(model()->index(firstInView(), 0), QItemSelectionModel::NoUpdate);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QListView::focusOutEvent(event);
        viewport()->update();
    }

private:
    void makeCurrent(int row)
    {
        const QModelIndex index = model()->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        // A feed post taller than the list shows from its top.
        scrollTo(index, visualRect(index).height() > viewport()->height() ? PositionAtTop : EnsureVisible);
        viewport()->update();
    }
    // The posts on a row as laid out: the grid's columns, 1 in the feed, all in the strip.
    [[nodiscard]] int columns() const
    {
        const int count = model()->rowCount();
        const int top = visualRect(model()->index(0, 0)).top();
        int columns = 1;
        while (columns < count && visualRect(model()->index(columns, 0)).top() == top)
            ++columns;
        return columns;
    }
    [[nodiscard]] int firstInView() const
    {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (viewport()->rect().intersects(visualRect(model()->index(row, 0))))
                return row;
        return 0;
    }

    std::function<void(int row)> m_open;
};

class ImageGenerationsGalleryView final : public QWidget {
public:
    ImageGenerationsGalleryView(ImageStudioCallsRef calls, QWidget* parent) : QWidget(parent), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("imageGenerationsGalleryView"));
        m_thumbnails = new GalleryThumbnails({}, this);
        m_posts = new GalleryModel(this);
        m_posts->setLiked(&m_liked);
        m_stories = new GalleryModel(this);
        m_stories->setLiked(&m_liked);
        m_stories->setLimit(kStories);
        connect(m_thumbnails, &GalleryThumbnails::ready, this, [this](const QString& url) {
            m_posts->pictureReady(url);
            m_stories->pictureReady(url);
        });

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 0, 12, 0);
        column->setSpacing(8);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(0, 8, 0, 0);
        m_back = barButton(QStringLiteral("galleryBack"), QString());
        connect(m_back, &QToolButton::clicked, this, [this] { goBack(); });
        bar->addWidget(m_back);
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("galleryTitle"));
        bar->addWidget(m_title);
        bar->addStretch(1);
        m_refresh = barButton(QStringLiteral("galleryRefresh"), QString());
        connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
        bar->addWidget(m_refresh);
        m_create = new QPushButton;
        m_create->setObjectName(QStringLiteral("galleryCreate"));
        m_create->setProperty("variant", QStringLiteral("tonal"));
        connect(m_create, &QPushButton::clicked, this, [this] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->go(QStringLiteral("/tools/imageGen"));
        });
        bar->addWidget(m_create);
        bar->addWidget(new LangugeMenuButton);
        bar->addWidget(new ProfileIconButton);
        column->addLayout(bar);

        m_explore = new QLabel;
        m_explore->setObjectName(QStringLiteral("galleryExplore"));
        column->addWidget(m_explore);
        m_search = new QLineEdit;
        m_search->setObjectName(QStringLiteral("gallerySearch"));
        setFieldKind(m_search, FieldKind::finder);
        m_search->setClearButtonEnabled(true);
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_posts->setQuery(text);
            m_stories->setQuery(text);
            renderEnd();
        });
        column->addWidget(m_search);
        m_storyList = new GalleryList([this](int row) {
            if (const GalleryItem* item = m_stories->itemAt(row))
                openPost(*item);
        });
        m_storyList->setObjectName(QStringLiteral("galleryStories"));
        m_storyList->setFlow(QListView::LeftToRight);
        m_storyList->setWrapping(false);
        m_storyList->setFixedHeight(110 + 8);
        m_storyList->setFrameShape(QFrame::NoFrame);
        m_storyList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_storyList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_storyList->setSelectionMode(QAbstractItemView::NoSelection);
        m_storyList->setMouseTracking(true);
        m_storyDelegate = new GalleryDelegate(GalleryDelegate::Kind::story, m_thumbnails, this);
        m_storyList->setItemDelegate(m_storyDelegate);
        m_storyList->setModel(m_stories);
        connect(m_storyDelegate, &GalleryDelegate::tapped, this, [this](int row, GalleryTap) {
            if (const GalleryItem* item = m_stories->itemAt(row))
                openPost(*item);
        });
        m_storyList->viewport()->setAutoFillBackground(false);
        column->addWidget(m_storyList);

        auto* header = new QHBoxLayout;
        m_galleryTitle = new QLabel;
        m_galleryTitle->setObjectName(QStringLiteral("galleryMine"));
        header->addWidget(m_galleryTitle);
        header->addStretch(1);
        m_gridMode = modeButton(QStringLiteral("galleryGridMode"), "grid_view", true);
        m_feedMode = modeButton(QStringLiteral("galleryFeedMode"), "view_agenda", false);
        header->addWidget(m_gridMode);
        header->addWidget(m_feedMode);
        column->addLayout(header);

        m_list = new GalleryList([this](int row) { onTap(row, GalleryTap::open); });
        m_list->setObjectName(QStringLiteral("galleryPosts"));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_list->verticalScrollBar()->setSingleStep(40);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // a steady row width for the cells
        m_list->setMouseTracking(true);
        m_list->viewport()->setAutoFillBackground(false);
        m_list->setModel(m_posts);
        m_gridDelegate = new GalleryDelegate(GalleryDelegate::Kind::grid, m_thumbnails, this);
        m_feedDelegate = new GalleryDelegate(GalleryDelegate::Kind::feed, m_thumbnails, this);
        for (GalleryDelegate* delegate : {m_gridDelegate, m_feedDelegate})
            connect(delegate, &GalleryDelegate::tapped, this, [this](int row, GalleryTap tap) { onTap(row, tap); });
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadNext(); });
        connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadNext(); });
        m_list->viewport()->installEventFilter(this);
        column->addWidget(m_list, 1);
        m_end = new QLabel;
        m_end->setObjectName(QStringLiteral("galleryEnd"));
        m_end->setAlignment(Qt::AlignCenter);
        m_end->setFixedHeight(28);
        column->addWidget(m_end);

        m_top = new QPushButton(this);
        m_top->setObjectName(QStringLiteral("galleryTop"));
        m_top->setProperty("variant", QStringLiteral("filled"));
        connect(m_top, &QPushButton::clicked, this, [this] { scrollToTop(); });

        m_shimmer = new QTimer(this);
        m_shimmer->setInterval(40);
        connect(m_shimmer, &QTimer::timeout, this, [this] {
            const double phase = double(m_clock.elapsed() % 1200) / 1200.0;
            for (GalleryDelegate* delegate : {m_gridDelegate, m_storyDelegate})
                delegate->setShimmerPhase(phase);
            m_list->viewport()->update();
            m_storyList->viewport()->update();
        });
        m_clock.start();
        auto* reload = new QShortcut(QKeySequence::Refresh, this);
        connect(reload, &QShortcut::activated, this, [this] { refresh(); });
        setMode(false);
        load(true);
    }

    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        render();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        layoutCells();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A scroll bar coming or going changes the row width: the cells follow.
        if (watched == m_list->viewport() && event->type() == QEvent::Resize && !m_layingOut)
            QMetaObject::invokeMethod(this, [this] { layoutCells(); }, Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
            render();
    }

private:
    QToolButton* modeButton(const QString& name, const char* glyph, bool grid)
    {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(40, 36);
        button->setProperty("glyph", QString::fromLatin1(glyph));
        connect(button, &QToolButton::clicked, this, [this, grid] { setMode(!grid); });
        return button;
    }

    void render()
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        const i18n::Translations& texts = i18n::translationsOf(this);
        const auto& t = texts.app().stores().views().aiTools().gallery();
        m_title->setText(t.title());
        m_title->setFont(theme.text.titleLarge.font());
        m_create->setText(t.create());
        m_back->setToolTip(texts.g().back());
        m_refresh->setToolTip(t.refresh());
        m_explore->setText(t.explore());
        m_search->setPlaceholderText(t.searchPromptsOrUsers());
        m_top->setText(t.top());
        m_create->setIcon(glyphIcon(icons::rounded("auto_awesome"), c.onSecondaryContainer, 18));
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), c.onSurface, 22, isRightToLeft()));
        m_refresh->setIcon(glyphIcon(icons::rounded("refresh"), c.onSurface, 22));
        m_explore->setFont(theme.text.headlineSmall.font());
        if (!m_searchIcon)
            m_searchIcon = m_search->addAction(glyphIcon(icons::rounded("search"), c.onSurfaceVariant, 18),
                                               QLineEdit::LeadingPosition);
        m_galleryTitle->setText(texts.app().stores().views().aiTools().myImageGallery());
        m_galleryTitle->setFont(theme.text.titleMedium.font());
        QPalette palette = m_galleryTitle->palette();
        palette.setColor(QPalette::WindowText, c.primary);
        m_galleryTitle->setPalette(palette);
        for (QToolButton* mode : {m_gridMode, m_feedMode})
            mode->setIcon(glyphIcon(icons::rounded(mode->property("glyph").toString().toLatin1().constData()),
                                    mode->isChecked() ? c.primary : c.onSurfaceVariant, 20));
        m_top->setIcon(glyphIcon(icons::rounded("arrow_upward"), c.onPrimary, 18));
        renderEnd();
        layoutCells();
    }

    void setMode(bool feed)
    {
        m_feed = feed;
        m_gridMode->setChecked(!feed);
        m_feedMode->setChecked(feed);
        if (feed) {
            m_list->setViewMode(QListView::ListMode);
            m_list->setFlow(QListView::TopToBottom);
            m_list->setWrapping(false);
            m_list->setUniformItemSizes(false);
            m_list->setGridSize(QSize());
            m_list->setItemDelegate(m_feedDelegate);
        } else {
            m_list->setViewMode(QListView::IconMode);
            m_list->setMovement(QListView::Static);
            m_list->setResizeMode(QListView::Adjust);
            m_list->setFlow(QListView::LeftToRight);
            m_list->setWrapping(true);
            m_list->setUniformItemSizes(true);
            m_list->setSpacing(0);
            m_list->setItemDelegate(m_gridDelegate);
        }
        m_top->setVisible(feed);
        if (isVisible())
            render();
        layoutCells();
    }

    void layoutCells()
    {
        m_layingOut = true;
        const auto done = qScopeGuard([this] { m_layingOut = false; });
        m_columns = galleryColumnsFor(window()->width());
        const int width = m_list->viewport()->width();
        // The list wraps a row once a cell would reach its last pixel.
        const int cell = std::max(40, (width - 1) / m_columns);
        m_gridDelegate->setExtent(cell);
        m_feedDelegate->setExtent(width);
        if (!m_feed)
            m_list->setGridSize(QSize(cell, cell));
        m_list->doItemsLayout();
        m_top->adjustSize();
        const QPoint corner = m_list->geometry().bottomRight() - QPoint(m_top->width() + 16, m_top->height() + 16);
        m_top->move(isRightToLeft() ? m_list->geometry().left() + 16 : corner.x(), corner.y());
        m_top->raise();
    }

    void renderEnd()
    {
        if (m_paging.loadingMore())
            m_end->setText(QStringLiteral("…"));
        else if (m_paging.hasMore() || m_failedFirst)
            m_end->clear();
        else
            m_end->setText(QStringLiteral("—"));
        const bool skeletons = m_paging.loading() && m_posts->items().empty();
        m_posts->setSkeletons(skeletons ? kSkeletonTiles : 0);
        m_stories->setSkeletons(skeletons ? kSkeletonStories : 0);
        if (skeletons != m_shimmer->isActive())
            skeletons ? m_shimmer->start() : m_shimmer->stop();
    }

    void refresh() { load(true); }

    QCoro::Task<> load(bool reset)
    {
        const ScopedRequest load = reset ? m_paging.beginReset() : m_paging.beginNext();
        if (reset) {
            m_failedFirst = false;
            m_posts->setItems({});
            m_stories->setItems({});
        }
        renderEnd();
        try {
            auto asking = m_calls->gallery(m_paging.page());
            const ImageGenerationsPage page = co_await std::move(asking);
            if (!load && !load.overtaken())
                co_return;  // the view went
            if (m_paging.accept(load, page.hasMore)) {
                std::vector<GalleryItem> items;
                items.reserve(page.data.size());
                for (const Json& item : page.data)
                    items.push_back(galleryItemFrom(item));
                m_posts->append(items);
                m_stories->append(std::move(items));
            }
        } catch (const std::exception&) {
            // A failed page is dropped without a message; the next scroll or a refresh tries again.
            if (!load && !load.overtaken())
                co_return;
            if (reset && m_posts->items().empty())
                m_failedFirst = true;
        }
        m_paging.finish(load);
        renderEnd();
        // A short page leaves little below: ask for the next one after layout.
        QTimer::singleShot(0, this, [this] {
            m_list->doItemsLayout();  // the scroll range of the new rows
            maybeLoadNext();
        });
    }

    void maybeLoadNext()
    {
        QScrollBar* bar = m_list->verticalScrollBar();
        if (galleryWantsNextPage(m_paging.hasMore(), m_paging.loading(), m_paging.loadingMore(), bar->maximum(),
                                 bar->value()))
            load(false);
    }

    void onTap(int row, GalleryTap tap)
    {
        const GalleryItem* found = m_posts->itemAt(row);
        if (!found)
            return;
        const GalleryItem item = *found;
        switch (tap) {
        case GalleryTap::open:
            openPost(item);
            break;
        case GalleryTap::like:
            toggleLike(item.id);
            break;
        case GalleryTap::remix:
            remix(item);
            break;
        case GalleryTap::copyPrompt:
            if (!item.prompt.isEmpty())
                QGuiApplication::clipboard()->setText(item.prompt);
            break;
        }
    }

    void toggleLike(const QString& id)
    {
        if (!m_liked.remove(id))
            m_liked.insert(id);
        m_posts->likesChanged();
    }

    void remix(const GalleryItem& item)
    {
        if (item.id.isEmpty())
            return;
        if (Navigation* navigation = Navigation::of(this))
            navigation->go(QStringLiteral("/tools/imageGen?generationId=") + item.id);
    }

    void openPost(const GalleryItem& item)
    {
        if (item.imageUrl.isEmpty())
            return;
        QPointer<ImageGenerationsGalleryView> guard(this);
        const QString id = item.id;
        showGalleryPostSheet(this, item, m_thumbnails,
                             {.isLiked = [guard, id] { return guard && guard->m_liked.contains(id); },
                              .toggleLike = [guard, id] {
                                  if (guard)
                                      guard->toggleLike(id);
                              },
                              .remix = [guard, item] {
                                  if (guard)
                                      guard->remix(item);
                              }});
    }

    void scrollToTop()
    {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(450);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(m_list->verticalScrollBar()->value());
        animation->setEndValue(0);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { m_list->verticalScrollBar()->setValue(value.toInt()); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

    void goBack()
    {
        Navigation* navigation = Navigation::of(this);
        if (!navigation)
            return;
        if (navigation->canPop())
            navigation->pop();
        else
            navigation->go(QStringLiteral("/stores"));
    }

    GalleryThumbnails* m_thumbnails;
    GalleryModel* m_posts;
    GalleryModel* m_stories;
    ImageStudioCallsRef m_calls;
    GalleryPaging m_paging;
    QSet<QString> m_liked;
    bool m_feed = false;
    bool m_failedFirst = false;
    int m_columns = 2;
    bool m_layingOut = false;
    QToolButton* m_back;
    QLabel* m_title;
    QToolButton* m_refresh;
    QPushButton* m_create;
    QLabel* m_explore;
    QLineEdit* m_search;
    QAction* m_searchIcon = nullptr;
    QListView* m_storyList;
    GalleryDelegate* m_storyDelegate;
    QLabel* m_galleryTitle;
    QToolButton* m_gridMode;
    QToolButton* m_feedMode;
    QListView* m_list;
    GalleryDelegate* m_gridDelegate;
    GalleryDelegate* m_feedDelegate;
    QLabel* m_end;
    QPushButton* m_top;
    QTimer* m_shimmer;
    QElapsedTimer m_clock;
};

}  // namespace

QWidget* createImageGenerationsGalleryView(ImageStudioCallsRef calls, QWidget* parent)
{
    return new ImageGenerationsGalleryView(std::move(calls), parent);
}

}  // namespace selvo::ui
