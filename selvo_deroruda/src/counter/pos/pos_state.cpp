#include "selvo_deroruda/src/counter/pos/pos_state.h"

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo/core/model/stamp.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace selvo::ui::pos {

std::vector<Product> filterProducts(const std::vector<Product>& products, const QString& query, const QString& category)
{
    std::vector<Product> out;
    const QString needle = query.toLower();
    const std::string wanted = category.toStdString();
    for (const Product& product : products) {
        const bool text = needle.isEmpty() || QString::fromStdString(product.name).toLower().contains(needle) ||
                          (product.sku && QString::fromStdString(*product.sku).toLower().contains(needle));
        const bool inCategory = wanted.empty() || (product.category && product.category->name == wanted);
        if (text && inCategory)
            out.push_back(product);
    }
    return out;
}

const Product* findByCode(const std::vector<Product>& products, const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    const std::string wanted = code.toStdString();
    for (const Product& product : products)
        if ((product.sku && *product.sku == wanted) || product.id == wanted)
            return &product;
    return nullptr;
}

void rememberRecent(std::vector<Product>& recent, const Product& product)
{
    const bool known = std::any_of(recent.begin(), recent.end(), [&](const Product& p) { return p.id == product.id; });
    if (known)
        return;
    if (recent.size() >= 5)
        recent.pop_back();
    recent.insert(recent.begin(), product);
}

std::vector<Product> recentOver(std::vector<Product> read, const std::vector<Product>& shown,
                                const std::set<std::string>& added, const std::set<std::string>& gone)
{
    std::vector<Product> out;
    for (const Product& entry : shown)
        if (added.contains(entry.id))
            out.push_back(entry);
    for (Product& product : read)
        if (!gone.contains(product.id)
            && std::none_of(out.begin(), out.end(), [&](const Product& p) { return p.id == product.id; }))
            out.push_back(std::move(product));
    out.resize(std::min<std::size_t>(out.size(), 5));
    for (Product& entry : out)
        for (const Product& copy : shown)
            if (copy.id == entry.id && model::writtenBefore(entry, copy))
                entry = copy;
    return out;
}

namespace {

// The largest amount the cart holds, in centimes: the sum of two such stays within 64 bits.
constexpr std::int64_t kMostCentimes = 4'000'000'000'000'000'000;

std::int64_t heldCentimes(double centimes)
{
    if (!std::isfinite(centimes))
        return 0;
    return std::int64_t(std::llround(std::clamp(centimes, -double(kMostCentimes), double(kMostCentimes))));
}

}  // namespace

std::int64_t centimesOf(const Number& value) { return heldCentimes(value.toDouble() * 100.0); }

std::int64_t lineCentimes(const OrderItem& item)
{
    // Quantities are whole in practice, but a real one still rounds once.
    return heldCentimes(item.price.toDouble() * item.quantity.toDouble() * 100.0);
}

Number amountOf(std::int64_t centimes)
{
    if (centimes % 100 == 0)
        return Number(static_cast<long long>(centimes / 100));
    // Two decimals at most: the nearest double of a whole number of centimes.
    return Number(double(centimes) / 100.0);
}

QString amountText(std::int64_t centimes, int decimals, const QString& symbol)
{
    const bool negative = centimes < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(centimes) : std::uint64_t(centimes);
    QString text;
    if (decimals <= 0)
        text = QString::number((magnitude + 50) / 100);
    else
        text = QString::number(magnitude / 100) + QLatin1Char('.') +
               QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + text + symbol;
}

bool isEditedLine(const OrderItem& line)
{
    const auto chosen = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    return chosen(line.variantPath) || chosen(line.offerCode) || chosen(line.offerName) || chosen(line.sku) ||
           (line.addons && !line.addons->empty());
}

const OrderItem* PosCart::line(const std::string& productId) const
{
    for (const OrderItem& item : m_lines)
        if (item.productId == productId)
            return &item;
    return nullptr;
}

void PosCart::followLine(std::size_t index, const Product& product)
{
    OrderItem& item = m_lines[index];
    Origin& origin = m_origins[index];
    if (origin.deleted)
        return;
    item.productName = product.name;
    item.productPhotoUrl = product.photoUrl;
    if (!isEditedLine(item) || item.price == origin.productPrice)
        item.price = product.price;
    origin.productPrice = product.price;
}

void PosCart::add(const Product& product)
{
    ++m_revision;
    for (OrderItem& item : m_lines)
        if (item.productId == product.id) {
            item.quantity = Number(static_cast<long long>(std::llround(item.quantity.toDouble())) + 1);
            return;
        }
    OrderItem item;
    item.productId = product.id;
    item.productName = product.name;
    item.productPhotoUrl = product.photoUrl;
    item.quantity = Number(1);
    item.price = product.price;
    item.discount = Number(0);
    m_lines.push_back(std::move(item));
    m_origins.push_back({product.price});
}

void PosCart::replace(const OrderItem& line)
{
    ++m_revision;
    for (OrderItem& item : m_lines)
        if (item.productId == line.productId) {
            item = line;
            return;
        }
    m_lines.push_back(line);
    m_origins.push_back({line.price});
}

void PosCart::remove(const std::string& productId)
{
    ++m_revision;
    for (std::size_t i = m_lines.size(); i-- > 0;)
        if (m_lines[i].productId == productId) {
            m_lines.erase(m_lines.begin() + std::ptrdiff_t(i));
            m_origins.erase(m_origins.begin() + std::ptrdiff_t(i));
        }
}

void PosCart::clear()
{
    ++m_revision;
    m_lines.clear();
    m_origins.clear();
}

bool PosCart::follow(const Product& product)
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].productId != product.id)
            continue;
        const OrderItem before = m_lines[i];
        followLine(i, product);
        if (m_lines[i] == before)
            return false;
        ++m_revision;
        return true;
    }
    return false;
}

