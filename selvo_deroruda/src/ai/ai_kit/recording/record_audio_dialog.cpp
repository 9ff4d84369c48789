#include "selvo_deroruda/src/ai/ai_kit/recording/record_audio_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"

#include "selvo_deroruda/src/ai/ai_kit/recording/microphone_recorder.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_overlay.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/recording_parts.h"
#include "selvo_deroruda/src/ai/ai_kit/recording_seams.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/wav_pcm16.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDir>
#include <QAbstractButton>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <type_traits>
#include <utility>

namespace selvo::ui {

namespace {

constexpr int kRoundSize = 120;

const auto& dialogIn(const i18n::Translations& texts)
{
    return texts.app().stores().views().aiTools().recordAudioDialog();
}

const auto& dialogTexts(const QObject* object)
{
    return dialogIn(RootScope::translationsOf(object));
}

using DialogTexts = std::remove_cvref_t<decltype(dialogIn(std::declval<const i18n::Translations&>()))>;

// One of the dialog's texts, read when shown.
Wording dialogText(const QString& (DialogTexts::*text)() const)
{
    return sectionText(&dialogIn, text);
}

// One of its texts saying why (a failure's wording), both read when shown.
Wording dialogText(QString (DialogTexts::*text)(const QString&) const, Wording why)
{
    return [text, why](const i18n::Translations& texts) { return (dialogIn(texts).*text)(why.in(texts)); };
}
constexpr milliseconds kPulsePeriod{1200};

}  // namespace

// The large round button: a microphone, or a pulsing stop.
class RoundRecordButton final : public QAbstractButton {
public:
    explicit RoundRecordButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("recordRoundButton"));
        setFixedSize(kRoundSize + 24, kRoundSize + 24);
        setCursor(Qt::PointingHandCursor);
    }
    void setRecording(bool recording)
    {
        m_recording = recording;
        const auto& t = dialogTexts(this);
        setAccessibleName(recording ? t.stop() : t.record());
        update();
    }
    void setPulse(double pulse)
    {
        m_pulse = pulse;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& colors = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const double grow = m_recording ? 16.0 * m_pulse : 0.0;
        const double radius = (kRoundSize + grow) / 2.0;
        const QColor fill = m_recording ? colors.error : colors.primary;
        if (m_recording) {
            QColor glow = fill;
            glow.setAlphaF(0.25);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            const double spread = 4 + 8 * m_pulse;
            p.drawEllipse(centre, std::min(radius + spread, width() / 2.0), std::min(radius + spread, height() / 2.0));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(centre, std::min(radius, width() / 2.0), std::min(radius, height() / 2.0));
        const QRectF glyph(centre.x() - 28, centre.y() - 28, 56, 56);
        paintGlyph(p, glyph, icons::rounded(m_recording ? "stop" : "mic"),
                   m_recording ? colors.onError : colors.onPrimary, 56);
    }

private:
    bool m_recording = false;
    double m_pulse = 0;
};

