#pragma once

// What a sweep checks on what the window shows: a page or what is open over it
// (a dialog, a sheet, a panel, a pop-up menu). Its layout in the window and its
// pop-up, its texts after a language switch, Tab from its first stop in
// reading order, and Escape on what a control opened. Shared by the route
// sweep (every_route_test.cpp) and the dialog sweep (dialog_sweep.h).

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/layout_audit.h"
#include "selvo_deroruda/src/shell/app/tests/window_motion.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace selvo::ui::testing {

using selvo::testing::waitUntil;

// Layout findings known, not mended yet or meant so, by the text of the
// finding: left out of the audit's verdict (and printed), with the reason.
inline const std::map<QString, const char*> kKnownLayoutFaults = {
    // Painted texts meant so, in both sweeps.
    {QStringLiteral("/orderRows (QWidget) \"\u0642\u0628\u0644 "),
     "the orders list's Date cell tells an order's age in Arabic in every language (orders_list/README.md)"},
    {QStringLiteral("languageMenuRow_ar (QWidget)"), "the language menu names Arabic in Arabic"},
    {QStringLiteral("mobileLanguageRow_ar (selvo::ui::MenuRow)"), "the language menu names Arabic in Arabic"},
    {QStringLiteral("languagesSheet/settingsSearchableList/settingsSearchableRows (QWidget) \""),
     "the store's languages are named in their own tongue, their English name under it"},
    {QStringLiteral("settingsSearchableRows (QWidget) \"English\""), "English, named in its own tongue among the store's languages"},
};

// The kinds of Tab walk findings that fail the audit (tabWalkFindings); the
// others are printed with the route.
inline const std::set<QString> kTabWalkFaults = {QStringLiteral("unseen"), QStringLiteral("stuck"), QStringLiteral("leaves"),
                                          QStringLiteral("order"), QStringLiteral("column")};

// Texts of another language's table shown on purpose, by the text of the
// finding: names that come with the data.
inline const std::map<QString, const char*> kOtherLanguageData = {
    {QStringLiteral("/catalogueGroupTitle ("), "the template schema's category names"},
    {QStringLiteral("/duplicatePage-"), "the template schema's page names"},
    {QStringLiteral("componentLibraryPanel/builtInTab/builtInBody/builtInCard-"), "the template schema's component names"},
    {QStringLiteral("(QLabel) \"Express\""), "the name of a demo shipping price and method"},
    {QStringLiteral("orderItemEditDialog (QLabel) \"Couleur\""), "the name of a demo product's variant option"},
    {QStringLiteral("/variantLevelName ("), "a variant level's name, as the merchant wrote it"},
    {QStringLiteral("/shippingMethodPanel/method-"), "the store's shipping methods' names (a demo one in French)"},
    {QStringLiteral("/pixelRowTitle ("), "a pixel's name, as the merchant wrote it (the demo's in French)"},
};

// Screens whose texts are still fixed Arabic in every language, by a part of
// the finding's place: printed, not failed, until their texts are in the tables.
inline const std::map<QString, const char*> kKnownArabicScreens = {
    {QStringLiteral("importToolsHeading"), "the import tools' heading, Arabic in every language by design"},
    {QStringLiteral("paymentMethodDialog/wizardStep"), "the wallet top-up's steps, fixed Arabic but for Cancel, by design"},
    // The YouCan import's question closes the Arabic way in every language, by design.
    {QStringLiteral("iconDialog/confirmQuestion (QLabel) \"Are you sure you want to import "), "the YouCan import question"},
    {QStringLiteral("iconDialog/confirmQuestion (QLabel) \"\u00CAtes-vous s\u00FBr de vouloir importer "), "the YouCan import question"},
};

// Tab walk findings known and not mended yet, by the text of the finding.
inline const std::map<QString, const char*> kKnownTabWalkFaults = {};

// The reason a finding is known and left, when `text` holds one of `known`'s
// keys (a part of a finding's text), else null.
inline const char* knownReason(const std::map<QString, const char*>& known, const QString& text)
{
    const auto found = std::find_if(known.begin(), known.end(), [&](const auto& k) { return text.contains(k.first); });
    return found != known.end() ? found->second : nullptr;
}

