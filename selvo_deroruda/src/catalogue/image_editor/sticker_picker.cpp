#include "selvo_deroruda/src/catalogue/image_editor/sticker_picker.h"

#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_page.h"
#include "selvo_deroruda/src/catalogue/image_editor/glass.h"
#include "selvo_deroruda/src/catalogue/image_editor/picture_loading.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#ifndef SELVO_STICKER_PICTURE_BASE_URL
#define SELVO_STICKER_PICTURE_BASE_URL "http://127.0.0.1:3333/api/v1/__placeholder"
#endif

Q_LOGGING_CATEGORY(lcStickers, "selvo.imageEditor.stickers")

namespace selvo::ui::image_editor {

namespace {

void paintCoverImage(QPainter& p, const QRectF& box, const QImage& image, double radius)
{
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.save();
    p.setClipPath(clip);
    const QSizeF cover = box.size().scaled(QSizeF(image.size()), Qt::KeepAspectRatio);
    const QRectF from((image.width() - cover.width()) / 2, (image.height() - cover.height()) / 2, cover.width(),
                      cover.height());
    p.drawImage(box, image, from);
    p.restore();
}

// One address of the image cache painted into a box: the picture, a pulse while
// it loads, an icon when it failed.
void paintCachedTile(QPainter& p, const QWidget* owner, const QRectF& box, const QString& url, double radius,
                     QColor failFill)
{
    ImageCache* cache = ImageCache::of(owner);
    const auto image = cache->image(url, box.size().toSize() * 2);
    if (image) {
        paintCoverImage(p, box, *image, radius);
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, cache->hasFailed(url) ? failFill : QColor(0, 0, 0, 50));
    if (cache->hasFailed(url)) {
        paintGlyph(p, box, icons::rounded("broken_image"), QColor(255, 255, 255, 150), 22);
        return;
    }
    cache->load(url);
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = box.center();
    p.drawArc(QRectF(c.x() - 10, c.y() - 10, 20, 20), 90 * 16, -100 * 16);
    p.restore();
}

}  // namespace

// A painted grid of sticker tiles (one per picture of a category).
class StickerGrid final : public QWidget {
public:
    StickerGrid(QStringList urls, std::function<void(QString)> onTap, QWidget* parent)
        : QWidget(parent), m_urls(std::move(urls)), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        connect(ImageCache::of(parent), &ImageCache::loaded, this, [this](const QString& url) {
            if (m_urls.contains(url))
                update();
        });
    }
    void setColumns(int columns)
    {
        m_columns = std::max(1, columns);
        updateGeometry();
        setFixedHeight(heightForWidth(width()));
    }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        const int rows = (int(m_urls.size()) + m_columns - 1) / m_columns;
        return rows * tile(w) + std::max(0, rows - 1) * 12;
    }
    [[nodiscard]] QRectF tileRect(int i) const
    {
        const int t = tile(width());
        return QRectF((i % m_columns) * (t + 12), (i / m_columns) * (t + 12), t, t);
    }
    [[nodiscard]] const QStringList& urls() const { return m_urls; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        setFixedHeight(heightForWidth(width()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        for (int i = 0; i < m_urls.size(); ++i) {
            const QRectF box = tileRect(i);
            paintCachedTile(p, this, box, m_urls[i], 12, QColor(0, 0, 0, 50));
            const QRectF badge(box.right() - 8 - 26, box.bottom() - 8 - 26, 26, 26);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 153));
            p.drawEllipse(badge);
            paintGlyph(p, badge, icons::rounded("add_reaction"), Qt::white, 16);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        for (int i = 0; i < m_urls.size(); ++i)
            if (tileRect(i).contains(event->position()))
                m_onTap(m_urls[i]);
    }

private:
    [[nodiscard]] int tile(int w) const { return std::max(40, (w - 12 * (m_columns - 1)) / m_columns); }

    QStringList m_urls;
    std::function<void(QString)> m_onTap;
    int m_columns = 3;
};

