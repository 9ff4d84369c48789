#include "selvo_deroruda/src/orders/order_delivery_menus/tests/delivery_menus_fixture.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "testing/locale_texts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <algorithm>
#include <memory>

namespace selvo::ui::testing {

using Section = CourierCard::Section;

// What the menus, the hub and the setup guide read of each known courier.
TEST(CourierRegistryTest, EachKnownCourierFillsWhatItsReadersRead)
{
    struct Case {
        const char* key;
        bool sendsMany;
        Section section;
        bool onboarding;
        bool labels;
        bool bulkLabels;
        bool unlink;
        bool unlinkMany;
    };
    const Case cases[] = {
        {"ecotrack", true, Section::shipping, true, true, true, true, true},
        {"ecomanager", true, Section::shipping, true, false, false, true, false},
        {"zimou", true, Section::shipping, true, false, false, false, false},
        {"zrexpress", true, Section::shipping, true, true, true, true, false},
        {"mdmExpress", true, Section::shipping, false, false, false, true, false},
        {"maystroDelivery", true, Section::shipping, true, true, false, true, false},
        {"yalidine", true, Section::shipping, true, true, false, true, false},
        {"procolis", false, Section::shipping, true, false, false, true, false},
        {"noest", false, Section::shipping, true, true, false, true, false},
        {"orderdz", false, Section::confirmation, false, false, false, false, false},
    };
    const std::vector<CourierDescriptor> known = knownCouriers();
    ASSERT_EQ(known.size(), std::size(cases));
    for (std::size_t i = 0; i < known.size(); ++i) {
        const Case& c = cases[i];
        const CourierDescriptor& courier = known[i];
        SCOPED_TRACE(c.key);
        EXPECT_EQ(courier.key, c.key);  // the registry's order is the hub's
        EXPECT_FALSE(courier.name.isEmpty());
        EXPECT_TRUE(courier.sendOne);
        EXPECT_EQ(bool(courier.sendMany), c.sendsMany);
        EXPECT_TRUE(courier.card.make);
        EXPECT_EQ(courier.card.section, c.section);
        EXPECT_EQ(courier.card.onboarding, c.onboarding);
        EXPECT_EQ(bool(courier.labels.fetch), c.labels);
        EXPECT_EQ(bool(courier.labels.fetchMany), c.bulkLabels);
        EXPECT_EQ(bool(courier.unlink), c.unlink);
        EXPECT_EQ(bool(courier.unlinkTexts), c.unlink);
        EXPECT_EQ(bool(courier.unlinkMany), c.unlinkMany);
    }
}

// How each known courier tells a row's failed cancel: none stays in the
// confirmation, a text is the error notice: the server's or the courier's words,
// never a status line or the program's own English text.
TEST_F(DeliveryMenusTest, EachCourierTellsARowsFailedCancelItsOwnWay)
{
    using Told = std::optional<QString>;
    struct Case {
        const char* key;
        Told notConnected;
        Told refused;  // two validation messages
        Told down;     // an HTTP failure whose body says why
        Told status;   // one that says only its status
        Told silent;   // a transport failure without a text
        Told other;    // the program's own failure
    };
    const Told dialog;
    const QString generic = QStringLiteral("Something went wrong, please try again.");
    const auto plain = [&](const char* key) {
        return Case{key, dialog, Told("Bad phone\nBad wilaya"), Told("Service down"), Told(generic), Told(""),
                    Told(generic)};
    };
    const QString ecomanager = QStringLiteral("Error cancelling link: ");
    const Case cases[] = {
        {"ecotrack", dialog, dialog, dialog, dialog, dialog, dialog},
        {"noest", dialog, Told("Error: Bad phone, Bad wilaya"), Told("Service down"), Told(generic),
         Told("Unknown error"), dialog},
        {"ecomanager", Told(ecomanager + "The store is not connected to this delivery company"),
         Told(ecomanager + "Bad phone, Bad wilaya"), Told(ecomanager + "Service down"), Told(ecomanager + generic),
         Told(ecomanager), Told(ecomanager + generic)},
        plain("yalidine"), plain("zrexpress"), plain("mdmExpress"), plain("maystroDelivery"), plain("procolis"),
    };
    const std::exception_ptr refused =
        std::make_exception_ptr(SelvoValidationException({{.message = "Bad phone"}, {.message = "Bad wilaya"}}));
    HttpResponse said;
    said.statusCode = 503;
    said.body = R"({"message":"Service down"})";
    const std::exception_ptr down =
        std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 503", said));
    HttpResponse bare;
    bare.statusCode = 500;
    bare.body = "<html>";
    const std::exception_ptr status =
        std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 500", bare));
    const std::exception_ptr silent = std::make_exception_ptr(HttpException(HttpException::Kind::Transport, ""));
    const std::exception_ptr other = std::make_exception_ptr(std::runtime_error("Odd answer"));
    const i18n::Translations& texts = RootScope::translationsOf(host);
    const std::vector<CourierDescriptor> known = knownCouriers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto courier = std::find_if(known.begin(), known.end(), [&](const auto& d) { return d.key == c.key; });
        ASSERT_NE(courier, known.end());
        const CourierUnlinkTexts look = courier->unlinkTexts(texts);
        const auto told = [&](const std::exception_ptr& failure) -> Told {
            const std::optional<Wording> notice = look.failed ? look.failed(failure) : plainUnlinkFailure(failure);
            return notice ? Told(notice->in(texts)) : Told();
        };
        EXPECT_EQ(told(std::make_exception_ptr(CourierNotConnected(c.key))), c.notConnected);
        EXPECT_EQ(told(refused), c.refused);
        EXPECT_EQ(told(down), c.down);
        EXPECT_EQ(told(status), c.status);
        EXPECT_EQ(told(silent), c.silent);
        EXPECT_EQ(told(other), c.other);
    }
}

