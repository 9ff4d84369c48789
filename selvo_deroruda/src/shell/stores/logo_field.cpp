#include "selvo_deroruda/src/shell/stores/logo_field.h"

#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/shell/stores/stores_log.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace selvo::ui {

namespace {

// Through the application's file chooser (its start folder, the window given
// the keys back once the dialog closed): the path of the picture chosen, or
// none.
QCoro::Task<> chooseLogo(QPointer<QWidget> context, std::function<void(const QString&)> done)
{
    const FileChooserOptions logos{.kind = FileChooserOptions::Kind::images,
                                   .extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                  QStringLiteral("gif"), QStringLiteral("webp")}};
    std::optional<std::vector<ChosenFile>> files;
    try {
        auto choosing = FileChooser::of(context)->choose(context, logos);
        files = co_await std::move(choosing);
    } catch (const std::exception& e) {
        qCWarning(lcStores) << "Logo file chooser:" << e.what();
    }
    done(files && !files->empty() ? files->front().path : QString());
}

void openFileDialog(QWidget* context, std::function<void(const QString&)> done)
{
    chooseLogo(context, std::move(done));
}

LogoField::Picker& picker()
{
    static LogoField::Picker chosen = openFileDialog;
    return chosen;
}

}  // namespace

LogoField::LogoField(QWidget* parent) : QWidget(parent), m_work(new FieldWork(this))
{
    setObjectName(QStringLiteral("logoField"));
    setFixedSize(100, 100);
    setCursor(Qt::PointingHandCursor);
    tapOnKeys(this, [this] { pick(); });
    setProperty("focusRadius", 50);
}

LogoField::~LogoField()
{
    m_cancel.cancel();
}

bool LogoField::isUploading() const
{
    return m_work->isRunning();
}

void LogoField::setPicker(Picker chosen)
{
    picker() = chosen ? std::move(chosen) : Picker(openFileDialog);
}

void LogoField::setUrl(std::optional<QString> url)
{
    m_url = std::move(url);
    if (m_url)
        NetworkImageCache::instance().load(*m_url, this, [this] { update(); });
    update();
}

void LogoField::pick()
{
    if (isUploading())
        return;
    m_work->start();
    QPointer<LogoField> guard(this);
    picker()(this, [guard](const QString& path) {
        if (!guard)
            return;
        if (path.isEmpty()) {
            guard->endUpload();
            return;
        }
        guard->upload(path);
    });
}

QCoro::Task<> LogoField::upload(QString path)
{
    QPointer<LogoField> guard(this);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        endUpload();
        co_return;
    }
    SelvoUploadFile upload{QFileInfo(path).fileName(), file.size(), file.readAll()};
    const CancelToken cancel = m_cancel;
    std::optional<QString> url;
    try {
        auto task = storesCallsOf(this)->uploadFile(cancel, std::move(upload));
        url = co_await std::move(task);
    } catch (const std::exception& error) {
        qCDebug(lcStores).noquote() << QString::fromUtf8("Logo upload failed: ") + QString::fromUtf8(error.what());
    }
    if (!guard)
        co_return;
    if (url && !url->isEmpty()) {
        setUrl(*url);
        emit uploaded(*url);
    }
    endUpload();
}

void LogoField::endUpload()
{
    m_work->end();  // a failed upload keeps the logo there was: the creation goes on
}

void LogoField::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    const auto picture = m_url ? NetworkImageCache::instance().image(*m_url) : std::nullopt;
    if (picture) {
        QPainterPath clip;
        clip.addEllipse(circle);
        p.save();
        p.setClipPath(clip);
        const QImage cover = picture->scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPointF(circle.center().x() - cover.width() / 2.0, circle.center().y() - cover.height() / 2.0), cover);
        p.restore();
    } else {
        paintGlyph(p, circle, icons::rounded("add_photo_alternate"), withOpacity(theme.colors.onSurface, 0.5), 40);
    }
    p.setPen(QPen(theme.dividerColor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
}

void LogoField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        pick();
}

}  // namespace selvo::ui