// A painted row: the quick-access chips, or the recently used tiles.
class ChipStrip final : public QWidget {
public:
    struct Item {
        QString label;
        std::optional<QString> imageUrl;
        Glyph icon;
    };
    ChipStrip(bool tiles, std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent), m_tiles(tiles), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(tiles ? 84 : 46);
        connect(ImageCache::of(parent), &ImageCache::loaded, this, qOverload<>(&QWidget::update));
    }
    void setItems(std::vector<Item> items)
    {
        m_items = std::move(items);
        m_rects.clear();
        QFont f = font();
        f.setPixelSize(13);
        const QFontMetrics metrics(f);
        double x = 0;
        for (const Item& item : m_items) {
            const double w = m_tiles ? 80 : 12 + 34 + 8 + metrics.horizontalAdvance(item.label) + 14;
            m_rects.emplace_back(x, m_tiles ? 2 : 4, w, m_tiles ? 80 : 40);
            x += w + 12;
        }
        setMinimumWidth(int(std::max(0.0, x - 12)));
        update();
    }
    [[nodiscard]] const std::vector<Item>& items() const { return m_items; }
    [[nodiscard]] QRectF itemRect(int i) const { return m_rects[std::size_t(i)]; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QFont f = p.font();
        f.setPixelSize(13);
        p.setFont(f);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            const QRectF r = m_rects[i];
            if (m_tiles) {
                QPainterPath shape;
                shape.addRoundedRect(r, 18, 18);
                p.fillPath(shape, QColor(255, 255, 255, 20));
                if (item.imageUrl)
                    paintCachedTile(p, this, r, *item.imageUrl, 18, QColor(0, 0, 0, 102));
                QLinearGradient shade(r.bottomLeft() - QPointF(0, 32), r.bottomLeft());
                shade.setColorAt(0, Qt::transparent);
                shade.setColorAt(1, QColor(0, 0, 0, 115));
                p.save();
                p.setClipPath(shape);
                p.fillRect(QRectF(r.left(), r.bottom() - 32, r.width(), 32), shade);
                p.restore();
                paintGlyph(p, QRectF(r.left(), r.bottom() - 30, r.width(), 28), icons::rounded("add"), Qt::white, 18);
                p.setPen(QPen(QColor(255, 255, 255, 30), 1));
                p.drawPath(shape);
                continue;
            }
            QPainterPath chip;
            chip.addRoundedRect(r, 20, 20);
            p.fillPath(chip, QColor(255, 255, 255, 31));
            p.setPen(QPen(QColor(255, 255, 255, 41), 1));
            p.drawPath(chip);
            const QRectF avatar(r.left() + 6, r.top() + 3, 34, 34);
            if (item.imageUrl)
                paintCachedTile(p, this, avatar, *item.imageUrl, 17, QColor(255, 255, 255, 46));
            else
                paintGlyph(p, avatar, item.icon, Qt::white, 22);
            p.setPen(Qt::white);
            p.drawText(QRectF(avatar.right() + 8, r.top(), r.right() - avatar.right() - 14, r.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, item.label);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        for (std::size_t i = 0; i < m_rects.size(); ++i)
            if (m_rects[i].contains(event->position()))
                m_onTap(int(i));
    }

private:
    bool m_tiles;
    std::function<void(int)> m_onTap;
    std::vector<Item> m_items;
    std::vector<QRectF> m_rects;
};

namespace {

QLabel* boldLabel(const Wording& text, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    showWording(label, text, parent);
    QFont f = label->font();
    f.setPixelSize(size);
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    return label;
}

QScrollArea* horizontalStrip(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(content->height());
    return area;
}

const QString kButtonSheet = QStringLiteral(
    "QPushButton { color: white; border: none; border-radius: 18px; padding: 8px 16px; font-weight: 600; }"
    "QPushButton:disabled { color: rgba(255,255,255,120); }");

}  // namespace

