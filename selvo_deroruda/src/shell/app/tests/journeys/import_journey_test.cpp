// A merchant brings products over from another shop platform and finds them in
// the products list, each at its selling price (the higher of the source's
// price and compare price) with the difference as its discount.

#include "selvo_deroruda/src/shell/app/tests/journeys/journey.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/tools/import/import_widgets.h"

#include <nlohmann/json.hpp>

#include <QPlainTextEdit>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;

enum class Flow {
    checkAndConfirm,  // Check Store, Select All, Confirm Selection, then the dialog
    searchAndRun,     // Search, Select All, Next, Import Products
    links,            // product links, Check, a tile, Confirm Import, then the dialog
};

struct ImportCase {
    std::string source;
    Flow flow;
    QString address;
    std::string product;
    double price;
    double discount;
};

const ImportCase kCases[] = {
    {"youcan", Flow::checkAndConfirm, QStringLiteral("https://my-shop.youcan.shop"), "Caftan satin", 8500, 1600},
    // A shop counting in hundredths: 520000 minor units are 5200.
    {"woocommerce", Flow::checkAndConfirm, QStringLiteral("https://cents.example.com"), "Montre classique", 5200, 700},
    {"lightfunnels", Flow::links, QStringLiteral("https://shop.lightfunnels.example/product-slug"), "Montre minimaliste",
     6500, 1300},
    {"storeino", Flow::searchAndRun, QStringLiteral("https://demo.storeino.com"), "Robe kabyle brodée", 6500, 1300},
    {"foorweb", Flow::searchAndRun, QStringLiteral("https://boutique.foorweb.com"), "Gandoura homme", 3900, 700},
};

const ImportCase& caseOf(const char* source)
{
    for (const ImportCase& c : kCases)
        if (c.source == source)
            return c;
    throw std::invalid_argument(source);
}

class ImportJourney : public Journey {
public:
    void SetUp() override
    {
        Journey::SetUp();
        // The demo catalogues point at the development server's pictures.
        for (const ordered_json& item : server->items("__import_catalogues")) {
            std::string text = item.dump();
            // From past each replacement: the stand-in may itself listen on port 3333.
            const std::string origin = server->origin();
            for (std::size_t at = 0; (at = text.find("http://127.0.0.1:3333", at)) != std::string::npos; at += origin.size())
                text.replace(at, 21, origin);
            server->put("__import_catalogues", ordered_json::parse(text));
        }
        // The WooCommerce demo shop again, its prices in hundredths.
        ordered_json cents = server->find("__import_catalogues", "woocommerce:shop.example.com")->at("answer");
        for (auto& product : cents) {
            auto& prices = product["prices"];
            for (const char* key : {"price", "regular_price", "sale_price"})
                if (prices[key].is_string() && !prices[key].get<std::string>().empty())
                    prices[key] = std::to_string(std::stoll(prices[key].get<std::string>()) * 100);
            prices["currency_minor_unit"] = 2;
        }
        server->put("__import_catalogues", {{"id", "woocommerce:cents.example.com"}, {"answer", cents}});
    }

    static void confirmDialog()
    {
        clickNamed(QStringLiteral("importConfirmConfirm"));
    }
};

TEST_P(ImportJourney, ImportAndFindInProducts)
{
    const ImportCase& c = caseOf(GetParam().option);

    step("sign in and open the " + c.source + " import");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/tools/import/") + QString::fromStdString(c.source));

    step("fetch the source's products");
    if (c.flow == Flow::links) {
        auto* links = waitShown<QPlainTextEdit>(QStringLiteral("productLinksField"));
        ASSERT_NE(links, nullptr);
        links->setFocus();
        QTest::keyClicks(links, c.address);
        clickNamed(QStringLiteral("checkProduct"));
    } else {
        typeInto(QStringLiteral("storeUrlField"), c.address);
        clickNamed(c.flow == Flow::searchAndRun ? QStringLiteral("searchProducts") : QStringLiteral("checkStore"));
    }

    step("choose the products");
    if (c.flow == Flow::links) {
        import::ImportConfirmationStep* review = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (review = shown<import::ImportConfirmationStep>()) && review->grid()
                                           && review->grid()->model() && review->grid()->model()->rowCount() > 0; }, 10000))
            << "no product fetched";
        QTest::mouseClick(review->grid()->viewport(), Qt::LeftButton, {}, review->grid()->tileRect(0).center());
    } else {
        QWidget* all = waitShown(QStringLiteral("selectAll"), 10000);
        ASSERT_NE(all, nullptr) << "no product fetched";
        ASSERT_TRUE(waitUntil([&] { return all->isEnabled(); }));
        click(all);
    }

    step("import them");
    switch (c.flow) {
    case Flow::checkAndConfirm:
        clickNamed(QStringLiteral("confirmSelection"));
        confirmDialog();
        break;
    case Flow::links:
        clickNamed(QStringLiteral("confirmImport"));
        confirmDialog();
        break;
    case Flow::searchAndRun:
        clickNamed(QStringLiteral("wizardNext"));
        clickNamed(QStringLiteral("importProducts"));
        break;
    }
    ordered_json created;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& request : sent("POST", "/products"))
            if (const ordered_json body = request.json(); body.value("name", "") == c.product)
                created = body;
        return !created.is_null();
    }, 15000)) << c.product << " was not created";
    EXPECT_DOUBLE_EQ(created["price"].get<double>(), c.price) << created.dump();
    EXPECT_TRUE(created["discount"].is_number()) << created.dump();
    if (created["discount"].is_number()) {
        EXPECT_DOUBLE_EQ(created["discount"].get<double>(), c.discount);
    }
    settle();

    step("the products list shows the imported product at its price");
    openStorePage(QStringLiteral("/stores/s1/products"));
    MerchantStoreProductsView* view = nullptr;
    std::optional<Product> listed;
    ASSERT_TRUE(waitUntil([&] {
        view = shown<MerchantStoreProductsView>();
        if (!view || !view->products())
            return false;
        for (const Product& product : *view->products())
            if (product.name == c.product)
                listed = product;
        return listed.has_value();
    }, 10000)) << c.product << " is not listed";
    EXPECT_DOUBLE_EQ(listed->price.toDouble(), c.price);
    EXPECT_DOUBLE_EQ(listed->discount.value_or(Number(0)).toDouble(), c.discount);
}

const JourneyVariant kImportVariants[] = {
    {"en", 1280, 720, "youcan"},   {"ar", 1280, 720, "youcan"},   {"en", 1280, 720, "woocommerce"},
    {"ar", 1280, 720, "woocommerce"}, {"en", 1280, 720, "lightfunnels"}, {"ar", 1280, 720, "lightfunnels"},
    {"en", 1280, 720, "storeino"}, {"ar", 1280, 720, "storeino"}, {"fr", 1280, 720, "foorweb"},
    {"ar", 1280, 720, "foorweb"},
};
INSTANTIATE_TEST_SUITE_P(Journeys, ImportJourney, ::testing::ValuesIn(kImportVariants), variantName);

}  // namespace
}  // namespace selvo::ui::testing