// The Arabic words a screen may show in any language: those data carried between
// the application and the server, and the wilayas' names of the places table.
inline const std::set<std::string>& dataWords()
{
    static std::set<std::string> words = [] {
        std::set<std::string> places;
        for (const StateRecord& state : getAllStates(AlgeriaScript::arabic))
            for (std::string& word : selvo::testing::arabicWords(state.name.toStdString()))
                places.insert(std::move(word));
        return places;
    }();
    static std::size_t seen = 0;
    for (std::string& word : AppFixture::server->dataWordsFrom(seen)) {
        ++seen;
        words.insert(std::move(word));
    }
    return words;
}

// The parts of the window language's own table texts between their parameters, a few letters each.
inline const std::vector<QString>& ownTextParts(i18n::AppLocale shown)
{
    static std::map<i18n::AppLocale, std::vector<QString>> made;
    if (const auto found = made.find(shown); found != made.end())
        return found->second;
    // A parameter, a list's "|", or a plural form's "other=".
    static const QRegularExpression parameter(
        QStringLiteral("\\{[^}]*\\}|\\|(?:(?:zero|one|two|few|many|other)=)?|^(?:zero|one|two|few|many|other)="));
    std::set<QString> parts;
    const auto table = i18n::TranslationTable::embedded(shown);
    const std::vector<int>& counts = i18n::detail::groupSlotCounts();
    for (int g = 0; g < table->groupCount(); ++g)
        for (int i = 0; i < counts[std::size_t(g)]; ++i)
            for (const QString& part : table->group(g)[i].split(parameter, Qt::SkipEmptyParts)) {
                const QString trimmed = part.trimmed();
                if (std::count_if(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isLetter(); }) >= 4)
                    parts.insert(trimmed);
            }
    return made[shown] = std::vector<QString>(parts.begin(), parts.end());
}

// The first Arabic mark in `text` that belongs to no Arabic text around it: a "؟", "،" or
// "؛", or a lone Arabic letter, with a Latin letter the nearest on one side (a French
// question closed the Arabic way). A mark between Arabic words is the data's. Empty if none.
inline QString strayArabicMark(const QString& text)
{
    const auto arabicLetter = [&](qsizetype at) {
        return at >= 0 && at < text.size() && text[at].isLetter() && text[at].script() == QChar::Script_Arabic;
    };
    const auto punctuation = [](QChar c) { return c == QChar(0x060C) || c == QChar(0x061B) || c == QChar(0x061F); };
    // The next place from `from` by `step` that is no vowel mark; the nearest letter so, Latin or not.
    const auto beyondMarks = [&](qsizetype from, int step) {
        while (from >= 0 && from < text.size() && text[from].category() == QChar::Mark_NonSpacing)
            from += step;
        return from;
    };
    const auto latinNearest = [&](qsizetype from, int step) {
        for (qsizetype j = from; j >= 0 && j < text.size(); j += step)
            if (text[j].isLetter())
                return text[j].script() != QChar::Script_Arabic;
        return false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lone = arabicLetter(i) && !arabicLetter(beyondMarks(i - 1, -1)) && !arabicLetter(beyondMarks(i + 1, 1));
        if ((punctuation(text[i]) || lone) && (latinNearest(i - 1, -1) || latinNearest(i + 1, 1)))
            return QString(text[i]);
    }
    return {};
}

// Arabic marks on a French or English screen inside a text of its own tables: the code
// closed or joined a worded text the Arabic way.
inline QStringList strayArabicShown(QWidget* top, i18n::AppLocale shown, const AuditJudged& judged = {},
                                    ShownTextsVisit visit = forEachShownText)
{
    QStringList faults;
    if (shown == *i18n::localeFromCode(QStringLiteral("ar")))
        return faults;
    visit(top, [&](const QWidget* widget, const QString& text) {
        const QString plain = selvo::testing::withoutDirectionMarks(text).trimmed();
        const QString mark = strayArabicMark(plain);
        if (mark.isEmpty())
            return;
        const std::vector<QString>& own = ownTextParts(shown);
        if (std::any_of(own.begin(), own.end(), [&](const QString& part) { return plain.contains(part); }))
            faults << QStringLiteral("Arabic mark \"%1\" the code set: %2 \"%3\"").arg(mark, auditPlace(widget), auditShown(plain));
    }, judged);
    return faults;
}

