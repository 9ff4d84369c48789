#include "selvo_deroruda/src/shell/dashboard/dashboard_background.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"

#include <QPainter>

namespace selvo::ui {

DashboardBackground::DashboardBackground(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString DashboardBackground::photoUrl() const
{
    return RootScope::themeOf(this).isDark() ? QStringLiteral(SELVO_DASHBOARD_DARK_PHOTO_URL)
                                             : QStringLiteral(SELVO_DASHBOARD_LIGHT_PHOTO_URL);
}

void DashboardBackground::setBlur(double blur)
{
    if (blur == m_blur)
        return;
    m_blur = blur;
    update();
}

void DashboardBackground::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), theme.colors.surface);
    const QString url = photoUrl();
    if (url != m_loading) {
        m_loading = url;
        NetworkImageCache::instance().load(url, this, [this] {
            m_cover.invalidate();
            update();
        });
    }
    const qreal dpr = devicePixelRatioF();
    const QSize size = (QSizeF(this->size()) * dpr).toSize();
    const QImage& picture = m_cover.picture(url, size, hasBlurLayer() ? m_blur * dpr : 0, dpr);
    if (!picture.isNull()) {
        p.setOpacity(0.5);
        p.drawImage(QPointF(0, 0), picture);
        p.setOpacity(1);
    }
    QColor tint = theme.colors.surfaceContainerLowest.isValid() ? theme.colors.surfaceContainerLowest : theme.colors.surface;
    tint.setAlphaF(0.7);
    p.fillRect(rect(), tint);
}

}  // namespace selvo::ui
