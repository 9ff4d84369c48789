// The studio's generations list: history rows, the versions menu, the list
// shared by the sidebar and the drawer, and the drawer itself.
#include "selvo_deroruda/src/ai/image_studio/studio_sidebar.h"

#include "selvo/image_generations/image_generations_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/ai/image_studio/studio_tasks.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/shared/resources/resource_states.h"

#include <nlohmann/json.hpp>

#include <QActionEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <map>

namespace selvo::ui {

namespace {

constexpr int kRowHeight = 48;
constexpr int kThumb = 38;

const auto& sidebarTexts(const QObject* context) { return i18n::translationsOf(context).app().aiImageStudio(); }

void paintThumbnail(QPainter& p, const QRectF& box, const std::optional<QImage>& picture, const ColorScheme& c)
{
    p.save();
    p.setClipPath(roundedRect(box, 6));
    if (picture && !picture->isNull()) {
        const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *picture);
    } else {
        p.fillRect(box, c.surfaceContainerHighest);
        paintGlyph(p, box, icons::rounded("image"), c.onSurfaceVariant, 18);
    }
    p.restore();
}

// The start/end placement of the row's parts, mirrored right to left.
QRectF fromStart(const QWidget* w, double x, double y, double width, double height)
{
    return w->isRightToLeft() ? QRectF(w->width() - x - width, y, width, height) : QRectF(x, y, width, height);
}

constexpr int kVersionWidth = 260;
constexpr int kVersionsMargin = 6;

// One version of the menu: thumbnail and label on one line. A Tab stop of the
// menu: Enter or Space picks it, the arrows and Tab walk to the next one.
class VersionEntry final : public QWidget {
public:
    VersionEntry(QString label, std::optional<QString> url, std::function<void()> onTap)
        : m_label(std::move(label)), m_url(std::move(url)), m_onTap(std::move(onTap))
    {
        setFixedSize(kVersionWidth, 44);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setProperty("ownFocusMark", true);
        if (m_url && !m_url->isEmpty()) {
            ImageCache* cache = ImageCache::of(this);
            connect(cache, &ImageCache::loaded, this, [this](const QString& done) {
                if (done == *m_url)
                    update();
            });
            if (!cache->image(*m_url, QSize(32, 32)) && !cache->hasFailed(*m_url))
                cache->load(*m_url);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || showsFocusMark(this))
            p.fillPath(roundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 8), c.surfaceContainerHighest);
        const QRectF thumb = fromStart(this, 8, 6, 32, 32);
        if (m_url && !m_url->isEmpty())
            paintThumbnail(p, thumb, ImageCache::of(this)->image(*m_url, QSize(32, 32)), c);
        else
            paintGlyph(p, thumb, icons::rounded("image"), c.onSurfaceVariant, 20);
        p.setPen(c.onSurface);
        const QRectF text = fromStart(this, 50, 0, width() - 58, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeading,
                   elidedInOwnDirection(QFontMetricsF(fontMetrics()), m_label, int(text.width())));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (!event->isAutoRepeat() && m_onTap)
                m_onTap();
            return;
        }
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && walk(key == Qt::Key_Down))
            return;
        QWidget::keyPressEvent(event);
    }
    bool focusNextPrevChild(bool next) override { return walk(next); }

private:
    // The focus to the next or previous version, round from the last to the first.
    bool walk(bool next)
    {
        QWidget* column = parentWidget();
        if (!column)
            return false;
        QList<VersionEntry*> entries;
        for (QObject* child : column->children())
            if (auto* entry = dynamic_cast<VersionEntry*>(child); entry && entry->isVisible())
                entries << entry;
        const qsizetype at = entries.indexOf(this);
        if (at < 0 || entries.size() < 2)
            return at >= 0;
        entries[(at + (next ? 1 : entries.size() - 1)) % entries.size()]->setFocus(next ? Qt::TabFocusReason
                                                                                         : Qt::BacktabFocusReason);
        return true;
    }

    QString m_label;
    std::optional<QString> m_url;
    std::function<void()> m_onTap;
};