// The texts `top` shows in another language than the window's, the data's names aside
// (`visit` walks the texts: those widgets hold, or forEachPaintedText for the painted ones).
inline QStringList otherLanguageShown(QWidget* top, const AuditJudged& judged = {}, ShownTextsVisit visit = forEachShownText)
{
    const i18n::AppLocale shown = AppFixture::application->scope()->language();
    QStringList found = otherLanguageFaults(top, shown, &dataWords(), judged, visit)
                        << strayArabicShown(top, shown, judged, visit);
    found.removeIf([](const QString& fault) {
        if (std::any_of(kOtherLanguageData.begin(), kOtherLanguageData.end(),
                        [&](const auto& data) { return fault.contains(data.first); }))
            return true;
        if (!fault.startsWith(QLatin1String("Arabic text the code set")) && !fault.startsWith(QLatin1String("Arabic mark")))
            return false;
        const char* known = knownReason(kKnownArabicScreens, fault);
        if (known)
            std::printf("known fixed Arabic (%s): %s\n", known, qPrintable(fault));
        return known != nullptr;
    });
    return found;
}

// One Tab (or Shift+Tab) through the window as the merchant's key, the work it posts done.
inline void pressTab(QWidget* window, bool back = false)
{
    QTest::keyClick(window->windowHandle(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    for (int level = 0; level < 3; ++level) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Where a sweep step (a route shown, a language switch, a width change, what
// a control opened shown or closed) left the focus: on a shown, enabled
// control of the window or nowhere, never on a hidden or disabled control, one
// waiting to be deleted or one of another window; and Tab and Shift+Tab from
// there go on to another control. The focus is put back where it was.
inline QStringList focusLeftFaults()
{
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return {};  // a menu or a window of its own holds the keys
    QWidget* window = AppFixture::window.get();
    window->activateWindow();
    const auto wrong = [window]() -> QString {
        if (QWidget* app = QApplication::focusWidget(); app && app->window() != window)
            return QStringLiteral("in another window, on %1").arg(auditPlace(app));
        return focusLeftWrong(window);
    };
    // The hand-over settles in turns of its own.
    waitUntil([&] { return wrong().isEmpty(); }, 1000);
    // Named with what is open over the page: a fault there is that route's.
    const Route* top = OverlayHost::of(window)->topRoute();
    const QString over = top ? QStringLiteral(", over it %1").arg(auditPlace(top).trimmed()) : QString();
    if (const QString fault = wrong(); !fault.isEmpty())
        return {QStringLiteral("the focus is left %1%2").arg(fault, over)};
    const QPointer<QWidget> focus = window->focusWidget();
    if (!focus || focus == window)
        return {};
    // What the keys scrolled to is scrolled back: the next step audits what the merchant had in view.
    std::vector<std::pair<QPointer<QScrollBar>, int>> scrolled;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>())
        scrolled.emplace_back(bar, bar->value());
    const auto scrollBack = qScopeGuard([&scrolled] {
        for (const auto& [bar, value] : scrolled)
            if (bar)
                bar->setValue(value);
    });
    QStringList found;
    for (const bool back : {false, true}) {
        for (const TabWalkFinding& finding : tabWalkFindings(window, window, focus, [window, back] { pressTab(window, back); }, 1))
            if (finding.kind == QLatin1String("stuck") || finding.kind == QLatin1String("leaves"))
                found << QStringLiteral("where the focus is left, %1%2%3")
                             .arg(back ? QStringLiteral("Shift+") : QString(), finding.text, over);
        if (!focus || !focus->isVisible() || !focus->isEnabled())
            break;
        focus->setFocus(Qt::OtherFocusReason);
    }
    return found;
}

struct LayoutAudit {
    PaintedCuts cuts;
    QStringList faults;
    // Set: what is judged in the window is only what lies inside `place` (what
    // a control opened over the page), none of the window when it is none (a
    // pop-up or a window of its own opened); an open pop-up is judged whole.
    bool onlyPlace = false;
    QPointer<QWidget> place;

    void judgeOnly(QWidget* opened)
    {
        onlyPlace = true;
        place = opened;
    }

    [[nodiscard]] bool judges(const QWidget* widget) const
    {
        if (!onlyPlace || widget->window() != AppFixture::window.get())
            return true;
        return place && (widget == place || place->isAncestorOf(widget));
    }

    // What the window and its open pop-up show now.
    QStringList shownFaults()
    {
        QStringList found;
        const AuditJudged judged = onlyPlace ? AuditJudged([this](const QWidget* w) { return judges(w); }) : AuditJudged();
        // Paints every widget, so painted texts report what they had to cut.
        (void)AppFixture::window->grab();
        found << layoutFaults(AppFixture::window.get(), judged) << otherLanguageShown(AppFixture::window.get(), judged);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            (void)popup->grab();
            found << layoutFaults(popup) << otherLanguageShown(popup);
            const QRect area(AppFixture::window->mapToGlobal(QPoint(0, 0)), AppFixture::window->size());
            if (!area.adjusted(-1, -1, 1, 1).contains(popup->geometry()))
                found << QStringLiteral("pop-up out of the window: %1").arg(auditPlace(popup));
        }
        found << cuts.take(judged);
        return found;
    }

    // What the judged widgets paint themselves (a list's rows, painted cards,
    // chips and entries) in another language than the window's, prefixed by where.
    void checkPainted(const QString& where)
    {
        const AuditJudged judged = [this](const QWidget* widget) { return judges(widget); };
        QStringList found;
        for (const QString& fault : otherLanguageShown(AppFixture::window.get(), judged, forEachPaintedText))
            found << QStringLiteral("painted ") + fault;
        if (QWidget* popup = QApplication::activePopupWidget())
            for (const QString& fault : otherLanguageShown(popup, {}, forEachPaintedText))
                found << QStringLiteral("painted ") + fault;
        for (const QString& fault : found) {
            if (const char* known = knownReason(kKnownLayoutFaults, fault))
                std::printf("known layout fault (%s): %s\n", known, qPrintable(fault));
            else if (!faults.contains(where + QStringLiteral(": ") + fault))
                faults << where + QStringLiteral(": ") + fault;
        }
    }

    // What the window and its open pop-up show, prefixed by where: what is
    // still shown once the layouts asked for meanwhile are done (a card
    // moving its button to another row is no finding while it moves).
    void check(const QString& where)
    {
        QStringList found = shownFaults();
        if (!found.isEmpty()) {
            // Each layout level asks its parent's in a posted event of its own.
            for (int level = 0; level < 6; ++level) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            // Cuts painted while those layouts ran are no finding; only what
            // the settled window still cuts is.
            (void)cuts.take();
            const QStringList again = shownFaults();
            found.removeIf([&](const QString& fault) { return !again.contains(fault); });
        }
        if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE")) {
            int seen = 0;
            for (QWidget* w : AppFixture::window->findChildren<QWidget*>())
                seen += auditSeen(w) && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w));
            std::printf("audit %s: %d labels and buttons, %d findings\n", qPrintable(where), seen, int(found.size()));
            for (const QString& f : found)
                std::printf("  %s\n", qPrintable(f));
        }
        found << focusLeftFaults();
        for (const QString& fault : found) {
            if (const char* known = knownReason(kKnownLayoutFaults, fault))
                std::printf("known layout fault (%s): %s\n", known, qPrintable(fault));
            else if (!faults.contains(where + QStringLiteral(": ") + fault))
                faults << where + QStringLiteral(": ") + fault;
        }
    }
};

