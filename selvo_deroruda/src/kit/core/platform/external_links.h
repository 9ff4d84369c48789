#pragma once

#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QCoroTask>
#include <QPointer>

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace selvo::ui {

class UrlLauncher;

// Whether a link may be handed to the system: only the schemes http, https,
// tel, mailto, sms and geo open outside the application.
[[nodiscard]] bool isOpenableOutside(const QUrl& url);

// Opens the link with `launcher` when its scheme may open outside; any other
// link is logged (category selvo.links) and ignored. False when nothing opened.
bool openOutside(UrlLauncher* launcher, const QUrl& url);
// The same with the launcher of `context`'s scope, telling the user when
// nothing opened an allowed link (openLinkOrTell).
bool openOutside(QWidget* context, const QUrl& url);

// How a link that nothing could open is reported.
struct OutsideLinkOptions {
    bool external = false;                 // the system's own application for it (launchExternal)
    Wording failure;                       // the bar's text; empty: why, by the link's kind
    std::optional<SnackBarAction> action;  // offered on the bar (a label's "Save PDF")
};

// Every link that leaves the application goes through here: it opens `url`
// with the launcher of `context`'s scope and, when nothing opened it (no web
// browser, no mail or phone application), says so in the error snack bar over
// `context`. False then.
bool openLinkOrTell(QWidget* context, const QUrl& url, OutsideLinkOptions options = {});

// Why nothing opened `url`, by its scheme: no web browser, no mail
// application, nothing for a call or message, or no application at all.
[[nodiscard]] QString unopenedLinkText(const QWidget* context, const QUrl& url);
// The same, read in each language.
[[nodiscard]] Wording unopenedLinkWording(const QUrl& url);

// Downloads the document at `url` into a file the user names in a save dialog
// (`choose`; opened without a nested loop), then says where it went or why it
// did not in a snack bar over `context`. Nothing happens on cancel.
QCoro::Task<> saveLinkedFile(QPointer<QWidget> context, QUrl url, QString suggestedName, SavePathChooser choose);
// "Save PDF" for the bar of a document that could not be opened: saveLinkedFile
// through a save dialog over `context`'s window, as `suggestedName`.
[[nodiscard]] SnackBarAction savePdfAction(QWidget* context, QUrl url, QString suggestedName);

}  // namespace selvo::ui
