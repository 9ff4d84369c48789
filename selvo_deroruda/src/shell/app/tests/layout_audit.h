#pragma once

// What a merchant would see cut or misplaced in a window: labels and buttons
// narrower than their text, widgets standing out of the window, ampersands
// shown as shortcut marks, the painted texts the kit had to cut where the
// layout left no room, the style's texts of labels and buttons among them
// (heard through `setTextCutListener`), a column scrolling up and down with
// content wider than itself, and texts left in another language.

#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/shell/app/tests/audit_place.h"
#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "testing/arabic_words.h"
#include "testing/direction_marks.h"
#include "testing/painted_texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace selvo::ui::testing {

// The kit's direction marks take no room: left out of a text's description.
inline QString auditShown(QString text)
{
    return selvo::testing::withoutDirectionMarks(std::move(text)).left(80);
}

// Whether `widget` shows at least part of itself to the merchant.
inline bool auditSeen(const QWidget* widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty() && widget->width() > 1 && widget->height() > 1;
}

inline bool insideScrollArea(const QWidget* widget, const QWidget* top)
{
    for (const QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return true;
    return false;
}

// Whether the audit reads `widget`'s layout: shown, or scrolled out of sight in
// a column of `top` (what a merchant scrolls to is laid out all the same).
inline bool auditLaidOut(const QWidget* widget, const QWidget* top)
{
    return auditSeen(widget) ||
           (widget->isVisible() && widget->width() > 1 && widget->height() > 1 && insideScrollArea(widget, top));
}

inline void auditLabel(const QLabel* label, QStringList& faults)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    if (text.contains(QLatin1Char('&')) && label->buddy() && !QKeySequence::mnemonic(text).isEmpty())
        faults << QStringLiteral("shortcut mark from an ampersand: %1 \"%2\"").arg(auditPlace(label), auditShown(text));
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (rich) {
        if (label->wordWrap())
            return;
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (std::ceil(document.idealWidth()) > box.width() + 1)
            faults << QStringLiteral("text wider than its box (%1 > %2): %3 \"%4\"")
                          .arg(std::ceil(document.idealWidth()))
                          .arg(box.width())
                          .arg(auditPlace(label), auditShown(document.toPlainText()));
        return;
    }
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            faults << QStringLiteral("wrapped text taller than its box (%1 > %2): %3 \"%4\"")
                          .arg(needed)
                          .arg(label->height())
                          .arg(auditPlace(label), auditShown(text));
        return;
    }
    const QFontMetricsF metrics(label->font());
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (std::ceil(widest) - label->indent() > box.width() + 1)
        faults << QStringLiteral("text wider than its box (%1 > %2): %3 \"%4\"")
                      .arg(std::ceil(widest))
                      .arg(box.width())
                      .arg(auditPlace(label), auditShown(text));
}

inline void auditButton(const QAbstractButton* button, QStringList& faults)
{
    const QString text = button->text();
    if (text.isEmpty())
        return;
    if (!QKeySequence::mnemonic(text).isEmpty())
        faults << QStringLiteral("shortcut mark from an ampersand: %1 \"%2\"").arg(auditPlace(button), auditShown(text));
    if (const auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    const QSize hint = button->sizeHint();
    if (button->width() + 1 < hint.width())
        faults << QStringLiteral("button narrower than its text (%1 < %2): %3 \"%4\"")
                      .arg(button->width())
                      .arg(hint.width())
                      .arg(auditPlace(button), auditShown(text));
}

// What makes a scrolling column wider than its viewport: the innermost
// widget standing out past the viewport's width, for the finding.
inline QString widestIn(const QAbstractScrollArea* scroll)
{
    const auto* area = qobject_cast<const QScrollArea*>(scroll);
    QWidget* content = area ? area->widget() : nullptr;
    if (!content)
        return {};
    const int room = scroll->viewport()->width();
    const QWidget* widest = nullptr;
    int widestExtent = room;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(content))
            continue;
        const int left = w->mapTo(content, QPoint(0, 0)).x();
        // From the start edge: the right one when read from the right.
        const int extent = content->isRightToLeft() ? content->width() - left : left + w->width();
        // The innermost of those standing out as far: children come after their parents.
        if (extent > room && extent >= widestExtent) {
            widest = w;
            widestExtent = extent;
        }
    }
    return widest ? QStringLiteral(", by %1 (%2 wide, at least %3)")
                        .arg(auditPlace(widest))
                        .arg(widest->width())
                        .arg(widest->minimumSizeHint().width())
                  : QString();
}

