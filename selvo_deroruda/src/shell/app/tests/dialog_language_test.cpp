// Form dialogs opened in one language while the merchant picks another: the
// frame and the body read as the same dialog opened in the new language, and
// what was typed stays.
#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/product_editor/media_grid.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"
#include "selvo_deroruda/src/integrations/forms/custom_field_dialog.h"
#include "selvo_deroruda/src/integrations/forms/payment_method_dialog.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/integrations/widgets/pixel_integration_cards.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/orders/order_actions/pixel_event_dialogs.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"
#include "selvo_deroruda/src/settings/shipping/rates_editor.h"
#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_edits.h"
#include "selvo_deroruda/src/settings/store_settings/identity/store_address_dialog.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"
#include "selvo_deroruda/src/shell/app/tests/layout_audit.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "testing/run_task.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace selvo::ui::testing {
namespace {

using integrations::startDetached;
using selvo::testing::waitUntil;

// Runs a dialog's task without waiting for its answer.
template <typename T>
void opened(QCoro::Task<T> task)
{
    const auto drop = [](QCoro::Task<T> running) -> QCoro::Task<> { co_await std::move(running); };
    startDetached(drop(std::move(task)));
}

// Every text a dialog shows of its own: its labels, buttons, placeholders and choices.
QStringList shownTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << QStringLiteral("label:") + label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << QStringLiteral("button:") + button->text();
    for (const QLineEdit* line : dialog->findChildren<QLineEdit*>())
        texts << QStringLiteral("hint:") + line->placeholderText();
    for (const QPlainTextEdit* area : dialog->findChildren<QPlainTextEdit*>())
        texts << QStringLiteral("hint:") + area->placeholderText();
    for (const QComboBox* box : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            texts << QStringLiteral("choice:") + box->itemText(i);
    forEachPaintedText(
        dialog->window(), [&texts](const QWidget*, const QString& line) { texts << QStringLiteral("painted:") + line; },
        [dialog](const QWidget* widget) { return dialog->isAncestorOf(widget); });
    texts.sort();
    return texts;
}

struct Shown {
    QString title, submit;
    QStringList texts;
};

class DialogLanguage : public KitFixture {
public:
    [[nodiscard]] FormDialog* dialog() const
    {
        Route* route = topRoute();
        return route ? route->findChild<FormDialog*>() : nullptr;
    }

    [[nodiscard]] Shown shown() const
    {
        FormDialog* form = dialog();
        const auto* title = form->findChild<QLabel*>(QStringLiteral("formDialogTitle"));
        const auto* submit = form->findChild<QPushButton*>(QStringLiteral("formDialogSubmit"));
        return {title ? title->text() : QString(), submit ? submit->text() : QString(), shownTexts(form)};
    }

    void setLanguage(Language language)
    {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
    }