bool inProgress(const ImageStudioState* state, const ImageGeneration& generation)
{
    if (generation.isProcessing())
        return true;
    const auto& status = state->currentGenerationStatus();
    return state->currentGenerationId() == QString::fromStdString(generation.id)
           && (status == QLatin1String("pending") || status == QLatin1String("processing"));
}

// The list, its rows kept by generation id: each change of the list or of the
// studio shows new options in the same widgets. While the list reads again
// (a record arrived) the rows last read stay; the loading and error states
// show only when there is nothing to show yet.
class StudioGenerationRows final : public QWidget {
public:
    StudioGenerationRows(ImageStudioState* state, QWidget* parent) : QWidget(parent), m_state(state)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(2);
        QPointer<ImageStudioState> guard(state);
        m_create = new HistoryItemWidget({.onTap = [guard] {
                                             if (guard)
                                                 guard->startNewGeneration();
                                         }},
                                         this);
        m_create->setObjectName(QStringLiteral("studioCreateNew"));
        m_gap = new QWidget(this);
        m_gap->setFixedHeight(4);
        m_more = new QPushButton(this);
        m_more->setObjectName(QStringLiteral("studioLoadMore"));
        m_more->setProperty("variant", QStringLiteral("text"));
        // Shown by arrange once they have a place in the column: else they would show with the
        // list, outside its layout (an empty list of no height), and Tab would stop on them unseen.
        for (QWidget* part : {static_cast<QWidget*>(m_create), m_gap, static_cast<QWidget*>(m_more)})
            part->hide();
        StudioGenerationsController* controller = state->generationsController();
        connect(m_more, &QPushButton::clicked, controller, [controller] { controller->startLoadMore(); });
        connect(controller, &ResourceControllerBase::changed, this, &StudioGenerationRows::render);
        connect(state, &ImageStudioState::changed, this, &StudioGenerationRows::render);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (std::exchange(m_started, true) || !m_state)
            return;
        // Shown under the window: its texts and theme are found from here on.
        render();
        m_state->generationsController()->startLoad();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            render();  // "Create new" and "Load more" in the words shown
    }

