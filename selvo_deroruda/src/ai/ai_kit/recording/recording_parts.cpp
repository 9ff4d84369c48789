#include "selvo_deroruda/src/ai/ai_kit/recording/recording_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/microphone_recorder.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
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

Wording recordingFailureWording(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MicrophoneFailure& failure) {
        return [problem = failure.problem()](const i18n::Translations& t) {
            const auto& texts = t.app().stores().views().aiTools().recordAudioDialog();
            switch (problem) {
            case MicrophoneFailure::Problem::noMicrophone:
                return texts.noMicrophoneFound();
            case MicrophoneFailure::Problem::notOpened:
                return texts.microphoneNotOpened();
            case MicrophoneFailure::Problem::unavailable:
                break;
            }
            return texts.recordingNotAvailable();
        };
    } catch (...) {
        return failureWording(error);
    }
}

QString recordingStamp() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

}  // namespace selvo::ui
