#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWindow>

namespace selvo::ui {

namespace {

constexpr int kGap = 2;
constexpr int kRowHeight = 64;
constexpr milliseconds kLongPress{500};

QString qtextOf(const std::string& text)
{
    return QString::fromStdString(text);
}

struct KindLook {
    Glyph glyph;
    QColor color;
};

KindLook kindLookOf(const FileObject& entry, const Theme& theme)
{
    switch (entry.fileType()) {
    case FileType::directory:
        return {icons::rounded("folder"), theme.colors.primary};
    case FileType::video:
        return {icons::rounded("movie"), QColor::fromRgba(0xFFEF5350)};
    case FileType::audio:
        return {icons::rounded("audio_file"), QColor::fromRgba(0xFFFFA726)};
    case FileType::document:
        return {icons::rounded("description"), QColor::fromRgba(0xFF42A5F5)};
    case FileType::image:
        return {icons::rounded("image"), theme.colors.secondary};
    case FileType::other:
        break;
    }
    return {icons::rounded("draft"), theme.colors.onSurfaceVariant};
}

void paintPill(QPainter& p, const QRectF& rect, const QColor& fill, const QColor& border = {})
{
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

// The picture of an image entry cropped to fill `box`; false while it is not here.
bool paintThumbnail(QPainter& p, const QRect& box, const FileObject& entry, ImageCache* images, double radius)
{
    if (!images)
        return false;
    const QString url = QString::fromStdString(entry.url());
    const QSize pixels = box.size() * p.device()->devicePixelRatioF();
    const auto picture = images->image(url, pixels);
    if (!picture) {
        images->load(url);
        return false;
    }
    const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2.0 + 0.5, box.center().y() - scaled.height() / 2.0 + 0.5,
                        scaled.width(), scaled.height());
    p.save();
    p.setClipPath(roundedRect(box, radius));
    p.drawImage(target, *picture);
    p.restore();
    return true;
}

void paintPlaceholder(QPainter& p, const QRect& rect, bool grid, double shimmer, const Theme& theme)
{
    const QColor shape = timesOpacity(theme.colors.surfaceContainerHighest, 0.5);
    std::vector<QRectF> shapes;
    if (grid) {
        shapes.push_back(rect);
    } else {
        const QRectF box(rect.left() + 16, rect.center().y() - 20, 40, 40);
        shapes.push_back(box);
        shapes.emplace_back(box.right() + 16, rect.top() + 14, rect.right() - 48 - box.right() - 16, 16);
        shapes.emplace_back(box.right() + 16, rect.top() + 38, 120, 12);
    }
    const double v = std::abs(shimmer * 4 - 2) / 4;
    QLinearGradient light(rect.topLeft(), rect.bottomRight());
    light.setColorAt(v, QColor(255, 255, 255, 5));
    light.setColorAt(0.5, QColor(255, 255, 255, 38));
    light.setColorAt(1 - v, QColor(255, 255, 255, 5));
    for (const QRectF& s : shapes) {
        const QPainterPath path = roundedRect(s, 4);
        p.fillPath(path, shape);
        p.fillPath(path, light);
    }
}

void paintGridTile(QPainter& p, const QRect& tile, const FileObject& entry, const MediaCellLook& look,
                   const Theme& theme, ImageCache* images)
{
    const auto& c = theme.colors;
    const QPainterPath shape = roundedRect(tile, 0);
    if (entry.isDirectory()) {
        p.fillPath(shape, timesOpacity(c.primaryContainer, 0.35));
        p.setPen(QPen(timesOpacity(c.outlineVariant, 0.4), 1));
        p.drawRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5));
        paintGlyph(p, tile, icons::rounded("folder"), c.primary, 56);
        return;
    }
    if (entry.isImage()) {
        const QString url = QString::fromStdString(entry.url());
        if (!paintThumbnail(p, tile, entry, images, 0)) {
            if (images && images->hasFailed(url)) {
                p.fillPath(shape, c.errorContainer);
                paintGlyph(p, tile, icons::rounded("broken_image"), c.error, 48);
            } else {
                p.fillPath(shape, timesOpacity(c.surfaceContainerHighest, 0.6));
                SelvoLogo logo;
                logo.color = timesOpacity(c.primary, 0.6);
                paintSelvoLogo(p, QRectF(tile.center() - QPointF(15, 15), QSizeF(30, 30)), logo);
            }
        }
    } else {
        p.fillPath(shape, timesOpacity(c.surfaceContainerHighest, 0.35));
        p.setPen(QPen(timesOpacity(c.outlineVariant, 0.4), 1));
        p.drawRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5));
        const KindLook kind = kindLookOf(entry, theme);
        paintGlyph(p, tile, kind.glyph, kind.color, 56);
    }
    if (look.selectionPosition > 0)
        p.fillPath(shape, timesOpacity(c.primaryContainer, 0.18));

    // Kind badge at the bottom left: a video mark, or the extension of a non-image.
    const QFont small = theme.text.labelSmall.withWeight(800).font();
    if (entry.isVideo()) {
        const QRectF pill(tile.left() + 6, tile.bottom() - 6 - 22, 30, 22);
        paintPill(p, pill, QColor(0, 0, 0, 140));
        paintGlyph(p, pill, icons::rounded("videocam"), Qt::white, 16);
    } else if (!entry.isImage()) {
        const QString name = qtextOf(entry.niceName());
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = (dot < 0 ? name : name.mid(dot + 1)).toUpper();
        QFont font = small;
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        const QFontMetricsF metrics(font);
        const double width = std::min<double>(metrics.horizontalAdvance(extension) + 16, tile.width() - 12);
        const QRectF pill(tile.left() + 6, tile.bottom() - 6 - 20, width, 20);
        paintPill(p, pill, QColor(0, 0, 0, 140));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(pill.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                   elidedInOwnDirection(QFontMetricsF(metrics), extension, pill.width() - 16));
    }

    // Selection badge at the top end corner while selected or hovered.
    if (look.selectionPosition > 0 || look.hovered) {
        const QRectF badge = mediaTileBadgeRect(tile, look.rtl);
        if (look.selectionPosition > 0) {
            paintPill(p, badge, c.primary, c.primary);
            p.setFont(small);
            p.setPen(c.onPrimary);
            p.drawText(badge, Qt::AlignCenter, QString::number(look.selectionPosition));
        } else {
            paintPill(p, badge, timesOpacity(c.surface, 0.85), timesOpacity(c.outlineVariant, 0.6));
            paintGlyph(p, badge, icons::rounded("radio_button_unchecked"),
                       look.selectable ? c.onSurfaceVariant : timesOpacity(c.onSurfaceVariant, 0.4), 18);
        }
    }
    // More actions at the top start corner, on a soft shade so it reads on light pictures.
    const QRectF menu = mediaTileMenuRect(tile, look.rtl);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(menu);
    paintGlyph(p, menu, icons::rounded("more_vert"), Qt::white, 18);
}

