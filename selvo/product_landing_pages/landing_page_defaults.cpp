#include "selvo/product_landing_pages/landing_page_defaults.h"

#include "selvo/core/model/date_time.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <tuple>
#include <utility>

namespace selvo {

namespace {

constexpr const char* kImagePlaceholder = "{{image url}}";
constexpr long long kAllBits32 = 4294967295LL;  // a colour with every bit set

OrderedJson object(std::initializer_list<std::pair<const char*, OrderedJson>> members)
{
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : members)
        out[key] = value;
    return out;
}

// A component of the picture page and the AI page: nine keys.
OrderedJson component(const char* type, const std::string& instanceId, OrderedJson props,
    OrderedJson children = OrderedJson::array(), OrderedJson title = nullptr)
{
    return object({{"type", type}, {"instanceId", instanceId}, {"title", std::move(title)}, {"code", nullptr},
        {"propsSchema", nullptr}, {"slotsSchema", nullptr}, {"props", std::move(props)},
        {"children", std::move(children)}, {"slots", nullptr}});
}

// A component of the empty page: no slotsSchema and no slots.
OrderedJson shortComponent(const char* type, const char* instanceId, OrderedJson props)
{
    return object({{"type", type}, {"instanceId", instanceId}, {"title", nullptr}, {"code", nullptr},
        {"propsSchema", nullptr}, {"props", std::move(props)}, {"children", OrderedJson::array()}});
}

OrderedJson navItems()
{
    OrderedJson items = OrderedJson::array();
    for (const auto& [label, href, icon] : {std::tuple{"الرئيسية", "/", "home"},
             std::tuple{"المنتجات", "/products", "products"}, std::tuple{"اتصل بنا", "/contact", "contact"}})
        items.push_back(
            object({{"label", label}, {"href", href}, {"icon", icon}, {"showIcon", false}, {"external", false}}));
    return items;
}

OrderedJson navbarProps(bool emptyPage)
{
    return object({{"logoPosition", "left"}, {"logoSize", "medium"}, {"showLinks", emptyPage}, {"showCart", emptyPage},
        {"showSearch", emptyPage}, {"showThemeToggle", true}, {"showLanguageSwitcher", false}, {"sticky", emptyPage},
        {"navItems", navItems()}, {"showBanner", !emptyPage}, {"bannerBgColor", "#3B82F6"},
        {"bannerTextColor", "#FFFFFF"}, {"transparent", false}, {"blurEffect", true}});
}

OrderedJson document(OrderedJson components, OrderedJson props)
{
    OrderedJson main = object({{"components", std::move(components)}});
    OrderedJson page = object({{"props", OrderedJson::object()}, {"sections", object({{"main", std::move(main)}})}});
    return object({{"pages", object({{"landing_page", std::move(page)}})}, {"props", std::move(props)}});
}

OrderedJson imagePage()
{
    const OrderedJson maxWidth = object({{"sm", 0}, {"md", 800.0}, {"lg", 850.0}});
    const OrderedJson image = component("image", "image_1771905092289",
        object({{"alt", "صورة"}, {"width", "full"}, {"height", "auto"}, {"fit", "cover"}, {"src", kImagePlaceholder}}),
        OrderedJson::array(), "landing page image");
    const OrderedJson orderForm = component("product_order_form", "product_order_form_1772646114988",
        object({{"title", "اطلب الآن"}, {"sendDrafts", true}, {"showVariants", true}, {"showOffers", true},
            {"requireOffer", false}, {"showAddons", true}, {"showQuantity", true}, {"showAddToCart", false},
            {"sticky", true}, {"isLocationSelectionVisible", true}, {"buttonStyle", "magic"}}));
    OrderedJson components = OrderedJson::array();
    components.push_back(component("scrollable_product_navbar", "scrollable_product_navbar_1772668360147",
        object({{"showLogo", true}, {"showSearch", false}, {"showCart", false}, {"showThemeToggle", true},
            {"showLanguageSwitcher", false}, {"showTotalPrice", true}})));
    components.push_back(component("navbar", "navbar_1769925274262", navbarProps(false)));
    components.push_back(component("container", "container_1772645973074",
        object({{"maxWidth", maxWidth}, {"paddingX", object({{"sm", 0.0}, {"md", 0.0}, {"lg", 0.0}})},
            {"paddingY", object({{"sm", 0}, {"md", 0}, {"lg", 0}})}}),
        OrderedJson::array({image})));
    components.push_back(component("container", "container_1772646195565682",
        object({{"maxWidth", maxWidth}, {"paddingX", object({{"sm", 12.0}, {"md", 12.0}, {"lg", 12.0}})},
            {"paddingY", object({{"sm", 12.0}, {"md", 12.0}, {"lg", 12.0}})}}),
        OrderedJson::array({orderForm})));
    components.push_back(
        component("order_floating_button", "order_floating_button_1769689596894", object({{"action", "scroll"}})));
    components.push_back(component("space", "space_1769691705571", object({{"size", 100}})));

    return document(std::move(components),
        object({{"theme", object({{"mode", "light"}, {"rounded", 60.0}, {"font", "expoArabic"}})}, {"bg", kAllBits32},
            {"text_color", kAllBits32}, {"padding", 0},
            {"container", object({{"container", true}, {"maxWidth", 1000.0}})}, {"corners", OrderedJson::object()}}));
}

OrderedJson emptyPage()
{
    OrderedJson components = OrderedJson::array();
    components.push_back(shortComponent("navbar", "navbar_1769925274262", navbarProps(true)));
    components.push_back(
        shortComponent("order_floating_button", "order_floating_button_1769689596894", object({{"action", "popup"}})));
    components.push_back(shortComponent("space", "space_1769691705571", object({{"size", 100}})));
    return document(std::move(components),
        object({{"theme", object({{"mode", "light"}, {"rounded", 30}, {"font", "expoArabic"}})}, {"bg", kAllBits32},
            {"text_color", kAllBits32}, {"padding", 0},
            {"container", object({{"container", true}, {"maxWidth", 1000.9999999999999}})}}));
}

// Replaces the image placeholder under "src" in every object reached through
// objects and through the objects directly inside arrays.
void replaceImagePlaceholder(OrderedJson& object, const std::string& imageUrl)
{
    for (auto& [key, value] : object.items()) {
        if (value.is_object()) {
            replaceImagePlaceholder(value, imageUrl);
        } else if (value.is_array()) {
            for (auto& element : value)
                if (element.is_object())
                    replaceImagePlaceholder(element, imageUrl);
        } else if (key == "src" && value.is_string() && value.get_ref<const std::string&>() == kImagePlaceholder) {
            value = imageUrl;
        }
    }
}

}  // namespace