// Until nothing reached the server for `quietMs` and nothing of the kit still
// moves in the window: a page's transition, a route coming or going.
inline void settle(int quietMs, int boundMs = 4000)
{
    std::size_t seen = AppFixture::server->requests().size();
    QElapsedTimer quiet;
    quiet.start();
    waitUntil([&] {
        if (const std::size_t now = AppFixture::server->requests().size(); now != seen) {
            seen = now;
            quiet.restart();
        }
        return !animatesIn(AppFixture::window.get()) && quiet.elapsed() >= quietMs;
    }, boundMs);
}

// Until `arrived`: a page that asks before it is left (the product editor) is told yes.
inline void leaveTellingYes(const std::function<bool()>& arrived, int boundMs = 3000)
{
    Router* router = AppFixture::application->router();
    waitUntil([&] { return arrived() || router->isAskingToLeave(); }, boundMs);
    if (!router->isAskingToLeave())
        return;
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    auto* yes = host->routes().back()->findChild<QAbstractButton*>(QStringLiteral("confirmAccept"));
    ASSERT_NE(yes, nullptr) << "a question before leaving " << router->location().toStdString() << " without its yes";
    yes->click();
    waitUntil(arrived, boundMs);
}

// What the control opened is closed again and the route shown again.
inline void closeWhatOpened(int routesBefore, const QString& location)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // A window of its own over the application (a save-file dialog) is answered Cancel.
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        modal->reject();
        waitUntil([] { return !QApplication::activeModalWidget(); }, 3000);
    }
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    while (host->routes().size() > routesBefore) {
        const int open = int(host->routes().size());
        host->routes().back()->dismiss();
        if (!waitUntil([&] { return host->routes().size() < open; }, 3000))
            break;
    }
    // A route closed (here or by a key before) fades out before it goes: until
    // then the next step would find its widgets.
    QList<QPointer<Route>> leaving;
    for (OverlayEntry* entry : host->entries())
        if (auto* route = qobject_cast<Route*>(entry); route && route->isCompleted())
            leaving << route;
    const auto gone = [&] { return std::none_of(leaving.begin(), leaving.end(), [](const QPointer<Route>& r) { return r; }); };
    EXPECT_TRUE(waitUntil(gone, 3000)) << "what was closed over " << location.toStdString() << " is still there";
    Router* router = AppFixture::application->router();
    const auto back = [&] { return router->location() == location && !router->isResolving(); };
    const auto focusLeft = qScopeGuard([&] {
        waitUntil([] { return !animatesIn(AppFixture::window.get()); }, 3000);  // a route on its way out
        EXPECT_EQ(focusLeftFaults().join(QLatin1Char('\n')).toStdString(), "") << "closed back to " << location.toStdString();
    });
    if (back())
        return;
    // A control that led to another page: back to the one audited.
    if (router->canPop()) {
        router->pop();
        leaveTellingYes(back);
    }
    if (!back()) {
        router->go(location);
        leaveTellingYes(back);
    }
    EXPECT_TRUE(waitUntil(back, 10000)) << "still on " << router->location().toStdString() << ", not back on "
                                        << location.toStdString();
    settle(300);
}