DemoBuildStickers::DemoBuildStickers(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("demoBuildStickers"));
    setLayoutDirection(Qt::LeftToRight);
    setStyleSheet(glassStyleSheet() + QStringLiteral("QLabel#stickerSubtitle, QLabel#stickerCount "
                                                     "{ color: rgba(255,255,255,160); }"));
    if (!m_options.pickMedia)
        m_options.pickMedia = pickFromMediaLibrary;
    const QString base = m_options.pictureBaseUrl.isEmpty() ? QStringLiteral(SELVO_STICKER_PICTURE_BASE_URL)
                                                            : m_options.pictureBaseUrl;
    m_categories = buildDemoCategories(base);
    m_scrollRun = new Animation(RootScope::clockOf(parent), milliseconds(320), Curve::easeOutCubic, this);
    connect(m_scrollRun, &Animation::changed, this, [this] {
        m_scroll->verticalScrollBar()->setValue(
            int(m_scrollFrom + (m_scrollTo - m_scrollFrom) * m_scrollRun->value()));
    });

    m_panel = new QWidget(this);
    auto* panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(18, 18, 18, 14);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setObjectName(QStringLiteral("stickerScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 36);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(boldLabel([](const i18n::Translations& t) { return t.app().media().imageEditor().storeStickers(); }, 18, content));
    auto* subtitle = new QLabel(content);
    showWording(subtitle, [](const i18n::Translations& t) { return t.app().media().imageEditor().stickersSubtitle(); }, this);
    subtitle->setObjectName(QStringLiteral("stickerSubtitle"));
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_import = new QPushButton(content);
    showWording(m_import, [](const i18n::Translations& t) { return t.app().media().imageEditor().importSticker(); }, this);
    m_import->setObjectName(QStringLiteral("stickerImportButton"));
    m_import->setStyleSheet(kButtonSheet + QStringLiteral("QPushButton { background: #7C3AED; }"));
    connect(m_import, &QPushButton::clicked, this, [this] { pickImageAsSticker(); });
    header->addWidget(m_import, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(boldLabel([](const i18n::Translations& t) { return t.app().media().imageEditor().quickAccess(); }, 14, content));
    m_quick = new ChipStrip(false, [this](int i) {
        const auto items = quickAccess();
        if (i < 0 || i >= int(items.size()))
            return;
        if (items[std::size_t(i)].kind == QuickAccessKind::browse)
            pickImageAsSticker(QStringLiteral("recent"));
        else if (items[std::size_t(i)].imageUrl)
            addStickerFromUrl(*items[std::size_t(i)].imageUrl);
    }, content);
    m_quick->setObjectName(QStringLiteral("stickerQuickAccess"));
    column->addWidget(horizontalStrip(m_quick, content));

    m_recentTitle = boldLabel([](const i18n::Translations& t) { return t.app().media().imageEditor().recentStickers(); }, 14, content);
    column->addWidget(m_recentTitle);
    m_recentRow = new ChipStrip(true, [this](int i) {
        if (i >= 0 && i < m_recent.size())
            addStickerFromUrl(m_recent[i]);
    }, content);
    m_recentRow->setObjectName(QStringLiteral("stickerRecentRow"));
    auto* recentStrip = horizontalStrip(m_recentRow, content);
    recentStrip->setObjectName(QStringLiteral("stickerRecentStrip"));
    column->addWidget(recentStrip);

    for (const StickerCategory& category : m_categories) {
        auto* section = new QWidget(content);
        section->setObjectName(category.id);
        auto* sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, 8, 0, 0);
        sectionColumn->addWidget(boldLabel(category.name, 15, section));
        auto* count = new QLabel(section);
        const int stickers = int(category.urls.size());
        showWording(count, [stickers](const i18n::Translations& t) {
            return t.app().media().imageEditor().stickerCount(stickers, stickers);
        }, this);
        count->setObjectName(QStringLiteral("stickerCount"));
        sectionColumn->addWidget(count);
        auto* grid = new StickerGrid(category.urls, [this](QString url) { addStickerFromUrl(url); }, section);
        grid->setObjectName(category.id + QStringLiteral("-grid"));
        sectionColumn->addWidget(grid);
        column->addWidget(section);
        m_sections.push_back(section);
        m_grids.push_back(grid);
    }
    column->addStretch();
    m_scroll->setWidget(content);
    panelColumn->addWidget(m_scroll, 1);

    auto* bar = new QHBoxLayout;
    m_add = new QPushButton(m_panel);
    showWording(m_add, [](const i18n::Translations& t) { return t.app().media().imageEditor().addSticker(); }, this);
    m_add->setObjectName(QStringLiteral("stickerAddButton"));
    m_add->setStyleSheet(kButtonSheet + QStringLiteral("QPushButton { background: rgba(255,255,255,38); }"));
    connect(m_add, &QPushButton::clicked, this, [this] { pickImageAsSticker(); });
    bar->addWidget(m_add);
    auto* chips = new QWidget;
    chips->setFixedHeight(40);
    auto* chipRow = new QHBoxLayout(chips);
    // The strip scrolls sideways rather than squeezing the chips (the fixed height set a minimum of its own).
    chipRow->setSizeConstraint(QLayout::SetMinimumSize);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(10);
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        auto* chip = new GlassChip(m_categories[i].name, chips);
        chip->setObjectName(QStringLiteral("stickerCategoryChip_%1").arg(i));
        connect(chip, &QToolButton::clicked, this, [this, i] { scrollToCategory(int(i)); });
        chipRow->addWidget(chip);
        m_chips.push_back(chip);
    }
    chipRow->addStretch();
    bar->addWidget(horizontalStrip(chips, m_panel), 1);
    panelColumn->addLayout(bar);

    if (auto* auth = AuthBloc::of(parent))
        connect(auth, &AuthBloc::currentUserChanged, this, &DemoBuildStickers::refresh);
    if (auto* stores = ReraviriStoresBloc::of(parent))
        connect(stores, &ReraviriStoresBloc::stateChanged, this, &DemoBuildStickers::refresh);
    onLanguageChange(this, [this] { refresh(); });  // the quick access chips' names
    refresh();
}