    void closeAll()
    {
        while (Route* route = topRoute()) {
            route->dismiss();
            advance(400);
        }
    }
};

struct Case {
    const char* name;
    std::function<void(QWidget*)> open;
    const char* typedField;  // a one-line field to type into; none: nothing to type
};

Order anOrder()
{
    Order order;
    order.id = "o1";
    order.storeId = "s1";
    order.customerPhone = "0555123456";
    return order;
}

Store aStore()
{
    Store store;
    store.id = "s1";
    store.name = "Atlas";
    return store;
}

StoreMember aMember()
{
    StoreMember member;
    member.userId = "u2";
    member.name = "Amina";
    return member;
}

OrderListActionsHost hostOver(QWidget* window)
{
    auto order = std::make_shared<const Order>(anOrder());
    return {.screen = window, .selectedOrders = [order] { return std::vector<OrderRef>{order}; }};
}

TEST_F(DialogLanguage, formDialogsReadTheLanguageChosenWhileTheyAreOpenAndKeepWhatWasTyped)
{
    const Case cases[] = {
        {"orders: bulk delete", [](QWidget* w) { handleBulkAction(hostOver(w), QStringLiteral("delete")); }, nullptr},
        {"orders: status change", [](QWidget* w) { showStatusChangeDialog(hostOver(w), OrderStatus::accepted); }, nullptr},
        {"orders: delete one", [](QWidget* w) { showDeleteOrderDialog(hostOver(w), anOrder()); }, nullptr},
        {"orders: SMS", [](QWidget* w) { startDetached(sendSmsDialog(hostOver(w), anOrder())); }, nullptr},
        {"orders: pixel event",
         [](QWidget* w) { startDetached(showMetaPixelEventDialog(w, anOrder(), aStore(), {})); }, nullptr},
        {"products: picture", [](QWidget* w) { opened(showImageUpdateDialog(w, {}, {}, QStringLiteral("mediaImage"))); },
         nullptr},
        {"store settings: name",
         [](QWidget* w) { store_settings::editStoreText(w, nullptr, aStore(), store_settings::StoreTextField::name); },
         "store_nameField"},
        {"store settings: tagline", [](QWidget* w) { store_settings::editTagline(w, nullptr, aStore()); },
         "taglineTitleField"},
        {"store settings: address",
         [](QWidget* w) { store_settings::showStoreAddressDialog(w, nullptr, std::nullopt); }, nullptr},
        {"store settings: add member",
         [](QWidget* w) { store_settings::showAddMemberDialog(w, {}, QStringLiteral("s1"), {}); }, "memberEmailField"},
        {"store settings: delete member",
         [](QWidget* w) { store_settings::showDeleteMemberDialog(w, aMember(), QStringLiteral("s1")); }, nullptr},
        {"stores: leave store", [](QWidget* w) { showLeaveStoreDialog(w, aMember(), QStringLiteral("s1")); }, nullptr},
        {"integrations: Maystro", [](QWidget* w) { integrations::showMaystroDialog(w, aStore()); }, "maystroToken"},
        {"integrations: Yalidine", [](QWidget* w) { integrations::showYalidinExpressDialog(w, aStore()); }, "yalidineAppId"},
        {"integrations: copy rates",
         [](QWidget* w) { integrations::showCopyRatesDialog(w, aStore(), integrations::CopyCarrier::noest, {}); }, nullptr},
        {"integrations: pixel test event",
         [](QWidget* w) { integrations::showSendMetaPixelTestEventDialog(w, MetaPixel{}, {}); }, "pixelTestCode"},
        {"integrations: Zimou Express", [](QWidget* w) { integrations::showZimouDialog(w, aStore(), {}); }, "zimouKey"},
        {"integrations: Ecomanager", [](QWidget* w) { integrations::showEcomanagerDialog(w, aStore()); }, "ecomanagerToken"},
        {"integrations: Noest", [](QWidget* w) { integrations::showNoestDialog(w, aStore()); }, "noestToken"},
        {"integrations: payment method",
         [](QWidget* w) {
             opened(integrations::showPaymentMethodDialog(
                 w, {{QStringLiteral("stripe"), QStringLiteral("Stripe")}, {QStringLiteral("paypal"), QStringLiteral("PayPal")}},
                 std::nullopt));
         },
         "paymentMethodName"},
        {"integrations: custom field",
         [](QWidget* w) { opened(integrations::showCustomFieldDialog(w, CustomField{}, true)); }, "customFieldLabel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog as it reads when opened in French.
        setLanguage(Language::fr);
        c.open(window.get());
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }, 8000));
        advance(400);
        const Shown french = shown();
        closeAll();