private:
    void render()
    {
        if (!m_state || !m_started)
            return;
        StudioGenerationsController* controller = m_state->generationsController();
        if (const auto& loaded = controller->items())
            m_items = *loaded;
        const bool failed = controller->status() == ResourceStatus::error;
        const bool rows = controller->items() || !m_items.empty();
        showStatus(rows ? Look::none
                   : failed ? Look::error
                   : controller->status() == ResourceStatus::loading ? Look::loading
                                                                       : Look::none);
        showRefreshFailed(failed && !m_items.empty());
        const std::vector<ImageGeneration>& items = m_items;
        const auto& s = sidebarTexts(this);
        m_create->setOptions({.title = s.sidebar().createNew(),
                              .selected = !m_state->currentGenerationId(),
                              .onTap = [guard = QPointer<ImageStudioState>(m_state)] {
                                  if (guard)
                                      guard->startNewGeneration();
                              }});
        std::vector<QWidget*> order{m_create};
        std::map<QString, HistoryItemWidget*> kept;
        bool anyRunning = false;
        for (const bool runningPass : {true, false}) {
            for (const ImageGeneration& generation : items) {
                const bool running = inProgress(m_state, generation);
                if (running != runningPass)
                    continue;
                anyRunning = anyRunning || running;
                const QString id = QString::fromStdString(generation.id);
                if (kept.contains(id))
                    continue;  // listed twice: shown once
                HistoryItemWidget* row = rowFor(id);
                QPointer<ImageStudioState> guard(m_state);
                row->setOptions({.title = generation.displayTitle(),
                                 .imageUrl = QString::fromStdString(generation.generatedImageUrl.value_or(std::string())),
                                 .thumbnail = true,
                                 .running = running,
                                 .selected = m_state->currentGenerationId() == id,
                                 .onTap = [guard, id] {
                                     if (guard)
                                         guard->openGenerationById(id);
                                 }});
                kept.emplace(id, row);
                order.push_back(row);
            }
            if (runningPass && anyRunning)
                order.push_back(m_gap);
        }
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (kept.contains(it->first)) {
                ++it;
                continue;
            }
            it->second->hide();
            it->second->deleteLater();
            it = m_rows.erase(it);
        }
        const bool more = !items.empty() && std::int64_t(items.size()) < controller->total();
        if (more) {
            const bool loading = controller->status() == ResourceStatus::loading;
            m_more->setText(loading ? s.buttons().processing() : i18n::translationsOf(this).app().loadMore());
            m_more->setEnabled(!loading);
            m_more->setIcon(loading ? glyphIcon(icons::rounded("progress_activity"), RootScope::themeOf(this).colors.primary, 16)
                                    : QIcon());
            order.push_back(m_more);
        }
        if (items.empty())
            order.clear();
        arrange(order);
    }

    enum class Look { none, loading, error };
    void showStatus(Look look)
    {
        if (look == m_look)
            return;
        m_look = look;
        retireWidget(m_status);  // its own retry button may be asking for the load
        m_status = nullptr;
        if (look == Look::error) {
            StudioGenerationsController* controller = m_state->generationsController();
            m_status = makeResourceErrorState([controller = QPointer<StudioGenerationsController>(controller)] {
                if (controller)
                    controller->startRefresh();
            }, this);
        } else if (look == Look::loading) {
            m_status = makeResourceLoadingState(this);
        }
        if (m_status) {
            m_column->insertWidget(0, m_status);
            m_status->show();
        }
        m_order.clear();  // lay the rows out again around it
    }

    // Over the rows kept while a read of the list failed: why, with Retry.
    void showRefreshFailed(bool failed)
    {
        if (!failed) {
            if (m_refreshFailed)
                m_refreshFailed->hide();
            return;
        }
        StudioGenerationsController* controller = m_state->generationsController();
        const Wording why = failureWording(controller->failure());
        if (m_refreshFailed) {
            m_refreshFailed->setWhy(why);
        } else {
            m_refreshFailed = new RefreshFailedLine(why, [controller = QPointer<StudioGenerationsController>(controller)] {
                if (controller)
                    controller->startRetry();
            }, this);
            m_column->insertWidget(m_status ? 1 : 0, m_refreshFailed);
            m_order.clear();  // lay the rows out again under it
        }
        m_refreshFailed->show();
    }

    HistoryItemWidget* rowFor(const QString& id)
    {
        if (const auto it = m_rows.find(id); it != m_rows.end())
            return it->second;
        auto* row = new HistoryItemWidget({.thumbnail = true, .trailing = makeGenerationHistoryButton(m_state, id)}, this);
        row->setObjectName(QStringLiteral("studioGeneration_") + id);
        m_rows.emplace(id, row);
        return row;
    }

    // Lays the widgets out in `order` (only when the order changed); the others hide.
    void arrange(const std::vector<QWidget*>& order)
    {
        if (order == m_order)
            return;
        m_order = order;
        while (QLayoutItem* item = m_column->takeAt(0))
            delete item;
        if (m_status)
            m_column->addWidget(m_status);
        if (m_refreshFailed)
            m_column->addWidget(m_refreshFailed);
        const auto shown = [&](QWidget* widget) { return std::find(order.begin(), order.end(), widget) != order.end(); };
        for (QWidget* widget : {static_cast<QWidget*>(m_create), m_gap, static_cast<QWidget*>(m_more)})
            if (!shown(widget))
                widget->hide();
        for (auto& [id, row] : m_rows)
            if (!shown(row))
                row->hide();
        for (QWidget* widget : order) {
            if (widget == m_more) {
                m_column->addSpacing(8);
                m_column->addWidget(widget, 0, Qt::AlignHCenter);
            } else {
                m_column->addWidget(widget);
            }
            widget->show();
        }
    }

    QPointer<ImageStudioState> m_state;
    QVBoxLayout* m_column;
    HistoryItemWidget* m_create;
    QWidget* m_gap;
    QPushButton* m_more;
    std::map<QString, HistoryItemWidget*> m_rows;
    std::vector<QWidget*> m_order;
    std::vector<ImageGeneration> m_items;  // the last read, kept while the list reads again
    QWidget* m_status = nullptr;
    RefreshFailedLine* m_refreshFailed = nullptr;  // made at the first failure over rows
    Look m_look = Look::none;
    bool m_started = false;
};