void paintListRow(QPainter& p, const QRect& row, const FileObject& entry, const MediaCellLook& look,
                  const Theme& theme, ImageCache* images)
{
    const auto& c = theme.colors;
    const Qt::LayoutDirection direction = look.rtl ? Qt::RightToLeft : Qt::LeftToRight;
    if (look.selectionPosition > 0)
        p.fillRect(row, timesOpacity(c.primaryContainer, 0.12));
    const QRect box = mirrored(QRectF(row.left() + 16, row.center().y() - 19, 40, 40), row, direction).toRect();
    const QPainterPath boxShape = roundedRect(box, 10);
    if (entry.isDirectory()) {
        p.fillPath(boxShape, timesOpacity(c.primaryContainer, 0.35));
        paintGlyph(p, box, icons::rounded("folder"), c.primary, 24);
    } else if (entry.isImage()) {
        if (!paintThumbnail(p, box, entry, images, 10))
            paintGlyph(p, box, icons::rounded("image"), c.secondary, 24);
    } else {
        p.fillPath(boxShape, timesOpacity(c.surfaceContainerHighest, 0.35));
        const KindLook kind = kindLookOf(entry, theme);
        paintGlyph(p, box, kind.glyph, kind.color, 24);
    }
    p.setPen(QPen(timesOpacity(c.outlineVariant, 0.5), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(boxShape);
    if (look.selectionPosition > 0) {
        const QRectF dot(box.right() - 18 + 5, box.top() - 4, 18, 18);  // the box is already placed for the direction
        p.setPen(QPen(c.surface, 2));
        p.setBrush(c.primary);
        p.drawEllipse(dot);
        p.setFont(theme.text.labelSmall.withWeight(800).withSize(10).font());
        p.setPen(c.onPrimary);
        p.drawText(dot, Qt::AlignCenter, QString::number(look.selectionPosition));
    }
    const QRectF text = mirrored(QRectF(row.left() + 72, row.top() + 10, row.width() - 72 - 56, row.height() - 20),
                                 row, direction);
    const Qt::Alignment align = startSide(direction) | Qt::AlignVCenter;
    QFont titleFont = theme.text.bodyLarge.withWeight(entry.isDirectory() ? 700 : 600).font();
    p.setFont(titleFont);
    p.setPen(c.onSurface);
    const QRectF titleRect(text.left(), text.top(), text.width(), text.height() / 2);
    p.drawText(titleRect, align, elidedInOwnDirection(QFontMetricsF(titleFont), qtextOf(entry.niceName()), text.width()));
    QString subtitle;
    if (entry.isDirectory())
        subtitle = look.folderWord;
    else
        subtitle = (entry.mimeType() ? qtextOf(*entry.mimeType()) : look.fileWord) + QStringLiteral(" • ")
                   + media::browserSizeText(entry.size, look.unknownSize) + QStringLiteral(" • ")
                   + media::browserDateText(entry.lastModified, look.unknownDate);
    const QFont subFont = theme.text.bodySmall.font();
    p.setFont(subFont);
    p.setPen(c.onSurfaceVariant);
    const QRectF subRect(text.left(), text.center().y(), text.width(), text.height() / 2);
    p.drawText(subRect, align, elidedInOwnDirection(QFontMetricsF(subFont), subtitle, text.width()));
    const QRect trailing = mediaRowMenuRect(row, look.rtl);
    if (entry.isDirectory())
        paintGlyph(p, trailing, icons::rounded("chevron_right", true), c.onSurfaceVariant, 20, look.rtl);
    else
        paintGlyph(p, trailing, icons::rounded("more_vert"), c.onSurfaceVariant, 20);
}

class MediaEntryDelegate final : public QStyledItemDelegate {
public:
    MediaEntryDelegate(MediaBrowserController* controller, MediaEntriesView* view)
        : QStyledItemDelegate(view), m_controller(controller), m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto kind = static_cast<MediaCellKind>(index.data(MediaEntriesModel::kKindRole).toInt());
        const FileObject* entry = m_view->entries()->entryAt(index.row());
        MediaCellLook look;
        look.grid = m_view->isGridView();
        look.hovered = option.state & QStyle::State_MouseOver;
        look.rtl = option.direction == Qt::RightToLeft;
        const auto& browser = storesTexts(m_view).app().media().browser();
        look.folderWord = browser.folder();
        look.fileWord = browser.file();
        look.unknownSize = browser.unknownSize();
        look.unknownDate = browser.unknownDate();
        if (entry) {
            look.selectionPosition = m_controller->selectionPosition(*entry);
            look.selectable = m_controller->isSelectable(*entry);
        }
        const Clock* clock = RootScope::clockOf(m_view);
        look.shimmer = static_cast<double>(clock->now().count() % 1500) / 1500.0;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect cell = look.grid ? option.rect.adjusted(0, 0, -kGap, -kGap) : option.rect;
        paintMediaCell(*painter, cell, kind, entry, look, RootScope::themeOf(m_view), ImageCache::of(m_view));
        if (entry && index == m_view->currentIndex() && showsFocusMark(m_view))
            paintItemFocusMark(*painter, QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), look.grid ? 9.5 : 13.5, m_view);
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        if (m_view->isGridView())
            return m_view->gridSize();
        return {option.rect.width(), kRowHeight};
    }

private:
    MediaBrowserController* m_controller;
    MediaEntriesView* m_view;
};

}  // namespace

