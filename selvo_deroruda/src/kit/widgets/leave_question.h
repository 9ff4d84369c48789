#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

namespace selvo::ui {

// The question itself, over `page`: true for Confirm (leave), false for
// Cancel, Escape or the barrier. Its texts follow a language change; `line`
// words what a leave loses, "The changes you made will be cancelled." when empty.
[[nodiscard]] QCoro::Task<bool> askToLeaveEdits(QWidget* page, Wording line = {});

// What the question says a leave loses, and what runs once the merchant
// chose to leave (before the page goes: work it must not go on with).
struct LeaveQuestion {
    Wording line;  // empty: "The changes you made will be cancelled."
    std::function<void()> leaving;
};

// While `hasEdits` answers true, every way out that drops the page holding
// `owner` (another location, also from a page pushed over it, the back arrow,
// the window closing, the session ending) first asks "The changes you made
// will be cancelled." (or the question's line); only Confirm goes on. An
// owner inside a dialog, sheet or side panel asks too when the merchant
// dismisses that route (Escape, the barrier, its close chip or Cancel:
// Route::requestDismiss) and before any way out of the page the route closes
// with (a push over it too); a save that closes the route asks nothing. Goes
// with `owner`; one made before it was placed asks from its first showing.
void askBeforeLeavingEdits(QWidget* owner, std::function<bool()> hasEdits, LeaveQuestion question = {});

// The same, where an edit is any field under `owner` (a line, a text box, a
// number, a tick box, a choice) holding something else than it holds now. Fields made
// later are not counted: for forms whose fields are all there once filled.
void askBeforeLeavingFieldEdits(QWidget* owner, LeaveQuestion question = {});

// What a typed field serves: the merchant's work (a record, a prompt) or
// finding what a page shows (a search box, a filter's value), which no leave
// asks about. Set on a field or on what holds such fields.
enum class FieldKind { work, finder };
void setFieldKind(QWidget* field, FieldKind kind);
[[nodiscard]] FieldKind fieldKindOf(const QWidget* field);

// A field of another kind (a picture) tells the forms around it that the
// merchant chose in it, and whether it now holds something else than it
// opened with: an edit for TypedFieldEdits until a save settles it.
void noteChosenIn(QWidget* field, bool changed = true);

// The fields of a form whose fields come step by step (a wizard's), each
// taken by `watch` as it first appears: one is an edit once the merchant
// typed, ticked or chose in it and while it holds something else than then
// (noteChosenIn for other kinds), and stays one as the merchant left it once
// the field went (a step left, a layout built anew). What the program fills
// in (a sign-in's answer, a tile's address) is none.
class TypedFieldEdits final : public QObject {
public:
    using QObject::QObject;
    // Takes the fields under `root` not taken yet, with what they hold now;
    // one taken already and not changed by the merchant counts from now.
    void watch(QWidget* root);
    // The same for the field under `root` the focus reached (and what holds it).
    void watchFocused(QWidget* root, QWidget* focused);
    [[nodiscard]] bool any() const;
    // What every field holds now is no edit (a save that keeps the form open).
    void settle();

private:
    struct Field {
        QPointer<QWidget> field;
        QVariant opened;
        bool touched = false;
        bool edited = false;  // as the merchant last left it: what counts once the field went
    };
    void take(QWidget* field);
    [[nodiscard]] static bool isEdit(const Field& f);

    std::vector<Field> m_fields;
    std::vector<QPointer<QWidget>> m_roots;  // where fields of other kinds note their choices
};

// The question of a form frame (FormDialog, FormPanel), set on `part`, a part
// of it no form sets a question on: an edit is a field under `frame` the
// merchant typed, ticked or chose in (TypedFieldEdits), taken as the frame
// first shows and, made later, as the focus first reaches it, so what the
// program fills in once an answer arrives is none. Silent while a form inside
// asks its own question, and while `saving` (if any) answers true: what was
// typed is on its way, a refusal told over the window. Returns the edits, to
// settle after a save.
TypedFieldEdits* askBeforeLeavingTypedEdits(QWidget* frame, QWidget* part, std::function<bool()> saving = {});
// The same for a frame of its own (a panel, sheet or dialog that is no form
// frame), set on `frame` itself: silent while work runs in its route (a save
// on its way, Route::setWorking). Its Cancel goes through Route::requestDismiss.
TypedFieldEdits* askBeforeLeavingTypedEdits(QWidget* frame);

// What a page holds besides its typed fields.
struct PageWork {
    std::function<bool()> held;  // the merchant's work no field shows (a choice made on a step gone)
    std::function<bool()> busy;  // work a leave stops (a run), asked with `busyQuestion`
    LeaveQuestion busyQuestion;
};
// The question of a page (a route's screen) holding the merchant's work: every
// way out that drops it (a go, a store switch, signing out, the window's
// close) asks while a field under `page` holds what the merchant typed, ticked
// or chose in it (TypedFieldEdits, fields taken as for a form frame) or
// `work.held` answers true, and goes at once otherwise. While `work.busy`
// answers true it asks `work.busyQuestion` instead: one question.
TypedFieldEdits* askBeforeLeavingTypedWork(QWidget* page, PageWork work = {});
// What was typed under `edits` is no edit once it went (a generation started):
// settles as `busy(state)` turns true on `state`'s `changed`.
template <typename State, typename Busy>
void settleOnceSent(TypedFieldEdits* edits, State* state, void (State::*changed)(), Busy busy)
{
    QObject::connect(state, changed, edits, [edits, state, busy, was = false]() mutable {
        const bool now = std::invoke(busy, state);
        if (now && !was)
            edits->settle();
        was = now;
    });
}

}  // namespace selvo::ui
