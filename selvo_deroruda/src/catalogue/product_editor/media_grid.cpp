#include "selvo_deroruda/src/catalogue/product_editor/media_grid.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr const char* kCellMime = "application/x-selvo-media-cell";
constexpr int kSpacing = 10;

QRectF menuButtonRect(const QRectF& tile, Qt::LayoutDirection direction)
{
    const QRectF start(tile.left() + 4, tile.top() + 4, 32, 32);
    return direction == Qt::RightToLeft ? QRectF(tile.right() - 36, tile.top() + 4, 32, 32) : start;
}

QRectF aiButtonRect(const QRectF& tile, Qt::LayoutDirection direction)
{
    const QRectF end(tile.right() - 32, tile.bottom() - 32, 28, 28);
    return direction == Qt::RightToLeft ? QRectF(tile.left() + 4, tile.bottom() - 32, 28, 28) : end;
}

}  // namespace

// The add cell, then one cell per image; drops are handed to the owner and
// never move rows by themselves.
class MediaCellsModel final : public QAbstractListModel {
public:
    explicit MediaCellsModel(QObject* parent) : QAbstractListModel(parent) {}

    std::function<void(int from, int to)> onMove;

    void setMedia(std::vector<std::string> media)
    {
        if (media == m_media)
            return;
        beginResetModel();
        m_media = std::move(media);
        endResetModel();
    }
    [[nodiscard]] const std::vector<std::string>& media() const { return m_media; }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_media.size()) + 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() == 0 || role != Qt::DisplayRole)
            return {};
        return QString::fromStdString(m_media[std::size_t(index.row() - 1)]);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        if (index.row() == 0)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {QString::fromLatin1(kCellMime)}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        if (indexes.isEmpty())
            return nullptr;
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kCellMime), QByteArray::number(indexes.first().row()));
        return data;
    }
    bool dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) override
    {
        if (!data || !data->hasFormat(QString::fromLatin1(kCellMime)))
            return false;
        const int from = data->data(QString::fromLatin1(kCellMime)).toInt();
        int to = parent.isValid() ? parent.row() : (row < 0 ? rowCount({}) - 1 : row);
        if (!parent.isValid() && row > from)
            --to;  // inserted before `row`, counted without the moved cell
        if (onMove)
            onMove(from, to);
        return false;
    }

private:
    std::vector<std::string> m_media;
};

