#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace selvo::ui {

FeBadge::FeBadge(Wording text, QColor color, QWidget* parent)
    : QWidget(parent), m_wording(std::move(text)), m_color(color)
{
    setFont(RootScope::themeOf(nullptr).text.labelSmall.withSize(10).font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    showInLanguage(this, parent, [this](const i18n::Translations& texts) {
        m_text = m_wording.in(texts);
        updateGeometry();
        update();
    });
}

QSize FeBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 6 + 2, fm.height() + 2 + 2};
}

void FeBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color, 1));
    p.drawPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

OfflineIndicator::OfflineIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("offlineIndicator"));
    const Theme& theme = RootScope::themeOf(nullptr);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* icon = new GlyphView(icons::wifiOff(), theme.colors.onErrorContainer, 16);
    icon->setObjectName(QStringLiteral("offlineIcon"));
    row->addWidget(icon);
    m_text = new QLabel;
    showWording(m_text, [](const i18n::Translations& t) { return t.app().general().offlineUsingSavedData(); }, parent);
    m_text->setObjectName(QStringLiteral("offlineText"));
    m_text->setWordWrap(true);
    m_text->setFont(theme.text.bodySmall.font());
    row->addWidget(m_text, 1);
    m_retry = new QPushButton;
    showWording(m_retry, [](const i18n::Translations& t) { return t.app().general().retry(); }, parent);
    m_retry->setObjectName(QStringLiteral("offlineRetry"));
    m_retry->setProperty("variant", QStringLiteral("text"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_onRetry)
            m_onRetry();
    });
    row->addWidget(m_retry);
    setOffline(false);
}

void OfflineIndicator::setOffline(bool offline, std::function<void()> onRetry)
{
    m_offline = offline;
    m_onRetry = std::move(onRetry);
    applyColors();
    m_retry->setVisible(offline && m_onRetry);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_retry)
            child->setVisible(offline);
    if (offline) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(0);
    }
    updateGeometry();
    update();
}

void OfflineIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyColors();
}

void OfflineIndicator::applyColors()
{
    const Theme& theme = RootScope::themeOf(this);
    const QColor fg = theme.colors.onErrorContainer.isValid() ? theme.colors.onErrorContainer : theme.colors.onError;
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, fg);
    m_text->setPalette(pal);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { color: rgba(%1,%2,%3,255); min-height: 28px; }")
                               .arg(fg.red())
                               .arg(fg.green())
                               .arg(fg.blue()));
    if (auto* icon = findChild<GlyphView*>(QStringLiteral("offlineIcon")))
        icon->setColor(fg);
}

QSize OfflineIndicator::sizeHint() const
{
    return m_offline ? QWidget::sizeHint() : QSize(0, 0);
}

void OfflineIndicator::paintEvent(QPaintEvent*)
{
    if (!m_offline)
        return;
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), theme.colors.errorContainer.isValid() ? theme.colors.errorContainer : theme.colors.error);
}

QImage darkModeFiltered(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            line[x] = qRgba(std::clamp(r - g - b + 255, 0, 255), std::clamp(g - r - b + 255, 0, 255),
                            std::clamp(b - r - g + 255, 0, 255), qAlpha(line[x]));
        }
    }
    return out;
}

EasyDarkModeFilter::EasyDarkModeFilter(QWidget* owner) : QGraphicsEffect(owner), m_owner(owner) {}

void EasyDarkModeFilter::draw(QPainter* painter)
{
    if (!RootScope::themeOf(m_owner).isDark()) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    QImage image = source.toImage();
    // Pixmaps of widgets carry premultiplied alpha; filter straight colours.
    image = darkModeFiltered(image.convertToFormat(QImage::Format_ARGB32));
    painter->drawImage(offset, image);
}

QWidget* withDarkModeFilter(QWidget* widget)
{
    widget->setGraphicsEffect(new EasyDarkModeFilter(widget));
    return widget;
}

}  // namespace selvo::ui
