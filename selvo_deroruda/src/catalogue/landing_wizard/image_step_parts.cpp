#include "selvo_deroruda/src/catalogue/landing_wizard/image_step_parts.h"

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

void runLater(QWidget* owner, std::function<void()> fn)
{
    QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection);
}

QWidget* centredStepView(QWidget* parent, int maxWidth, int spacing, QVBoxLayout** column, const QString& objectName)
{
    auto* view = new QWidget(parent);
    view->setObjectName(objectName);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(16, 16, 16, 16);
    auto* box = new QWidget(view);
    box->setMaximumWidth(maxWidth);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(0);
    row->addWidget(box, 1);
    row->addStretch(0);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    *column = layout;
    return view;
}

QLabel* boldLabel(const QString& text, QWidget* parent, bool large)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont((large ? theme.text.titleLarge : theme.text.titleMedium).withWeight(700).font());
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent, bool small)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont((small ? theme.text.bodySmall : theme.text.bodyMedium).font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
    label->setPalette(palette);
    return label;
}

void requestStepImage(QWidget* owner, const QString& url)
{
    if (url.isEmpty() || !isFetchableImageUrl(QUrl(url)))
        return;
    ImageCache* cache = ImageCache::of(owner);
    QPointer<QWidget> guard(owner);
    QObject::connect(cache, &ImageCache::loaded, owner, [guard, url](const QString& done) {
        if (guard && done == url)
            guard->update();
    });
    cache->load(url);
}

StepImage paintStepImage(QPainter& painter, const QRectF& box, const QWidget* owner, const QString& url)
{
    if (url.isEmpty() || !isFetchableImageUrl(QUrl(url)))
        return StepImage::failed;
    ImageCache* cache = ImageCache::of(owner);
    const QSize pixels = (box.size() * owner->devicePixelRatioF()).toSize();
    if (auto picture = cache->image(url, pixels)) {
        const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *picture);
        return StepImage::shown;
    }
    return cache->hasFailed(url) ? StepImage::failed : StepImage::loading;
}

}  // namespace selvo::ui::landing_wizard
