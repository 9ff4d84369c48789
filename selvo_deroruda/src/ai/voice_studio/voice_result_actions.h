#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui::voice {

// The saved or shared file's base: the first 30 characters of the text with
// everything but ASCII letters, digits, "_", "-" and white space removed,
// made valid on every desktop; "selvo_voice_<ms>" when nothing is left.
[[nodiscard]] QString voiceFileBase(const QString& text, qint64 nowMs);

// Behind a blocking loader: GET the audio (no API headers) and save it as
// WAV into Downloads / hand it to the share layer; the outcome as a snack bar.
QCoro::Task<> downloadVoiceAudio(QWidget* context, QString audioUrl, QString text);
QCoro::Task<> shareVoiceAudio(QWidget* context, QString audioUrl, QString text);
// Opens an http or https address outside the app; anything else is refused.
void launchVoiceAudioUrl(QWidget* context, const QString& audioUrl);

}  // namespace selvo::ui::voice
