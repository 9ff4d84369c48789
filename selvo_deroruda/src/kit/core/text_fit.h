#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace selvo::ui {

// `text` broken at word boundaries into lines no wider than `width`, at most
// `maxLines` of them. When it needs more, the last line holds the rest cut at
// its own end; a single word wider than `width` is cut the same way. Each
// line is embedded in the text's own direction with its left-to-right runs
// kept (as `elidedInOwnDirection` gives it), so it can be drawn on its own.
[[nodiscard]] QStringList wrappedInOwnDirection(const QFont& font, const QString& text, double width, int maxLines);

// `font` made smaller, down to `minimumPixelSize`, until `text` fits `width` on
// one line; the font itself when it already fits.
[[nodiscard]] QFont shrunkToFit(const QFont& font, const QString& text, double width, int minimumPixelSize);

// For tests: hears of each text the kit had to cut where the layout left no
// room for it, a text cut to fewer than three letters by
// `elidedInOwnDirection` or one that `drawWrappedText` drew past its box
// (clipped without an ellipsis), or one the style drew for a widget wider than
// its box; `where` is the widget painted, when known. Nothing is measured while
// none listens.
using TextCutListener = std::function<void(const QString& text, double width, const QWidget* where)>;
void setTextCutListener(TextCutListener listener);
[[nodiscard]] bool textCutsHeard();
void reportTextCut(const QString& text, double width, const QWidget* where = nullptr);

}  // namespace selvo::ui
