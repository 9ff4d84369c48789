#include "selvo_deroruda/src/ai/ai_kit/recording/record_overlay.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/microphone_recorder.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_preview_dialog.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/recording_parts.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/wav_pcm16.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <coroutine>
#include <numbers>

namespace selvo::ui {

namespace {

const auto& recordTexts(const QObject* context)
{
    return RootScope::translationsOf(context).app().stores().views().aiTools().recordAudioDialog();
}

constexpr int kCircle = 96;
constexpr int kButton = 52;
constexpr milliseconds kGrow{280};
constexpr milliseconds kWavePeriod{1600};
constexpr milliseconds kUploadPeriod{800};
constexpr milliseconds kLevelEvery{80};
constexpr milliseconds kReadWait{600};
constexpr qsizetype kShortest = 500;
// The microphone of the thin, regular and fill line sets.
constexpr char32_t kMicrophone = 0xE326;

double cycle(milliseconds elapsed, milliseconds period)
{
    return double(elapsed.count() % period.count()) / double(period.count());
}

}  // namespace

double normalizeRecordLevel(double db)
{
    if (std::isnan(db))
        return 1.0;
    if (db <= -60.0)
        return 0.0;
    return std::clamp((db + 60.0) / 60.0, 0.0, 1.0);
}

QPainterPath waveCirclePath(QSizeF canvas, double level, double phase)
{
    constexpr int kSegments = 80;
    constexpr double kBase = 34;
    constexpr double kDepth = 14;
    const double twoPi = 2.0 * std::numbers::pi;
    QPainterPath path;
    for (int i = 0; i <= kSegments; ++i) {
        const double t = double(i) / kSegments * twoPi;
        const double r = kBase + (0.3 + 0.7 * level) * kDepth * std::sin(5 * t + twoPi * phase);
        const QPointF point(canvas.width() / 2 + r * std::cos(t), canvas.height() / 2 + r * std::sin(t));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

RecordOverlay::RecordOverlay(QSize anchorSize, QWidget* anchor, RecordingCallsRef calls, RecordOverlayDone onDone)
    : m_anchorSize(anchorSize),
      m_anchor(anchor),
      m_calls(std::move(calls)),
      m_onDone(std::move(onDone)),
      m_clock(RootScope::clockOf(anchor)),
      m_recorder(MicrophoneRecorder::of(anchor))
{
    setObjectName(QStringLiteral("recordOverlay"));
    setAccessibleName(recordTexts(anchor).recording());
    setCursor(Qt::PointingHandCursor);
    m_born = m_clock->now();
    m_frames = m_clock->startFrames(this, [this] { frame(); });
    watchAnchor();
    QMetaObject::invokeMethod(this, &RecordOverlay::startRecording, Qt::QueuedConnection);
}

RecordOverlay::~RecordOverlay()
{
    // A read still waiting ends now, while the members live, and finds the overlay closed.
    m_phase = Phase::closed;
    delete std::exchange(m_life, nullptr);
    m_levelTimer.reset();
    m_frames.reset();
    releaseMicrophone();
    if (m_preview && !m_preview->isCompleted())
        m_preview->dismiss();
    // Disposed before it answered: the answer is none.
    if (RecordOverlayDone done = std::exchange(m_onDone, nullptr))
        done(std::nullopt);
}

bool RecordOverlay::waveShown() const
{
    return m_phase != Phase::closed && (m_phase == Phase::recording || m_level > 0);
}

void RecordOverlay::watchAnchor()
{
    if (!m_anchor)
        return;
    connect(m_anchor, &QObject::destroyed, this, &RecordOverlay::abandon);
    // Moves of any ancestor move the anchor in the window.
    for (QWidget* w = m_anchor; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << w;
        if (w->isWindow())
            break;
    }
}

bool RecordOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        follow();
        break;
    case QEvent::Hide:
        // A hidden ancestor hides the anchor too; the page it sat on is gone.
        if (watched == m_anchor)
            QMetaObject::invokeMethod(this, &RecordOverlay::abandon, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return OverlayEntry::eventFilter(watched, event);
}

void RecordOverlay::layoutIn(const QRect&) { follow(); }

void RecordOverlay::follow()
{
    if (!m_anchor || !parentWidget())
        return;
    const QPoint centre = parentWidget()->mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0))) +
                          QPoint(m_anchorSize.width() / 2, m_anchorSize.height() / 2);
    const QRect place(centre - QPoint(kCircle / 2, kCircle / 2), QSize(kCircle, kCircle));
    if (geometry() != place)
        setGeometry(place);
    // Scrolled out of view: the circle hides until the anchor is back.
    const bool onScreen = m_anchor->isVisible() && !m_anchor->visibleRegion().isEmpty();
    if (isVisible() != onScreen && m_phase != Phase::closed)
        setVisible(onScreen);
}

