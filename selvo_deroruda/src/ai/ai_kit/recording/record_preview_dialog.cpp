#include "selvo_deroruda/src/ai/ai_kit/recording/record_preview_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/recording_parts.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

// A 4 px bar with rounded ends; fills from the start edge.
class ThinProgressBar final : public QWidget {
public:
    explicit ThinProgressBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("previewProgress"));
        setFixedHeight(4);
    }
    void setValue(double value)
    {
        m_value = std::clamp(value, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& colors = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track = QRectF(rect());
        p.setBrush(colors.surfaceContainerHighest);
        p.drawRoundedRect(track, 2, 2);
        QRectF fill = track;
        fill.setWidth(track.width() * m_value);
        if (isRightToLeft())
            fill.moveRight(track.right());
        p.setBrush(colors.primary);
        p.drawRoundedRect(fill, 2, 2);
    }

private:
    double m_value = 0;
};

namespace {

const auto& texts(const QObject* object)
{
    return RootScope::translationsOf(object).app().stores().views().aiTools().recordAudioPreview();
}

const auto& textsIn(const i18n::Translations& t)
{
    return t.app().stores().views().aiTools().recordAudioPreview();
}

}  // namespace

std::optional<QString> writeBytesToTempAudioFile(const QByteArray& bytes, const QString& name)
{
    // Only the name's last part: the file stays in the temporary folder.
    const QString base = QFileInfo(name).fileName();
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("preview_%1_%2")
                                           .arg(QDateTime::currentMSecsSinceEpoch())
                                           .arg(base.isEmpty() ? QStringLiteral("audio.wav") : base));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        file.close();
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

void deleteTempPreviewFile(const QString& path) { QFile::remove(path); }

