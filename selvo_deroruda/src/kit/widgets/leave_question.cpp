#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace selvo::ui {

namespace {

// The product editor's question, in every form that asks.
QString changesWillBeCancelled(const i18n::Translations& t)
{
    return t.merchantStoreProductsCreateView().confirmDialog().changesYouMadeWillBeCancelled();
}

}  // namespace

QCoro::Task<bool> askToLeaveEdits(QWidget* page, Wording line)
{
    if (line.isEmpty())
        line = changesWillBeCancelled;
    auto asking = askToConfirm(
        page, [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().confirmDialog().areYouSure(); },
        std::move(line),
        [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().confirmDialog().cancel(); },
        [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().confirmDialog().confirm(); });
    const bool leave = co_await std::move(asking);
    co_return leave;
}

namespace {

// The one question of an owner, asked by its page's leave check and by the
// route it stands in when the merchant dismisses that route.
QCoro::Task<bool> askIfEdited(QPointer<QWidget> owner, std::function<bool()> hasEdits, LeaveQuestion question)
{
    if (!owner || !hasEdits())
        co_return true;
    auto asking = askToLeaveEdits(owner, question.line);
    const bool leave = co_await std::move(asking);
    if (leave && owner && question.leaving)
        question.leaving();
    co_return leave;
}

// Sets the question on the navigation and on the route holding the owner:
// at once where it stands already, else at its first showing (a form is
// often made before its page or its route places it).
class LeaveQuestionWatch final : public QObject {
public:
    LeaveQuestionWatch(QWidget* owner, std::function<bool()> hasEdits, LeaveQuestion question)
        : QObject(owner), m_owner(owner), m_hasEdits(std::move(hasEdits)), m_question(std::move(question))
    {
        owner->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_owner)
            place();
        return false;
    }

private:
    void place()
    {
        QPointer<QWidget> owner(m_owner);
        const auto check = [owner, hasEdits = m_hasEdits, question = m_question] {
            return askIfEdited(owner, hasEdits, question);
        };
        if (Navigation* navigation = Navigation::of(m_owner); navigation && navigation != m_navigation) {
            m_navigation = navigation;
            navigation->setLeaveCheck(m_owner, [check](QString) { return check(); },
                                      Navigation::LeaveAsk::whenDropped);
        }
        if (Route* route = Route::of(m_owner); route && route != m_route) {
            m_route = route;
            route->setDismissCheck(m_owner, check);
        }
    }

    QWidget* m_owner;
    std::function<bool()> m_hasEdits;
    LeaveQuestion m_question;
    QPointer<Navigation> m_navigation;
    QPointer<Route> m_route;
};

// What a field holds, compared for an edit.
QVariant fieldValue(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* box = qobject_cast<const QCheckBox*>(field))
        return int(box->checkState());
    if (const auto* choice = qobject_cast<const QComboBox*>(field))
        return choice->currentIndex();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field))
        return text->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return rich->toHtml();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    return {};
}

}  // namespace

void askBeforeLeavingFieldEdits(QWidget* owner, LeaveQuestion question)
{
    if (!owner)
        return;
    std::vector<std::pair<QPointer<QWidget>, QVariant>> opened;
    for (QWidget* field : owner->findChildren<QWidget*>())
        if (QVariant value = fieldValue(field); value.isValid())
            opened.emplace_back(field, std::move(value));
    askBeforeLeavingEdits(owner, [opened = std::move(opened)] {
        for (const auto& [field, value] : opened)
            if (field && fieldValue(field) != value)
                return true;
        return false;
    }, std::move(question));
}

namespace {

const char* const fieldKindProperty = "selvoFieldKind";
}  // namespace

void setFieldKind(QWidget* field, FieldKind kind)
{
    if (field)
        field->setProperty(fieldKindProperty, int(kind));
}

FieldKind fieldKindOf(const QWidget* field)
{
    for (const QWidget* w = field; w; w = w->parentWidget())
        if (const QVariant kind = w->property(fieldKindProperty); kind.isValid())
            return FieldKind(kind.toInt());
    return FieldKind::work;
}

namespace {

const char* const chosenInProperty = "chosenInByMerchant";
}  // namespace

void noteChosenIn(QWidget* field, bool changed)
{
    if (field)
        field->setProperty(chosenInProperty, changed);
}

namespace {

// Changes a field shows while it holds the focus: the merchant's own.
template <typename Input, typename Signal, typename Touched>
void connectWhileFocused(Input* field, Signal signal, const QObject* context, Touched touched)
{
    QObject::connect(field, signal, context, [field, touched] {
        if (field->hasFocus())
            touched();
    });
}

// A text box the program filled or cleared since (setPlainText, clear): that
// drops the undo history typing builds, so what it holds is none of the merchant's.
bool setAnewByTheProgram(const QWidget* field)
{
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field))
        return !text->document()->isUndoAvailable();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return !rich->document()->isUndoAvailable();
    return false;
}

}  // namespace

void TypedFieldEdits::watch(QWidget* root)
{
    if (!root)
        return;
    if (std::find(m_roots.begin(), m_roots.end(), root) == m_roots.end())
        m_roots.emplace_back(root);
    for (QWidget* field : root->findChildren<QWidget*>())
        take(field);
}

void TypedFieldEdits::watchFocused(QWidget* root, QWidget* focused)
{
    // The field and what holds it (a spin box around its line): no walk of the
    // whole tree, which may be going down child by child as the focus moves.
    for (QWidget* field = focused; field && field != root; field = field->parentWidget())
        take(field);
}