// A courier call that met a state (no parcel at the courier, the link changed
// meanwhile, an order sent already, a hand-over still open, the program's own
// check) is told in the language the notice shows in; the SDK's line is for the log.
TEST(DeliveryFailureWordingTest, StatesReadInTheLanguageShown)
{
    using selvo::testing::textsIn;
    const auto worded = [](auto error) { return deliveryFailureWording(std::make_exception_ptr(error), "\n"); };
    const Wording notLinked = plainUnlinkFailure(std::make_exception_ptr(
                                                     DeliveryNotLinked("ZR Express", "Order has no ZR Express parcel ID")))
                                  .value();
    const Wording changed = worded(DeliveryLinkChanged("o1"));
    const Wording sent = worded(DeliveryAlreadySent("Zimou Express", "o2", "Z-7"));
    const Wording open = worded(HandoverException(HandoverOutcome::inProgress, "o3", "Order o3 is already being handed over"));
    const Wording checked = worded(DeliveryStateError("Noest is reached only over https"));
    const Wording notConnected = worded(CourierNotConnected("maystroDelivery"));
    const struct {
        Language language;
        const char* notLinked;
        const char* sent;
    } cases[] = {
        {Language::en, "This order has no parcel at ZR Express", "Order o2 is already sent to Zimou Express (tracking: Z-7)"},
        {Language::fr, "Cette commande n'a pas de colis chez ZR Express",
         "La commande o2 est déjà envoyée à Zimou Express (suivi : Z-7)"},
        {Language::ar, "لا يوجد لهذا الطلب طرد لدى ZR Express", "الطلب o2 مرسل بالفعل إلى Zimou Express (رقم التتبع: Z-7)"},
    };
    for (const auto& c : cases) {
        const i18n::Translations& t = textsIn(c.language);
        SCOPED_TRACE(int(c.language));
        EXPECT_EQ(notLinked.in(t), QString::fromUtf8(c.notLinked));
        EXPECT_EQ(changed.in(t), t.ordersView().deliveryServices().linkChangedMeanwhile());
        EXPECT_EQ(sent.in(t), QString::fromUtf8(c.sent));
        EXPECT_EQ(open.in(t), t.app().orders().dialogs().parcelSend().beingSentNow());
        EXPECT_EQ(checked.in(t), t.g().somethingWentWrongPleaseTryAgain());
        EXPECT_EQ(notConnected.in(t), t.ordersView().deliveryServices().storeNotConnectedToCourier());
    }
}