// Tab from the first stop of the page (or of what is open over it) in reading
// order: what it reaches is seen, in order, and in the window. The focus is
// given back where it was.
inline void auditTabWalk(LayoutAudit& audit, const QString& where)
{
    QWidget* window = AppFixture::window.get();
    Router* router = AppFixture::application->router();
    Route* top = OverlayHost::of(window)->topRoute();
    QWidget* part = top ? static_cast<QWidget*>(top) : router->currentScreen();
    if (!part)
        return;
    // Its first stop as the window's chain, laid in reading order, walks them.
    applyReadingTabOrders(window);
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window && !first; w = w->nextInFocusChain())
        if ((w == part || part->isAncestorOf(w)) && isTabStop(w))
            first = w;
    if (!first)
        return;
    window->activateWindow();
    const QPointer<QWidget> before = window->focusWidget();
    first->setFocus(Qt::TabFocusReason);
    // A stop that hands its focus to a part of itself (a list's search field)
    // starts the walk there: Tab coming round to that part ends it.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != first && first->isAncestorOf(focused))
        first = focused;
    const bool trace = qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE");
    if (trace)
        std::printf("tab walk %s from %s\n", qPrintable(where), qPrintable(auditPlace(first)));
    const auto press = [window, trace] {
        pressTab(window);
        if (trace)
            std::printf("  %s\n", QApplication::focusWidget() ? qPrintable(auditPlace(QApplication::focusWidget())) : "nothing");
    };
    for (const TabWalkFinding& finding : tabWalkFindings(window, part, first, press)) {
        if (const char* known = knownReason(kKnownTabWalkFaults, finding.text))
            std::printf("tab walk, known (%s): %s\n", known, qPrintable(finding.text));
        else if (!kTabWalkFaults.count(finding.kind))
            std::printf("tab walk, %s: %s: %s\n", qPrintable(router->location()), qPrintable(where),
                        qPrintable(finding.text));
        else if (!audit.faults.contains(where + QStringLiteral(": ") + finding.text))
            audit.faults << where + QStringLiteral(": ") + finding.text;
    }
    if (before)
        before->setFocus(Qt::OtherFocusReason);
}

