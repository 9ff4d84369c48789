#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QFontMetricsF;

namespace selvo::ui {

// `text` in quotes inside a right-to-left sentence: a right-to-left mark on
// each side gives the quotes the sentence's direction, so a Latin name keeps
// them around it, and it wraps like any other words. (An isolate split over
// two lines was laid out out of order and cut at the label's edge.)
[[nodiscard]] inline QString quotedInRightToLeft(const QString& text)
{
    const QChar mark(0x200F);
    return mark + QLatin1Char('"') + text + QLatin1Char('"') + mark;
}

// `text` for a right-to-left paragraph with each left-to-right run (Latin
// words, numbers, phones, e-mails, references, amounts) embedded left to
// right, so it keeps its own order: "0550 12 34 54" is not drawn
// "54 34 12 0550", nor "1 200 DA" "DA 200 1". A run spans the words that hold
// a Latin letter or a digit and no right-to-left letter, with the spaces and
// the neutral words ("/", "-") between them; punctuation that closes a run (a
// sentence's full stop) stays outside it, a sign that opens one ("+213",
// "#A12", "(", a path's "/") inside, and so does a closing bracket whose opening one is in
// the run ("Google (Gemini AI)" does not end in "("). Runs without a digit or
// a bracket are left as they are (letters keep their order by themselves). A text that
// already holds embeddings, overrides or isolates is returned as it is.
// (Embeddings, not isolates: Qt lays out an isolate split over two lines out
// of order.)
[[nodiscard]] QString leftToRightRunsKept(const QString& text);

// `text` for a paragraph that runs in `direction` (a label's or a painter's).
// Right to left: a text without an Arabic letter (an English error in an
// Arabic card, "42.5%", "12:30") is embedded left to right, so its full stop
// or sign stays at its end; any other reads right to left, an Arabic sentence
// opened by a Latin name ("Maystro للتوصيل") too, with its left-to-right runs
// kept. Left to right: a text whose first letter is Arabic (a fixed Arabic
// text of a French screen) is embedded right to left; a French sentence is
// returned as it is.
[[nodiscard]] QString shownInParagraph(const QString& text, Qt::LayoutDirection direction);

// `text` cut at its own end to fit `width`, with the ellipsis at that end
// whatever the paragraph's direction: a Latin name in an Arabic row reads
// "Boutique N…", not "…Boutique N"; an Arabic name in a French row keeps its
// ellipsis on its left. The result, cut or not, is embedded in the text's own
// direction (so "Sac en ..." keeps its dots at its end) with its left-to-right
// runs kept.
[[nodiscard]] QString elidedInOwnDirection(const QFontMetricsF& metrics, const QString& text, double width);

// `parts` joined by `separator` for a paragraph running in `direction`: each
// part embedded in its own direction, the whole opened by the paragraph's own
// mark, so a text view that takes its direction from the first letter still
// runs in `direction`. An Arabic wilaya and a Latin commune read
// "الجزائر, Ain Benian" in a French row and keep the comma after the wilaya
// in an Arabic one; left alone, the French row ran right to left from the
// wilaya and put the commune first. Right to left, a comma of the separator is
// the Arabic one ("الجزائر، الجزائر الوسطى"). Empty parts are left out.
[[nodiscard]] QString joinedInOwnDirections(const QStringList& parts, const QString& separator,
                                            Qt::LayoutDirection direction);

}  // namespace selvo::ui
