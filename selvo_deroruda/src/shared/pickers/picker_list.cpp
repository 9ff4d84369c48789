#include "selvo_deroruda/src/shared/pickers/picker_list.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"

#include <QFontMetricsF>
#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>

namespace selvo::ui {

namespace {

constexpr int kEntryHeight = 56;
constexpr int kAvatarRadius = 20;

class PickerEntriesModel final : public QAbstractListModel {
public:
    PickerEntriesModel(int rows, QObject* parent) : QAbstractListModel(parent), m_rows(rows) {}
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    [[nodiscard]] QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_rows;
};

// Draws `image` cropped to cover `box`, clipped by `clip`.
void paintCover(QPainter& painter, const QRectF& box, const QImage& image, const QPainterPath& clip)
{
    const QSizeF size = image.size();
    const double scale = std::max(box.width() / size.width(), box.height() / size.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF source((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    painter.save();
    painter.setClipPath(clip);
    painter.drawImage(box, image, source);
    painter.restore();
}

class PickerEntryDelegate final : public QStyledItemDelegate {
public:
    PickerEntryDelegate(const std::vector<PickerEntry>* entries, QWidget* view)
        : QStyledItemDelegate(view), m_entries(entries), m_view(view)
    {
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {200, kEntryHeight};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const PickerEntry& entry = (*m_entries)[static_cast<std::size_t>(index.row())];
        const Theme& theme = RootScope::themeOf(m_view);
        const QRectF row = option.rect;
        const Qt::LayoutDirection direction = option.direction;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The entry under the mouse, and the current one while the keys move it.
        const auto* list = static_cast<const QAbstractItemView*>(m_view);
        if ((option.state & QStyle::State_MouseOver) || (index == list->currentIndex() && showsFocusMark(list)))
            painter->fillRect(row, theme.colors.surfaceContainerHigh);
        const QRectF inner = row.adjusted(12, 0, -12, 0);
        const QRectF avatarLtr(inner.left(), row.center().y() - kAvatarRadius, 2 * kAvatarRadius, 2 * kAvatarRadius);
        const QRectF avatar = mirrored(avatarLtr, inner, direction);
        QPainterPath circle;
        circle.addEllipse(avatar);
        painter->fillPath(circle, theme.colors.surfaceContainerHighest);
        const QString url = entry.imageUrl.trimmed();
        auto& cache = NetworkImageCache::instance();
        const std::optional<QImage> image = url.isEmpty() ? std::nullopt : cache.image(url);
        if (image && !image->isNull()) {
            paintCover(*painter, avatar, *image, circle);
        } else {
            paintGlyph(*painter, avatar, entry.placeholder, theme.colors.onSurfaceVariant, 20);
            if (!url.isEmpty() && !cache.hasFailed(url))
                cache.load(url, m_view, [view = QPointer<QWidget>(m_view)] { if (view) view->update(); });
        }
        const QRectF text = mirrored(
            QRectF(avatarLtr.right() + 12, row.top(), inner.right() - avatarLtr.right() - 12, row.height()), inner, direction);
        painter->setFont(theme.text.bodyLarge.font());
        painter->setPen(theme.colors.onSurface);
        const int align = startSide(direction) | Qt::AlignVCenter;
        painter->drawText(text, align, elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), entry.name, int(text.width())));
        painter->restore();
    }

private:
    const std::vector<PickerEntry>* m_entries;
    QWidget* m_view;
};

}  // namespace

PickerList::PickerList(std::vector<PickerEntry> entries, std::function<void(int)> onChosen, QWidget* parent)
    : QListView(parent), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("pickerList"));
    setModel(new PickerEntriesModel(count(), this));
    setItemDelegate(new PickerEntryDelegate(&m_entries, this));
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    if (onChosen)
        connect(this, &QListView::clicked, this, [onChosen = std::move(onChosen)](const QModelIndex& index) {
            onChosen(index.row());
        });
}

void PickerList::setEntries(std::vector<PickerEntry> entries)
{
    const int row = currentIndex().row();
    QAbstractItemModel* old = model();
    m_entries = std::move(entries);
    setModel(new PickerEntriesModel(count(), this));
    delete old;
    if (row >= 0 && count() > 0)
        setCurrentIndex(model()->index(std::min(row, count() - 1), 0));
    viewport()->update();
}

QRect PickerList::entryRect(int row) const
{
    return visualRect(model()->index(row, 0));
}

TemplateTile::TemplateTile(QString name, QString imageUrl, std::function<void(QWidget*)> onTap, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_imageUrl(std::move(imageUrl)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("templateTile"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    tapOnKeys(this, [this] {
        if (m_onTap)
            m_onTap(this);
    });
}

void TemplateTile::showEvent(QShowEvent*)
{
    if (m_fade)
        return;
    m_fade = new Animation(RootScope::clockOf(this), milliseconds(300), Curve::easeOut, this);
    connect(m_fade, &Animation::changed, this, qOverload<>(&QWidget::update));
    auto& cache = NetworkImageCache::instance();
    if (cache.image(m_imageUrl)) {
        m_fade->setRaw(1);
        return;
    }
    cache.load(m_imageUrl, this, [this] { m_fade->forward(); });
}

void TemplateTile::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, width(), width());
    const QPainterPath clip = roundedRect(square, 8);
    painter.fillPath(clip, theme.colors.surfaceContainerHighest);
    if (const std::optional<QImage> image = NetworkImageCache::instance().image(m_imageUrl); image && !image->isNull()) {
        painter.setOpacity(m_fade ? m_fade->value() : 1);
        paintCover(painter, square, *image, clip);
        painter.setOpacity(1);
    }
    painter.setPen(theme.colors.onSurface);
    painter.setFont(theme.text.bodyMedium.font());
    const QRectF label(4, width() + 4, width() - 8, height() - width() - 4);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                     elidedInOwnDirection(QFontMetricsF(painter.fontMetrics()), m_name, int(label.width())));
}

void TemplateTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(this);
}

}  // namespace selvo::ui
