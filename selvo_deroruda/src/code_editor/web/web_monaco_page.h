#pragma once

// The code editor's page in a desktop web view: its own off-the-record
// profile, scripts on, no windows, no navigation off the host page, requests
// only to the asset server (plus data: and blob:), and `VadChannel` given to
// the page through a web channel before its scripts run.

#include "selvo_deroruda/src/code_editor/monaco_bridge.h"

#include <QStringList>

namespace selvo::code_editor {

// Makes every bridge of the process use web views.
void installWebMonacoPages();

class WebMonacoPage final : public MonacoPage {
    Q_OBJECT
public:
    WebMonacoPage();
    ~WebMonacoPage() override;

    bool setBackgroundColor(const QColor& color) override;
    void load(const QUrl& url) override;
    QCoro::Task<> runJavaScript(QString script) override;
    QWidget* widget() override;

    // What the page was refused, for tests and the log.
    [[nodiscard]] const QStringList& refusedNavigations() const;
    [[nodiscard]] const QStringList& refusedWindows() const;
    [[nodiscard]] const QStringList& blockedRequests() const;
    [[nodiscard]] bool isLoaded() const;

    // Channel text from the page; counted only while the host page is shown.
    void deliver(const QString& text);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace selvo::code_editor
