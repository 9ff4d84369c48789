#pragma once

// What a merchant would see cut or misplaced in a window: labels and buttons
// narrower than their text, widgets standing out of the window, ampersands
// shown as shortcut marks, and the painted texts the kit had to cut where the
// layout left no room, the style's texts of labels and buttons among them
// (heard through `setTextCutListener`).

#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "testing/direction_marks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <set>

namespace selvo::ui::testing {

// The kit's direction marks take no room: left out of a text's description.
inline QString auditShown(QString text)
{
    return selvo::testing::withoutDirectionMarks(std::move(text)).left(80);
}

// Where `widget` sits, for a finding: its name and its named ancestors.
inline QString auditPlace(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w && names.size() < 4; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    return QStringLiteral("%1 (%2)").arg(names.join(QLatin1Char('/')), QString::fromLatin1(widget->metaObject()->className()));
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

// The faults of what `top` shows (a window, a menu), its own widgets only.
inline QStringList layoutFaults(QWidget* top)
{
    QStringList faults;
    const QRect window = top->rect();
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!auditSeen(widget) || widget->isWindow())
            continue;
        if (widget->window() != top)
            continue;
        // Other labels cut or wrap their text themselves (FittedLabel), or draw
        // it through the style (StartLabel), which reports what it cut, as it
        // does for buttons whose label the sheet narrows past their hint.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->metaObject() == &QLabel::staticMetaObject)
            auditLabel(label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            auditButton(button, faults);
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

// Collects the painted texts the kit cut for want of room while it lives.
class PaintedCuts final {
public:
    PaintedCuts()
    {
        setTextCutListener([this](const QString& text, double width, const QWidget* where) {
            m_heard.insert(QStringLiteral("painted text cut for want of room (%1 px): \"%2\"%3")
                               .arg(int(width))
                               .arg(auditShown(text), where ? QStringLiteral(" in ") + auditPlace(where) : QString()));
        });
    }
    ~PaintedCuts() { setTextCutListener({}); }
    PaintedCuts(const PaintedCuts&) = delete;
    PaintedCuts& operator=(const PaintedCuts&) = delete;

    [[nodiscard]] QStringList take()
    {
        QStringList out(m_heard.begin(), m_heard.end());
        m_heard.clear();
        return out;
    }

private:
    std::set<QString> m_heard;
};

}  // namespace selvo::ui::testing
