// Every panel and both bulk dialogs in Arabic (right to left), French and English,
// written to $SCREENSHOT_DIR when it is set.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_dialog_fixture.h"

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_form.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"

#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"
#include "testing/run_task.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::runTask;

using CouriersScreensTest = CouriersDialogFixture;

TEST_F(CouriersScreensTest, PanelsAndBulkDialogsInEveryLanguage)
{
    const Store store = CouriersTestEnv::connectedStore();
    const ordered_json items = {{{"productId", "p1"}, {"productName", "Robe kabyle brodée main"}, {"variantPath", "M/Rouge"},
                                 {"quantity", 2}, {"price", 2000}, {"sku", "RK-M"}},
                                {{"productId", "p2"}, {"productName", "Foulard en soie"}, {"quantity", 1}, {"price", 800}}};
    const Order order = CouriersTestEnv::seedOrder("o3260", {{"customerName", "Amina Ben Ali"}, {"items", items},
                                                             {"shippingState", "16"}, {"shippingCity", "3"}});
    const std::vector<Order> orders{order, CouriersTestEnv::seedOrder("o3261", {{"customerName", "Karim Saadi"}, {"shippingState", "31"}}),
                                    CouriersTestEnv::seedOrder("o3262", {{"customerName", nullptr}, {"shippingState", "9"}})};
    const std::pair<Language, const char*> languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& [language, code] : languages) {
        openIn(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(code);
        auto shotOf = [&](const QString& name, const QString& widget) {
            ASSERT_TRUE(pumpUntil([&] { return find<QWidget>(widget) != nullptr; })) << widget.toStdString();
            advance(500);
            if (auto* form = static_cast<ZimouSendForm*>(find<QWidget>(QStringLiteral("zimouSendForm"))))
                pumpUntil([form] { return !form->communesLoading(); });
            shot(name + suffix);
            topRoute()->dismiss();
            advance(500);
        };
        runTask(showSendToOrderdzDialog(window.get(), order, store));
        shotOf(QStringLiteral("orderdz_panel"), QStringLiteral("orderdzPanel"));
        runTask(showSendToNoestDialog(window.get(), order, store));
        shotOf(QStringLiteral("noest_panel"), QStringLiteral("noestPanel"));
        runTask(showSendToZimouExpressDialog(window.get(), order, store));
        shotOf(QStringLiteral("zimou_panel"), QStringLiteral("zimouPanel"));
        auto ecomanager = showSendToEcomanagerDialog(window.get(), order, store);
        shotOf(QStringLiteral("ecomanager_form"), QStringLiteral("ecomanagerPanel"));
        auto zimouBulk = showBulkSendToZimouExpressDialog(window.get(), orders, store);
        shotOf(QStringLiteral("zimou_bulk"), QStringLiteral("zimouBulkDialog"));
        auto ecomanagerBulk = showBulkSendToEcomanagerDialog(window.get(), orders, store);
        shotOf(QStringLiteral("ecomanager_bulk"), QStringLiteral("ecomanagerBulkDialog"));
    }
}

// What a panel shows in words: its labels, buttons, hints and tips, sorted.
QStringList wordsOf(const QWidget* panel)
{
    QStringList words;
    for (const QWidget* widget : panel->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(panel))
            continue;
        if (auto* label = qobject_cast<const QLabel*>(widget))
            words << label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            words << button->text();
        else if (auto* line = qobject_cast<const QLineEdit*>(widget))
            words << line->placeholderText();
        else if (auto* area = qobject_cast<const QPlainTextEdit*>(widget))
            words << area->placeholderText();
        words << widget->toolTip();
    }
    words.removeAll(QString());
    words.sort();
    return words;
}