namespace {

class MediaCellDelegate final : public QStyledItemDelegate {
public:
    MediaCellDelegate(QListView* view, MediaGrid* grid) : QStyledItemDelegate(view), m_view(view), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Theme& theme = RootScope::themeOf(m_view);
        const QRectF tile = QRectF(option.rect).adjusted(kSpacing / 2.0, kSpacing / 2.0, -kSpacing / 2.0, -kSpacing / 2.0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (index.row() == 0) {
            QColor line = theme.colors.outline;
            line.setAlphaF(0.6);
            QPen pen(line, 1.5);
            pen.setDashPattern({8 / 1.5, 4 / 1.5});
            painter->setPen(pen);
            painter->translate(tile.topLeft());
            painter->drawPath(dashedBorderPath(tile.size(), 12, 1.5));
            painter->translate(-tile.topLeft());
            const QRectF icon(tile.center().x() - 14, tile.center().y() - 26, 28, 28);
            paintGlyph(*painter, icon, icons::rounded("add"), theme.colors.primary, 28);
            painter->setPen(theme.colors.primary);
            painter->drawText(QRectF(tile.left() + 6, icon.bottom() + 4, tile.width() - 12, tile.bottom() - icon.bottom() - 8),
                              Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                              editorTexts(m_view).app().products().fields().media().addMedia());
            painter->restore();
            return;
        }
        QPainterPath clip;
        clip.addRoundedRect(tile, 12, 12);
        painter->fillPath(clip, theme.colors.surfaceContainerHighest);
        painter->setClipPath(clip);
        const QString url = index.data().toString();
        ImageCache* cache = ImageCache::of(m_view);
        std::optional<QImage> image;
        if (product_editor::isAllowedMediaUrl(url)) {
            image = cache->image(url, tile.size().toSize());
            if (!image && !cache->hasFailed(url))
                cache->load(url);
        }
        if (image) {
            const QSizeF scaled = QSizeF(image->size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(tile.center().x() - scaled.width() / 2, tile.center().y() - scaled.height() / 2,
                                scaled.width(), scaled.height());
            painter->drawImage(target, *image);
        } else if (url.contains(QLatin1String("img.youtube.com")) || url.contains(QLatin1String("i.ytimg.com"))) {
            painter->fillPath(clip, QColor(0xE5, 0x39, 0x35));
            paintGlyph(*painter, QRectF(tile.center().x() - 20, tile.center().y() - 20, 40, 40), icons::rounded("play_arrow"),
                       Qt::white, 40);
        } else {
            const QRectF icon(tile.center().x() - 16, tile.center().y() - 26, 32, 32);
            paintGlyph(*painter, icon, icons::rounded("image"), theme.colors.outline, 32);
            painter->setPen(theme.colors.outline);
            painter->drawText(QRectF(tile.left(), icon.bottom() + 2, tile.width(), 22), Qt::AlignHCenter | Qt::AlignTop,
                              editorTexts(m_view).app().products().fields().media().noMedia());
        }
        painter->setClipping(false);
        const QRectF menu = menuButtonRect(tile, m_view->layoutDirection());
        QColor surface = theme.colors.surface;
        surface.setAlphaF(0.9);
        painter->setPen(Qt::NoPen);
        painter->setBrush(surface);
        painter->drawRoundedRect(menu, 8, 8);
        paintGlyph(*painter, menu.adjusted(6, 6, -6, -6), icons::rounded("more_horiz"), theme.colors.onSurface, 20);
        const QRectF ai = aiButtonRect(tile, m_view->layoutDirection());
        painter->setBrush(surface);
        painter->drawEllipse(ai);
        paintGlyph(*painter, ai.adjusted(5, 5, -5, -5), icons::rounded("auto_awesome"), theme.colors.tertiary, 18);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_view->gridSize(); }

private:
    QListView* m_view;
    MediaGrid* m_grid;
};

}  // namespace

MediaGrid::MediaGrid(ProductEditorModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("mediaSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    const Theme& theme = RootScope::themeOf(this);
    header->addWidget(new GlyphView(icons::rounded("image"), theme.colors.primary, 20, this));
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    header->addWidget(m_title, 1);
    m_generate = new QPushButton(this);
    m_generate->setObjectName(QStringLiteral("mediaGenerateWithAi"));
    m_generate->setProperty("variant", QStringLiteral("tonal"));
    m_generate->setIcon(glyphIcon(icons::rounded("auto_awesome"), theme.colors.tertiary, 18));
    connect(m_generate, &QPushButton::clicked, this, [this] { openImageWizard(std::nullopt); });
    header->addWidget(m_generate);
    column->addLayout(header);

    m_body = new QStackedWidget(this);
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(16, 24, 16, 24);
    emptyColumn->setAlignment(Qt::AlignCenter);
    QColor line = theme.colors.outline;
    line.setAlphaF(0.6);
    emptyColumn->addWidget(new GlyphView(icons::rounded("image"), theme.colors.outline, 48, empty), 0, Qt::AlignHCenter);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("mediaEmptyText"));
    emptyColumn->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_emptyAdd = new QPushButton(empty);
    m_emptyAdd->setObjectName(QStringLiteral("mediaEmptyAdd"));
    m_emptyAdd->setProperty("variant", QStringLiteral("filled"));
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { addFromLibrary(); });
    emptyColumn->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    m_body->addWidget(new DashedBorder(empty, 12, line, 1.5));