QRect mediaTileBadgeRect(const QRect& tile, bool rtl)
{
    const QRect end(tile.right() - 6 - 28, tile.top() + 6, 28, 20);
    return mirrored(end, tile, rtl ? Qt::RightToLeft : Qt::LeftToRight).toRect();
}

QRect mediaTileMenuRect(const QRect& tile, bool rtl)
{
    const QRect start(tile.left() + 6, tile.top() + 6, 24, 24);
    return mirrored(start, tile, rtl ? Qt::RightToLeft : Qt::LeftToRight).toRect();
}

QRect mediaRowMenuRect(const QRect& row, bool rtl)
{
    const QRect end(row.right() - 16 - 32, row.center().y() - 16, 32, 32);
    return rtl ? QRect(row.left() + 16, end.top(), 32, 32) : end;
}

void paintMediaCell(QPainter& painter, const QRect& rect, MediaCellKind kind, const FileObject* entry,
                    const MediaCellLook& look, const Theme& theme, ImageCache* images)
{
    switch (kind) {
    case MediaCellKind::placeholder:
        paintPlaceholder(painter, rect, look.grid, look.shimmer, theme);
        return;
    case MediaCellKind::loading: {
        SelvoLogo logo;
        logo.color = theme.colors.primary;
        paintSelvoLogo(painter, QRectF(rect.center() - QPointF(15, 15), QSizeF(30, 30)), logo);
        return;
    }
    case MediaCellKind::entry:
        break;
    }
    if (!entry)
        return;
    if (entry->isBeingDeleted)
        painter.setOpacity(0.35);  // fading out while the delete runs
    if (look.grid)
        paintGridTile(painter, rect, *entry, look, theme, images);
    else
        paintListRow(painter, rect, *entry, look, theme, images);
    painter.setOpacity(1);
}

