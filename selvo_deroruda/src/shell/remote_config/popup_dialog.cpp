#include "selvo_deroruda/src/shell/remote_config/popup_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/remote_config/popup_rules.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>

namespace selvo::ui {

namespace {

// The picture's room: 20 from the sides, 50 from the top, 100 from the bottom.
constexpr QMargins kPopupPictureMargins(20, 50, 20, 100);
constexpr int kPopupCloseBottom = 30;

// The shown picture as a control over it, so Tab reaches it and Enter runs the
// action like a tap; the dialog paints the picture.
class PictureButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

PopupDialog::PopupDialog(PopupConfig popup, QHash<QString, QString> pathParameters, std::function<void()> onInteracted,
                         QWidget* parent)
    : QWidget(parent),
      m_popup(std::move(popup)),
      m_pathParameters(std::move(pathParameters)),
      m_onInteracted(std::move(onInteracted)),
      m_network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("popupDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::ArrowCursor);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("popupClose"));
    m_close->setProperty("variant", QStringLiteral("tonal"));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->dismiss();
    });

    m_picture = new PictureButton(this);
    m_picture->setObjectName(QStringLiteral("popupPicture"));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setFocusPolicy(Qt::StrongFocus);
    m_picture->setProperty("focusRadius", 0.0);
    m_picture->hide();
    markMainAction(m_picture);
    connect(m_picture, &QAbstractButton::clicked, this, [this] { runAction(); });

    m_spinTimer = startTimer(50);
    const QUrl url(QString::fromStdString(m_popup.imageUrl));
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        m_image = image;
        m_state = image.isNull() ? Picture::failed : Picture::shown;
        killTimer(m_spinTimer);
        m_spinTimer = 0;
        m_picture->setGeometry(pictureRect());
        m_picture->setVisible(m_state == Picture::shown);
        update();
    });
}

QSize PopupDialog::sizeHint() const
{
    const QWidget* w = window();
    return w && w != this ? w->size() : QSize(800, 600);
}

QRect PopupDialog::pictureRect() const
{
    const QRect room = rect().marginsRemoved(kPopupPictureMargins);
    if (m_state != Picture::shown || room.isEmpty())
        return QRect(QPoint(0, 0), QSize(48, 48)).translated(room.center() - QPoint(24, 24));
    QSize fitted = m_image.size();
    if (fitted.width() > room.width() || fitted.height() > room.height())
        fitted.scale(room.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(room.center());
    return target;
}

void PopupDialog::runAction()
{
    if (m_acted)
        return;
    m_acted = true;
    const QString value = injectPopupParams(QString::fromStdString(m_popup.action.value), m_pathParameters);
    if (m_popup.action.type == PopupActionType::externalUrl) {
        openOutside(this, QUrl(value));
    } else if (auto* navigation = Navigation::of(this)) {
        navigation->go(value);
    }
    if (m_onInteracted)
        m_onInteracted();
    if (Route* route = Route::of(this))
        route->close(m_popup.action);
}

void PopupDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Theme& theme = RootScope::themeOf(this);
    const QRect target = pictureRect();
    switch (m_state) {
    case Picture::shown:
        painter.drawImage(target, m_image);
        break;
    case Picture::failed:
        paintGlyph(painter, target, icons::rounded("broken_image"), theme.colors.onInverseSurface, 48);
        break;
    case Picture::loading: {
        QPen pen(theme.colors.primary, 4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawArc(QRectF(target).adjusted(6, 6, -6, -6), -m_spin * 16 * 30, 270 * 16);
        break;
    }
    }
}

void PopupDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_state == Picture::shown && pictureRect().contains(event->position().toPoint()))
        runAction();
    QWidget::mouseReleaseEvent(event);
}

void PopupDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_spinTimer) {
        ++m_spin;
        update();
    }
    QWidget::timerEvent(event);
}

void PopupDialog::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) && RootScope::of(this))
        retranslate();
    QWidget::changeEvent(event);
}

void PopupDialog::showEvent(QShowEvent* event)
{
    // Built before it had a window: the texts are read once it shows.
    if (RootScope::of(this))
        retranslate();
    QWidget::showEvent(event);
}

void PopupDialog::retranslate()
{
    const Theme& theme = RootScope::themeOf(this);
    m_close->setText(i18n::translationsOf(this).app().general().close());
    m_close->setIcon(glyphIcon(icons::close(), theme.colors.onSecondaryContainer, 16));
    m_close->adjustSize();
    resizeEvent(nullptr);
}

void PopupDialog::resizeEvent(QResizeEvent*)
{
    const QSize size = m_close->sizeHint();
    m_close->setGeometry((width() - size.width()) / 2, height() - kPopupCloseBottom - size.height(), size.width(),
                         size.height());
    m_picture->setGeometry(pictureRect());
}

Route* showPopupDialog(QWidget* context, PopupConfig popup, QHash<QString, QString> pathParameters,
                       std::function<void()> onInteracted)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    auto* dialog = new PopupDialog(std::move(popup), std::move(pathParameters), std::move(onInteracted));
    Route::Options options;
    options.barrierColor = QColor(0, 0, 0, 26);
    options.barrierBlur = 3;  // the page stays behind, out of focus
    auto* route = new DialogRoute(options, dialog, QMargins());
    route->setObjectName(QStringLiteral("popupRoute"));
    route->open(host);
    return route;
}

}  // namespace selvo::ui
