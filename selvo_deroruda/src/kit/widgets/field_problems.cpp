#include "selvo_deroruda/src/kit/widgets/field_problems.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>
#include <climits>
#include <map>

namespace selvo::ui {

namespace {

bool insideAlert(const QWidget* widget, const QWidget* form)
{
    for (const QWidget* at = widget; at && at != form; at = at->parentWidget())
        if (qobject_cast<const AlertCard*>(at))
            return true;
    return false;
}

QRect rectIn(const QWidget* widget, const QWidget* form)
{
    return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
}

// A multi-line field is a scroll area too; other scroll areas (lists, the
// form's own body) and read-only text are no fields.
bool isTextArea(const QWidget* widget)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

bool standsForProblemFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
        && !qobject_cast<const QLabel*>(widget)
        && (!qobject_cast<const QAbstractScrollArea*>(widget) || isTextArea(widget));
}

// The field a message speaks of: the control nearest above it, one standing
// over it first, looked for in the message's own box and then in wider ones.
QWidget* fieldOfMessage(QLabel* message, QWidget* form)
{
    const QRect at = rectIn(message, form);
    for (QWidget* scope = message->parentWidget(); scope; scope = scope->parentWidget()) {
        QWidget* best = nullptr;
        std::pair<bool, int> bestRank{false, INT_MIN};
        for (QWidget* widget : scope->findChildren<QWidget*>()) {
            if (!standsForProblemFocus(widget) || widget->isAncestorOf(message) || widget->focusProxy())
                continue;
            const QRect r = rectIn(widget, form);
            if (r.top() > at.top())
                continue;
            const std::pair<bool, int> rank{r.left() < at.right() && at.left() < r.right(), r.bottom()};
            if (rank > bestRank) {
                best = widget;
                bestRank = rank;
            }
        }
        if (best || scope == form)
            return best;
    }
    return nullptr;
}

// The messages the last failed check of a form showed, kept beside the form
// (found by its name: it has no meta-object of its own).
class LastProblems final : public QObject {
public:
    explicit LastProblems(QObject* form) : QObject(form) { setObjectName(QString::fromLatin1(kName)); }
    std::vector<QPointer<QLabel>> messages;

    static LastProblems& of(QWidget* form)
    {
        QObject* kept = form->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
        return kept ? *static_cast<LastProblems*>(kept) : *new LastProblems(form);
    }

private:
    static constexpr const char* kName = "lastFieldProblems";
};

std::vector<QLabel*> shownMessages(QWidget* form)
{
    std::vector<QLabel*> shown;
    const QRgb error = RootScope::themeOf(form).colors.error.rgb();
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || insideAlert(label, form))
            continue;
        label->ensurePolished();
        if (label->palette().color(label->foregroundRole()).rgb() == error)
            shown.push_back(label);
    }
    return shown;
}

}  // namespace

bool checkShowingFirstProblem(QWidget* form, const std::function<bool()>& check)
{
    std::map<QLabel*, QString> before;
    for (QLabel* label : shownMessages(form))
        before.emplace(label, label->text());
    LastProblems& last = LastProblems::of(form);
    if (check()) {
        last.messages.clear();
        return true;
    }
    // The check's messages: those it brought up now, and those of its last
    // failure that still show (a Save pressed again over the same problem).
    std::vector<QPointer<QLabel>> messages;
    for (QLabel* label : shownMessages(form)) {
        const auto was = before.find(label);
        const bool again = std::any_of(last.messages.begin(), last.messages.end(),
                                       [&](const QPointer<QLabel>& m) { return m == label; });
        if (was == before.end() || was->second != label->text() || again)
            messages.emplace_back(label);
    }
    last.messages = messages;

    // Positions as laid out with the messages just shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    struct Problem {
        QWidget* field;
        QWidget* message;
        QRect at;
    };
    std::vector<Problem> problems;
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (widget->isVisible() && widget->property("invalid").toBool())
            problems.push_back({widget, nullptr, rectIn(widget, form)});
    for (const QPointer<QLabel>& label : messages)
        if (label && label->isVisible())
            problems.push_back({fieldOfMessage(label, form), label, rectIn(label, form)});
    if (problems.empty())
        return false;
    const bool rtl = form->layoutDirection() == Qt::RightToLeft;
    const auto first = std::min_element(problems.begin(), problems.end(), [rtl](const Problem& a, const Problem& b) {
        if (a.at.top() != b.at.top())
            return a.at.top() < b.at.top();
        return rtl ? a.at.right() > b.at.right() : a.at.left() < b.at.left();
    });
    if (first->field)
        revealField(first->field, first->message);
    else
        revealField(first->message);
    return false;
}

void setFieldInvalid(QWidget* field, bool invalid)
{
    if (field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

void revealField(QWidget* field, QWidget* message)
{
    // The innermost area first: an outer one then brings that part of it in.
    for (QWidget* at = field->parentWidget(); at; at = at->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(at);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(field))
            continue;
        if (message && area->widget()->isAncestorOf(message))
            area->ensureWidgetVisible(message, 0, 16);
        area->ensureWidgetVisible(field, 0, 16);
    }
    if (field->focusPolicy() & Qt::TabFocus)
        field->setFocus(Qt::OtherFocusReason);
}

}  // namespace selvo::ui
