#include "selvo_deroruda/src/orders/order_actions/order_export_writers.h"

#include "selvo/core/json.h"
#include "selvo/orders/order.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace selvo::ui {

namespace {

using nlohmann::ordered_json;

std::string_view exportStatusWord(OrderStatus s)
{
    switch (s) {
    case OrderStatus::draft: return "مسودة";
    case OrderStatus::pending: return "قيد الانتظار";
    case OrderStatus::review: return "قيد المراجعة";
    case OrderStatus::accepted: return "مقبول";
    case OrderStatus::processing: return "قيد المعالجة";
    case OrderStatus::completed: return "مكتمل";
    case OrderStatus::cancelled: return "ملغي";
    }
    return "";
}

std::string_view exportPaymentWord(PaymentStatus s)
{
    switch (s) {
    case PaymentStatus::unpaid: return "غير مدفوع";
    case PaymentStatus::paid: return "مدفوع";
    case PaymentStatus::received: return "مستلم";
    }
    return "";
}

std::string_view exportDeliveryWord(DeliveryStatus s)
{
    switch (s) {
    case DeliveryStatus::pending: return "قيد الانتظار";
    case DeliveryStatus::delivering: return "جاري التوصيل";
    case DeliveryStatus::delivered: return "تم التوصيل";
    case DeliveryStatus::returned: return "مرتجع";
    }
    return "";
}

// The first `n` characters (not bytes) of a UTF-8 text.
std::string exportPrefixChars(const std::string& text, std::size_t n)
{
    std::size_t i = 0;
    std::size_t count = 0;
    while (i < text.size() && count < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    return text.substr(0, std::min(i, text.size()));
}

// "yyyy-MM-dd HH:mm" in the zone the text carried.
std::string exportDate(const DateTime& at)
{
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", at.year(), at.month(), at.day(), at.hour(), at.minute());
    return out;
}

void appendCsvText(std::string& row, std::string_view text)
{
    row += csvTextField(text);
    row += ',';
}

void appendCsvOptional(std::string& row, const std::optional<std::string>& text)
{
    appendCsvText(row, text ? std::string_view(*text) : std::string_view());
}

void appendCsvNumber(std::string& row, const Number& n)
{
    row += n.toString();
    row += ',';
}

ordered_json exportNumber(const Number& n)
{
    return n.isWhole() ? ordered_json(n.toInt64()) : ordered_json(n.toDouble());
}

std::string exportWire(auto value)
{
    return std::string(wireString(value));
}

}  // namespace

std::string csvTextField(std::string_view text)
{
    std::string field;
    field.reserve(text.size() + 2);
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t' ||
                          text[0] == '\r'))
        field += '\'';
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted;
    quoted.reserve(field.size() + 8);
    quoted += '"';
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ordersToCsv(const ExportOrders& orders)
{
    std::string out =
        "ID,رقم الطلب,التاريخ,اسم العميل,الهاتف,البريد,الولاية,البلدية,العنوان,الحالة,حالة الدفع,حالة التوصيل,"
        "المنتجات,الكمية,المجموع الفرعي,سعر التوصيل,الخصم,المجموع,طريقة الشحن,ملاحظات العميل,ملاحظات داخلية,"
        "الكوبون,المصدر,التاجز";
    out.reserve(orders.size() * 400 + out.size());
    std::string row;
    std::string products;
    for (const auto& ref : orders) {
        const Order& o = *ref;
        row.clear();
        appendCsvText(row, o.id);
        appendCsvText(row, exportPrefixChars(o.id, 8));
        appendCsvText(row, exportDate(o.createdAt));
        appendCsvOptional(row, o.customerName);
        appendCsvOptional(row, o.customerPhone);
        appendCsvOptional(row, o.customerEmail);
        appendCsvOptional(row, o.shippingState);
        appendCsvOptional(row, o.shippingCity);
        appendCsvOptional(row, o.shippingAddress);
        appendCsvText(row, exportStatusWord(o.status));
        appendCsvText(row, exportPaymentWord(o.paymentStatus));
        appendCsvText(row, exportDeliveryWord(o.deliveryStatus));
        products.clear();
        double quantity = 0;
        for (std::size_t i = 0; i < o.items.size(); ++i) {
            if (i > 0)
                products += ", ";
            products += o.items[i].productName;
            products += " x";
            products += o.items[i].quantity.toString();
            quantity += o.items[i].quantity.toDouble();
        }
        appendCsvText(row, products);
        row += std::to_string(static_cast<long long>(quantity));
        row += ',';
        appendCsvNumber(row, o.subtotal);
        appendCsvNumber(row, o.shippingPrice.value_or(Number(0)));
        appendCsvNumber(row, o.discount);
        appendCsvNumber(row, o.total);
        appendCsvText(row, o.shippingMethod ? std::string_view(o.shippingMethod->name) : std::string_view());
        appendCsvOptional(row, o.customerNote);
        appendCsvOptional(row, o.internalNote);
        appendCsvOptional(row, o.coupon);
        appendCsvOptional(row, o.source);
        std::string tags;
        for (std::size_t i = 0; i < o.tags.size(); ++i) {
            if (i > 0)
                tags += ", ";
            tags += o.tags[i];
        }
        row += csvTextField(tags);
        out += "\r\n";
        out += row;
    }
    return out;
}