std::vector<QuickAccessAction> DemoBuildStickers::quickAccess() const
{
    std::optional<QString> photo, logo, icon;
    if (const AuthBloc* auth = AuthBloc::of(this); auth && auth->currentUser() && auth->currentUser()->photoUrl)
        photo = QString::fromStdString(*auth->currentUser()->photoUrl);
    if (const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this); stores && stores->state().store) {
        const auto& store = *stores->state().store;
        if (store.logoUrl)
            logo = QString::fromStdString(*store.logoUrl);
        if (store.iconUrl)
            icon = QString::fromStdString(*store.iconUrl);
    }
    return quickAccessItems(photo, logo, icon);
}

int DemoBuildStickers::columns() const
{
    return stickerColumns(width());
}

void DemoBuildStickers::refresh()
{
    std::vector<ChipStrip::Item> quick;
    const auto& texts = RootScope::translationsOf(this).app().media().imageEditor();
    for (const QuickAccessAction& action : quickAccess()) {
        const QString label = action.kind == QuickAccessKind::browse ? texts.browseRecentImages()
                              : action.kind == QuickAccessKind::photo ? texts.accountPhoto()
                              : action.kind == QuickAccessKind::logo  ? texts.storeLogo()
                                                                      : texts.storeIcon();
        quick.push_back({label, action.imageUrl, icons::rounded("photo_library")});
    }
    m_quick->setItems(std::move(quick));
    std::vector<ChipStrip::Item> recent;
    for (const QString& url : m_recent)
        recent.push_back({{}, url, {}});
    m_recentRow->setItems(std::move(recent));
    m_recentTitle->setVisible(!m_recent.isEmpty());
    findChild<QScrollArea*>(QStringLiteral("stickerRecentStrip"))->setVisible(!m_recent.isEmpty());
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(int(i) == m_selected);
    const Glyph busyGlyph = icons::rounded("progress_activity");
    for (QPushButton* button : {m_import, m_add}) {
        button->setEnabled(!m_busy);
        button->setIcon(m_busy ? glyphIcon(busyGlyph, Qt::white, 16)
                               : glyphIcon(icons::rounded("add_photo_alternate"), Qt::white, 18));
    }
}

void DemoBuildStickers::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void DemoBuildStickers::scrollToCategory(int index)
{
    if (index < 0 || index >= int(m_sections.size()))
        return;
    m_selected = index;
    refresh();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    m_scrollFrom = bar->value();
    const int viewport = m_scroll->viewport()->height();
    m_scrollTo = std::clamp(m_sections[std::size_t(index)]->y() - int(viewport * 0.05), 0, bar->maximum());
    m_scrollRun->setRaw(0);
    m_scrollRun->forward();
}