void RecordOverlay::frame()
{
    if (!m_anchor || !m_anchor->isVisible()) {
        abandon();
        return;
    }
    follow();
    update();
}

void RecordOverlay::startRecording()
{
    if (m_phase != Phase::starting)
        return;
    if (!m_anchor) {
        abandon();
        return;
    }
    if (!m_recorder->requestPermission()) {
        completeWithError(recordTexts(this).microphonePermission());
        return;
    }
    try {
        ensureRecorderInitialized(m_recorder);
        m_path = recordPathForNative();
        m_recorder->startRecording(*m_path);
        m_micLive = true;
    } catch (const std::exception&) {
        m_recorder->stopDevice();  // a started device is not left open
        const QString why = recordingFailureWording(std::current_exception()).in(RootScope::translationsOf(this));
        completeWithError(recordTexts(this).failedToStart(why));
        return;
    }
    m_phase = Phase::recording;
    m_level = 0;
    update();
    m_levelTimer = m_clock->start(kLevelEvery, true, this, [this] {
        if (m_phase != Phase::recording)
            return;
        m_level = normalizeRecordLevel(m_recorder->levelDb());
        update();
    });
}

void RecordOverlay::release()
{
    if (m_phase == Phase::recording)
        stopAndUpload();
}

QCoro::Task<> RecordOverlay::stopAndUpload()
{
    QPointer<RecordOverlay> self(this);
    m_levelTimer.reset();
    m_phase = Phase::preparing;
    m_uploadStarted = m_clock->now();
    update();
    std::optional<SelvoUploadFile> file;
    std::exception_ptr failure;
    try {
        auto preparing = fileForUpload();
        file = co_await std::move(preparing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_phase == Phase::closed)
        co_return;
    if (failure) {
        completeWithError(recordTexts(this).failedToStop(recordingFailureWording(failure).in(RootScope::translationsOf(this))));
        co_return;
    }
    if (!file || file->size < kShortest) {
        completeWithError(recordTexts(this).tooShort());
        co_return;
    }
    m_phase = Phase::preview;
    update();
    auto asking = showRecordAudioPreviewDialog(this, *file);
    m_preview = OverlayHost::of(this)->topRoute();
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || m_phase == Phase::closed)
        co_return;
    m_preview.clear();
    if (answer != true) {
        closeWith(std::nullopt);
        co_return;
    }
    m_phase = Phase::uploading;
    m_uploadStarted = m_clock->now();
    update();
    std::optional<FileObject> stored;
    try {
        auto upload = m_calls->upload(std::move(*file), QStringLiteral("/ai/audio"));
        stored = co_await std::move(upload);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self || m_phase == Phase::closed)
        co_return;
    if (!stored) {
        completeWithError(recordTexts(this).uploadFailed(failureWording(failure).in(RootScope::translationsOf(this))));
        co_return;
    }
    closeWith(std::vector<Attachment>{
        Attachment{.kind = AttachmentKind::audio, .value = stored->url(), .label = std::nullopt}});
}