void TypedFieldEdits::take(QWidget* field)
{
    QVariant value = fieldValue(field);
    if (!value.isValid() || fieldKindOf(field) == FieldKind::finder)
        return;
    if (auto taken = std::find_if(m_fields.begin(), m_fields.end(), [field](const Field& f) { return f.field == field; });
        taken != m_fields.end()) {
        if (!taken->touched)
            taken->opened = std::move(value);
        return;
    }
    // Fields gone with nothing of the merchant's in them count no more.
    std::erase_if(m_fields, [](const Field& f) { return !f.field && !f.edited; });
    m_fields.push_back({field, std::move(value)});
    // What the merchant did is judged as it happens: the field may go later
    // (a step left, a layout rebuilt) while its work stays with the page.
    const auto touched = [this, field] {
        for (Field& f : m_fields)
            if (f.field == field) {
                f.touched = true;
                f.edited = isEdit(f);
            }
    };
    if (auto* line = qobject_cast<QLineEdit*>(field))
        connect(line, &QLineEdit::textEdited, this, touched);
    else if (auto* box = qobject_cast<QCheckBox*>(field))
        connect(box, &QCheckBox::clicked, this, touched);
    else if (auto* choice = qobject_cast<QComboBox*>(field))
        connect(choice, &QComboBox::activated, this, touched);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        // Typed or pasted: a text box changes under the merchant's hands only while it has the focus.
        connectWhileFocused(text, &QPlainTextEdit::textChanged, this, touched);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        connectWhileFocused(rich, &QTextEdit::textChanged, this, touched);
    // A spin box's arrows, keys and wheel give it the focus first.
    else if (auto* spin = qobject_cast<QSpinBox*>(field))
        connectWhileFocused(spin, &QSpinBox::textChanged, this, touched);
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(field))
        connectWhileFocused(real, &QDoubleSpinBox::textChanged, this, touched);
    else if (auto* when = qobject_cast<QDateTimeEdit*>(field))
        connectWhileFocused(when, &QDateTimeEdit::dateTimeChanged, this, touched);
}

bool TypedFieldEdits::isEdit(const Field& f)
{
    return f.touched && f.field && !setAnewByTheProgram(f.field) && fieldValue(f.field) != f.opened;
}

bool TypedFieldEdits::any() const
{
    if (std::any_of(m_fields.begin(), m_fields.end(), [](const Field& f) { return f.field ? isEdit(f) : f.edited; }))
        return true;
    for (const QPointer<QWidget>& root : m_roots)
        if (root)
            for (const QWidget* field : root->findChildren<QWidget*>())
                if (field->property(chosenInProperty).toBool())
                    return true;
    return false;
}

void TypedFieldEdits::settle()
{
    for (Field& f : m_fields) {
        f.touched = false;
        f.edited = false;
        if (f.field)
            f.opened = fieldValue(f.field);
    }
    for (const QPointer<QWidget>& root : m_roots)
        if (root)
            for (QWidget* field : root->findChildren<QWidget*>())
                if (field->property(chosenInProperty).isValid())
                    field->setProperty(chosenInProperty, false);
}

namespace {

// The fields under `frame`, taken as it first shows and, made later, as the focus first reaches them.
TypedFieldEdits* watchTypedFields(QWidget* frame, QWidget* part)
{
    auto* edits = new TypedFieldEdits(part);
    edits->watch(frame);
    // A field made later is taken before the merchant can type in it: the focus comes first.
    QObject::connect(qApp, &QApplication::focusChanged, edits, [frame, edits](QWidget*, QWidget* now) {
        if (now && frame->isAncestorOf(now))
            edits->watchFocused(frame, now);
    });
    return edits;
}

}  // namespace

TypedFieldEdits* askBeforeLeavingTypedEdits(QWidget* frame, QWidget* part, std::function<bool()> saving)
{
    TypedFieldEdits* edits = watchTypedFields(frame, part);
    QPointer<QWidget> owner(part);
    askBeforeLeavingEdits(part, [owner, edits, saving = std::move(saving)] {
        const Route* route = owner ? Route::of(owner) : nullptr;
        return route && !route->hasDismissCheckBesides(owner) && !(saving && saving()) && edits->any();
    });
    return edits;
}

TypedFieldEdits* askBeforeLeavingTypedEdits(QWidget* frame)
{
    QPointer<QWidget> at(frame);
    return askBeforeLeavingTypedEdits(frame, frame, [at] {
        const Route* route = at ? Route::of(at) : nullptr;
        return route && route->isWorking();
    });
}

TypedFieldEdits* askBeforeLeavingTypedWork(QWidget* page, PageWork work)
{
    TypedFieldEdits* edits = watchTypedFields(page, page);
    const auto busy = [running = std::move(work.busy)] { return running && running(); };
    LeaveQuestion question{.line = [busy, line = work.busyQuestion.line](const i18n::Translations& t) {
                               return busy() && !line.isEmpty() ? line.in(t) : changesWillBeCancelled(t);
                           },
                           .leaving = std::move(work.busyQuestion.leaving)};
    askBeforeLeavingEdits(page, [busy, held = std::move(work.held), edits] {
        return busy() || (held && held()) || edits->any();
    }, std::move(question));
    return edits;
}

void askBeforeLeavingEdits(QWidget* owner, std::function<bool()> hasEdits, LeaveQuestion question)
{
    if (owner && hasEdits)
        new LeaveQuestionWatch(owner, std::move(hasEdits), std::move(question));
}

}  // namespace selvo::ui