QCoro::Task<> DemoBuildStickers::addStickerFromUrl(QString url)
{
    QPointer<DemoBuildStickers> guard(this);
    QPointer<ImageEditorPage> editor = m_options.editor;
    if (editor)
        editor->showLoadingDialog();
    std::optional<Wording> failure;
    try {
        QImage image = co_await loadNetworkPicture(this, url);
        if (!guard) {
            if (editor)
                editor->hideLoadingDialog();
            co_return;
        }
        Layer layer{.content = PictureContent{.image = std::move(image), .url = url, .size = QSizeF(120, 120),
                                              .cornerRadius = 12}};
        const auto setLayer = m_options.setLayer;
        if (setLayer)
            setLayer(std::move(layer));
        if (guard) {
            registerRecentSticker(m_recent, url);
            refresh();
        }
    } catch (const std::exception& e) {
        qCWarning(lcStickers).noquote() << "Failed to load sticker image: " << e.what();
        failure = failureWording(std::current_exception());
    }
    if (failure) {
        if (guard)
            showErrorSnackBar(this, [failure = *failure](const i18n::Translations& t) {
                return t.app().media().imageEditor().couldNotAddSticker(failure.in(t));
            });
    }
    if (editor)
        editor->hideLoadingDialog();
}

QCoro::Task<> DemoBuildStickers::pickImageAsSticker(std::optional<QString> initialPath)
{
    if (m_busy)
        co_return;
    QPointer<DemoBuildStickers> guard(this);
    setBusy(true);
    MediaPickRequest request;
    request.folder = QStringLiteral("stickers");
    request.initialPath = initialPath.value_or(QString());
    request.allowMultiSelect = false;
    request.allowCompression = false;
    const auto pick = m_options.pickMedia;
    std::optional<Wording> failure;
    std::optional<std::vector<PickedStoredFile>> chosen;
    try {
        chosen = co_await pick(this, request);
    } catch (const std::exception& e) {
        qCWarning(lcStickers).noquote() << "Failed to pick sticker: " << e.what();
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, [failure = *failure](const i18n::Translations& t) {
            return t.app().media().imageEditor().couldNotImportSticker(failure.in(t));
        });
    } else if (chosen && !chosen->empty()) {
        FileObject file;
        file.path = chosen->front().path.toStdString();
        const QString url = QString::fromStdString(file.url());
        auto adding = addStickerFromUrl(url);
        co_await std::move(adding);
    }
    if (guard)
        setBusy(false);
}

void DemoBuildStickers::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = std::min(800, width() - 32);
    m_panel->setGeometry((width() - w) / 2, 20, w, std::max(0, height() - 40));
    const int cols = stickerColumns(width());
    for (StickerGrid* grid : m_grids)
        if (grid->columns() != cols)
            grid->setColumns(cols);
}

void DemoBuildStickers::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_panel->geometry()), 30, 30);
    p.fillPath(shape, QColor(0, 0, 0, 148));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawPath(shape);
}

