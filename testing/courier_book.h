#pragma once

// The couriers of the stand-in server: a book of the parcels each courier holds
// (counted per reference), answers in each courier's own shape, and scripted
// behaviours per courier and operation (answers, refusals, errors, delays, dropped
// connections, answers that leave orders out). No test reaches a real courier.

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::testing {

struct CourierParcel {
    std::string courier;
    std::string storeId;
    std::string reference;  // the order id the parcel was sent for
    std::string tracking;
};

// One scripted behaviour; the book's own answer when `body` is empty.
struct CourierScript {
    int status = 200;
    std::optional<nlohmann::ordered_json> body;  // answer body instead of the book's
    std::chrono::milliseconds delay{0};         // before answering
    bool dropConnection = false;                // answer headers, then cut the connection
    bool create = true;                         // create the parcels (2xx only)
    std::set<std::string> omit;                 // references left out of a bulk answer (still created)
    std::optional<int> doneFirst;               // Ecotrack's deleteMany: only its first n, then answers `status`
};

class CourierBook {
public:
    void reset();

    // Queues a behaviour for `courier` and `operation` ("send", "sendMany", "scoring",
    // "delete", "labels", ...); each request takes the next one.
    void script(const std::string& courier, const std::string& operation, CourierScript script);
    [[nodiscard]] std::optional<CourierScript> nextScript(const std::string& courier, const std::string& operation);

    // Creates a parcel and answers its tracking.
    std::string create(const std::string& courier, const std::string& storeId, const std::string& reference);
    // Removes a parcel by tracking; false when unknown.
    bool cancel(const std::string& courier, const std::string& tracking);

    [[nodiscard]] int parcelsFor(const std::string& courier, const std::string& reference) const;
    [[nodiscard]] std::vector<CourierParcel> parcels(const std::string& courier) const;
    // Ecotrack's return-risk history per phone.
    void setScore(const std::string& phone, int delivered, int failed);
    [[nodiscard]] std::optional<std::pair<int, int>> score(const std::string& phone) const;

private:
    mutable std::mutex m_mutex;
    std::vector<CourierParcel> m_parcels;
    std::map<std::pair<std::string, std::string>, std::vector<CourierScript>> m_scripts;
    std::map<std::string, std::pair<int, int>> m_scores;
    int m_next = 1;
};

// The book the stand-in server's courier routes use (one per process).
CourierBook& courierBook();

}  // namespace selvo::testing