// The buttons of a panel narrower than their text (an icon-only one aside).
QStringList cutButtons(const QWidget* panel)
{
    QStringList cut;
    for (const QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (!button->isVisibleTo(panel) || button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            continue;
        if (button->width() + 1 < button->sizeHint().width())
            cut << button->text();
    }
    return cut;
}

// A language chosen while a send panel is open: the panel then reads as one
// opened in that language (headings, labels, hints, pickers, switches, the
// message under a wrong field, its title and buttons), no button cuts its
// text, and what was typed stays.
TEST_F(CouriersScreensTest, SendPanelsFollowALanguageChosenWhileTheyAreOpen)
{
    const Store store = CouriersTestEnv::connectedStore();
    const Order order = CouriersTestEnv::seedOrder("o3263", {{"customerName", "Amina Ben Ali"}, {"shippingState", "16"},
                                                             {"shippingCity", "3"}});
    struct Case {
        const char* panel;
        std::function<void()> open;
        const char* wrongField;
        const char* wrongText;
    };
    std::optional<QCoro::Task<>> ecomanager;
    const Case cases[] = {
        {"orderdzPanel", [&] { runTask(showSendToOrderdzDialog(window.get(), order, store)); }, nullptr, nullptr},
        {"noestPanel", [&] { runTask(showSendToNoestDialog(window.get(), order, store)); }, "noestWeight", "1.5"},
        {"zimouPanel", [&] { runTask(showSendToZimouExpressDialog(window.get(), order, store)); }, "zimouQuantity", "1.5"},
        {"ecomanagerPanel", [&] { ecomanager = showSendToEcomanagerDialog(window.get(), order, store); }, "ecoQuantity0",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        const auto openTyped = [&](Language language) -> QWidget* {
            openIn(language);
            c.open();
            const QString name = QString::fromLatin1(c.panel);
            if (!pumpUntil([&] { return find<QWidget>(name) != nullptr; }))
                return nullptr;
            advance(500);
            if (auto* form = static_cast<ZimouSendForm*>(find<QWidget>(QStringLiteral("zimouSendForm"))))
                pumpUntil([form] { return !form->communesLoading(); });
            if (c.wrongField) {
                auto* wrong = find<QLineEdit>(QString::fromLatin1(c.wrongField));
                if (!wrong)
                    return nullptr;
                wrong->selectAll();
                QTest::keyClicks(wrong, QString::fromLatin1(c.wrongText));
                settle();
            }
            return find<QWidget>(name);
        };
        QWidget* opened = openTyped(Language::fr);
        ASSERT_NE(opened, nullptr);
        const QStringList french = wordsOf(opened);
        EXPECT_EQ(cutButtons(opened).join(" | ").toStdString(), "");
        topRoute()->dismiss();
        advance(500);

        QWidget* switched = openTyped(Language::en);
        ASSERT_NE(switched, nullptr);
        const QStringList english = wordsOf(switched);
        runTask(scope->setLanguage(Language::fr));
        settle();
        EXPECT_NE(english, french);
        const QStringList shown = wordsOf(switched);
        QStringList stale, missing;
        for (const QString& word : shown)
            if (!french.contains(word))
                stale << word;
        for (const QString& word : french)
            if (!shown.contains(word))
                missing << word;
        EXPECT_TRUE(stale.isEmpty() && missing.isEmpty())
            << "left: " << stale.join(" | ").toStdString() << "\nnot shown: " << missing.join(" | ").toStdString();
        EXPECT_EQ(cutButtons(switched).join(" | ").toStdString(), "");
        if (c.wrongField) {
            EXPECT_EQ(find<QLineEdit>(QString::fromLatin1(c.wrongField))->text(), QString::fromLatin1(c.wrongText));
        }
        topRoute()->dismiss();
        advance(500);
    }
}

// The wilaya pickers name the wilaya in Latin letters in French and English,
// in Arabic in Arabic, and switch when the language does.
TEST_F(CouriersScreensTest, WilayaPickersNameTheWilayaInTheMerchantsScript)
{
    const Store store = CouriersTestEnv::connectedStore();
    const Order order = CouriersTestEnv::seedOrder("o3264", {{"shippingState", "16"}, {"shippingCity", "3"}});
    std::optional<QCoro::Task<>> ecomanager;
    const struct {
        const char* panel;
        const char* picker;
        std::function<void()> open;
    } cases[] = {
        {"noestPanel", "noestState", [&] { runTask(showSendToNoestDialog(window.get(), order, store)); }},
        {"ecomanagerPanel", "ecoWilaya", [&] { ecomanager = showSendToEcomanagerDialog(window.get(), order, store); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        openIn(Language::fr);
        c.open();
        ASSERT_TRUE(pumpUntil([&] { return find<QWidget>(QString::fromLatin1(c.panel)) != nullptr; }));
        advance(500);
        auto* picker = find<YalidinePickerField>(QString::fromLatin1(c.picker));
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->shownText().contains(QStringLiteral("Alger"))) << picker->shownText().toStdString();
        runTask(scope->setLanguage(Language::ar));
        settle();
        EXPECT_TRUE(picker->shownText().contains(QString::fromUtf8("الجزائر"))) << picker->shownText().toStdString();
        topRoute()->dismiss();
        advance(500);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