QCoro::Task<std::optional<SelvoUploadFile>> RecordOverlay::fileForUpload()
{
    if (!m_path)
        co_return std::nullopt;
    m_micLive = false;
    m_recorder->stopRecording();
    m_recorder->stopDevice();
    const QString path = *std::exchange(m_path, std::nullopt);
    auto reading = readRecordingFileBytesAfterStop(path, m_clock, m_life, kReadWait);
    const std::optional<QByteArray> raw = co_await std::move(reading);
    if (!raw || raw->size() < kShortest)
        co_return std::nullopt;
    std::optional<QByteArray> wav = ensurePcm16WavBytes(*raw);
    if (!wav || wav->size() < kShortest)
        co_return std::nullopt;
    co_return SelvoUploadFile{
        .name = QStringLiteral("audio_") + recordingStamp() + QStringLiteral(".wav"), .size = wav->size(), .bytes = *wav};
}

void RecordOverlay::completeWithError(const QString& message)
{
    if (m_phase == Phase::closed)
        return;
    releaseMicrophone();
    if (QWidget* window = parentWidget())
        showErrorSnackBar(window, message);
    closeWith(std::nullopt);
}

void RecordOverlay::abandon()
{
    if (m_phase == Phase::closed)
        return;
    releaseMicrophone();
    if (m_preview && !m_preview->isCompleted())
        m_preview->dismiss();
    closeWith(std::nullopt);
}

void RecordOverlay::releaseMicrophone()
{
    if (std::exchange(m_micLive, false)) {
        m_recorder->stopRecording();
        m_recorder->stopDevice();
    }
    if (m_path)
        QFile::remove(*std::exchange(m_path, std::nullopt));
}

void RecordOverlay::closeWith(std::optional<std::vector<Attachment>> result)
{
    if (m_phase == Phase::closed)
        return;
    m_phase = Phase::closed;
    m_levelTimer.reset();
    m_frames.reset();
    for (const QPointer<QObject>& watched : std::as_const(m_watched))
        if (watched)
            watched->removeEventFilter(this);
    m_watched.clear();
    hide();
    RecordOverlayDone done = std::move(m_onDone);
    m_onDone = nullptr;
    if (OverlayHost* overlay = host())
        overlay->remove(this);
    if (done)
        done(std::move(result));
}

void RecordOverlay::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void RecordOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (std::exchange(m_pressed, false))
        release();
}

void RecordOverlay::paintEvent(QPaintEvent*)
{
    const auto& colors = RootScope::themeOf(this).colors;
    const milliseconds now = m_clock->now();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double grown = std::min(1.0, double((now - m_born).count()) / double(kGrow.count()));
    const double scale = 0.2 + 0.8 * Curve::easeOut(grown);
    const QPointF centre(kCircle / 2.0, kCircle / 2.0);
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);

    if (waveShown()) {
        QPen pen(withOpacity(colors.primary, 0.8), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(waveCirclePath(QSizeF(kCircle, kCircle), m_level, cycle(now - m_born, kWavePeriod)));
    }
    const QRectF button(centre.x() - kButton / 2.0, centre.y() - kButton / 2.0, kButton, kButton);
    const bool uploading = m_phase == Phase::preparing || m_phase == Phase::uploading;
    const bool recording = m_phase == Phase::recording;
    p.setPen(Qt::NoPen);
    if (uploading) {
        const double progress = std::clamp(cycle(now - m_uploadStarted, kUploadPeriod), 0.0, 1.0);
        p.save();
        QPainterPath round;
        round.addEllipse(button);
        p.setClipPath(round);
        p.fillRect(button, withOpacity(colors.surfaceContainerHighest, 0.6));
        const double band = progress * kButton;
        p.fillRect(QRectF(button.left(), button.bottom() - band, kButton, band), withOpacity(colors.primary, 0.4));
        p.restore();
    }
    const bool active = recording || uploading;
    // A tonal round button over the progress: see-through while uploading.
    p.setBrush(active ? withOpacity(colors.primaryContainer, uploading ? 0.55 : 1.0)
                      : withOpacity(colors.surfaceContainerHighest, 0.95));
    p.drawEllipse(button);
    const Glyph glyph = uploading  ? icons::rounded("cloud_upload")
                        : recording ? icons::fill(kMicrophone)
                                    : icons::regular(kMicrophone);
    paintGlyph(p, button.adjusted(12, 12, -12, -12), glyph, active ? colors.onPrimaryContainer : colors.onSurfaceVariant,
               24);
}

