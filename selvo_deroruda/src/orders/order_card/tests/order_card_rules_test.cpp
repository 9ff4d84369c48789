// The card's decisions as tables: colours, custom statuses, the status menu,
// courier marks, tags and the competition blur.
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/order_card/order_card_marks.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QPainter>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

ordered_json cardOrderJson(const std::string& id = "o1")
{
    return {{"id", id},          {"createdAt", "2026-03-01T10:00:00.000Z"},
            {"updatedAt", "2026-03-01T10:00:00.000Z"},
            {"items", ordered_json::array()},
            {"subtotal", 1000},  {"total", 1500},
            {"calculatedTotal", 1500},
            {"storeId", "s1"},   {"status", "processing"}};
}

Order cardOrder(ordered_json j)
{
    return parseModel<Order>(j.dump());
}

StoreConfigs customConfigs(bool enabled, ordered_json mappings)
{
    std::vector<CustomStatusMapping> list;
    for (const auto& m : mappings)
        list.push_back(parseModel<CustomStatusMapping>(m.dump()));
    StoreConfigs configs;
    configs.customStatusEnabled = enabled;
    configs.customStatusMappings = List<CustomStatusMapping>(std::move(list));
    return configs;
}

class OrderCardRulesTest : public KitFixture {
public:
    const i18n::Translations& texts() { return builderTranslations(window.get()); }
};

TEST_F(OrderCardRulesTest, ContrastFollowsTheLuminanceFormula)
{
    for (OrderStatus s : enumValues<OrderStatus>())
        EXPECT_EQ(contrastForeground(orderStatusColor(s)), QColor(Qt::white)) << wireString(s);
    EXPECT_EQ(contrastForeground(QColor(0xFFEB3B)), QColor(Qt::black));  // yellow
    EXPECT_EQ(contrastForeground(QColor(0xFFFFFF)), QColor(Qt::black));
    EXPECT_EQ(argbColor(0x80FF0000).alpha(), 0x80);
    EXPECT_EQ(argbColor(0xFF4CAF50), QColor(0x4CAF50));
}

TEST_F(OrderCardRulesTest, CustomStatusResolution)
{
    const ordered_json mappings = ordered_json::array({
        {{"name", "Off"}, {"code", "X1"}, {"enabled", false}, {"color", 0xFF000000}},
        {{"name", "Rappel"}, {"code", "R1"}, {"enabled", true}},
        {{"name", "Injoignable"}, {"code", "I1"}, {"color", 0xFF112233}},
    });
    struct Case {
        bool enabled;
        std::optional<std::string> customStatus;
        std::optional<std::string> expected;
    } cases[] = {
        {true, "R1", "Rappel"},     // by code
        {true, "Rappel", "Rappel"},  // by name
        {true, "Off", std::nullopt},  // disabled mapping
        {true, "Nope", std::nullopt},
        {false, "R1", std::nullopt},  // custom statuses off
        {true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ordered_json j = cardOrderJson();
        if (c.customStatus)
            j["customStatus"] = *c.customStatus;
        const Order order = cardOrder(j);
        const auto mapping = customStatusMappingFor(customConfigs(c.enabled, mappings), order);
        EXPECT_EQ(mapping ? std::optional(mapping->name) : std::nullopt, c.expected) << c.customStatus.value_or("-");
        // No mapping: the standard label and colour; a mapping without colour keeps the status colour.
        EXPECT_EQ(orderStatusLabel(texts(), order, mapping),
                  c.expected ? QString::fromStdString(*c.expected) : QStringLiteral("In Delivery"));
        EXPECT_EQ(statusButtonColor(order, mapping), orderStatusColor(OrderStatus::processing));
    }
    EXPECT_EQ(customStatusMappingFor(std::nullopt, cardOrder(cardOrderJson())), std::nullopt);
    ordered_json j = cardOrderJson();
    j["customStatus"] = "I1";
    const Order coloured = cardOrder(j);
    EXPECT_EQ(statusButtonColor(coloured, customStatusMappingFor(customConfigs(true, mappings), coloured)), QColor(0x112233));
}

TEST_F(OrderCardRulesTest, StatusMenuStandardAndCustom)
{
    ordered_json j = cardOrderJson("o7");
    j["metadata"] = {{"delivery", {{"service", "procolis"}, {"status", "created"}, {"payload", {{"tracking", "P-1"}}}}}};
    const Order order = cardOrder(j);
    const std::vector<CourierDescriptor> couriers = knownCouriers();
    auto standard = statusMenuEntries(texts(), order, std::nullopt, &couriers);
    ASSERT_EQ(standard.size(), 7u);
    EXPECT_EQ(standard[4].label, QStringLiteral("In Delivery\n(Procolis)"));
    EXPECT_FALSE(standard[4].enabled);
    EXPECT_EQ(standard[5].label, QStringLiteral("Done"));
    EXPECT_TRUE(standard[5].enabled);
    EXPECT_EQ(toUpdateJson(standard[5].update).dump(), R"({"storeId":"s1","status":"completed"})");

    // Custom mode lists only enabled mappings, all selectable; none enabled falls back.
    const StoreConfigs on = customConfigs(true, ordered_json::array({{{"name", "Rappel"}, {"code", "R1"}},
                                                                      {{"name", "Off"}, {"enabled", false}}}));
    ordered_json withCustom = cardOrderJson();
    withCustom["customStatus"] = "R1";
    const auto custom = statusMenuEntries(texts(), cardOrder(withCustom), on);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].label, QStringLiteral("Rappel"));
    EXPECT_TRUE(custom[0].enabled);
    EXPECT_FALSE(custom[0].color.isValid());  // the theme's primary colour
    EXPECT_EQ(toUpdateJson(custom[0].update).dump(), R"({"storeId":"s1","customStatus":"Rappel"})");
    const auto noneEnabled = statusMenuEntries(texts(), order, customConfigs(true, ordered_json::array({{{"name", "Off"}, {"enabled", false}}})));
    EXPECT_EQ(noneEnabled.size(), 7u);
}

