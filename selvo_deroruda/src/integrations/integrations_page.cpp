#include "selvo_deroruda/src/integrations/integrations_page.h"

#include "selvo/core/endpoints.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/integrations/hub_rules.h"
#include "selvo_deroruda/src/integrations/hub_sections.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <utility>

#ifndef SELVO_INTEGRATIONS_ARTWORK_PATH
#define SELVO_INTEGRATIONS_ARTWORK_PATH "deroruda/integrations/hub-artwork.webp"
#endif

namespace selvo::ui::integrations {

namespace {

constexpr int kArtworkHeight = 360;
constexpr int kTopBarHeight = 56;
// The sections of the hub's first frame (about a screenful); the others are made once it is painted.
constexpr int kFirstShownSections = 2;
constexpr int kLaterSectionsBound = 250;

// The artwork across the top of the hub, tinted by the gradient mask once its
// picture has arrived; nothing shows while it is missing.
class HubArtwork final : public QWidget {
public:
    explicit HubArtwork(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("integrationsArtwork"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_url = integrationsArtworkUrl();
    }

    [[nodiscard]] bool hasPicture() const { return m_mask != nullptr; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish && !m_cache) {
            m_cache = ImageCache::of(this);
            connect(m_cache, &ImageCache::loaded, this, [this](const QString& url) {
                if (url == m_url)
                    showPicture();
            });
            m_cache->load(m_url);
            fitLater();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fitLater();
    }

private:
    // Once the layout has settled: a first show resizes it several times in
    // one turn, and each size would decode the picture anew.
    void fitLater()
    {
        if (!m_cache || m_refitting || (m_mask && m_mask->size() == size()))
            return;
        m_refitting = true;
        QMetaObject::invokeMethod(this, [this] {
            m_refitting = false;
            if (!m_mask || m_mask->size() != size())
                showPicture();
        }, Qt::QueuedConnection);
    }

    bool showPicture()
    {
        if (!m_cache || size().isEmpty())
            return false;
        const std::optional<QImage> image = m_cache->image(m_url, size() * devicePixelRatioF());
        if (!image || image->isNull())
            return false;
        // Covers the box: scaled to fill, the overflow cut at the centre.
        QImage cover = image->scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QPoint offset((cover.width() - int(width() * devicePixelRatioF())) / 2,
                            (cover.height() - int(height() * devicePixelRatioF())) / 2);
        cover = cover.copy(QRect(offset, size() * devicePixelRatioF()));
        cover.setDevicePixelRatio(devicePixelRatioF());
        auto* picture = new QLabel;
        picture->setPixmap(QPixmap::fromImage(cover));
        delete m_mask;
        m_mask = new NiceMask(picture, this);
        m_mask->setGeometry(rect());
        m_mask->show();
        return true;
    }

    QString m_url;
    QPointer<ImageCache> m_cache;
    NiceMask* m_mask = nullptr;
    bool m_refitting = false;
};

// The hub for the current store: artwork, centred scrolling content, the
// scroll fades and the floating bar. Built once; a new store reaches the cards.
class IntegrationsView final : public QWidget {
public:
    IntegrationsView(const Store& store, IntegrationsCallsRef calls, QWidget* parent)
        : QWidget(parent), m_store(store), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("integrationsView"));
        const Theme& theme = RootScope::themeOf(parent);
        m_artwork = new HubArtwork(this);

        m_scroll = new VerticalScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("integrationsScroll"));
        // Transparent by the window's sheet: a sheet of its own would be one more
        // in the cascade of every card polished under it.
        m_scroll->viewport()->setAutoFillBackground(false);
        // The content scrolls below the floating bar, never under its buttons.
        m_scroll->setViewportMargins(0, kTopBarHeight, 0, 0);
        // Made in its place (within the scope while the cards find their couriers): a move would restyle it whole.
        auto* page = new QWidget(m_scroll->viewport());
        page->setAutoFillBackground(false);
        // Taken by the area while empty: it lays out what it takes, and the sections are laid out once shown.
        m_scroll->setWidget(page);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(20, 20, 20, 20);
        m_content = new QWidget(page);
        m_content->setObjectName(QStringLiteral("integrationsContent"));
        m_column = new QVBoxLayout(m_content);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(40);
        m_heading = new QLabel(m_content);
        m_heading->setObjectName(QStringLiteral("integrationsHeading"));
        m_heading->setAlignment(Qt::AlignCenter);
        m_heading->setFont(theme.text.headlineLarge.withWeight(700).font());
        m_column->addWidget(m_heading);
        addHubSections(m_sections, m_content, store, m_calls, 0, kFirstShownSections);
        for (IntegrationSection* section : m_sections.sections)
            m_column->addWidget(section);
        m_column->addSpacing(0);  // the 40 after the last section
        row->addStretch(1);
        row->addWidget(m_content);
        row->addStretch(1);
        m_fade = new ScrollGradientOverlay(m_scroll, 0.8);

        buildTopBar(theme);
        retranslate();
        m_watch = new WindowResizeWatch(this, [this] { relayout(); });
        m_heading->installEventFilter(this);
        QTimer::singleShot(kLaterSectionsBound, this, [this] { showLaterSections(); });  // a window never painted
    }

    void setStore(const Store& store)
    {
        m_store = store;
        for (const auto& follow : m_sections.followers)
            follow(store);
    }

    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        relayout();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_heading && event->type() == QEvent::Paint && !m_laterMade)
            QMetaObject::invokeMethod(this, [this] { showLaterSections(); }, Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
            for (const auto& retitle : m_sections.retitles)
                retitle();
        }
    }