namespace {

// Writes indented JSON text straight into one string, in the layout of the
// project's Json (two spaces a level, "key": value); free-form members go
// through Json and are re-indented.
class ExportJsonText final {
public:
    explicit ExportJsonText(std::string& out) : m_out(out) {}

    void open(char bracket)
    {
        m_out += bracket;
        ++m_depth;
        m_first = true;
    }
    void close(char bracket)
    {
        --m_depth;
        if (!m_first) {
            m_out += '\n';
            m_out.append(std::size_t(m_depth) * 2, ' ');
        }
        m_out += bracket;
        m_first = false;
    }
    void key(std::string_view name)
    {
        item();
        string(name);
        m_out += ": ";
    }
    // Starts an element of an array.
    void item()
    {
        if (!m_first)
            m_out += ',';
        m_out += '\n';
        m_out.append(std::size_t(m_depth) * 2, ' ');
        m_first = false;
    }
    void string(std::string_view text)
    {
        m_out += '"';
        for (char c : text) {
            const auto u = static_cast<unsigned char>(c);
            switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            case '\b': m_out += "\\b"; break;
            case '\f': m_out += "\\f"; break;
            default:
                if (u < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", u);
                    m_out += hex;
                } else {
                    m_out += c;
                }
            }
        }
        m_out += '"';
    }
    void optional(const std::optional<std::string>& text)
    {
        text ? string(*text) : raw("null");
    }
    void number(const Number& n) { raw(Json(exportNumber(n)).dump()); }
    void raw(std::string_view text) { m_out += text; }
    void json(const Json& value)
    {
        const std::string text = value.value().dump(2);
        const std::string indent(std::size_t(m_depth) * 2, ' ');
        for (char c : text) {
            m_out += c;
            if (c == '\n')
                m_out += indent;
        }
    }
    void member(std::string_view name, std::string_view text)
    {
        key(name);
        string(text);
    }
    void memberOptional(std::string_view name, const std::optional<std::string>& text)
    {
        key(name);
        optional(text);
    }
    void memberNumber(std::string_view name, const Number& n)
    {
        key(name);
        number(n);
    }

private:
    std::string& m_out;
    int m_depth = 0;
    bool m_first = true;
};

}  // namespace

std::string ordersToJson(const ExportOrders& orders)
{
    std::string out;
    out.reserve(orders.size() * 1400 + 4);
    ExportJsonText w(out);
    w.open('[');
    for (const auto& ref : orders) {
        const Order& o = *ref;
        w.item();
        w.open('{');
        w.member("id", o.id);
        w.member("shortId", exportPrefixChars(o.id, 8));
        w.member("createdAt", o.createdAt.toIso8601());
        w.member("updatedAt", o.updatedAt.toIso8601());
        w.key("customer");
        w.open('{');
        w.memberOptional("name", o.customerName);
        w.memberOptional("phone", o.customerPhone);
        w.memberOptional("email", o.customerEmail);
        w.memberOptional("note", o.customerNote);
        w.close('}');
        w.key("shipping");
        w.open('{');
        w.memberOptional("state", o.shippingState);
        w.memberOptional("city", o.shippingCity);
        w.memberOptional("address", o.shippingAddress);
        w.member("type", exportWire(o.shippingType));
        w.memberOptional("methodId", o.shippingMethodId);
        w.key("price");
        o.shippingPrice ? w.number(*o.shippingPrice) : w.raw("null");
        w.close('}');
        w.member("status", exportWire(o.status));
        w.member("paymentStatus", exportWire(o.paymentStatus));
        w.member("deliveryStatus", exportWire(o.deliveryStatus));
        w.key("items");
        w.open('[');
        for (const OrderItem& item : o.items) {
            w.item();
            w.open('{');
            w.member("productId", item.productId);
            w.member("productName", item.productName);
            w.memberOptional("variantPath", item.variantPath);
            w.memberNumber("price", item.price);
            w.memberNumber("quantity", item.quantity);
            w.memberNumber("discount", item.discount);
            w.memberOptional("sku", item.sku);
            w.close('}');
        }
        w.close(']');
        w.memberNumber("subtotal", o.subtotal);
        w.memberNumber("discount", o.discount);
        w.memberNumber("total", o.total);
        w.memberOptional("coupon", o.coupon);
        w.memberOptional("source", o.source);
        w.key("tags");
        w.open('[');
        for (const std::string& tag : o.tags) {
            w.item();
            w.string(tag);
        }
        w.close(']');
        w.memberOptional("internalNote", o.internalNote);
        w.memberOptional("customStatus", o.customStatus);
        w.key("customFields");
        w.json(o.customFields.json());
        w.close('}');
    }
    w.close(']');
    return out;
}

}  // namespace selvo::ui