// The start-edge drawer route.
class StartDrawerRoute final : public Route {
public:
    using Route::Route;

protected:
    void layoutContent(const QRect& windowRect, double t) override
    {
        QWidget* c = content();
        const int w = std::min(300, windowRect.width());
        const int offset = int((1 - t) * w);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int x = rtl ? windowRect.right() + 1 - w + offset : windowRect.left() - offset;
        c->setGeometry(x, windowRect.top(), w, windowRect.height());
    }
};

class DrawerPanel final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), theme.isDark() ? theme.colors.surfaceContainerLowest : QColor(0xF7, 0xF7, 0xF8));
        QScrollArea::paintEvent(event);
    }
};

}  // namespace

std::vector<Json> generationVersions(const Json& record)
{
    std::vector<Json> versions;
    const Json list = record["generations"];
    if (!list.isArray())
        return versions;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list.at(i).isObject())
            versions.push_back(list.at(i));
    return versions;
}

QString generationVersionLabel(const Json& version, const QString& blankLabel)
{
    const QString prompt = jsonMemberText(version["configs"], "prompt").value_or(QString()).trimmed();
    if (!prompt.isEmpty())
        return prompt;
    return blankLabel;
}

HistoryItemWidget::HistoryItemWidget(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setFixedHeight(kRowHeight);
    setCursor(Qt::PointingHandCursor);
    if (m_options.trailing)
        m_options.trailing->setParent(this);
    tapOnKeys(this, [this] {
        if (m_options.onTap)
            QMetaObject::invokeMethod(this, m_options.onTap, Qt::QueuedConnection);
    });
}

void HistoryItemWidget::setOptions(Options options)
{
    if (!options.trailing)
        options.trailing = m_options.trailing;
    else if (options.trailing != m_options.trailing) {
        delete m_options.trailing;
        options.trailing->setParent(this);
        options.trailing->show();
    }
    const bool same = options.title == m_options.title && options.imageUrl == m_options.imageUrl
                      && options.thumbnail == m_options.thumbnail && options.running == m_options.running
                      && options.selected == m_options.selected && options.trailing == m_options.trailing;
    m_options = std::move(options);
    if (same)
        return;
    placeTrailing();
    if (isVisible())
        followImage();
    update();
}

void HistoryItemWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followImage();
}

void HistoryItemWidget::followImage()
{
    const auto& url = m_options.imageUrl;
    if (!url || url->isEmpty())
        return;
    ImageCache* cache = ImageCache::of(this);
    if (!m_watching) {
        m_watching = true;
        connect(cache, &ImageCache::loaded, this, [this](const QString& done) {
            if (m_options.imageUrl && done == *m_options.imageUrl)
                update();
        });
    }
    if (!cache->image(*url, QSize(kThumb, kThumb)) && !cache->hasFailed(*url))
        cache->load(*url);
}

void HistoryItemWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

void HistoryItemWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeTrailing();  // placed by hand at the end side: it turns with the row
}

void HistoryItemWidget::placeTrailing()
{
    if (QWidget* trailing = m_options.trailing) {
        const QSize size = trailing->sizeHint().boundedTo(QSize(32, 32));
        const QRectF place = fromStart(this, width() - 6 - size.width(), (height() - size.height()) / 2.0, size.width(),
                                       size.height());
        trailing->setGeometry(place.toRect());
    }
}