bool PosCart::markDeleted(const std::string& productId)
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].productId == productId && !m_origins[i].deleted) {
            m_origins[i].deleted = true;
            ++m_revision;
            return true;
        }
    return false;
}

bool PosCart::isDeleted(const std::string& productId) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].productId == productId)
            return m_origins[i].deleted;
    return false;
}

std::vector<OrderItem> PosCart::deletedLines() const
{
    std::vector<OrderItem> out;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_origins[i].deleted)
            out.push_back(m_lines[i]);
    return out;
}

void PosCart::settle(const std::vector<OrderItem>& sold)
{
    ++m_revision;
    std::vector<OrderItem> kept;
    std::vector<Origin> origins;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        OrderItem item = m_lines[i];
        const auto was = std::find_if(sold.begin(), sold.end(),
                                      [&](const OrderItem& line) { return line.productId == item.productId; });
        const long long more =
            was == sold.end() ? 0 : std::llround(item.quantity.toDouble()) - std::llround(was->quantity.toDouble());
        if (was != sold.end() && more <= 0)
            continue;
        if (was != sold.end())
            item.quantity = Number(more);
        kept.push_back(std::move(item));
        origins.push_back(m_origins[i]);
    }
    m_lines = std::move(kept);
    m_origins = std::move(origins);
}

std::int64_t subtotalCentimes(const std::vector<OrderItem>& lines)
{
    std::int64_t sum = 0;
    for (const OrderItem& item : lines)
        sum = std::clamp(sum + lineCentimes(item), -kMostCentimes, kMostCentimes);  // both within the most: no overflow
    return sum;
}

std::string CheckoutId::idFor(std::uint64_t cartRevision, const PosCustomer& customer)
{
    if (!m_id || m_revision != cartRevision || !(m_customer == customer)) {
        m_id = createCuid2(24);
        m_revision = cartRevision;
        m_customer = customer;
    }
    return *m_id;
}

namespace {

std::optional<std::string> typed(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

}  // namespace

OrderCreate posOrderCreate(const std::vector<OrderItem>& lines, const PosCustomer& customer, const std::string& storeId,
                           const std::string& id)
{
    OrderCreate order;
    order.id = id;
    order.customerName = typed(customer.name);
    order.customerPhone = typed(customer.phone);
    order.customerNote = typed(customer.note);
    order.shippingType = ShippingType::store;
    order.items = List<OrderItem>(lines);
    const Number subtotal = amountOf(subtotalCentimes(lines));
    order.subtotal = subtotal;
    order.shippingPrice = Number(0);
    order.total = subtotal;
    order.discount = Number(0);
    order.storeId = storeId;
    order.status = OrderStatus::draft;
    order.paymentStatus = PaymentStatus::unpaid;
    order.deliveryStatus = DeliveryStatus::pending;
    order.metadata = JsonMap(Json::object());
    return order;
}

std::vector<std::string> refusedLineProducts(const SelvoValidationException& refusal, const std::vector<OrderItem>& sent)
{
    std::vector<std::string> out;
    for (const SelvoViolation& violation : refusal.errors()) {
        if (!violation.field)
            continue;
        const QStringList parts = QString::fromStdString(*violation.field).split(QLatin1Char('.'));
        bool whole = false;
        const int index = parts.size() == 3 ? parts[1].toInt(&whole) : -1;
        if (parts.size() != 3 || parts[0] != QLatin1String("items") || parts[2] != QLatin1String("productId") || !whole ||
            index < 0 || index >= int(sent.size()))
            continue;
        const std::string& id = sent[std::size_t(index)].productId;
        if (std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}

}  // namespace selvo::ui::pos
