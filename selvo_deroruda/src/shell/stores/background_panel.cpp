#include "selvo_deroruda/src/shell/stores/background_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/flappy_bird_game.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace selvo::ui {

QString publicationDateText(const QString& englishDate, i18n::AppLocale language)
{
    const QDate date = QLocale(QLocale::English).toDate(englishDate, QStringLiteral("MMMM d, yyyy"));
    if (!date.isValid() || language == i18n::AppLocale::en)
        return englishDate;
    return i18n::formattingLocale(language).toString(date, QStringLiteral("d MMMM yyyy"));
}

BackgroundPanel::BackgroundPanel(HomePhoto photo, QWidget* parent)
    : QWidget(parent)
    , m_photo(std::move(photo))
    , m_game(new FlappyBirdGame(this))
{
    setObjectName(QStringLiteral("backgroundPanel"));
    setMinimumWidth(1);
    NetworkImageCache::instance().load(m_photo.url, this, [this] {
        m_cover.invalidate();
        update();
    });
}

void BackgroundPanel::setBlur(double blur)
{
    if (blur == m_blur)
        return;
    m_blur = blur;
    update();
}

QRect BackgroundPanel::cardRect() const
{
    // 16 from the window's edges; the column follows at once.
    const QRect inner = rect().adjusted(16, 16, 0, -16);
    return mirrored(QRectF(inner), QRectF(rect()), layoutDirection()).toRect();
}

void BackgroundPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect card = cardRect();
    m_game->setGeometry(card);
    if (!card.isEmpty()) {
        const QPainterPath shape = roundedRect(QRectF(0, 0, card.width(), card.height()), kCardBorderRadius);
        m_game->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}

void BackgroundPanel::ensurePicture()
{
    const QSize size = (QSizeF(cardRect().size()) * devicePixelRatioF()).toSize();
    m_picture = m_cover.picture(m_photo.url, size, m_blur * 5 * devicePixelRatioF(), devicePixelRatioF());
}

void BackgroundPanel::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    ensurePicture();
    const QRect card = cardRect();
    if (card.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(card.topLeft());
    const QPainterPath shape = roundedRect(QRectF(0, 0, card.width(), card.height()), kCardBorderRadius);
    p.setClipPath(shape);
    p.fillPath(shape, theme.colors.surfaceContainerHigh);
    if (!m_picture.isNull())
        p.drawImage(QPointF(0, 0), m_picture);

    // The credit line at the bottom start, over a soft shade.
    if (m_photo.photographer.isEmpty())
        return;
    const int h = card.height();
    QLinearGradient shade(0, h - 90, 0, h);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(QRectF(0, h - 90, card.width(), 90), shade);
    const QString credit = m_photo.photographer + QStringLiteral(" · ") + m_photo.location;
    const auto* scope = RootScope::of(this);
    const QString published = storesTexts(this).app().stores().views().backgroundPublishedOn(
        scope ? publicationDateText(m_photo.publishedOn, scope->language()) : m_photo.publishedOn);
    QFont strong = theme.text.labelLarge.withWeight(600).font();
    QFont small = theme.text.labelSmall.font();
    const double strongHeight = QFontMetricsF(strong).height();
    const double smallHeight = QFontMetricsF(small).height();
    const double top = h - 18 - smallHeight - 2 - strongHeight;
    p.setPen(QColor(255, 255, 255, 235));
    p.setFont(strong);
    p.drawText(QRectF(20, top, card.width() - 40, strongHeight), Qt::AlignLeft | Qt::AlignVCenter, credit);
    p.setPen(QColor(255, 255, 255, 190));
    p.setFont(small);
    p.drawText(QRectF(20, top + strongHeight + 2, card.width() - 40, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
               published);
}

}  // namespace selvo::ui
