#pragma once

// What the merchant types on a page and then leaves it with: each shown field
// of the page's work (not a search box or a filter's value, by the kit's
// field kinds) typed in, then a go elsewhere; the merchant is asked, or the
// text is there again on coming back. Left untouched, the page goes unasked.

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/audit_place.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <functional>

namespace selvo::ui::testing {

// A text field of the screen the merchant types in: a line, or a text box that is not read only.
inline bool isTypedField(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    // A spin box's or a combo box's own line follows their value.
    return isTextField(w) && !qobject_cast<const QAbstractSpinBox*>(w) &&
           !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

// One of the merchant's work (no search box, no filter's value) the merchant can type in now.
inline bool isWorkField(const QWidget* w)
{
    return isTypedField(w) && w->isVisible() && w->isEnabled() && fieldKindOf(w) == FieldKind::work;
}

inline QString typedText(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->toPlainText();
    return {};
}

inline void setTypedText(QWidget* w, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(text);
    else if (auto* box = qobject_cast<QTextEdit*>(w))
        box->setPlainText(text);
}

// What the merchant types after what a field holds (a completer's list closed).
inline void typeAtTheEnd(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, QStringLiteral("Tap 42"));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// The question before a leave, once shown: its answer `name` clicked.
inline bool answerLeaveQuestion(const char* name)
{
    Router* router = AppFixture::application->router();
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    QAbstractButton* answer = nullptr;
    waitUntil([&] {
        answer = host->routes().isEmpty() ? nullptr
                                          : host->routes().back()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return answer && answer->isVisible();
    }, 3000);
    if (!answer)
        return false;
    answer->click();
    return waitUntil([&] { return !router->isAskingToLeave(); }, 5000);
}

// The findings on the page shown at `shown`, in the language in use; `away`
// is where the goes lead.
inline QStringList typedWorkLeaveFaults(const QString& shown, const QString& away)
{
    QStringList faults;
    Router* router = AppFixture::application->router();
    const auto goTo = [&](const QString& location) {
        router->go(location);
        waitUntil([&] { return router->isAskingToLeave() || (router->location() == location && !router->isResolving()); },
                  15000);
    };
    const auto back = [&] {
        goTo(shown);
        if (router->isAskingToLeave())
            answerLeaveQuestion("confirmAccept");
        waitUntil([&] { return router->location() == shown && !router->isResolving(); }, 15000);
        settle(300, 4000);
        closeWhatOpened(0, shown);
    };

    // Built anew and left alone: what the program filled in is no work.
    closeWhatOpened(0, shown);
    goTo(away);
    if (router->isAskingToLeave())
        answerLeaveQuestion("confirmAccept");  // what was done on it before
    back();
    goTo(away);
    if (router->isAskingToLeave()) {
        faults << QStringLiteral("asked with nothing typed");
        answerLeaveQuestion("confirmAccept");
    }
    back();
    if (router->location() != shown)
        return faults << QStringLiteral("not shown again");

    struct Field {
        QString name;
        QString place;
    };
    QList<Field> fields;
    if (QWidget* page = router->currentScreen())
        for (QWidget* w : controlsInReadingOrder(page))
            if (isWorkField(w) && !w->objectName().isEmpty())
                fields.push_back({w->objectName(), auditPlace(w)});
    if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
        std::printf("leave audit: %d fields of the page's work on %s\n", int(fields.size()), qPrintable(shown));
    const auto now = [&](const Field& f) -> QWidget* {
        QWidget* page = router->currentScreen();
        for (QWidget* w : page ? page->findChildren<QWidget*>(f.name) : QList<QWidget*>{})
            if (isWorkField(w) && auditPlace(w) == f.place)
                return w;
        return nullptr;
    };
    for (const Field& f : fields) {
        QPointer<QWidget> w = now(f);
        if (!w)
            continue;  // typing in an earlier one took it away
        AppFixture::window->activateWindow();
        w->setFocus(Qt::MouseFocusReason);
        if (!waitUntil([&] { return w && QApplication::focusWidget() == w; }, 2000))
            continue;
        const QString before = typedText(w);
        typeAtTheEnd(w);
        if (!w || typedText(w) == before)
            continue;  // it takes no such text
        const QString typed = typedText(w);
        settle(200, 3000);
        goTo(away);
        if (router->isAskingToLeave()) {
            answerLeaveQuestion("confirmCancel");
            if (router->location() != shown || !w || typedText(w) != typed)
                faults << QStringLiteral("typed in %1, the question's Cancel lost it").arg(f.place);
            if (w)
                setTypedText(w, before);
            settle(200, 3000);
            if (router->location() != shown)
                back();
            continue;
        }
        back();
        QWidget* again = now(f);
        if (!again || typedText(again) != typed)
            faults << QStringLiteral("typed in %1, dropped by a go unasked").arg(f.place);
        else
            setTypedText(again, before);
        settle(200, 3000);
    }
    return faults;
}

}  // namespace selvo::ui::testing