// The faults of what `top` shows (a window, a menu), its own widgets only.
// What a finding may be about; unset: every widget.
using AuditJudged = std::function<bool(const QWidget*)>;

inline QStringList layoutFaults(QWidget* top, const AuditJudged& judged = {})
{
    QStringList faults;
    const QRect window = top->rect();
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!auditLaidOut(widget, top) || widget->isWindow() || (judged && !judged(widget)))
            continue;
        if (widget->window() != top)
            continue;
        // Other labels cut or wrap their text themselves (FittedLabel), or draw
        // it through the style (StartLabel), which reports what it cut, as it
        // does for buttons whose label the sheet narrows past their hint. A
        // WrappedLabel is a wrapped QLabel that remembers its heights.
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && (label->metaObject() == &QLabel::staticMetaObject ||
                      label->metaObject() == &WrappedLabel::staticMetaObject))
            auditLabel(label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            auditButton(button, faults);
        // A column that scrolls up and down cuts at its side what is wider than it.
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(widget);
            scroll && scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && scroll->horizontalScrollBar()->isVisible() &&
            scroll->horizontalScrollBar()->maximum() > 0 && !qobject_cast<QAbstractItemView*>(scroll) &&
            !qobject_cast<QPlainTextEdit*>(scroll) && !qobject_cast<QTextEdit*>(scroll))
            faults << QStringLiteral("wider than its scrolling column (%1 more): %2%3")
                          .arg(scroll->horizontalScrollBar()->maximum())
                          .arg(auditPlace(scroll), widestIn(scroll));
        // Out of the window: what no scroll area holds must stand inside it.
        if (!insideScrollArea(widget, top)) {
            const QRect place(widget->mapTo(top, QPoint(0, 0)), widget->size());
            if (!window.adjusted(-1, -1, 1, 1).contains(place) && place.intersects(window))
                faults << QStringLiteral("stands out of the window (%1,%2 %3x%4 in %5x%6): %7")
                              .arg(place.x())
                              .arg(place.y())
                              .arg(place.width())
                              .arg(place.height())
                              .arg(window.width())
                              .arg(window.height())
                              .arg(auditPlace(widget));
        }
    }
    if (auto* menu = qobject_cast<QMenu*>(top))
        for (QAction* action : menu->actions())
            if (!action->text().isEmpty() && !QKeySequence::mnemonic(action->text()).isEmpty())
                faults << QStringLiteral("shortcut mark from an ampersand: menu %1 \"%2\"")
                              .arg(menu->objectName(), auditShown(action->text()));
    return faults;
}

// The texts of one table: the constant ones, and those with parts filled in
// where they show (`{name}`).
struct TableTexts {
    std::set<QString> constant;
    std::set<QString> filled;
};

inline const QRegularExpression& fillMark()
{
    static const QRegularExpression mark(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_]*\\}"));
    return mark;
}

inline TableTexts tableTexts(i18n::AppLocale locale)
{
    TableTexts texts;
    const auto table = i18n::TranslationTable::embedded(locale);
    const std::vector<int>& counts = i18n::detail::groupSlotCounts();
    for (int g = 0; g < table->groupCount(); ++g)
        for (int i = 0; i < counts[std::size_t(g)]; ++i) {
            const QString text = table->group(g)[i].trimmed();
            (fillMark().match(text).hasMatch() ? texts.filled : texts.constant).insert(text);
        }
    return texts;
}

// Worth a finding: a few letters at least, outside what is filled in.
inline bool wordedEnough(QString text)
{
    text.remove(fillMark());
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) >= 4;
}

