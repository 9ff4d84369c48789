#include "selvo_deroruda/src/orders/order_delivery_menus/tests/delivery_menus_fixture.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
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
// confirmation, a text is the error notice.
TEST_F(DeliveryMenusTest, EachCourierTellsARowsFailedCancelItsOwnWay)
{
    using Told = std::optional<QString>;
    struct Case {
        const char* key;
        Told notConnected;
        Told refused;  // two validation messages
        Told down;     // an HTTP failure with a message
        Told silent;   // one without
        Told other;
    };
    const Told dialog;
    const auto plain = [&](const char* key) {
        return Case{key, dialog, Told("Bad phone\nBad wilaya"), Told("Service down"), Told(""), Told("Odd answer")};
    };
    const QString ecomanager = QStringLiteral("Error cancelling link: ");
    const Case cases[] = {
        {"ecotrack", dialog, dialog, dialog, dialog, dialog},
        {"noest", dialog, Told("Error: Bad phone, Bad wilaya"), Told("Service down"), Told("Unknown error"), dialog},
        {"ecomanager", Told(ecomanager + "The store is not connected to ecomanager"),
         Told(ecomanager + "Bad phone, Bad wilaya"), Told(ecomanager + "Service down"), Told(ecomanager),
         Told(ecomanager + "Odd answer")},
        plain("yalidine"), plain("zrexpress"), plain("mdmExpress"), plain("maystroDelivery"), plain("procolis"),
    };
    const std::exception_ptr refused =
        std::make_exception_ptr(SelvoValidationException({{.message = "Bad phone"}, {.message = "Bad wilaya"}}));
    const std::exception_ptr down =
        std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "Service down"));
    const std::exception_ptr silent = std::make_exception_ptr(HttpException(HttpException::Kind::Transport, ""));
    const std::exception_ptr other = std::make_exception_ptr(std::runtime_error("Odd answer"));
    const i18n::Translations& texts = RootScope::translationsOf(host);
    const std::vector<CourierDescriptor> known = knownCouriers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto courier = std::find_if(known.begin(), known.end(), [&](const auto& d) { return d.key == c.key; });
        ASSERT_NE(courier, known.end());
        const CourierUnlinkTexts look = courier->unlinkTexts(texts);
        const auto told = [&](const std::exception_ptr& failure) {
            return look.failed ? look.failed(failure) : plainUnlinkFailure(failure);
        };
        EXPECT_EQ(told(std::make_exception_ptr(CourierNotConnected(c.key))), c.notConnected);
        EXPECT_EQ(told(refused), c.refused);
        EXPECT_EQ(told(down), c.down);
        EXPECT_EQ(told(silent), c.silent);
        EXPECT_EQ(told(other), c.other);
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
