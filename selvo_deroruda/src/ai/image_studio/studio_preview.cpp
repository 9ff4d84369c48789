// The studio's preview panel: empty state, zoomable picture, tool cards,
// processing veil and the drop target.
#include "selvo_deroruda/src/ai/image_studio/studio_preview.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 5.0;
constexpr int kToolInset = 13;

const auto& previewTexts(const QObject* context) { return i18n::translationsOf(context).app().aiImageStudio(); }

bool isImageFile(const QString& path)
{
    const QString lower = path.toLower();
    for (const char* ext : {".png", ".jpg", ".jpeg", ".webp", ".gif"})
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

std::optional<QString> droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().front();
    if (!url.isLocalFile() || !isImageFile(url.toLocalFile()))
        return std::nullopt;
    return url.toLocalFile();
}

QToolButton* previewToolButton(QWidget* owner, const QString& name, std::function<void()> onClick)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    QObject::connect(button, &QToolButton::clicked, owner, std::move(onClick));
    return button;
}

QWidget* toolCard(const QString& name, std::initializer_list<QToolButton*> buttons, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    card->setLayoutDirection(Qt::LeftToRight);  // the cards keep their physical sides
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    for (QToolButton* button : buttons)
        row->addWidget(button);
    return card;
}

}  // namespace

StudioPreviewPanel::StudioPreviewPanel(ImageStudioState* state, std::function<void()> onSelect, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("studioPreview"));
    setAcceptDrops(true);
    setMinimumHeight(220);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    m_select = new QPushButton;
    m_select->setObjectName(QStringLiteral("studioSelectImage"));
    m_select->setProperty("variant", QStringLiteral("outlined"));
    connect(m_select, &QPushButton::clicked, this, onSelect);
    column->addSpacing(110);
    column->addWidget(m_select, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_change = previewToolButton(this, QStringLiteral("studioChangeImage"), onSelect);
    m_clear = previewToolButton(this, QStringLiteral("studioClearImage"), [state] { state->clearImage(); });
    m_resetZoom = previewToolButton(this, QStringLiteral("studioResetZoom"), [this] { resetZoom(); });
    m_edit = previewToolButton(this, QStringLiteral("studioEditImage"), [state] { state->openImageEditor(); });
    m_leftTools = toolCard(QStringLiteral("studioImageTools"), {m_change, m_clear}, this);
    m_rightTools = toolCard(QStringLiteral("studioZoomTools"), {m_resetZoom, m_edit}, this);
}

void StudioPreviewPanel::render()
{
    const auto& b = previewTexts(this).buttons();
    m_select->setText(b.selectImage());
    m_select->setIcon(glyphIcon(icons::rounded("image"), RootScope::themeOf(this).colors.primary, 18));
    const bool empty = isEmptyState();
    m_select->setVisible(empty);
    m_leftTools->setVisible(!empty);
    m_rightTools->setVisible(!empty);
    m_change->setToolTip(b.changeImage());
    m_change->setIcon(glyphIcon(icons::rounded("add_photo_alternate"), Qt::white, 18));
    m_clear->setToolTip(b.clearImage());
    m_clear->setIcon(glyphIcon(icons::rounded("delete"), Qt::white, 18));
    m_resetZoom->setToolTip(b.resetZoom());
    m_resetZoom->setIcon(glyphIcon(icons::rounded("fit_screen"), Qt::white, 18));
    m_edit->setToolTip(b.editImage());
    m_edit->setIcon(glyphIcon(icons::rounded("edit"), Qt::white, 18));
    placeTools();
    if (const auto& bytes = m_state->sourceImageBytes(); bytes && *bytes != m_decodedFrom) {
        m_decodedFrom = *bytes;
        m_decoded = QImage::fromData(*bytes);
    }
    if (const std::optional<QString> url = shownUrl(); url && !m_watched.contains(*url)) {
        m_watched << *url;
        ImageCache* cache = ImageCache::of(this);
        if (m_watched.size() == 1)
            connect(cache, &ImageCache::loaded, this, [this] { update(); });
        if (!cache->image(*url) && !cache->hasFailed(*url))
            cache->load(*url);
    }
    update();
}

void StudioPreviewPanel::placeTools()
{
    m_leftTools->adjustSize();
    m_rightTools->adjustSize();
    m_leftTools->move(kToolInset, kToolInset);
    m_rightTools->move(width() - kToolInset - m_rightTools->width(), kToolInset);
}

void StudioPreviewPanel::zoomBy(double factor, QPointF anchor)
{
    const double next = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    if (next == m_zoom)
        return;
    // The point under the anchor stays where it is.
    const QPointF centre = QRectF(rect()).center() + m_pan;
    m_pan += (anchor - centre) * (1 - next / m_zoom);
    m_zoom = next;
    update();
}

void StudioPreviewPanel::resetZoom()
{
    m_zoom = 1.0;
    m_pan = {};
    update();
}

bool StudioPreviewPanel::isEmptyState() const
{
    return !m_state->sourceImageBytes() && !m_state->sourceImageUrl() && !m_state->generatedImageUrl();
}

std::optional<QString> StudioPreviewPanel::shownUrl() const
{
    if (m_state->generatedImageUrl())
        return m_state->generatedImageUrl();
    return m_state->sourceImageUrl();
}