// The orders list's courier filter: the couriers it offers in their places, the
// one with its own mark matched by it, named in the reader's language.
TEST_F(DeliveryMenusTest, TheCourierFilterOffersItsCouriersInTheirPlaces)
{
    openMenus(Language::ar);
    const CourierFilterChoices choices = courierFilterChoices(host);
    const i18n::Translations& texts = RootScope::translationsOf(host);
    struct Want {
        const char* key;
        bool ownMark;
        const char* name;
        const char* local;
    } const wanted[] = {{"yalidine", false, "Yalidine", "يالدين"},
                        {"ecotrack", false, "Ecotrack", "ايكوتراك"},
                        {"procolis", false, "Procolis", "بروكوليس"},
                        {"noest", false, "Noest", "نوست"},
                        {"orderdz", true, "OrderDZ", "OrderDZ"}};
    ASSERT_EQ(choices.size(), std::size(wanted));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(wanted[i].key);
        EXPECT_EQ(choices[i].service.key, wanted[i].key);
        EXPECT_EQ(choices[i].service.ownMark, wanted[i].ownMark);
        EXPECT_EQ(choices[i].name, QString::fromUtf8(wanted[i].name));
        EXPECT_EQ(localCourierName(choices[i], texts), QString::fromUtf8(wanted[i].local));
    }

    // A courier the registry lacks is not offered; outside a scope nothing is.
    auto* registry = scope->addHolder(new CourierRegistry);
    for (CourierDescriptor& courier : knownCouriers())
        if (courier.key != "ecotrack")
            registry->add(std::move(courier));
    EXPECT_EQ(courierFilterChoices(host).size(), std::size(wanted) - 1);
    EXPECT_FALSE(findCourierChoice(courierFilterChoices(host), "ecotrack"));
    QWidget outside;
    EXPECT_TRUE(courierFilterChoices(&outside).empty());
}

// A registry that holds Noest and OrderDZ alone: only their cards and entries
// are made, and the couriers it lacks are reached by nothing.
TEST_F(DeliveryMenusTest, ACourierNotInTheRegistryIsNotShown)
{
    auto* registry = scope->addHolder(new CourierRegistry);
    for (CourierDescriptor& courier : knownCouriers())
        if (courier.key == "noest" || courier.key == "orderdz")
            registry->add(std::move(courier));
    setStore({{"noest", courier("noest")}, {"maystroDelivery", courier("maystroDelivery")},
              {"procolis", courier("procolis")}});
    const Store store = *stores->state().store;

    const auto names = [](const QList<QWidget*>& cards) {
        std::vector<std::string> out;
        for (QWidget* card : cards)
            out.push_back(card->objectName().toStdString());
        return out;
    };
    EXPECT_EQ(names(courierCards(host, store, Section::shipping)), std::vector<std::string>{"noestCard"});
    EXPECT_EQ(names(courierCards(host, store, Section::confirmation)), std::vector<std::string>{"orderdzCard"});
    EXPECT_TRUE(courierCards(host, store, Section::shipping, true).size() == 1);
    QWidget outside;
    EXPECT_TRUE(courierCards(&outside, store, Section::shipping).isEmpty());

    // Their rows offer none of their entries, and nothing reaches them.
    ordered_json maystro = linked("maystroDelivery", {{"orderId", "71"}});
    maystro["trackingCode"] = "M-9";
    StoresTestEnv::server().clearLog();
    QMenu menu;
    fillRow(menu, serverOrder("o3616", maystro));
    EXPECT_TRUE(menu.actions().isEmpty());
    QMenu procolis;
    fillRow(procolis, serverOrder("o3613", linked("procolis", {{"tracking", "PC-1"}})));
    EXPECT_TRUE(procolis.actions().isEmpty());
    QMenu send;
    fillSend(send);
    EXPECT_EQ(texts(send), std::vector<std::string>{"Send to Noest"});
    advance(400);
    EXPECT_TRUE(urls()->launchedExternally.empty());
    for (const auto& r : StoresTestEnv::server().requests())
        EXPECT_EQ(r.path.find("/integrations/"), std::string::npos) << r.path;
    EXPECT_TRUE(requests("PUT", "/orders/o3613").empty());
}

}  // namespace selvo::ui::testing