void openRecordOverlay(QSize anchorSize, QWidget* anchor, RecordingCallsRef calls, RecordOverlayDone onDone)
{
    OverlayHost* host = anchor ? OverlayHost::rootOf(anchor) : nullptr;
    if (!host) {
        if (onDone)
            onDone(std::nullopt);
        return;
    }
    auto* overlay = new RecordOverlay(anchorSize, anchor, std::move(calls), std::move(onDone));
    host->insert(overlay);
}

namespace {

// The overlay's one answer, awaited.
struct RecordAnswer {
    struct State {
        bool done = false;
        std::vector<Attachment> attachments;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> state;

    [[nodiscard]] bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    std::vector<Attachment> await_resume() { return std::move(state->attachments); }
};

}  // namespace

QCoro::Task<std::vector<Attachment>> recordWithOverlay(QWidget* anchor, RecordingCallsRef calls)
{
    auto state = std::make_shared<RecordAnswer::State>();
    openRecordOverlay(anchor ? anchor->size() : QSize(40, 40), anchor, std::move(calls),
                      [state](std::optional<std::vector<Attachment>> recorded) {
                          if (state->done)
                              return;
                          state->done = true;
                          if (recorded)
                              state->attachments = std::move(*recorded);
                          if (auto waiter = std::exchange(state->waiter, {}))
                              waiter.resume();
                      });
    RecordAnswer answer{state};
    std::vector<Attachment> recorded = co_await answer;
    co_return recorded;
}

AnchoredRecordButton::~AnchoredRecordButton()
{
    // The open overlay ends while this button is whole, so its answer (none)
    // still reaches onResult; from ~QWidget's destroyed signal it would meet
    // a button whose members are gone.
    if (m_open)
        m_open->abandon();
}

AnchoredRecordButton::AnchoredRecordButton(RecordingCallsRef calls, RecordOverlayDone onResult, int cornerRadius,
                                           QWidget* parent)
    : QToolButton(parent), m_calls(std::move(calls)), m_onResult(std::move(onResult)), m_cornerRadius(cornerRadius)
{
    setObjectName(QStringLiteral("anchoredRecordButton"));
    setFixedSize(40, 40);
    setIconSize(QSize(22, 22));
    retranslate();
    setCursor(Qt::PointingHandCursor);
    restyle();
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_open)
            return;
        QPointer<AnchoredRecordButton> self(this);
        openRecordOverlay(QSize(40, 40), this, m_calls, [self](std::optional<std::vector<Attachment>> result) {
            if (self && self->m_onResult)
                self->m_onResult(std::move(result));
        });
        if (OverlayHost* host = OverlayHost::rootOf(this))
            for (OverlayEntry* entry : host->entries())
                if (auto* overlay = qobject_cast<RecordOverlay*>(entry))
                    m_open = overlay;
    });
}

void AnchoredRecordButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange)
        retranslate();
}

void AnchoredRecordButton::retranslate()
{
    const QString hint = recordTexts(this).holdToRecord();
    setToolTip(hint);
    setAccessibleName(hint);
}

void AnchoredRecordButton::restyle()
{
    const auto& colors = RootScope::themeOf(this).colors;
    setIcon(glyphIcon(icons::thin(kMicrophone), colors.onSurfaceVariant, 22));
    const QString sheet = QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                         " QToolButton:hover { background: %2; }")
                              .arg(m_cornerRadius)
                              .arg(withOpacity(colors.onSurface, 0.08).name(QColor::HexArgb));
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

}  // namespace selvo::ui