    m_grid = new QListView;
    m_grid->setObjectName(QStringLiteral("mediaGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Snap);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setWrapping(true);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setUniformItemSizes(true);
    m_grid->setDragDropMode(QAbstractItemView::InternalMove);
    m_grid->setDefaultDropAction(Qt::MoveAction);
    m_grid->setDragEnabled(true);
    m_grid->setAcceptDrops(true);
    m_grid->setDropIndicatorShown(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->viewport()->setAutoFillBackground(false);
    m_cells = new MediaCellsModel(m_grid);
    m_cells->onMove = [this](int from, int to) {
        QMetaObject::invokeMethod(this, [this, from, to] { moveCell(from, to); }, Qt::QueuedConnection);
    };
    m_grid->setModel(m_cells);
    m_grid->setItemDelegate(new MediaCellDelegate(m_grid, this));
    m_grid->viewport()->installEventFilter(this);
    connect(ImageCache::of(this), &ImageCache::loaded, m_grid->viewport(), [this] { m_grid->viewport()->update(); });
    m_body->addWidget(m_grid);
    column->addWidget(m_body);

    new WindowResizeWatch(this, [this] { relayoutGrid(); });
    connect(&m_model, &ProductEditorModel::changed, this, &MediaGrid::render);
    retranslate();
    render();
}

void MediaGrid::render()
{
    const auto& media = m_model.values().media;
    m_cells->setMedia(media);
    m_body->setCurrentIndex(media.empty() ? 0 : 1);
    relayoutGrid();
}

void MediaGrid::relayoutGrid()
{
    QWidget* top = window();
    m_columns = product_editor::mediaColumnsFor(top ? top->width() : width());
    const int available = std::max(m_grid->viewport()->width(), m_columns * 40);
    const int cell = available / m_columns;
    m_grid->setGridSize(QSize(cell, cell));
    const int rows = (m_cells->rowCount({}) + m_columns - 1) / m_columns;
    m_grid->setFixedHeight(rows * cell + 2);
    m_body->setFixedHeight(m_body->currentIndex() == 0 ? m_body->widget(0)->sizeHint().height() : rows * cell + 2);
    m_grid->doItemsLayout();
}

void MediaGrid::retranslate()
{
    const auto& t = editorTexts(this);
    const auto& media = t.app().products().fields().media();
    m_title->setText(media.media());
    m_generate->setText(t.merchantStoreProductsCreateView().editor().generateWithAi());
    m_emptyText->setText(media.noMedia());
    m_emptyAdd->setText(media.addMedia());
    m_grid->viewport()->update();
}

// Texts are read again once the part is in the window (built before it is placed).
void MediaGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    retranslate(); relayoutGrid();
}

void MediaGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

bool MediaGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, [this] { relayoutGrid(); }, Qt::QueuedConnection);
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
        if (!index.isValid())
            return false;
        if (index.row() == 0) {
            addFromLibrary();
            return true;
        }
        const QRectF rect = QRectF(m_grid->visualRect(index)).adjusted(kSpacing / 2.0, kSpacing / 2.0, -kSpacing / 2.0, -kSpacing / 2.0);
        if (menuButtonRect(rect, layoutDirection()).contains(mouse->position())) {
            openTileMenu(index.row() - 1);
            return true;
        }
        if (aiButtonRect(rect, layoutDirection()).contains(mouse->position())) {
            openImageWizard(index.row() - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MediaGrid::moveCell(int from, int to)
{
    const auto moved = product_editor::moveMediaCell(m_model.values().media, from, to);
    m_model.edit([&moved](ProductEditorValues& v) { v.media = moved; });
}

QCoro::Task<> MediaGrid::addFromLibrary()
{
    QPointer<MediaGrid> guard(this);
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("webp")};
    const auto files = co_await showMediaPicker(this, QString(), options);
    if (!guard || !files || files->empty())
        co_return;
    QStringList urls;
    for (const FileObject& file : *files)
        urls << QString::fromStdString(file.url());
    m_model.appendMedia(urls, false);
}

void MediaGrid::openTileMenu(int index)
{
    const auto& t = editorTexts(this);
    const auto& media = t.app().products().fields().media();
    if (index < 0 || index >= int(m_model.values().media.size()))
        return;
    // The entries act on this picture, wherever fresh values moved it while the menu was open.
    const std::string url = m_model.values().media[std::size_t(index)];
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mediaTileMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const QString& name, const char* icon, const QString& text, auto action) {
        QAction* entry = menu->addAction(glyphIcon(icons::rounded(icon), menu->palette().color(QPalette::WindowText), 18), text);
        entry->setObjectName(name);
        QObject::connect(entry, &QAction::triggered, menu, action);
    };
    const auto indexNow = [this, url]() -> std::optional<int> {
        const auto& now = m_model.values().media;
        const auto found = std::find(now.begin(), now.end(), url);
        return found == now.end() ? std::nullopt : std::optional<int>(int(found - now.begin()));
    };
    add(QStringLiteral("mediaDelete"), "delete", t.g().deleteLabel(), [this, url] {
        m_model.edit([&url](ProductEditorValues& v) {
            if (const auto found = std::find(v.media.begin(), v.media.end(), url); found != v.media.end())
                v.media.erase(found);
        });
    });
    add(QStringLiteral("mediaSetMain"), "star", media.setAsMainImage(), [this, url] {
        m_model.edit([&url](ProductEditorValues& v) {
            if (std::find(v.media.begin(), v.media.end(), url) != v.media.end())
                v.photoUrl = url;
        });
    });
    add(QStringLiteral("mediaUpdate"), "edit", media.update(), [this, indexNow] {
        if (const std::optional<int> at = indexNow())
            replaceImage(*at);
    });
    add(QStringLiteral("mediaGenerate"), "auto_awesome", t.merchantStoreProductsCreateView().editor().generateWithAi(),
        [this, indexNow] {
            if (const std::optional<int> at = indexNow())
                openImageWizard(*at);
        });
    const QModelIndex cell = m_cells->index(index + 1);
    const QRect rect = m_grid->visualRect(cell);
    // From the tile's start edge: Qt places a pop-up by its top-left corner in either direction.
    menu->setLayoutDirection(layoutDirection());
    const int x = layoutDirection() == Qt::RightToLeft ? rect.right() + 1 - 4 - menu->sizeHint().width() : rect.left() + 4;
    menu->popup(m_grid->viewport()->mapToGlobal(QPoint(x, rect.top() + 40)));
}

QCoro::Task<std::optional<std::optional<QString>>> showImageUpdateDialog(QWidget* context, QString current, QString folder,
                                                                         QString fieldName)
{
    auto pending = std::make_shared<std::optional<QString>>(current);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    auto* imageLabel = new QLabel(fields);
    imageLabel->setObjectName(fieldName + QStringLiteral("Label"));
    showWording(imageLabel, [](const i18n::Translations& now) { return now.app().products().fields().media().image(); }, context);
    column->addWidget(imageLabel);
    ImageFieldOptions options;
    options.initialUrl = current;
    options.folder = folder;
    options.maxHeight = 300;
    options.allowCompression = false;
    options.quality = 80;
    options.aspectRatio = 1;
    auto* image = new ImagePickerAndUploader(options, fields);
    image->setObjectName(fieldName);
    QObject::connect(image, &ImagePickerAndUploader::uploaded, fields, [pending](const QString& url) { *pending = url; });
    QObject::connect(image, &ImagePickerAndUploader::removed, fields, [pending] { pending->reset(); });
    column->addWidget(image);
    FormDialog::Options dialogOptions;
    dialogOptions.title = [](const i18n::Translations& now) { return now.app().products().fields().media().update(); };
    dialogOptions.fields = fields;
    dialogOptions.showCancelButton = true;
    dialogOptions.onSubmit = [pending]() -> QCoro::Task<std::any> { co_return std::any(*pending); };
    auto* dialog = new FormDialog(std::move(dialogOptions));
    dialog->setObjectName(fieldName + QStringLiteral("Dialog"));
    co_return co_await showFormDialog<std::optional<QString>>(context, dialog);
}

QCoro::Task<> MediaGrid::replaceImage(int index)
{
    QPointer<MediaGrid> guard(this);
    if (index < 0 || index >= int(m_model.values().media.size()))
        co_return;
    const QString current = QString::fromStdString(m_model.values().media[std::size_t(index)]);
    const QString folder = product_editor::productUploadFolder(QString::fromStdString(m_model.id()))
                               .value_or(QStringLiteral("products/draft"));
    const auto chosen = co_await showImageUpdateDialog(this, current, folder, QStringLiteral("mediaReplaceField"));
    if (!guard || !chosen)
        co_return;
    const std::optional<QString> url = *chosen;
    if (url && !product_editor::isAllowedMediaUrl(*url))
        co_return;
    // The picture replaced is the one the dialog showed, wherever it stands now.
    const std::string replaced = current.toStdString();
    m_model.edit([&replaced, url](ProductEditorValues& v) {
        const auto found = std::find(v.media.begin(), v.media.end(), replaced);
        if (found == v.media.end())
            return;
        if (url)
            *found = url->toStdString();
        else
            v.media.erase(found);
    });
}

QCoro::Task<> MediaGrid::openImageWizard(std::optional<int> index)
{
    QPointer<MediaGrid> guard(this);
    ProductEditorExtensions* extensions = ProductEditorExtensions::of(this);
    if (!extensions || !extensions->imageWizard) {
        showInfoSnackBar(this, [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().editor().notAvailableYet();
        });
        co_return;
    }
    ProductImageWizardRequest request;
    if (auto photo = m_model.photoUrl())
        request.photoUrl = QString::fromStdString(*photo);
    for (const std::string& url : m_model.values().media)
        request.media << QString::fromStdString(url);
    request.productId = QString::fromStdString(m_model.id());
    request.storeId = m_model.storeId();
    request.initialSelectedMediaIndex = index;
    auto wizard = extensions->imageWizard;
    const std::optional<QString> url = co_await wizard(this, std::move(request));
    if (!guard || !url)
        co_return;
    m_model.applyGeneratedImage(*url);
    showSuccessSnackBar(this, [](const i18n::Translations& t) {
        return t.merchantStoreProductsCreateView().editor().generatedImageApplied();
    });
}

}  // namespace selvo::ui