// One pattern matching a whole line that reads as any of `texts`, whatever their parts hold.
inline QRegularExpression filledPattern(const std::set<QString>& texts)
{
    QStringList branches;
    for (const QString& text : texts) {
        QString branch;
        qsizetype from = 0;
        for (auto marks = fillMark().globalMatch(text); marks.hasNext();) {
            const QRegularExpressionMatch mark = marks.next();
            branch += QRegularExpression::escape(text.mid(from, mark.capturedStart() - from)) + QStringLiteral(".*?");
            from = mark.capturedEnd();
        }
        branches << branch + QRegularExpression::escape(text.mid(from));
    }
    if (branches.isEmpty())
        return QRegularExpression(QStringLiteral("(?!)"));
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(branches.join(QLatin1Char('|'))),
                              QRegularExpression::DotMatchesEverythingOption);
}

// What the tables of the other languages hold and `shown`'s do not, worth a finding.
struct OtherLanguageTexts {
    std::set<QString> constant;
    QRegularExpression filled;  // their texts with parts filled in
    // `shown`'s own, which a line of its own may also read as.
    std::set<QString> ownConstant;
    QRegularExpression ownFilled;
    [[nodiscard]] bool holds(const QString& line) const
    {
        if (constant.count(line))
            return true;
        return filled.match(line).hasMatch() && !ownConstant.count(line) && !ownFilled.match(line).hasMatch();
    }
};

inline const OtherLanguageTexts& otherLanguageTexts(i18n::AppLocale shown)
{
    static std::map<i18n::AppLocale, OtherLanguageTexts> made;
    if (const auto found = made.find(shown); found != made.end())
        return found->second;
    const TableTexts own = tableTexts(shown);
    std::set<QString> filled;
    OtherLanguageTexts& other = made[shown];
    for (const i18n::AppLocale locale : i18n::supportedLocales()) {
        if (locale == shown)
            continue;
        const TableTexts texts = tableTexts(locale);
        for (const QString& text : texts.constant)
            if (wordedEnough(text) && !text.contains(QLatin1Char('{')) && !own.constant.count(text))
                other.constant.insert(text);
        for (const QString& text : texts.filled)
            if (wordedEnough(text) && !own.filled.count(text))
                filled.insert(text);
    }
    other.filled = filledPattern(filled);
    other.ownConstant = own.constant;
    // Not those of no words (a name and its count), which any line reads as.
    std::set<QString> ownFilled;
    std::copy_if(own.filled.begin(), own.filled.end(), std::inserter(ownFilled, ownFilled.end()), wordedEnough);
    other.ownFilled = filledPattern(ownFilled);
    return other;
}

// Calls `see(widget, text)` for every text `top` shows on its own widgets: labels, buttons,
// placeholders, choices shown, tabs, group titles, progress texts, headers and tips.
inline void forEachShownText(QWidget* top, const std::function<void(const QWidget*, const QString&)>& see,
                             const AuditJudged& judged = {})
{
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!auditSeen(widget) || widget->window() != top || (judged && !judged(widget)))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            see(label, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            see(button, button->text());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            see(edit, edit->placeholderText());
        else if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
            see(area, area->placeholderText());
        else if (auto* rich = qobject_cast<QTextEdit*>(widget))
            see(rich, rich->placeholderText());
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            see(box, box->currentText().isEmpty() ? box->placeholderText() : box->currentText());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                see(tabs, tabs->tabText(i));
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            see(group, group->title());
        else if (auto* progress = qobject_cast<QProgressBar*>(widget); progress && progress->isTextVisible())
            see(progress, progress->text());
        else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    see(header, header->model()->headerData(i, header->orientation()).toString());
        // A tip set once, as the control was made.
        if (!widget->toolTip().isEmpty())
            see(widget, widget->toolTip());
    }
}

// Calls `see(widget, line)` for every line of text a widget under `top` paints itself that
// forEachShownText cannot read: a list's delegate, a painted card or chip, a button's own
// drawing. Typed texts (fields, text areas) and the widgets whose texts it reads are left out.
inline void forEachPaintedText(QWidget* top, const std::function<void(const QWidget*, const QString&)>& see,
                               const AuditJudged& judged = {})
{
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!auditSeen(widget) || widget->window() != top || (judged && !judged(widget)))
            continue;
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QTabBar*>(widget) || qobject_cast<QGroupBox*>(widget) || qobject_cast<QProgressBar*>(widget) ||
            qobject_cast<QHeaderView*>(widget) || qobject_cast<QAbstractScrollArea*>(widget))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
            continue;
        const QWidget* parent = widget->parentWidget();
        if (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent))
            continue;  // a text area's viewport paints what was typed
        for (const QString& line : selvo::testing::paintedLinesOf(widget))
            see(widget, line);
    }
}