// --- model ---

MediaEntriesModel::MediaEntriesModel(MediaBrowserController* controller, QObject* parent)
    : QAbstractListModel(parent), m_controller(controller)
{
    refresh();
}

int MediaEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int MediaEntriesModel::entryCount() const
{
    return static_cast<int>(std::min(m_paths.size(), m_controller->files().size()));
}

const FileObject* MediaEntriesModel::entryAt(int row) const
{
    const auto& files = m_controller->files();
    if (row < 0 || row >= static_cast<int>(files.size()) || row >= static_cast<int>(m_paths.size()))
        return nullptr;
    return &files[static_cast<std::size_t>(row)];
}

QVariant MediaEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int entries = static_cast<int>(m_paths.size());
    if (role == kKindRole) {
        if (entries == 0)
            return static_cast<int>(MediaCellKind::placeholder);
        return static_cast<int>(index.row() < entries ? MediaCellKind::entry : MediaCellKind::loading);
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        if (const FileObject* entry = entryAt(index.row()))
            return QString::fromStdString(entry->niceName());
    return {};
}

void MediaEntriesModel::setGridView(bool grid)
{
    if (m_grid == grid)
        return;
    m_grid = grid;
    beginResetModel();
    refresh();
    endResetModel();
}

void MediaEntriesModel::refresh()
{
    std::vector<std::string> paths;
    paths.reserve(m_controller->files().size());
    for (const FileObject& file : m_controller->files())
        paths.push_back(file.path);
    int rows = static_cast<int>(paths.size());
    if (paths.empty() && m_controller->isLoading() && !m_controller->error())
        rows = m_grid ? 12 : 10;
    else if (!paths.empty() && m_controller->isLoading())
        ++rows;
    const bool sameEntries = paths == m_paths;
    const bool appended = !m_paths.empty() && paths.size() > m_paths.size()
                          && std::equal(m_paths.begin(), m_paths.end(), paths.begin());
    if (sameEntries && rows == m_rows) {
        if (m_rows > 0)
            emit dataChanged(index(0), index(m_rows - 1));
        return;
    }
    if (appended) {
        // A further page: the old rows stay, so the scroll position does too.
        const int oldEntries = static_cast<int>(m_paths.size());
        if (m_rows > oldEntries) {
            beginRemoveRows({}, oldEntries, m_rows - 1);
            m_rows = oldEntries;
            endRemoveRows();
        }
        beginInsertRows({}, oldEntries, rows - 1);
        m_paths = std::move(paths);
        m_rows = rows;
        endInsertRows();
        emit dataChanged(index(0), index(oldEntries - 1));
        return;
    }
    beginResetModel();
    m_paths = std::move(paths);
    m_rows = rows;
    endResetModel();
}

