#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace selvo::ui {

QCoro::Task<bool> askToLeaveEdits(QWidget* page, Wording line)
{
    // The product editor's question, in every form that asks.
    if (line.isEmpty())
        line = [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().confirmDialog().changesYouMadeWillBeCancelled();
        };
    auto asking = askToConfirm(
        page, [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().confirmDialog().areYouSure(); },
        std::move(line),
        [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().confirmDialog().cancel(); },
        [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().confirmDialog().confirm(); });
    const bool leave = co_await std::move(asking);
    co_return leave;
}

namespace {

bool setLeaveQuestion(QWidget* owner, const std::function<bool()>& hasEdits, const LeaveQuestion& question)
{
    Navigation* navigation = Navigation::of(owner);
    if (!navigation)
        return false;
    QPointer<QWidget> page(owner);
    navigation->setLeaveCheck(owner, [page, hasEdits, question](QString) -> QCoro::Task<bool> {
        if (!page || !hasEdits())
            co_return true;
        auto asking = askToLeaveEdits(page, question.line);
        const bool leave = co_await std::move(asking);
        if (leave && page && question.leaving)
            question.leaving();
        co_return leave;
    }, Navigation::LeaveAsk::whenDropped);
    return true;
}

// Sets the question once a page made before it was placed first shows.
class LeaveQuestionAtShow final : public QObject {
public:
    LeaveQuestionAtShow(QWidget* owner, std::function<bool()> hasEdits, LeaveQuestion question)
        : QObject(owner), m_hasEdits(std::move(hasEdits)), m_question(std::move(question))
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()
            && setLeaveQuestion(static_cast<QWidget*>(watched), m_hasEdits, m_question))
            deleteLater();
        return false;
    }

private:
    std::function<bool()> m_hasEdits;
    LeaveQuestion m_question;
};

}  // namespace

void askBeforeLeavingEdits(QWidget* owner, std::function<bool()> hasEdits, LeaveQuestion question)
{
    if (!owner || !hasEdits || setLeaveQuestion(owner, hasEdits, question))
        return;
    new LeaveQuestionAtShow(owner, std::move(hasEdits), std::move(question));
}

}  // namespace selvo::ui