// Controls that answer a click, known and left without a way from the keys, by
// a part of the finding's text, with the reason.
inline const std::map<QString, const char*> kKnownKeylessClicks = {
    {QStringLiteral("/platformCard-"), "the card's Start button opens the same import"},
    {QStringLiteral("orderFormScroll/"), "an order form section's arrow button opens and closes it too"},
    {QStringLiteral("/detailedInformationCard ("), "the card's Edit button opens the same body editor"},
    {QStringLiteral("/categoryRow-"), "the row menu's Edit opens the same editor"},
};

// Whether the keys reach what a click on `widget` does: it or a parent below
// `top` is an enabled Tab stop, or it takes the keys of tapOnKeys (a chip of a
// row whose one stop the arrows walk). Whether a Tab stop of its own does
// something with Enter or Space is not seen from outside.
inline bool keysReachClick(const QWidget* widget, const QWidget* top)
{
    if (widget->findChild<QObject*>(QStringLiteral("tapKeys"), Qt::FindDirectChildrenOnly))
        return true;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            return true;
        if (w == top)
            break;
    }
    return false;
}

// The shown controls of `top` that answer a click (a pointing hand) and that
// no key reaches.
inline QStringList keylessClickFaults(QWidget* top)
{
    QStringList found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!auditLaidOut(w, top) || !w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != Qt::PointingHandCursor)
            continue;
        if (!keysReachClick(w, top))
            found << QStringLiteral("a click and no key: %1").arg(auditPlace(w));
    }
    return found;
}

// What the page (or what is open over it) answers to a click, the keys reach too.
inline void auditKeylessClicks(LayoutAudit& audit, const QString& where)
{
    QWidget* window = AppFixture::window.get();
    Route* top = OverlayHost::of(window)->topRoute();
    QWidget* part = top ? static_cast<QWidget*>(top) : AppFixture::application->router()->currentScreen();
    if (!part)
        return;
    for (const QString& fault : keylessClickFaults(part)) {
        if (const char* known = knownReason(kKnownKeylessClicks, fault))
            std::printf("known keyless click (%s): %s\n", known, qPrintable(fault));
        else if (!audit.faults.contains(where + QStringLiteral(": ") + fault))
            audit.faults << where + QStringLiteral(": ") + fault;
    }
}

// What a control opened over the page (a dialog, a sheet, a panel) has the
// focus, and Escape closes it and leaves the focus on a control still shown.
inline void auditKeys(LayoutAudit& audit, const QString& name, int routesBefore)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const auto placeOf = [](const QWidget* w) { return w ? auditPlace(w) : QStringLiteral("nothing"); };
    QPointer<Route> top = host->routes().back();
    QWidget* focus = AppFixture::window->focusWidget();
    if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
        std::printf("keys %s: the focus on %s\n", qPrintable(name), qPrintable(placeOf(focus)));
    if (!focus || !focus->isVisible() || !top->isAncestorOf(focus))
        audit.faults << QStringLiteral("%1: the focus is not in what it opened but on %2").arg(name, placeOf(focus));
    if (!top->options().escapeDismisses)
        return;
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Escape);
    // A close that asks first opens its question: that is an answer too.
    const int open = int(host->routes().size());
    if (!waitUntil([&] { return !top || top->isCompleted() || int(host->routes().size()) > open; }, 2000)) {
        audit.faults << QStringLiteral("%1: Escape does not close it").arg(name);
        return;
    }
    if (int(host->routes().size()) > open)
        return;
    waitUntil([&] { return int(host->routes().size()) <= routesBefore; }, 3000);
    focus = AppFixture::window->focusWidget();
    if (focus && !focus->isVisible()) {
        audit.faults << QStringLiteral("%1: closed, it leaves the focus on a hidden control, %2").arg(name, placeOf(focus));
        return;
    }
    // Its opener stood on the page: the focus stays there (or in what is still
    // open over it), never on another screen's control or a bar passing over.
    const Router* router = AppFixture::application->router();
    const QWidget* page = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
    const Route* over = host->topRoute();
    if (focus && focus != AppFixture::window.get() && !(page && page->isAncestorOf(focus)) &&
        !(over && over->isAncestorOf(focus)))
        audit.faults << QStringLiteral("%1: closed, it leaves the focus outside the screen shown, on %2").arg(name, placeOf(focus));
}

}  // namespace selvo::ui::testing