namespace {

const QStringList& editorEmoji()
{
    static const QStringList list = [] {
        QStringList out;
        const char32_t ranges[][2] = {{0x1F600, 0x1F64F}, {0x1F90C, 0x1F92F}, {0x1F44D, 0x1F450},
                                      {0x2764, 0x2764},   {0x1F525, 0x1F525}, {0x1F389, 0x1F38A},
                                      {0x1F31F, 0x1F31F}, {0x1F680, 0x1F680}, {0x1F4AF, 0x1F4AF}};
        for (const auto& range : ranges)
            for (char32_t c = range[0]; c <= range[1]; ++c)
                out << QString::fromUcs4(&c, 1);
        return out;
    }();
    return list;
}

// The emoji tab: a painted grid; a tap chooses one.
class EmojiGrid final : public QWidget {
public:
    explicit EmojiGrid(std::function<void(QString)> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("emojiGrid"));
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        const int columns = std::max(1, w / kCell);
        return (int(editorEmoji().size()) + columns - 1) / columns * kCell;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        setMinimumHeight(heightForWidth(width()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont f(emojiFamily());
        f.setPixelSize(30);
        p.setFont(f);
        const int columns = std::max(1, width() / kCell);
        for (int i = 0; i < editorEmoji().size(); ++i)
            p.drawText(QRect((i % columns) * kCell, (i / columns) * kCell, kCell, kCell), Qt::AlignCenter,
                       editorEmoji()[i]);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int columns = std::max(1, width() / kCell);
        const int i = int(event->position().y()) / kCell * columns + int(event->position().x()) / kCell;
        if (i >= 0 && i < editorEmoji().size())
            m_onTap(editorEmoji()[i]);
    }

private:
    static constexpr int kCell = 52;
    std::function<void(QString)> m_onTap;
};

class StickerPageContent final : public QWidget {
public:
    StickerPageContent(ImageEditorPage* editor, MediaPickFunction pickMedia, std::function<void(Layer)> choose,
                       QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("stickerPage"));
        setLayoutDirection(Qt::LeftToRight);
        setStyleSheet(glassStyleSheet() +
                      QStringLiteral("QTabBar::tab { color: rgba(255,255,255,170); background: transparent;"
                                     " padding: 8px 18px; border: none; }"
                                     "QTabBar::tab:selected { color: white; border-bottom: 2px solid white; }"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 10, 0, 0);
        auto* tabs = new QTabBar(this);
        tabs->setObjectName(QStringLiteral("stickerPageTabs"));
        tabs->addTab(QString());
        tabs->addTab(QString());
        showInLanguage(tabs, editor, [tabs](const i18n::Translations& t) {
            tabs->setTabText(0, t.app().media().imageEditor().emoji());
            tabs->setTabText(1, t.app().media().imageEditor().stickers());
        });
        tabs->setDrawBase(false);
        column->addWidget(tabs, 0, Qt::AlignHCenter);
        auto* emojiScroll = new QScrollArea(this);
        emojiScroll->setWidgetResizable(true);
        emojiScroll->setFrameShape(QFrame::NoFrame);
        emojiScroll->setWidget(new EmojiGrid([choose](QString emoji) {
            choose(Layer{.content = EmojiContent{.emoji = emoji, .fontSize = 32}});
        }, emojiScroll));
        column->addWidget(emojiScroll, 1);
        DemoBuildStickers::Options options;
        options.setLayer = choose;
        options.editor = editor;
        options.pickMedia = std::move(pickMedia);
        auto* stickers = new DemoBuildStickers(std::move(options), this);
        column->addWidget(stickers, 1);
        stickers->hide();
        tabs->setCurrentIndex(1);
        emojiScroll->hide();
        stickers->show();
        connect(tabs, &QTabBar::currentChanged, this, [emojiScroll, stickers](int index) {
            emojiScroll->setVisible(index == 0);
            stickers->setVisible(index == 1);
        });
    }
    [[nodiscard]] QSize sizeHint() const override { return {900, 640}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintGlass(p, this, QRectF(rect()), GlassStyle{.radius = 24, .tint = QColor(20, 20, 20, 240), .blur = 24});
    }
};

}  // namespace

QCoro::Task<std::optional<Layer>> openStickerPage(ImageEditorPage* editor, MediaPickFunction pickMedia)
{
    OverlayHost* host = OverlayHost::of(editor);
    if (!host)
        co_return std::nullopt;
    auto route = std::make_shared<QPointer<Route>>();
    auto choose = [route](Layer layer) {
        if (*route && !(*route)->isCompleted())
            (*route)->close(std::move(layer));
    };
    auto* content = new StickerPageContent(editor, std::move(pickMedia), choose, nullptr);
    Route::Options options;
    options.barrierColor = QColor(0, 0, 0, 90);
    auto* sheet = new SheetRoute(options, content, 0.88);
    *route = sheet;
    sheet->open(host);
    auto result = sheet->result<Layer>();
    co_return co_await result;
}

}  // namespace selvo::ui::image_editor