void StudioPreviewPanel::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath frame = roundedRect(box, 28);
    p.fillPath(frame, theme.isDark() ? c.surfaceContainerLow : c.surfaceBright);
    p.setPen(QPen(c.outlineVariant, 1));
    p.drawPath(frame);
    p.setClipPath(frame);
    const auto& s = previewTexts(this);
    if (isEmptyState()) {
        QColor sparkle = c.primary;
        sparkle.setAlphaF(0.3);
        const QPointF centre = box.center() - QPointF(0, 70);
        paintGlyph(p, QRectF(centre - QPointF(40, 40), QSizeF(80, 80)), icons::rounded("auto_awesome"), sparkle, 80);
        p.setPen(c.onSurface);
        p.setFont(theme.text.titleLarge.font());
        p.drawText(QRectF(box.left(), centre.y() + 44, box.width(), 32), Qt::AlignCenter, s.aiImageStudio());
        p.setPen(c.onSurfaceVariant);
        p.setFont(theme.text.bodyMedium.font());
        p.drawText(QRectF(box.left(), centre.y() + 78, box.width(), 22), Qt::AlignCenter, s.buttons().dropImage());
    } else {
        std::optional<QImage> picture;
        if (m_state->sourceImageBytes())
            picture = m_decoded.isNull() ? std::nullopt : std::optional<QImage>(m_decoded);
        else if (const auto url = shownUrl())
            picture = ImageCache::of(this)->image(*url);
        const QRectF inner = box.adjusted(12, 12, -12, -12);
        if (picture && !picture->isNull()) {
            const QSizeF fitted = QSizeF(picture->size()).scaled(inner.size(), Qt::KeepAspectRatio) * m_zoom;
            const QPointF centre = inner.center() + m_pan;
            p.drawImage(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *picture);
        } else {
            const bool failed = m_state->sourceImageBytes() || (shownUrl() && ImageCache::of(this)->hasFailed(*shownUrl()));
            if (failed) {
                paintGlyph(p, QRectF(inner.center() - QPointF(32, 52), QSizeF(64, 64)), icons::rounded("broken_image"),
                           c.error, 64);
                p.setPen(c.error);
                p.drawText(QRectF(inner.left(), inner.center().y() + 16, inner.width(), 24), Qt::AlignCenter,
                           m_state->sourceImageBytes() ? s.errors().failedToDisplayImage() : s.errors().failedToLoadImage());
            } else {
                paintGlyph(p, QRectF(inner.center() - QPointF(16, 16), QSizeF(32, 32)), icons::rounded("progress_activity"),
                           c.primary, 28);
            }
        }
        if (m_state->isGenerating()) {
            p.fillRect(box, QColor(0, 0, 0, 138));
            paintGlyph(p, QRectF(box.center() - QPointF(24, 44), QSizeF(48, 48)), icons::rounded("auto_awesome"),
                       Qt::white, 44);
            p.setPen(Qt::white);
            QFont font = p.font();
            font.setPixelSize(16);
            p.setFont(font);
            p.drawText(QRectF(box.left(), box.center().y() + 16, box.width(), 24), Qt::AlignCenter,
                       s.buttons().processingImage());
        }
    }
    for (const QWidget* card : {m_leftTools, m_rightTools})
        if (card->isVisible()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawRoundedRect(QRectF(card->geometry()), 12, 12);
        }
    if (m_dragging) {
        QColor wash = c.primary;
        wash.setAlphaF(0.08);
        p.fillPath(frame, wash);
        QColor mark = c.primary;
        mark.setAlphaF(0.8);
        paintGlyph(p, QRectF(box.center() - QPointF(24, 40), QSizeF(48, 48)), icons::rounded("image"), mark, 48);
        p.setPen(c.primary);
        p.setFont(theme.text.titleMedium.font());
        p.drawText(QRectF(box.left(), box.center().y() + 14, box.width(), 28), Qt::AlignCenter, s.buttons().dropImage());
    }
}

void StudioPreviewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTools();
}

void StudioPreviewPanel::wheelEvent(QWheelEvent* event)
{
    if (isEmptyState())
        return QWidget::wheelEvent(event);
    zoomBy(std::pow(1.0015, event->angleDelta().y()), event->position());
    event->accept();
}

void StudioPreviewPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !isEmptyState()) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void StudioPreviewPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragFrom) {
        m_pan += event->position() - *m_dragFrom;
        m_dragFrom = event->position();
        update();
    }
}

void StudioPreviewPanel::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragFrom.reset();
    unsetCursor();
    QWidget::mouseReleaseEvent(event);
}

void StudioPreviewPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEmptyState())
        m_zoom == 1.0 ? zoomBy(2.0, event->position()) : resetZoom();
}

void StudioPreviewPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFile(event->mimeData())) {
        m_dragging = true;
        update();
        event->acceptProposedAction();
    }
}

void StudioPreviewPanel::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dragging = false;
    update();
}

void StudioPreviewPanel::dropEvent(QDropEvent* event)
{
    m_dragging = false;
    update();
    const std::optional<QString> path = droppedFile(event->mimeData());
    if (!path)
        return;
    m_state->loadDroppedFile(*path);
    event->acceptProposedAction();
}

}  // namespace selvo::ui