// --- view ---

MediaEntriesView::MediaEntriesView(MediaBrowserController* controller, Callbacks callbacks, QWidget* parent)
    : QListView(parent)
    , m_controller(controller)
    , m_callbacks(std::move(callbacks))
    , m_model(new MediaEntriesModel(controller, this))
{
    setObjectName(QStringLiteral("mediaEntries"));
    setProperty("ownFocusMark", true);
    setModel(m_model);
    setItemDelegate(new MediaEntryDelegate(controller, this));
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setGridView(true);
    connect(controller, &MediaBrowserController::changed, this, [this] {
        m_model->refresh();
        viewport()->update();
    });
    // A reload (a delete, a folder entered, the mode switched) leaves no
    // current entry: the keys stay where they stood, on what is there now.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_keyRow >= 0 && entryCount() > 0)
            selectionModel()->setCurrentIndex(m_model->index(std::min(m_keyRow, entryCount() - 1)),
                                              QItemSelectionModel::NoUpdate);
    });
    connect(ImageCache::of(this), &ImageCache::loaded, viewport(), qOverload<>(&QWidget::update));
}

void MediaEntriesView::setGridView(bool grid)
{
    m_grid = grid;
    setViewMode(grid ? QListView::IconMode : QListView::ListMode);
    setMovement(QListView::Static);
    setWrapping(grid);
    setFlow(grid ? QListView::LeftToRight : QListView::TopToBottom);
    setSpacing(0);
    m_model->setGridView(grid);
    relayout();
}

void MediaEntriesView::relayout()
{
    const QWidget* top = window();
    m_columns = media::gridColumns(top ? top->width() : width());
    if (m_grid) {
        setViewportMargins(kGap, kGap, 0, 0);
        // The grid wraps within the viewport less a scroll bar's room whether
        // the bar shows or not; tiles sized from that width keep the columns
        // when the bar comes or goes. A row fits when it ends before the last pixel.
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        const int bounds = maximumViewportSize().width() - scrollBar;
        const int side = std::max(40, (bounds - 1) / m_columns);
        if (gridSize() != QSize(side, side))
            setGridSize(QSize(side, side));
    } else {
        setGridSize(QSize());
        setViewportMargins(0, 0, 0, 0);
    }
    doItemsLayout();
}

int MediaEntriesView::entryCount() const
{
    return m_model->entryCount();
}

int MediaEntriesView::keyRow() const
{
    return currentIndex().isValid() && currentIndex().row() < entryCount() ? currentIndex().row() : -1;
}

// The entries on a row as laid out (the grid's columns; 1 in the list).
int MediaEntriesView::laidOutColumns() const
{
    if (!m_grid)
        return 1;
    const int count = entryCount();
    const int top = visualRect(m_model->index(0)).top();
    int columns = 1;
    while (columns < count && visualRect(m_model->index(columns)).top() == top)
        ++columns;
    return columns;
}

int MediaEntriesView::firstInView() const
{
    for (int row = 0; row < entryCount(); ++row)
        if (viewport()->rect().intersects(visualRect(m_model->index(row))))
            return row;
    return 0;
}

void MediaEntriesView::makeCurrent(int row)
{
    m_keyRow = row;
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index, EnsureVisible);
    viewport()->update();
}