RecordAudioDialog::RecordAudioDialog(RecordDialogOptions options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_clock(RootScope::clockOf(parent)),
      m_recorder(MicrophoneRecorder::of(parent))
{
    if (!m_options.playerFactory)
        m_options.playerFactory = [this] { return createAudioPlayer(this); };
    setObjectName(QStringLiteral("recordAudioDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setMaximumWidth(400);
    setMinimumWidth(320);
    const auto& colors = RootScope::themeOf(parent).colors;
    setStyleSheet(QStringLiteral("#recordAudioDialog { background: %1; border-radius: 16px; }")
                      .arg(colors.surfaceContainerHigh.name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* title = m_title = new QLabel(this);
    title->setObjectName(QStringLiteral("recordTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    m_close = new QPushButton(glyphIcon(icons::close(), colors.onSurfaceVariant, 22), QString(), this);
    m_close->setObjectName(QStringLiteral("recordClose"));
    m_close->setFlat(true);
    connect(m_close, &QPushButton::clicked, this, &RecordAudioDialog::cancel);
    header->addWidget(m_close);
    column->addLayout(header);

    m_errorBox = new QLabel(this);
    m_errorBox->setObjectName(QStringLiteral("recordError"));
    m_errorBox->setWordWrap(true);
    m_errorBox->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 10px;")
                                  .arg(colors.errorContainer.name(), colors.onErrorContainer.name()));
    column->addWidget(m_errorBox);

    m_recordArea = new QWidget(this);
    auto* recordColumn = new QVBoxLayout(m_recordArea);
    recordColumn->setContentsMargins(0, 0, 0, 0);
    recordColumn->setSpacing(12);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->addStretch();
    m_rec = new QLabel(m_recordArea);
    m_rec->setObjectName(QStringLiteral("recordBadge"));
    m_rec->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 10px;"
                                        " font-weight: 600;")
                             .arg(colors.errorContainer.name(), colors.onErrorContainer.name()));
    badgeRow->addWidget(m_rec);
    m_clockLabel = new QLabel(m_recordArea);
    m_clockLabel->setObjectName(QStringLiteral("recordClock"));
    QFont clockFont = m_clockLabel->font();
    clockFont.setPixelSize(22);
    m_clockLabel->setFont(clockFont);
    badgeRow->addWidget(m_clockLabel);
    badgeRow->addStretch();
    recordColumn->addLayout(badgeRow);
    m_round = new RoundRecordButton(m_recordArea);
    connect(m_round, &QAbstractButton::clicked, this, &RecordAudioDialog::toggleRecording);
    recordColumn->addWidget(m_round, 0, Qt::AlignHCenter);
    m_hint = new QLabel(m_recordArea);
    m_hint->setObjectName(QStringLiteral("recordHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    recordColumn->addWidget(m_hint);
    column->addWidget(m_recordArea);

    m_stoppedArea = new QWidget(this);
    auto* stoppedColumn = new QVBoxLayout(m_stoppedArea);
    stoppedColumn->setContentsMargins(0, 0, 0, 0);
    stoppedColumn->setSpacing(16);
    auto* previewRow = new QHBoxLayout;
    m_play = new RoundPlayButton(m_stoppedArea);
    connect(m_play, &QAbstractButton::clicked, this, &RecordAudioDialog::togglePreviewPlay);
    previewRow->addWidget(m_play);
    m_previewLabel = new QLabel(m_stoppedArea);
    m_previewLabel->setObjectName(QStringLiteral("recordPreviewLabel"));
    previewRow->addWidget(m_previewLabel, 1);
    stoppedColumn->addLayout(previewRow);
    auto* actions = new QHBoxLayout;
    const auto action = [&](const char* name, const char* icon, const QString& text) {
        auto* button = new QPushButton(glyphIcon(icons::rounded(icon), colors.primary, 18), text, m_stoppedArea);
        button->setObjectName(QString::fromLatin1(name));
        actions->addWidget(button);
        return button;
    };
    m_remove = action("recordRemove", "delete", QString());
    m_download = action("recordDownload", "download", QString());
    m_save = action("recordSave", "check", QString());
    m_save->setDefault(true);
    connect(m_remove, &QPushButton::clicked, this, &RecordAudioDialog::remove);
    connect(m_download, &QPushButton::clicked, this, &RecordAudioDialog::saveToDevice);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    stoppedColumn->addLayout(actions);
    column->addWidget(m_stoppedArea);

    rebuild();
}

RecordAudioDialog::~RecordAudioDialog()
{
    // A read still waiting ends now, while the members live.
    m_disposed = true;
    delete std::exchange(m_life, nullptr);
    m_tick.reset();
    m_pulse.reset();
    m_player.reset();
    releaseMicrophone();
}

void RecordAudioDialog::releaseMicrophone()
{
    if (std::exchange(m_micLive, false)) {
        m_recorder->stopRecording();
        m_recorder->stopDevice();
    }
    if (m_path) {
        QFile::remove(*m_path);
        m_path.reset();
    }
}

void RecordAudioDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void RecordAudioDialog::rebuild()
{
    const bool recording = m_phase == Phase::recording;
    m_close->setVisible(!recording);
    const auto& t = dialogTexts(this);
    m_title->setText(t.title());
    m_close->setAccessibleName(RootScope::textsOf(this).close);
    m_rec->setText(t.recordBadge());
    m_remove->setText(t.remove());
    m_download->setText(t.download());
    // A text in a left-to-right script still starts at the right in a right-to-left window.
    const Qt::Alignment start = Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    m_title->setAlignment(start);
    m_previewLabel->setAlignment(start);
    m_errorBox->setVisible(!m_error.isEmpty());
    m_errorBox->setText(errorText());
    m_recordArea->setVisible(m_phase != Phase::stopped);
    m_stoppedArea->setVisible(m_phase == Phase::stopped);
    m_rec->setVisible(recording);
    m_clockLabel->setVisible(recording);
    m_clockLabel->setText(recordingClockText(m_elapsed));
    m_round->setRecording(recording);
    m_hint->setText(recording ? t.tapToStop() : t.tapToStart());
    const bool playing = m_player && m_player->isPlaying();
    m_play->setEnabled(m_player != nullptr);
    m_play->setPlaying(playing);
    m_play->setAccessibleName(playing ? t.pause() : t.play());
    m_previewLabel->setText(t.preview(recordingClockText(m_recorded)));
    for (QPushButton* button : {m_remove, m_download, m_save})
        button->setEnabled(!m_uploading);
    m_save->setText(m_uploading ? t.uploading() : RootScope::textsOf(this).save);
    if (Route* route = Route::of(this))
        route->relayout();
}

QString RecordAudioDialog::errorText() const
{
    return m_error.in(RootScope::translationsOf(this));
}

void RecordAudioDialog::fail(const Wording& text, bool snack)
{
    m_phase = Phase::idle;
    m_error = text;
    m_tick.reset();
    m_pulse.reset();
    rebuild();
    if (snack)
        showErrorSnackBar(this, text);
}

void RecordAudioDialog::toggleRecording()
{
    if (m_phase == Phase::idle)
        startRecording();
    else if (m_phase == Phase::recording && !m_stopping)
        stopRecording();
}

void RecordAudioDialog::startRecording()
{
    if (!m_recorder->requestPermission()) {
        fail(dialogText(&DialogTexts::microphonePermission), true);
        return;
    }
    m_error = Wording();
    m_phase = Phase::recording;
    m_startedAt = m_clock->now();
    m_elapsed = milliseconds(0);
    m_bytes.reset();
    rebuild();
    m_tick = m_clock->start(milliseconds(1000), true, this, [this] {
        if (m_phase != Phase::recording || !m_startedAt)
            return;
        m_elapsed = m_clock->now() - *m_startedAt;
        m_clockLabel->setText(recordingClockText(m_elapsed));
    });
    m_pulse = m_clock->start(milliseconds(40), true, this, [this] {
        const double t = std::fmod(double(m_clock->now().count()), 2.0 * kPulsePeriod.count()) / kPulsePeriod.count();
        m_round->setPulse(t <= 1.0 ? t : 2.0 - t);
    });
    try {
        ensureRecorderInitialized(m_recorder);
        m_path = recordPathForNative();
        m_recorder->startRecording(*m_path);
        m_micLive = true;
    } catch (const std::exception&) {
        m_recorder->stopDevice();  // a started device is not left open
        if (m_path)
            QFile::remove(*m_path);
        m_path.reset();
        fail(dialogText(&DialogTexts::failedToStart, recordingFailureWording(std::current_exception())), true);
    }
}

QCoro::Task<> RecordAudioDialog::stopRecording()
{
    QPointer<RecordAudioDialog> self(this);
    m_stopping = true;
    m_tick.reset();
    m_pulse.reset();
    const milliseconds duration = m_startedAt ? m_clock->now() - *m_startedAt : milliseconds(0);
    if (!m_path) {
        m_stopping = false;
        fail(dialogText(&DialogTexts::pathNotSet), false);
        co_return;
    }
    std::exception_ptr error;
    std::optional<QByteArray> raw;
    try {
        m_micLive = false;
        m_recorder->stopRecording();
        m_recorder->stopDevice();
        const QString path = *std::exchange(m_path, std::nullopt);
        auto reading = readRecordingFileBytesAfterStop(path, m_clock, m_life);
        raw = co_await std::move(reading);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || m_disposed)
        co_return;
    m_stopping = false;
    if (error) {
        if (m_path)
            QFile::remove(*std::exchange(m_path, std::nullopt));
        fail(dialogText(&DialogTexts::failedToStop, recordingFailureWording(error)), true);
        co_return;
    }
    if (!raw || raw->isEmpty()) {
        fail(dialogText(&DialogTexts::noFile), false);
        co_return;
    }
    std::optional<QByteArray> wav = ensurePcm16WavBytes(*raw);
    if (!wav || wav->isEmpty()) {
        fail(dialogText(&DialogTexts::notPrepared), false);
        co_return;
    }
    m_bytes = *wav;
    m_recorded = duration;
    m_phase = Phase::stopped;
    rebuild();
    initPreviewPlayer(*wav);
    saveBytesToDevice(*wav);
}

void RecordAudioDialog::initPreviewPlayer(const QByteArray& bytes)
{
    m_player = m_options.playerFactory();
    connect(m_player.get(), &AudioPlayer::completed, this, &RecordAudioDialog::rebuild);
    connect(m_player.get(), &AudioPlayer::errorOccurred, this, &RecordAudioDialog::rebuild);
    try {
        m_player->setSourceBytes(bytes, QStringLiteral("audio/wav"));
    } catch (const std::exception&) {
        m_player->stop();
    }
    rebuild();
}

void RecordAudioDialog::togglePreviewPlay()
{
    if (!m_player)
        return;
    if (m_player->isPlaying()) {
        m_player->pause();
    } else {
        if (m_player->isCompleted())
            m_player->seek(0);
        m_player->play();
    }
    rebuild();
}

void RecordAudioDialog::saveToDevice()
{
    if (m_uploading)
        return;
    if (!m_bytes || m_bytes->isEmpty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().recordAudioDialog().nothingToSave();
        });
        return;
    }
    saveBytesToDevice(*m_bytes);
}

void RecordAudioDialog::saveBytesToDevice(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    try {
        const QString where =
            FileSaver::of(this)->saveToDownloads(bytes, QStringLiteral("recording_") + recordingStamp() + QStringLiteral(".wav"));
        showSnackBar(this, [where](const i18n::Translations& t) {
            const auto& saved = t.app().stores().views().aiTools().recordAudioPreview();
            return where.isEmpty() ? saved.recordingSaved() : saved.savedTo(QDir::toNativeSeparators(where));
        });
    } catch (const std::exception&) {
        showErrorSnackBar(this, dialogText(&DialogTexts::failedToSave, failureWording(std::current_exception())));
    }
}

QCoro::Task<> RecordAudioDialog::save()
{
    if (m_uploading)
        co_return;
    if (!m_bytes || m_bytes->isEmpty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().recordAudioDialog().nothingToSave();
        });
        co_return;
    }
    QPointer<RecordAudioDialog> self(this);
    SelvoUploadFile file;
    file.name = QStringLiteral("recording_") + recordingStamp() + QStringLiteral(".wav");
    file.size = m_bytes->size();
    file.bytes = *m_bytes;
    m_uploading = true;
    m_error = Wording();
    rebuild();
    std::optional<FileObject> stored;
    std::exception_ptr failure;
    try {
        auto upload = m_options.calls->upload(std::move(file), QStringLiteral("/ai/audio"));
        stored = co_await std::move(upload);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (stored) {
        closeWith(std::vector<Attachment>{
            Attachment{.kind = AttachmentKind::audio, .value = stored->url(), .label = std::nullopt}});
        co_return;
    }
    m_uploading = false;
    m_error = dialogText(&DialogTexts::uploadFailed, failureWording(failure));
    rebuild();
    showErrorSnackBar(this, m_error);
}

void RecordAudioDialog::remove() { closeWith(std::nullopt); }

void RecordAudioDialog::cancel()
{
    if (m_phase != Phase::recording)
        closeWith(std::nullopt);
}

void RecordAudioDialog::closeWith(std::optional<std::vector<Attachment>> result)
{
    Route* route = Route::of(this);
    if (!route || route->isCompleted())
        return;
    if (result)
        route->close(std::any(std::move(*result)));
    else
        route->dismiss();
}

bool RecordAudioDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A tap on the barrier while recording is refused; otherwise the route closes with nothing.
    if (event->type() == QEvent::MouseButtonPress && m_phase == Phase::recording && watched == Route::of(this)) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!geometry().contains(press->position().toPoint()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<std::optional<std::vector<Attachment>>> showRecordAudioDialog(QWidget* context,
                                                                          RecordDialogOptions options)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto* dialog = new RecordAudioDialog(std::move(options), context);
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->installEventFilter(dialog);
    QPointer<RecordAudioDialog> guard(dialog);
    route->setEscapeHandler([guard] {
        if (guard)
            guard->cancel();
    });
    route->open(host);
    co_return co_await route->result<std::vector<Attachment>>();
}

void installRecordAudioDialog(RecordingCallsRef calls)
{
    installRecordingKit([calls](QWidget* context) { return showRecordAudioDialog(context, {.calls = calls}); },
                        [calls](QSize size, QWidget* anchor, RecordOverlayDone onDone) {
                            openRecordOverlay(size, anchor, calls, std::move(onDone));
                        });
}

}  // namespace selvo::ui