// The texts `top` shows (labels, buttons, placeholders, choices shown, tabs, tips, headers) that are
// another language's: a view that wrote its texts once and missed the language change.
// Arabic letters outside Arabic are the data's only: a text holding an Arabic word that
// `dataWords` lacks (what the server and the places table gave) is one the code set.
// Without `dataWords`, texts in Arabic letters are left out.
// `visit` walks the texts (forEachShownText, or forEachPaintedText for the painted ones).
using ShownTextsVisit = void (*)(QWidget*, const std::function<void(const QWidget*, const QString&)>&, const AuditJudged&);
inline QStringList otherLanguageFaults(QWidget* top, i18n::AppLocale shown,
                                       const std::set<std::string>* dataWords = nullptr, const AuditJudged& judged = {},
                                       ShownTextsVisit visit = forEachShownText)
{
    const OtherLanguageTexts& other = otherLanguageTexts(shown);
    const bool arabicShown = shown == *i18n::localeFromCode(QStringLiteral("ar"));
    QStringList faults;
    const auto check = [&](const QWidget* widget, const QString& text) {
        const QString plain = selvo::testing::withoutDirectionMarks(text).trimmed();
        if (std::any_of(plain.begin(), plain.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; })) {
            if (arabicShown || !dataWords)
                return;
            for (const std::string& word : selvo::testing::arabicWords(plain.toStdString()))
                if (!dataWords->count(word)) {
                    faults << QStringLiteral("Arabic text the code set: %1 \"%2\"").arg(auditPlace(widget), auditShown(plain));
                    return;
                }
            return;
        }
        QStringList parts{plain};
        // A text of several lines, each one of the tables'.
        if (plain.contains(QLatin1Char('\n')))
            for (const QString& line : plain.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                parts << line.trimmed();
        // A caption before its value: "Shipping: 400".
        for (const QString& mark : {QStringLiteral(" : "), QStringLiteral(": ")})
            if (plain.contains(mark))
                parts << plain.section(mark, 0, 0).trimmed();
        for (const QString& part : parts)
            if (other.holds(part)) {
                faults << QStringLiteral("text of another language: %1 \"%2\"").arg(auditPlace(widget), auditShown(plain));
                return;
            }
    };
    visit(top, check, judged);
    return faults;
}

// Why the merchant cannot see `control` in `window`, or nothing when they can:
// hidden, of no size, faded out, out of the window or clipped by a parent
// (a scroll area's viewport among them), or under another widget.
inline QString unseenReason(const QWidget* control, const QWidget* window)
{
    if (!control->isVisible())
        return QStringLiteral("hidden");
    if (control->width() <= 1 || control->height() <= 1)
        return QStringLiteral("of no size (%1x%2)").arg(control->width()).arg(control->height());
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
            effect && effect->isEnabled() && effect->opacity() < 0.05)
            return QStringLiteral("faded out with %1").arg(auditPlace(w));
    QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
    for (const QWidget* a = control->parentWidget(); a; a = a->parentWidget()) {
        shown &= QRect(a->mapTo(window, QPoint(0, 0)), a->size());
        if (shown.isEmpty())
            return a == window ? QStringLiteral("out of the window") : QStringLiteral("clipped by %1").arg(auditPlace(a));
        if (a == window)
            break;
    }
    // Under another widget where it shows: none of a few points of its shown part reaches it.
    const auto reaches = [control](const QWidget* w) {
        return !w || w == control || control->isAncestorOf(w) || w->isAncestorOf(control);
    };
    const QRect inner = shown.adjusted(shown.width() / 4, shown.height() / 4, -shown.width() / 4, -shown.height() / 4);
    const QWidget* over = nullptr;
    for (const QPoint point : {shown.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        const QWidget* top = window->childAt(point);
        if (reaches(top))
            return {};
        over = top;
    }
    return QStringLiteral("under %1").arg(auditPlace(over));
}