JsonMap imageLandingPageDefaults() { return JsonMap(Json(imagePage())); }

JsonMap emptyLandingPageDefaults() { return JsonMap(Json(emptyPage())); }

JsonMap defaultsWithImageUrl(const std::string& imageUrl)
{
    OrderedJson page = imagePage();
    replaceImagePlaceholder(page, imageUrl);
    return JsonMap(Json(std::move(page)));
}

JsonMap buildAiPlusLandingPageDefaults(const std::string& prompt)
{
    return buildAiPlusLandingPageDefaults(prompt, DateTime::nowUtc().microsecondsSinceEpoch());
}

JsonMap buildAiPlusLandingPageDefaults(const std::string& prompt, std::int64_t nowMicros)
{
    OrderedJson page = emptyPage();
    OrderedJson& components = page["pages"]["landing_page"]["sections"]["main"]["components"];
    const OrderedJson placeholder
        = component("selvo_ai_placeholder", "selvo_ai_placeholder_" + std::to_string(nowMicros),
            object({{"_selvoAiPrompt", prompt}, {"_selvoAiStatus", "draft"}, {"_selvoAiSource", "create"}}));
    components.insert(components.begin() + 1, placeholder);  // after the navigation bar
    return JsonMap(Json(std::move(page)));
}

}  // namespace selvo