// The known couriers mark a linked order by their place, the first found by it.
TEST_F(OrderCardRulesTest, IntegrationMarkAndSuffixPrecedence)
{
    const auto picture = [](const char* mark) {
        return OrderCardMark{.kind = OrderCardMark::Kind::courier,
                             .picture = QStringLiteral(":/selvo/order_card/%1.svg").arg(QLatin1String(mark))};
    };
    const auto delivery = [](const char* service, const ordered_json& payload) {
        return ordered_json{{"service", service}, {"payload", payload}};
    };
    const OrderCardMark status;
    const OrderCardMark custom{.kind = OrderCardMark::Kind::customStatus};
    struct Case {
        ordered_json metadata;
        std::optional<std::string> customStatus;
        OrderCardMark mark;
        QString suffix;
    } cases[] = {
        {{{"delivery", delivery("ecotrack", ordered_json::object())}}, std::nullopt, picture("ecotrack"), "\n(Ecotrack)"},
        {{{"delivery", delivery("procolis", ordered_json::object())}}, std::nullopt, picture("procolis"), "\n(Procolis)"},
        {{{"delivery", delivery("yalidine", ordered_json::object())}}, std::nullopt, picture("yalidine"), ""},
        {{{"delivery", delivery("noest", ordered_json::object())}}, std::nullopt, picture("noest"), "\n(Noest)"},
        {{{"orderdz", {{"id", 3}}}}, std::nullopt, picture("orderdz"), "\n(OrderDZ)"},
        {{{"orderdz", nullptr}}, std::nullopt, status, ""},
        {{{"ecomanager", {{"id", 88}}}}, std::nullopt, picture("ecotrack"), ""},  // Ecotrack's picture
        {{{"delivery", delivery("zimou", {{"id", "Z1"}})}}, std::nullopt,
         OrderCardMark{.kind = OrderCardMark::Kind::courier, .text = QStringLiteral("🚚")}, ""},
        {{{"delivery", delivery("zrexpress", {{"parcelId", "Z9"}})}}, std::nullopt, picture("zrexpress"), ""},
        {{{"delivery", delivery("zrexpress", {{"parcelId", ""}})}}, std::nullopt, status, ""},
        {{{"delivery", delivery("maystroDelivery", {{"orderId", "71"}})}}, std::nullopt, picture("maystro"), ""},
        {{{"delivery", delivery("mdmExpress", {{"tracking", "M1"}})}}, std::nullopt, status, ""},  // never marked
        // Linked to two: the first by place marks it, the first naming itself names it.
        {{{"delivery", delivery("yalidine", ordered_json::object())}, {"orderdz", {{"id", 3}}}}, std::nullopt,
         picture("yalidine"), "\n(OrderDZ)"},
        {ordered_json::object(), "Rappel", custom, ""},
        {{{"delivery", "broken"}}, std::nullopt, status, ""},  // malformed data shows no courier
    };
    const std::vector<CourierDescriptor> couriers = knownCouriers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metadata.dump());
        ordered_json j = cardOrderJson();
        j["metadata"] = c.metadata;
        if (c.customStatus)
            j["customStatus"] = *c.customStatus;
        const Order order = cardOrder(j);
        EXPECT_EQ(integrationMark(order, &couriers), c.mark);
        EXPECT_EQ(integrationSuffix(order, OrderStatus::processing, &couriers), c.suffix);
        EXPECT_EQ(integrationSuffix(order, OrderStatus::completed, &couriers), QString());
        // Without the couriers nothing marks or names it.
        EXPECT_EQ(integrationMark(order, nullptr), c.customStatus ? custom : status);
        EXPECT_EQ(integrationSuffix(order, OrderStatus::processing, nullptr), QString());
    }
}