// The layout that holds `widget` itself (its parent's, or one nested in it).
inline const QLayout* holdingLayout(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent || !parent->layout())
        return nullptr;
    const std::function<const QLayout*(const QLayout*)> find = [&](const QLayout* layout) -> const QLayout* {
        if (layout->indexOf(const_cast<QWidget*>(widget)) >= 0)
            return layout;
        for (int i = 0; i < layout->count(); ++i)
            if (const QLayout* inner = layout->itemAt(i)->layout())
                if (const QLayout* found = find(inner))
                    return found;
        return nullptr;
    };
    return find(parent->layout());
}

// The layout items holding `widget` below `part`, each with its layout and its
// place in the window: what tells the columns it stands in.
struct LayoutCell {
    const QLayout* layout;
    const QLayoutItem* item;
    QRect rect;
};

inline std::vector<LayoutCell> layoutCells(const QWidget* widget, const QWidget* part)
{
    std::vector<LayoutCell> cells;
    const std::function<bool(const QLayout*, const QWidget*)> find = [&](const QLayout* layout, const QWidget* child) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() != child && !item->layout())
                continue;
            const QWidget* parent = layout->parentWidget();
            cells.push_back({layout, item, QRect(parent->mapTo(widget->window(), item->geometry().topLeft()),
                                                 item->geometry().size())});
            if (item->widget() == child || find(item->layout(), child))
                return true;
            cells.pop_back();
        }
        return false;
    };
    for (const QWidget* child = widget; child && child != part && part->isAncestorOf(child); child = child->parentWidget())
        if (const QWidget* parent = child->parentWidget(); parent && parent->layout())
            find(parent->layout(), child);
    return cells;
}

// Two cells of one layout standing side by side.
inline bool besideEachOther(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom() && (a.left() > b.right() || b.left() > a.right());
}

// What Tab does from `start`, walking at most `bound` stops or until it comes
// back round. Each finding is one line: a stop the merchant cannot see
// ("unseen"), a Tab that moves nothing ("stuck") or takes the focus out of
// the window ("leaves"), and two stops of one layout's row walked against
// the reading direction ("order"), and a Tab back into a column of `part`'s
// it had left for the one beside it ("column": two columns read row by row
// across both). A view that walks its own rows with Tab
// (a list, a canvas) keeps the focus for a few presses; one that keeps it
// for ever, a text box taking Tab as a character, is stuck. `press` sends one
// Tab and lets it settle.
struct TabWalkFinding {
    QString kind;
    QString text;
};