private:
    void showLaterSections()
    {
        if (m_laterMade)
            return;
        m_laterMade = true;
        m_heading->removeEventFilter(this);
        const qsizetype first = m_sections.sections.size();
        addHubSections(m_sections, m_content, m_store, m_calls, kFirstShownSections, std::numeric_limits<int>::max());
        for (qsizetype i = first; i < m_sections.sections.size(); ++i) {
            IntegrationSection* section = m_sections.sections[i];
            m_column->insertWidget(m_column->count() - 1, section);  // before the closing spacing
            section->show();
        }
    }

    void buildTopBar(const Theme& theme)
    {
        m_bar = new QWidget(this);
        m_bar->setObjectName(QStringLiteral("integrationsTopBar"));
        auto* bar = new QHBoxLayout(m_bar);
        bar->setContentsMargins(12, 8, 12, 8);
        auto* backCard = new SelvoCard(SelvoCard::Options{.radius = 10, .blur = 10, .blurAlpha = 200}, m_bar);
        auto* back = new QToolButton(backCard);
        back->setObjectName(QStringLiteral("integrationsBack"));
        back->setAutoRaise(true);
        back->setFixedSize(40, 40);
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 20, isRightToLeft()));
        // The sidebar opens the hub in place: with nothing to pop, back is the store's overview.
        connect(back, &QToolButton::clicked, this, [this] {
            Navigation* navigation = Navigation::of(this);
            if (!navigation)
                return;
            if (navigation->canPop())
                navigation->pop();
            else
                navigation->go(QStringLiteral("/stores/") + QString::fromStdString(m_store.id));
        });
        m_back = back;
        backCard->setChild(back);
        bar->addWidget(backCard);
        bar->addStretch(1);
        auto* titleCard = new SelvoCard(SelvoCard::Options{.radius = 10, .blur = 10, .blurAlpha = 200}, m_bar);
        m_title = new QLabel(titleCard);
        m_title->setObjectName(QStringLiteral("integrationsTitle"));
        m_title->setFixedHeight(40);
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setContentsMargins(16, 0, 16, 0);
        m_title->setFont(theme.text.titleMedium.withWeight(600).font());
        titleCard->setChild(m_title);
        bar->addWidget(titleCard);
        bar->addStretch(1);
        bar->addSpacing(40 + 2);  // balances the back button so the title stays centred
        m_bar->raise();
    }

    void retranslate()
    {
        const QString title = RootScope::translationsOf(this).app().integrations().integrations();
        m_heading->setText(title);
        m_title->setText(title);
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 20,
                                  isRightToLeft()));
    }

    void relayout()
    {
        m_artwork->setGeometry(0, 0, width(), std::min(kArtworkHeight, height()));
        m_artwork->lower();
        m_scroll->setGeometry(rect());
        m_bar->setGeometry(0, 0, width(), kTopBarHeight);
        m_bar->raise();
        m_content->setFixedWidth(hubContentWidth(m_scroll->viewport()->width()));
        const int columns = hubColumnsForWidth(window() ? window()->width() : width());
        for (IntegrationSection* section : m_sections.sections)
            section->setColumns(columns);
    }

    HubArtwork* m_artwork;
    VerticalScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QLabel* m_heading;
    ScrollGradientOverlay* m_fade;
    QWidget* m_bar = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    WindowResizeWatch* m_watch = nullptr;
    HubSections m_sections;
    Store m_store;  // the later sections' cards are made for it
    IntegrationsCallsRef m_calls;
    bool m_laterMade = false;
};

// The route's page: the loading logo until the route's store is current, then the hub.
class IntegrationsPage final : public QWidget {
public:
    IntegrationsPage(QString storeId, IntegrationsCallsRef calls, QWidget* parent)
        : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("IntegrationsPage"));
        m_stack = new QStackedLayout(this);
        auto* waiting = new QWidget(this);
        waiting->setObjectName(QStringLiteral("integrationsLoading"));
        auto* column = new QVBoxLayout(waiting);
        auto* logo = new SelvoAnimatedLogo(waiting);
        logo->setFixedSize(48, 48);
        column->addStretch(1);
        column->addWidget(logo, 0, Qt::AlignCenter);
        column->addStretch(1);
        m_stack->addWidget(waiting);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish && !m_holder) {
            m_holder = ReraviriStoresBloc::of(this);
            if (m_holder)
                connect(m_holder, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
            render();
        }
        return QWidget::event(event);
    }

private:
    void render()
    {
        const std::optional<Store> store = m_holder ? m_holder->state().store : std::nullopt;
        // The holder still holds the store shown before a link to another: cards
        // built on it would show and write that store's integrations.
        if (!store || (!m_storeId.isEmpty() && QString::fromStdString(store->id) != m_storeId)) {
            m_stack->setCurrentIndex(0);
            return;
        }
        if (!m_view) {
            m_view = new IntegrationsView(*store, m_calls, this);
            m_stack->addWidget(m_view);
        } else {
            m_view->setStore(*store);
        }
        m_stack->setCurrentWidget(m_view);
    }

    QString m_storeId;
    IntegrationsCallsRef m_calls;
    QStackedLayout* m_stack;
    QPointer<ReraviriStoresBloc> m_holder;
    IntegrationsView* m_view = nullptr;
};

}  // namespace

QString integrationsArtworkUrl()
{
    return QString::fromUtf8(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size())) +
           QStringLiteral(SELVO_INTEGRATIONS_ARTWORK_PATH);
}

QWidget* createIntegrationsPage(QWidget* parent, const QString& storeId, IntegrationsCallsRef calls)
{
    return new IntegrationsPage(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::integrations
