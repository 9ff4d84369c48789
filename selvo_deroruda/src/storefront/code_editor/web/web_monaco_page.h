#pragma once

// The code editor's page in a desktop web view: its own off-the-record
// profile, scripts on, no windows, no navigation off the host page, requests
// only to the asset server (plus data: and blob:), and `VadChannel` given to
// the page through a web channel before its scripts run.

#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"

#include <QStringList>

#include <optional>

namespace selvo::code_editor {

// Makes every bridge of the process use web views; first settles the web
// engine's sandbox for the process (prepareWebEngineSandbox).
void installWebMonacoPages();
// The page that factory gives: the one loaded ahead when ready, else a new one;
// null when no web view can be made. After prepareWebEngineSandbox.
[[nodiscard]] std::unique_ptr<MonacoPage> makeWebMonacoPage();
// From now on keeps one editor page loaded ahead (the web engine started,
// the editor's scripts read) for the next editor that opens, and loads
// another a little after one is taken. For idle time after the first frame.
void warmWebMonacoPages();
// Drops the page waiting and loads no more (before the application object
// goes without its event loop having ended, as in tests).
void stopWarmingWebMonacoPages();
// Whether a page loaded ahead is waiting and ready (for tests and the bench).
[[nodiscard]] bool hasWarmWebMonacoPage();
// Run as root, turns the web engine's sandbox off (it would end the process)
// and says so once in the log; true when it did. Before any web view.
bool prepareWebEngineSandbox();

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
    // The page posted its ready message.
    [[nodiscard]] bool isReady() const;
    // For a page loaded ahead: once ready it reads the editor's languages on
    // an editor nobody sees.
    void warmLanguagesWhenReady();
    [[nodiscard]] bool isWarmed() const;

    // Channel text from the page; counted only while the host page is shown.
    void deliver(const QString& text);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace selvo::code_editor