inline std::vector<TabWalkFinding> tabWalkFindings(QWidget* window, QWidget* part, QWidget* start,
                                                   const std::function<void()>& press, int bound = 60)
{
    constexpr int kRowsWalked = 40;
    std::vector<TabWalkFinding> found;
    const auto place = [](const QWidget* w) { return w ? auditPlace(w) : QStringLiteral("nothing"); };
    const auto centre = [window](const QWidget* w) { return w->mapTo(window, w->rect().center()); };
    // The only stop of what holds the focus (a dialog with one button) takes Tab back.
    const auto alone = [window](const QWidget* w) {
        const QWidget* holder = window;
        for (const QWidget* a = w; a && a != window; a = a->parentWidget())
            if (a->inherits("selvo::ui::Route"))
                holder = a;
        const QList<QWidget*> all = holder->findChildren<QWidget*>();
        return std::count_if(all.begin(), all.end(), [w](const QWidget* o) {
                   return o != w && o->window() == w->window() && o->isVisible() && o->isEnabled() &&
                          (o->focusPolicy() & Qt::TabFocus) && !o->focusProxy();
               }) == 0;
    };
    QList<QPointer<QWidget>> walked{start};
    QSet<const QLayoutItem*> columnsLeft;  // columns of `part` Tab went out of into the one beside
    QPointer<QWidget> from = start;
    int staying = 0;
    for (int i = 0; i < bound && from;) {
        // A text box that takes Tab as a character would be typed into.
        const auto* plain = qobject_cast<const QPlainTextEdit*>(from.data());
        const auto* rich = qobject_cast<const QTextEdit*>(from.data());
        if ((plain && !plain->isReadOnly() && !plain->tabChangesFocus()) ||
            (rich && !rich->isReadOnly() && !rich->tabChangesFocus())) {
            found.push_back({QStringLiteral("stuck"), QStringLiteral("Tab types into %1").arg(place(from))});
            break;
        }
        press();
        QWidget* to = QApplication::focusWidget();
        if (!to || to->window() != window) {
            found.push_back({QStringLiteral("leaves"),
                             QStringLiteral("Tab from %1 leaves the window (to %2)").arg(place(from), place(to))});
            break;
        }
        if (to == from) {
            if (alone(to))
                break;
            if (++staying < kRowsWalked)
                continue;
            found.push_back({QStringLiteral("stuck"), QStringLiteral("Tab stays on %1").arg(place(to))});
            break;
        }
        staying = 0;
        ++i;
        if (const QString why = unseenReason(to, window); !why.isEmpty())
            found.push_back({QStringLiteral("unseen"), QStringLiteral("Tab stops on %1, %2").arg(place(to), why)});
        // Come round to the first stop: the end of the walk, whatever the row.
        // A stop rebuilt as Tab left it (a list's rows loading more) has no row to compare.
        const QLayout* layout = to == start || !from ? nullptr : holdingLayout(to);
        if (layout && layout == holdingLayout(from) && from->isVisible() && to->isVisible()) {
            const QPoint a = centre(from), b = centre(to);
            const bool rtl = layout->parentWidget() && layout->parentWidget()->layoutDirection() == Qt::RightToLeft;
            if (std::abs(a.y() - b.y()) <= 3 && (rtl ? b.x() > a.x() : b.x() < a.x()))
                found.push_back({QStringLiteral("order"),
                                 QStringLiteral("Tab from %1 goes back against the reading to %2").arg(place(from), place(to))});
        }
        if (walked.contains(to))
            break;
        if (from && from->isVisible() && to->isVisible()) {
            const std::vector<LayoutCell> was = layoutCells(from, part), is = layoutCells(to, part);
            for (const LayoutCell& a : was)
                for (const LayoutCell& b : is)
                    if (a.layout == b.layout && a.item != b.item && besideEachOther(a.rect, b.rect))
                        columnsLeft.insert(a.item);
            for (const LayoutCell& b : is)
                if (columnsLeft.contains(b.item) &&
                    std::none_of(was.begin(), was.end(), [&b](const LayoutCell& a) { return a.item == b.item; })) {
                    found.push_back({QStringLiteral("column"),
                                     QStringLiteral("Tab from %1 goes back into the column beside it, to %2, before the end of its own")
                                         .arg(place(from), place(to))});
                    break;
                }
        }
        walked << to;
        from = to;
    }
    return found;
}

// Collects the painted texts the kit cut for want of room while it lives.
class PaintedCuts final {
public:
    PaintedCuts()
    {
        setTextCutListener([this](const QString& text, double width, const QWidget* where) {
            m_heard.emplace(QStringLiteral("painted text cut for want of room (%1 px): \"%2\"%3")
                                .arg(int(width))
                                .arg(auditShown(text), where ? QStringLiteral(" in ") + auditPlace(where) : QString()),
                            QPointer<const QWidget>(where));
        });
    }
    ~PaintedCuts() { setTextCutListener({}); }
    PaintedCuts(const PaintedCuts&) = delete;
    PaintedCuts& operator=(const PaintedCuts&) = delete;

    // What was heard (of `judged` widgets only, when given; a cut of no widget
    // or of one gone is then none of theirs).
    [[nodiscard]] QStringList take(const AuditJudged& judged = {})
    {
        QStringList out;
        for (const auto& [text, where] : m_heard)
            if (!judged || (where && judged(where)))
                out << text;
        m_heard.clear();
        return out;
    }

private:
    std::map<QString, QPointer<const QWidget>> m_heard;
};

}  // namespace selvo::ui::testing