void HistoryItemWidget::paintEvent(QPaintEvent*)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_options.selected) {
        QColor tint = c.primaryContainer;
        tint.setAlphaF(0.7);
        p.fillPath(roundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10), tint);
    }
    const QRectF thumb = fromStart(this, 8 + 3, 5 + 3, kThumb - 6, kThumb - 6);
    if (m_options.thumbnail) {
        const auto& url = m_options.imageUrl;
        std::optional<QImage> picture;
        if (url && !url->isEmpty())
            picture = ImageCache::of(this)->image(*url, QSize(kThumb, kThumb));
        paintThumbnail(p, thumb, picture, c);
    } else {
        paintGlyph(p, thumb, icons::rounded("image"), c.onSurfaceVariant, 18);
    }
    if (m_options.running) {
        QColor veil = c.scrim;
        veil.setAlphaF(0.4);
        p.fillPath(roundedRect(thumb, 6), veil);
        paintGlyph(p, thumb, icons::rounded("progress_activity"), c.onSurface, 20);
    }
    const double endReserve = m_options.trailing ? 44 : (m_options.selected ? 24 : 8);
    QFont font = p.font();
    font.setWeight(m_options.selected ? QFont::DemiBold : QFont::Medium);
    p.setFont(font);
    p.setPen(m_options.selected ? c.onPrimaryContainer : c.onSurface);
    const QRectF text = fromStart(this, 8 + kThumb + 10, 0, width() - (8 + kThumb + 10) - endReserve, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeading,
               elidedInOwnDirection(QFontMetricsF(font), m_options.title, int(text.width())));
    if (m_options.selected && !m_options.trailing) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        p.drawEllipse(fromStart(this, width() - 14, height() / 2.0 - 3, 6, 6));
    }
}

void HistoryItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_options.onTap)
        QMetaObject::invokeMethod(this, m_options.onTap, Qt::QueuedConnection);
}

GenerationHistoryMenuContent::GenerationHistoryMenuContent(QString recordId, ImageStudioCallsRef calls,
                                                           const i18n::Translations& texts,
                                                           std::function<void(QString)> onSelected, QWidget* parent)
    : QWidget(parent), m_texts(&texts), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("studioVersions"));
    // One width in every state, so a menu hung from its button's start edge keeps it once the versions come.
    setFixedWidth(kVersionWidth + 2 * kVersionsMargin);
    // Made current in its menu by the keys, it hands the focus to its first version.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kVersionsMargin, kVersionsMargin, kVersionsMargin, kVersionsMargin);
    column->setSpacing(0);
    auto* loading = new QLabel(texts.app().aiImageStudio().sidebar().loading());
    loading->setObjectName(QStringLiteral("studioVersionsState"));
    loading->setContentsMargins(8, 8, 8, 8);
    loading->setWordWrap(true);
    column->addWidget(loading);
    QPointer<GenerationHistoryMenuContent> guard(this);
    [](QPointer<GenerationHistoryMenuContent> guard, ImageStudioCallsRef calls, QString id) -> QCoro::Task<> {
        std::optional<std::vector<Json>> versions;
        try {
            auto finding = calls->findGeneration(id);
            versions = generationVersions(co_await std::move(finding));
        } catch (const std::exception&) {
            versions.reset();
        }
        if (guard)
            guard->showVersions(versions);
    }(guard, std::move(calls), std::move(recordId));
}