RecordPreviewDialog::RecordPreviewDialog(SelvoUploadFile file, QWidget* parent)
    : QWidget(parent), m_file(std::move(file))
{
    setObjectName(QStringLiteral("recordPreviewDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setMaximumWidth(400);
    setMinimumWidth(320);
    const auto& colors = RootScope::themeOf(parent).colors;
    const auto& t = texts(parent);
    setStyleSheet(QStringLiteral("#recordPreviewDialog { background: %1; border-radius: 24px; }"
                                 " #previewPanel { background: %2; border-radius: 16px; }")
                      .arg(colors.surfaceContainerHigh.name(), withOpacity(colors.primaryContainer, 0.45).name(QColor::HexArgb)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);

    auto* icon = new QLabel(this);
    icon->setPixmap(glyphIcon(icons::rounded("graphic_eq"), colors.primary, 28).pixmap(28, 28));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(this);
    showWording(title, [](const i18n::Translations& t) { return textsIn(t).yourRecording(); }, parent);
    title->setObjectName(QStringLiteral("previewTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    m_hint = new QLabel(this);
    showWording(m_hint, [](const i18n::Translations& t) { return textsIn(t).listenIfYouWantToDouble(); }, parent);
    m_hint->setObjectName(QStringLiteral("previewHint"));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    column->addWidget(m_hint);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("previewPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(12, 12, 12, 12);
    panelColumn->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_play = new RoundPlayButton(panel);
    connect(m_play, &QAbstractButton::clicked, this, &RecordPreviewDialog::togglePlay);
    row->addWidget(m_play);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    m_status = new QLabel(panel);
    m_status->setObjectName(QStringLiteral("previewStatus"));
    QFont statusFont = m_status->font();
    statusFont.setWeight(QFont::DemiBold);
    m_status->setFont(statusFont);
    m_status->setWordWrap(true);
    middle->addWidget(m_status);
    m_time = new QLabel(panel);
    m_time->setObjectName(QStringLiteral("previewTime"));
    // The interface fonts draw their digits one width, so the clock does not jitter.
    m_time->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    middle->addWidget(m_time);
    m_bar = new ThinProgressBar(panel);
    middle->addWidget(m_bar);
    row->addLayout(middle, 1);
    m_saveCopy = new QToolButton(panel);
    m_saveCopy->setObjectName(QStringLiteral("previewSaveCopy"));
    m_saveCopy->setIcon(glyphIcon(icons::rounded("download"), colors.primary, 22));
    showTip(m_saveCopy, [](const i18n::Translations& t) { return textsIn(t).saveCopy(); }, parent);
    m_saveCopy->setAccessibleName(t.saveCopy());
    m_saveCopy->setAutoRaise(true);
    connect(m_saveCopy, &QToolButton::clicked, this, &RecordPreviewDialog::saveCopy);
    row->addWidget(m_saveCopy);
    panelColumn->addLayout(row);
    m_info = new QLabel(panel);
    showWording(m_info, [](const i18n::Translations& t) { return textsIn(t).youCanStillAttachAudioOr(); }, parent);
    m_info->setObjectName(QStringLiteral("previewInfo"));
    m_info->setWordWrap(true);
    m_info->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    panelColumn->addWidget(m_info);
    column->addWidget(panel);

    auto* actions = new QHBoxLayout;
    m_notNow = new QPushButton(this);
    showWording(m_notNow, [](const i18n::Translations& t) { return textsIn(t).notNow(); }, parent);
    m_notNow->setObjectName(QStringLiteral("previewNotNow"));
    m_notNow->setProperty("variant", QStringLiteral("text"));
    connect(m_notNow, &QPushButton::clicked, this, &RecordPreviewDialog::discard);
    actions->addWidget(m_notNow);
    actions->addStretch();
    m_attach = new QPushButton(glyphIcon(icons::rounded("attach_file"), colors.onPrimary, 18), QString(), this);
    showWording(m_attach, [](const i18n::Translations& t) { return textsIn(t).attach(); }, parent);
    m_attach->setObjectName(QStringLiteral("previewAttach"));
    m_attach->setProperty("variant", QStringLiteral("filled"));
    m_attach->setDefault(true);
    connect(m_attach, &QPushButton::clicked, this, &RecordPreviewDialog::attach);
    actions->addWidget(m_attach);
    column->addLayout(actions);

    m_player = createAudioPlayer(parent);
    connect(m_player.get(), &AudioPlayer::stateChanged, this, [this](AudioPlayer::State state) {
        m_state = state;
        rebuild();
    });
    connect(m_player.get(), &AudioPlayer::positionChanged, this, [this](qint64 ms) {
        m_position = ms;
        rebuild();
    });
    connect(m_player.get(), &AudioPlayer::durationChanged, this, [this](qint64 ms) {
        m_duration = ms > 0 ? std::optional<qint64>(ms) : std::nullopt;
        rebuild();
    });
    connect(m_player.get(), &AudioPlayer::completed, this, [this] {
        m_state = AudioPlayer::State::completed;
        rebuild();
    });
    setSource();
}

RecordPreviewDialog::~RecordPreviewDialog() { dispose(); }

void RecordPreviewDialog::dispose()
{
    if (m_player)
        m_player->disconnect(this);
    m_player.reset();
    m_playable = false;
    if (m_tempPath)
        deleteTempPreviewFile(*std::exchange(m_tempPath, std::nullopt));
}

void RecordPreviewDialog::setSource()
{
    m_tempPath = writeBytesToTempAudioFile(m_file.bytes, m_file.name);
    m_playable = false;
    if (m_tempPath) {
        try {
            m_player->setSource(QUrl::fromLocalFile(*m_tempPath), QStringLiteral("audio/wav"));
            m_playable = true;
            if (!m_duration)
                m_duration = m_player->durationMs();
        } catch (const std::exception&) {
            m_playable = false;
        }
    }
    rebuild();
}

QString RecordPreviewDialog::statusText() const
{
    const auto& t = texts(this);
    if (!m_playable)
        return t.previewCanTPlayOnThis();
    return m_state == AudioPlayer::State::playing ? t.playing() : t.tapPlayToListen();
}

QString RecordPreviewDialog::timeText() const
{
    return recordingClockText(milliseconds(m_position)) + QStringLiteral(" / ") +
           (m_duration ? recordingClockText(milliseconds(*m_duration)) : QStringLiteral("--:--"));
}

std::optional<double> RecordPreviewDialog::progress() const
{
    if (!m_playable || !m_duration || *m_duration < 1)
        return std::nullopt;
    return std::clamp(double(m_position) / double(*m_duration), 0.0, 1.0);
}

void RecordPreviewDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_saveCopy->setAccessibleName(texts(this).saveCopy());
    rebuild();  // the status line
}

void RecordPreviewDialog::rebuild()
{
    const bool playing = m_state == AudioPlayer::State::playing;
    m_play->setEnabled(m_playable);
    m_play->setPlaying(playing);
    m_play->setAccessibleName(statusText());
    m_status->setText(statusText());
    m_time->setText(timeText());
    const std::optional<double> shown = progress();
    m_bar->setVisible(shown.has_value());
    m_bar->setValue(shown.value_or(0));
    m_info->setVisible(!m_playable);
    if (Route* route = Route::of(this))
        route->relayout();
}

void RecordPreviewDialog::togglePlay()
{
    if (!m_player || !m_playable)
        return;
    if (m_state == AudioPlayer::State::playing) {
        m_player->pause();
        return;
    }
    const qint64 position = m_player->positionMs().value_or(m_position);
    const bool atEnd = m_duration && *m_duration > 0 && position >= *m_duration - 100;
    if (m_state == AudioPlayer::State::completed || atEnd)
        m_player->seek(0);
    m_player->play();
}

void RecordPreviewDialog::saveCopy()
{
    if (m_file.bytes.isEmpty())
        return;
    const qsizetype dot = m_file.name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? m_file.name.left(dot) : m_file.name;
    try {
        const QString where = FileSaver::of(this)->saveToDownloads(m_file.bytes, base + QStringLiteral(".wav"));
        // The path as the merchant's system writes it (backslashes on Windows).
        showSnackBar(this, [where](const i18n::Translations& t) {
            const auto& saved = t.app().stores().views().aiTools().recordAudioPreview();
            return where.isEmpty() ? saved.recordingSaved() : saved.savedTo(QDir::toNativeSeparators(where));
        });
    } catch (const std::exception&) {
        showErrorSnackBar(this, [named = failureWording(std::current_exception())](const i18n::Translations& t) {
            return t.app().stores().views().aiTools().recordAudioPreview().couldnTSave(named.in(t));
        });
    }
}

void RecordPreviewDialog::attach() { closeWith(true); }

void RecordPreviewDialog::discard() { closeWith(false); }

void RecordPreviewDialog::closeWith(bool attach)
{
    Route* route = Route::of(this);
    if (route && !route->isCompleted())
        route->close(std::any(attach));
}

QCoro::Task<std::optional<bool>> showRecordAudioPreviewDialog(QWidget* context, SelvoUploadFile file)
{
    if (file.bytes.isEmpty())
        co_return false;
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto* dialog = new RecordPreviewDialog(std::move(file), context);
    Route::Options options;
    options.barrierDismissible = false;
    auto* route = new DialogRoute(options, dialog);
    // The player and the file go when it closes, not after the exit transition.
    QPointer<RecordPreviewDialog> guard(dialog);
    route->onCompleted([guard](bool) {
        if (guard)
            guard->dispose();
    });
    route->open(host);
    co_return co_await route->result<bool>();
}

}  // namespace selvo::ui
