#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <vector>

namespace selvo::ui {

// Opens web, tel:, sms: and mailto: links outside the application, and puts
// text on the clipboard. Registered in the root scope as
// holder<UrlLauncher>(); the desktop one opens the default handlers, tests
// use RecordingUrlLauncher.
class UrlLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when nothing could open the link.
    virtual bool launch(const QUrl& url) = 0;
    // In the system's own application for it (label documents in the browser);
    // false when it could not be opened.
    virtual bool launchExternal(const QUrl& url) { return launch(url); }
    virtual void copyText(const QString& text) = 0;

    // The launcher of the scope above `object`; a desktop launcher when there
    // is none.
    [[nodiscard]] static UrlLauncher* of(const QObject* object);
};

class DesktopUrlLauncher final : public UrlLauncher {
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;
    bool launch(const QUrl& url) override;
    void copyText(const QString& text) override;
};

class RecordingUrlLauncher final : public UrlLauncher {
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;
    bool launch(const QUrl& url) override
    {
        launched.push_back(url);
        return answer;
    }
    bool launchExternal(const QUrl& url) override
    {
        launchedExternally.push_back(url);
        return answer;
    }
    void copyText(const QString& text) override { copied.push_back(text); }

    std::vector<QUrl> launched;
    std::vector<QUrl> launchedExternally;
    std::vector<QString> copied;
    bool answer = true;  // what the launches report
};

}  // namespace selvo::ui
