#include "selvo_deroruda/src/kit/widgets/app_overlays.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace selvo::ui {

AppNotificationOverlay::AppNotificationOverlay(AppNotificationManager* manager)
{
    setObjectName(QStringLiteral("appNotificationOverlay"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("appNotificationText"));
    m_label->setWordWrap(true);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    row->addWidget(m_label, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("appNotificationClose"));
    close->setIcon(glyphIcon(icons::close(), Qt::white, 20));
    row->addWidget(close);
    connect(close, &QToolButton::clicked, this, &AppNotificationOverlay::clear);
    connect(manager, &AppNotificationManager::notification_, this, &AppNotificationOverlay::show);
    setVisible(false);
}

void AppNotificationOverlay::show(const AppNotification& notification)
{
    m_current = notification;
    m_label->setText(notification.message);
    m_timer = RootScope::clockOf(this)->start(notification.duration, false, this, [this] { clear(); });
    layoutIn(m_windowRect);
    setVisible(true);
    raise();
}

void AppNotificationOverlay::clear()
{
    m_timer.reset();
    m_current.reset();
    setVisible(false);
}

void AppNotificationOverlay::layoutIn(const QRect& windowRect)
{
    m_windowRect = windowRect;
    const QRect area = windowRect.marginsRemoved(QMargins(16, 16, 16, 16));
    const int h = std::max(48, layout()->totalHeightForWidth(area.width()));
    setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
}

void AppNotificationOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(rect(), 8), QColor(0xFF424242));
}

AppDialogOverlay::AppDialogOverlay(AppDialogManager* manager, QObject* parent) : QObject(parent)
{
    connect(manager, &AppDialogManager::dialog_, this, [this](const QVariant& d) { m_current = d; });
}

void mountAppOverlays(RootScope* scope)
{
    auto* notifications = scope->holder<AppNotificationManager>();
    if (!notifications)
        notifications = scope->addHolder(new AppNotificationManager);
    auto* dialogs = scope->holder<AppDialogManager>();
    if (!dialogs)
        dialogs = scope->addHolder(new AppDialogManager);
    new AppDialogOverlay(dialogs, scope);
    auto* overlay = new AppNotificationOverlay(notifications);
    scope->overlay()->insert(overlay);
    overlay->hide();
}

}  // namespace selvo::ui
