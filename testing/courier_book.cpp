#include "testing/courier_book.h"

#include <algorithm>

namespace selvo::testing {

namespace {

std::string trackingPrefix(const std::string& courier)
{
    if (courier == "ecotrack")
        return "ECO";
    if (courier == "yalidine")
        return "yal-";
    if (courier == "zrexpress")
        return "ZR";
    if (courier == "maystroDelivery")
        return "MAY";
    if (courier == "mdmExpress")
        return "MDM";
    if (courier == "noest")
        return "NST";
    if (courier == "procolis")
        return "PRC";
    return "PAR";
}

}  // namespace

void CourierBook::reset()
{
    std::lock_guard lock(m_mutex);
    m_parcels.clear();
    m_scripts.clear();
    m_scores.clear();
    m_next = 1;
}

void CourierBook::script(const std::string& courier, const std::string& operation, CourierScript script)
{
    std::lock_guard lock(m_mutex);
    m_scripts[{courier, operation}].push_back(std::move(script));
}

std::optional<CourierScript> CourierBook::nextScript(const std::string& courier, const std::string& operation)
{
    std::lock_guard lock(m_mutex);
    auto& queue = m_scripts[{courier, operation}];
    if (queue.empty())
        return std::nullopt;
    CourierScript next = queue.front();
    queue.erase(queue.begin());
    return next;
}

std::string CourierBook::create(const std::string& courier, const std::string& storeId, const std::string& reference)
{
    std::lock_guard lock(m_mutex);
    std::string tracking = trackingPrefix(courier) + std::to_string(m_next++);
    m_parcels.push_back({courier, storeId, reference, tracking});
    return tracking;
}

bool CourierBook::cancel(const std::string& courier, const std::string& tracking)
{
    std::lock_guard lock(m_mutex);
    const auto before = m_parcels.size();
    std::erase_if(m_parcels, [&](const CourierParcel& p) { return p.courier == courier && p.tracking == tracking; });
    return m_parcels.size() != before;
}

int CourierBook::parcelsFor(const std::string& courier, const std::string& reference) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_parcels.begin(), m_parcels.end(), [&](const CourierParcel& p) {
        return p.courier == courier && p.reference == reference;
    }));
}

std::vector<CourierParcel> CourierBook::parcels(const std::string& courier) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CourierParcel> out;
    for (const auto& parcel : m_parcels)
        if (parcel.courier == courier)
            out.push_back(parcel);
    return out;
}

void CourierBook::setScore(const std::string& phone, int delivered, int failed)
{
    std::lock_guard lock(m_mutex);
    m_scores[phone] = {delivered, failed};
}

std::optional<std::pair<int, int>> CourierBook::score(const std::string& phone) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_scores.find(phone);
    if (it == m_scores.end())
        return std::nullopt;
    return it->second;
}

CourierBook& courierBook()
{
    static CourierBook book;
    return book;
}

}  // namespace selvo::testing