void GenerationHistoryMenuContent::showVersions(const std::optional<std::vector<Json>>& versions)
{
    m_loading = false;
    QLayout* column = layout();
    const bool focused = hasFocus();
    retireLayoutItems(column);
    VersionEntry* first = nullptr;
    if (!versions || versions->empty()) {
        const auto& sidebar = m_texts->app().aiImageStudio().sidebar();
        auto* text = new QLabel(!versions ? sidebar.failedToLoad() : sidebar.noHistory());
        text->setObjectName(QStringLiteral("studioVersionsState"));
        text->setContentsMargins(8, 8, 8, 8);
        text->setWordWrap(true);
        text->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(text);
        text->show();
    } else {
        int index = 0;
        for (const Json& version : *versions) {
            const QString id = jsonMemberText(version, "id").value_or(QString());
            auto* entry = new VersionEntry(generationVersionLabel(version, m_texts->app().aiImageStudio().sidebar().generateEntry()),
                                           jsonMemberText(version, "generatedImageUrl"), [this, id] {
                                               if (!id.isEmpty() && m_onSelected)
                                                   m_onSelected(id);
                                           });
            entry->setObjectName(QStringLiteral("studioVersion_%1").arg(index++));
            entry->setToolTip(generationVersionLabel(version, m_texts->app().aiImageStudio().sidebar().generateEntry()));
            column->addWidget(entry);
            entry->show();  // measured below: a layout counts no widget that has not shown yet
            if (!first)
                first = entry;
        }
    }
    setFocusProxy(first);
    adjustSize();
    // A menu measures its widget entries when they change: tell it this one did.
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        for (QAction* action : menu->actions())
            if (auto* holder = qobject_cast<QWidgetAction*>(action); holder && holder->defaultWidget() == this) {
                QActionEvent changed(QEvent::ActionChanged, holder);
                QCoreApplication::sendEvent(menu, &changed);
            }
    if (first && focused)
        first->setFocus(Qt::TabFocusReason);
}

QToolButton* makeGenerationHistoryButton(ImageStudioState* state, const QString& generationId, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("studioVersionsButton_") + generationId);
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    button->setIcon(glyphIcon(icons::rounded("history"), RootScope::themeOf(state->parent()).colors.onSurfaceVariant, 18));
    showTip(button, [](const i18n::Translations& texts) { return texts.app().aiImageStudio().sidebar().history(); },
            state->parent() ? qobject_cast<QWidget*>(state->parent()) : nullptr);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("studioVersionsMenu"));
    QPointer<ImageStudioState> guard(state);
    QPointer<QMenu> open(menu);
    // Made once an opening, before the menu is measured.
    auto fill = [menu, guard, generationId, open] {
        menu->clear();
        if (!guard)
            return;
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(new GenerationHistoryMenuContent(
            generationId, guard->calls(), RootScope::translationsOf(guard->parent()), [open, guard, generationId](QString id) {
                if (open)
                    open->close();
                if (guard)
                    guard->openHistoryImage(generationId, id);
            }));
        menu->addAction(action);
    };
    opensMenuUnder(button, menu, fill);
    return button;
}

QWidget* buildStudioGenerationsList(ImageStudioState* state, QWidget* parent)
{
    auto* list = new StudioGenerationRows(state, parent);
    list->setObjectName(QStringLiteral("studioGenerations"));
    return list;
}

void openStudioDrawer(ImageStudioState* state, QWidget* context)
{
    auto* panel = new DrawerPanel;
    panel->setObjectName(QStringLiteral("studioDrawer"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setWidgetResizable(true);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* route = new StartDrawerRoute({.enter = milliseconds(220), .exit = milliseconds(180)}, panel);
    route->open(OverlayHost::rootOf(context));
    // Built once in the window, so its texts and theme are found.
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    panel->setWidget(holder);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    const ColorScheme& c = RootScope::themeOf(context).colors;
    auto* home = new QPushButton(glyphIcon(icons::rounded("auto_awesome"), c.primary, 20), QString());
    home->setObjectName(QStringLiteral("studioDrawerHome"));
    showInLanguage(home, context, [home](const i18n::Translations& t) { home->setText(t.app().aiImageStudio().aiImageStudio()); });
    home->setProperty("variant", QStringLiteral("text"));
    QPointer<QWidget> where(context);
    QObject::connect(home, &QPushButton::clicked, home, [where] {
        if (where)
            if (Navigation* navigation = Navigation::of(where))
                navigation->go(QStringLiteral("/"));
    });
    column->addWidget(home, 0, Qt::AlignLeading);
    column->addWidget(buildStudioGenerationsList(state, holder));
    column->addStretch(1);
}

}  // namespace selvo::ui