TEST_F(OrderCardRulesTest, TagsChipsAndTheAddedEntry)
{
    const List<CustomOrderTag> store = {CustomOrderTag{.name = "VIP", .color = 0xFF2196F3},
                                        CustomOrderTag{.name = "Retour", .color = 0xFFF44336}};
    const QColor fallback(0, 0, 0, 138);
    const auto entry = [](std::string name, std::int64_t color) {
        return CustomOrderTagHistory{.tag = CustomOrderTag{.name = std::move(name), .color = color},
                                     .createdAt = DateTime::utc(2026, 1, 1)};
    };
    EXPECT_EQ(tagChipColor(entry("#google", 0xFF00FF00), store, fallback), fallback);
    EXPECT_EQ(tagChipColor(entry("VIP", 0xFF00FF00), store, fallback), QColor(0x2196F3));  // the store's colour wins
    EXPECT_EQ(tagChipColor(entry("Gone", 0xFF00FF00), store, fallback), QColor(0x00FF00));
    const auto addable = addableTags(store, {entry("VIP", 0), entry("VIP", 0)});
    ASSERT_EQ(addable.size(), 1u);
    EXPECT_EQ(addable[0].name, "Retour");

    // A new entry is appended after the earlier ones; other metadata stays.
    const JsonMap metadata(Json::parse(R"({"delivery":{"service":"yalidine"},"history":[1],"customOrderTagHistories":[{"userId":"u2","tag":{"name":"VIP","color":1},"note":"x","createdAt":"2026-01-01T00:00:00.000"}]})"));
    const JsonMap next = metadataWithTag(metadata, store[1], "u1", DateTime::local(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(next["delivery"].dump(), R"({"service":"yalidine"})");
    EXPECT_EQ(next["history"].dump(), "[1]");
    const Json list = next["customOrderTagHistories"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(0).dump(), metadata["customOrderTagHistories"].at(0).dump());
    EXPECT_EQ(list.at(1).dump(),
              R"({"userId":"u1","tag":{"userId":null,"name":"Retour","note":null,"color":4294198070},"note":null,"createdAt":"2026-03-04T05:06:07.000"})");
}

TEST_F(OrderCardRulesTest, InfoChipAndCompetitionBlur)
{
    ordered_json both = cardOrderJson();
    both["paymentStatus"] = "received";
    both["deliveryStatus"] = "delivering";
    EXPECT_EQ(infoChipText(texts(), cardOrder(both)), QStringLiteral("Payment Received"));
    ordered_json delivering = cardOrderJson();
    delivering["deliveryStatus"] = "delivering";
    EXPECT_EQ(infoChipText(texts(), cardOrder(delivering)), QStringLiteral("Delivering"));
    EXPECT_EQ(infoChipText(texts(), cardOrder(cardOrderJson())), std::nullopt);

    OrderCardStore store;
    store.members = OrderedMap<StoreMember>{{"u2", StoreMember{.userId = "u2", .role = StoreMemberRole::confermer}},
                                            {"u4", StoreMember{.userId = "u4", .role = StoreMemberRole::editor}}};
    struct Case {
        std::string user;
        std::optional<std::string> confirmer;
        bool blurred;
    } cases[] = {{"u2", "u3", true}, {"u2", "u2", false}, {"u2", std::nullopt, false},
                 {"u4", "u3", false}, {"u9", "u3", false}};
    for (const Case& c : cases) {
        store.signedInUserId = c.user;
        ordered_json j = cardOrderJson();
        if (c.confirmer)
            j["confirmerId"] = *c.confirmer;
        EXPECT_EQ(isCompetitionBlurred(store, cardOrder(j)), c.blurred) << c.user << " " << c.confirmer.value_or("-");
    }
}

// Each mark the program carries paints as a silhouette in the colour asked,
// filling its box: none comes out blank (a picture the image readers cannot read).
TEST_F(OrderCardRulesTest, EveryCarriedMarkPaintsItsSilhouetteInTheColour)
{
    const QStringList marks = QDir(QStringLiteral(":/selvo/order_card")).entryList();
    ASSERT_GE(marks.size(), 11);
    const QColor colour(0x1e, 0x88, 0xe5);
    for (const QString& mark : marks) {
        SCOPED_TRACE(mark.toStdString());
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            paintSilhouette(painter, QRectF(4, 4, 32, 32), QStringLiteral(":/selvo/order_card/") + mark, colour);
        }
        int painted = 0;
        bool outside = false;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const QColor pixel = canvas.pixelColor(x, y);
                if (pixel.alpha() < 250)
                    continue;
                ++painted;
                EXPECT_LE(std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                              std::abs(pixel.blue() - colour.blue()),
                          3);
                outside = outside || x < 4 || y < 4 || x >= 36 || y >= 36;
            }
        EXPECT_GT(painted, 40);
        EXPECT_FALSE(outside);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
