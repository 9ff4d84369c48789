#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace selvo::ui {

// A sub-page's back arrow, at the start of its bar (`parent`): it pops `page`
// when the page was pushed, else goes to `up` (empty: the location shown
// without its last part, the page above it). An Escape that nothing else took
// goes back the same way while `page` is the page shown (a route, a menu or a
// side panel open over it takes the key first). The arrow points to the start
// side and follows the theme; its tip ("Back") follows the language. Named
// `name` for tests.
QToolButton* addBackArrow(QWidget* page, QWidget* parent, const QString& name, QString up = {});

// The location above `location`: its path without the last part.
[[nodiscard]] QString locationAbove(const QString& location);

}  // namespace selvo::ui