void MediaEntriesView::keyPressEvent(QKeyEvent* event)
{
    const int count = entryCount();
    if (count == 0) {
        QListView::keyPressEvent(event);
        return;
    }
    const int at = keyRow() >= 0 ? keyRow() : firstInView();
    const FileObject* found = m_model->entryAt(at);
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool onEntry = (isRunKey(event) && !enter) || isMenuKey(event) || (plain && event->key() == Qt::Key_Delete);
    const int page = pageRows(this, visualRect(m_model->index(std::max(at, 0))).height());
    if (const std::optional<int> to = itemStep(event, at, count, laidOutColumns(), layoutDirection(), page)) {
        m_keysMoved = true;
        markFocusForKeys(this);
        makeCurrent(*to);
    } else if (enter && !m_keysMoved && !showsFocusMark(this)) {
        // Focused by a click, no entry stood on by the keys: Enter is the dialog's
        // (the picker's Save), not a tap on whichever entry is first in view.
        QListView::keyPressEvent(event);
        return;
    } else if (found && onEntry && !currentItemShown(this, visualRect(m_model->index(at)))) {
        // No entry showed as current, or it is scrolled away: this key shows which one the next acts on.
        makeCurrent(at);
    } else if (found && isRunKey(event)) {
        if (!event->isAutoRepeat()) {
            const FileObject entry = *found;  // the callbacks may change the list
            if (entry.isDirectory())
                m_keyRow = 0;  // the folder's own entries from their first
            if (m_callbacks.tap)
                m_callbacks.tap(entry);
        }
    } else if (found && !found->isDirectory() && isMenuKey(event)) {
        const FileObject entry = *found;
        if (m_callbacks.menu)
            m_callbacks.menu(entry, viewport()->mapToGlobal(menuRect(at).bottomLeft()));
    } else if (found && !found->isDirectory() && plain && event->key() == Qt::Key_Delete) {
        const FileObject entry = *found;
        if (m_callbacks.remove && !event->isAutoRepeat())
            m_callbacks.remove(entry);
    } else if (isWalkKey(event)) {
        // Nothing that way (a list's sides, a modified key): no selection of Qt's own to move.
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    if (keyRow() < 0)
        makeCurrent(at);  // the first key in lands on an entry in view
    event->accept();
}

void MediaEntriesView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The keys start from an entry in view, not one scrolled away.
    if (entryCount() > 0 &&
        (keyRow() < 0 || !viewport()->rect().intersects(visualRect(currentIndex()))))
        selectionModel()->setCurrentIndex(m_model->index(firstInView()), QItemSelectionModel::NoUpdate);
    m_keyRow = keyRow();
    viewport()->update();
}

void MediaEntriesView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void MediaEntriesView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

QRect MediaEntriesView::menuRect(int row) const
{
    const QRect cell = visualRect(m_model->index(row));
    const bool rtl = isRtl(this);
    return m_grid ? mediaTileMenuRect(cell.adjusted(0, 0, -kGap, -kGap), rtl) : mediaRowMenuRect(cell, rtl);
}

void MediaEntriesView::mousePressEvent(QMouseEvent* event)
{
    m_keysMoved = false;
    m_pressed = indexAt(event->position().toPoint());
    m_pressedAt = RootScope::clockOf(this)->now();
    event->accept();
}

void MediaEntriesView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool sameCell = index.isValid() && index == m_pressed;
    const auto pressedAt = m_pressedAt;
    m_pressed = QPersistentModelIndex();
    m_pressedAt.reset();
    if (!sameCell || event->button() != Qt::LeftButton)
        return;
    const FileObject* found = m_model->entryAt(index.row());
    if (!found)
        return;
    const FileObject entry = *found;  // the callbacks may change the list
    const QPoint at = event->position().toPoint();
    if (!entry.isDirectory()) {
        if (menuRect(index.row()).contains(at)) {
            if (m_callbacks.menu)
                m_callbacks.menu(entry, viewport()->mapToGlobal(at));
            return;
        }
        if (pressedAt && RootScope::clockOf(this)->now() - *pressedAt >= kLongPress) {
            if (m_callbacks.longPress)
                m_callbacks.longPress(entry);
            return;
        }
        makeCurrent(index.row());  // the keys go on from the file clicked
    }
    if (m_callbacks.tap)
        m_callbacks.tap(entry);
}

void MediaEntriesView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - 200)
        m_controller->loadMoreFiles();
}

}  // namespace selvo::ui
