#pragma once

#include <QUrl>

namespace selvo::ui {

class UrlLauncher;

// Whether a link may be handed to the system: only the schemes http, https,
// tel, mailto, sms and geo open outside the application.
[[nodiscard]] bool isOpenableOutside(const QUrl& url);

// Opens the link with `launcher` when its scheme may open outside; any other
// link is logged (category selvo.links) and ignored. False when nothing opened.
bool openOutside(UrlLauncher* launcher, const QUrl& url);

}  // namespace selvo::ui
