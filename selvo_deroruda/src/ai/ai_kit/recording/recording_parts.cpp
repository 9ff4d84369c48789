#include "selvo_deroruda/src/ai/ai_kit/recording/recording_parts.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QDateTime>
#include <QPainter>

namespace selvo::ui {

RoundPlayButton::RoundPlayButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("recordPreviewPlay"));
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
}

void RoundPlayButton::setPlaying(bool playing)
{
    m_playing = playing;
    update();
}

void RoundPlayButton::paintEvent(QPaintEvent*)
{
    const auto& colors = RootScope::themeOf(this).colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = colors.primaryContainer;
    if (!isEnabled())
        fill.setAlphaF(0.4);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    QColor glyph = colors.onPrimaryContainer;
    if (!isEnabled())
        glyph.setAlphaF(0.5);
    paintGlyph(p, QRectF(10, 10, 28, 28), icons::rounded(m_playing ? "pause" : "play_arrow"), glyph, 28);
}

QString recordingClockText(milliseconds elapsed)
{
    const qint64 seconds = std::max<qint64>(0, elapsed.count() / 1000);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString failureText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString recordingStamp() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

}  // namespace selvo::ui