        setLanguage(Language::en);
        c.open(window.get());
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isVisible(); }, 8000));
        advance(400);
        const Shown english = shown();
        QLineEdit* typed = c.typedField ? dialog()->findChild<QLineEdit*>(QString::fromLatin1(c.typedField)) : nullptr;
        if (c.typedField) {
            ASSERT_NE(typed, nullptr);
            typed->setText(QStringLiteral("Tapé 42"));
        }
        setLanguage(Language::fr);
        const Shown switched = shown();
        EXPECT_NE(english.submit, french.submit);
        EXPECT_NE(english.texts, french.texts);
        if (!french.title.isEmpty()) {
            EXPECT_NE(english.title, french.title);
        }
        EXPECT_EQ(switched.title.toStdString(), french.title.toStdString());
        EXPECT_EQ(switched.submit.toStdString(), french.submit.toStdString());
        EXPECT_EQ(switched.texts.join(QLatin1Char('\n')).toStdString(), french.texts.join(QLatin1Char('\n')).toStdString());
        if (typed) {
            EXPECT_EQ(typed->text(), QStringLiteral("Tapé 42"));
        }
        closeAll();
    }
}

// A check refused in one language, then the language switched: its messages read
// as the same check refused in the new language.
TEST_F(DialogLanguage, aChecksMessagesReadTheLanguageChosenAfterTheCheck)
{
    struct CheckCase {
        const char* name;
        std::function<void(QWidget*)> open;
        const char* field;  // a one-line field given `typed`
        const char* typed;
        const char* submit;  // the button that runs the check
    };
    const char* const formSubmit = "formDialogSubmit";
    const CheckCase cases[] = {
        {"integrations: Clarity settings",
         [](QWidget* w) { integrations::showClaritySettingsPanel(w, aStore()); }, "clarityProjectId", "", "claritySave"},
        {"integrations: Clarity settings, a script character",
         [](QWidget* w) { integrations::showClaritySettingsPanel(w, aStore()); }, "clarityProjectId", "k3<j9", "claritySave"},
        {"shipping: fill all",
         [](QWidget* w) {
             auto* editor = new RatesEditor(RatesEditorKind::storeDefaults, RateTexts(kWilayaCount), w);
             editor->hide();
             startDetached(editor->fillAll());
         },
         "fillAllDesk", "4a", formSubmit},
        {"store settings: name",
         [](QWidget* w) { store_settings::editStoreText(w, nullptr, aStore(), store_settings::StoreTextField::name); },
         "store_nameField", " ", formSubmit},
        {"store settings: add member",
         [](QWidget* w) { store_settings::showAddMemberDialog(w, {}, QStringLiteral("s1"), {}); }, "memberEmailField",
         "a@b", formSubmit},
        {"integrations: Noest", [](QWidget* w) { integrations::showNoestDialog(w, aStore()); }, "noestToken", "", formSubmit},
        {"integrations: custom field",
         [](QWidget* w) { opened(integrations::showCustomFieldDialog(w, CustomField{}, true)); }, "customFieldLabel", "",
         formSubmit},
    };
    // The route's texts once the check refused `typed`.
    const auto refused = [&](const CheckCase& c) {
        c.open(window.get());
        EXPECT_TRUE(waitUntil([&] { return topRoute() && topRoute()->isVisible(); }, 8000));
        Route* route = topRoute();
        if (!route)
            return QStringList();
        advance(400);
        auto* field = route->findChild<QLineEdit*>(QString::fromLatin1(c.field));
        EXPECT_NE(field, nullptr);
        if (!field)
            return QStringList();
        field->setText(QString::fromUtf8(c.typed));
        const QStringList before = shownTexts(route);
        if (c.submit) {
            auto* submit = route->findChild<QAbstractButton*>(QString::fromLatin1(c.submit));
            EXPECT_NE(submit, nullptr);
            if (submit)
                click(submit);
        } else {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
        }
        EXPECT_TRUE(waitUntil([&] { return shownTexts(route) != before; }, 3000)) << "the check shows nothing";
        advance(400);
        return shownTexts(route);
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(Language::fr);
        const QStringList french = refused(c);
        closeAll();
        setLanguage(Language::en);
        const QStringList english = refused(c);
        setLanguage(Language::fr);
        const QStringList switched = topRoute() ? shownTexts(topRoute()) : QStringList();
        EXPECT_NE(english, french);
        EXPECT_EQ(switched.join(QLatin1Char('\n')).toStdString(), french.join(QLatin1Char('\n')).toStdString());
        closeAll();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
