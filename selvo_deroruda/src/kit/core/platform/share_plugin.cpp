#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"

#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>

#include <stdexcept>

namespace selvo::ui {

SharePlugin* SharePlugin::of(const QObject* object)
{
    RootScope* scope = RootScope::of(object);
    if (SharePlugin* found = scope ? scope->holder<SharePlugin>() : nullptr)
        return found;
    static QPointer<SharePlugin> fallback;
    if (!fallback)
        fallback = new DesktopSharePlugin;
    return fallback;
}

DesktopSharePlugin::DesktopSharePlugin(SavePathChooser chooser, QObject* parent)
    : SharePlugin(parent), m_chooser(std::move(chooser))
{
}

QCoro::Task<> DesktopSharePlugin::share(QWidget* context, std::optional<SharedFile> file, QString text)
{
    QPointer<QWidget> guard(context);
    if (file) {
        SavePathChooser choose = m_chooser ? m_chooser : fileDialogChooser(context);
        const QString extension = QFileInfo(file->name).suffix();
        const std::optional<QString> path = co_await choose(file->name, extension);
        if (path) {
            QSaveFile out(*path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file->bytes) != file->bytes.size() || !out.commit())
                throw std::runtime_error("the shared file could not be written");
        }
    }
    if (!text.isEmpty())
        UrlLauncher::of(guard ? guard.data() : nullptr)->copyText(text);
}

}  // namespace selvo::ui
