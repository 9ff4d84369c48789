#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Marks a call the server makes to itself (asking its own session call who is
// signed in), so that counting what the application sent can leave it out.
inline constexpr const char* kSelfCallHeader = "X-Stand-In-Self";

struct LoggedRequest {
    std::string method;
    std::string path;    // as sent, still percent-encoded, without the query
    std::string target;  // path and query as sent
    Pairs query;         // decoded, in the order sent
    Pairs headers;
    std::string body;

    [[nodiscard]] std::string header(const std::string& name) const;
    [[nodiscard]] std::size_t headerCount(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> queryValues(const std::string& key) const;
    // The first value sent for the key, empty when none was.
    [[nodiscard]] std::string queryValue(const std::string& key) const;
    // The body parsed as JSON, member order kept.
    [[nodiscard]] nlohmann::ordered_json json() const;
};

// One subscribe or unsubscribe call that reached the hub, as it was sent.
struct HubCall {
    std::string action;  // "subscribe" or "unsubscribe"
    std::string uid;
    std::string channel;

    friend bool operator==(const HubCall&, const HubCall&) = default;
};

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};
    bool dropConnection = false;  // send the headers, then cut the connection inside the body
    std::string location;         // a redirect's target, sent as Location
    std::shared_future<void> held;  // an AnswerGate's held(): the answer waits for it (60 s at most)

    static Answer json(int status, const nlohmann::ordered_json& body);
};

// A stand-in for the platform server on loopback: generic resources under
// /api/v1, scripted answers, a request log and the realtime hub.
class StandInServer final {
public:
    StandInServer();
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Starts listening in a background thread; port 0 picks a free port.
    void start(int port = 0, const std::string& host = "127.0.0.1");
    void stop();

    [[nodiscard]] int port() const;
    [[nodiscard]] std::string origin() const;   // http://127.0.0.1:<port>
    [[nodiscard]] std::string apiBase() const;  // origin + "/api/v1"

    // Clears data, scripts, the log and hub state.
    void reset();
    // reset() and loadSeedFolder(folder) as one step: a request the application
    // still has on its way meets the old data or the new, never an empty server
    // (a session check then answered 401 and signed the next test out).
    void resetToSeed(const std::string& folder);

    // --- data ---
    void seed(const std::string& resource, const nlohmann::ordered_json& items);
    void loadSeedFolder(const std::string& folder);  // <resource>.json files holding arrays
    [[nodiscard]] nlohmann::ordered_json items(const std::string& resource) const;
    // Lists answer with {data, meta} unless a resource is set to answer bare arrays.
    void setBareList(const std::string& resource, bool bare);
    // Lists of `resource` honour `q`: a part of one of these text fields, ignoring case (kept across reset).
    void setSearchFields(const std::string& resource, std::vector<std::string> fields);

    // --- scripting ---
    // Answers method + path (below /api/v1, without query, e.g. "/orders/o1") with
    // the given answer, `times` times (-1: until reset).
    void script(const std::string& method, const std::string& path, Answer answer, int times = -1);
    // Drops every scripted and held answer (a test's set-up: none of an earlier test's reaches it).
    void clearScripts();
    // A handler for a method and a path pattern (ECMAScript regex over the decoded
    // path below /api/v1); returning nothing passes to the next handler.
    using Handler = std::function<std::optional<Answer>(const LoggedRequest&)>;
    void route(const std::string& method, const std::string& pathPattern, Handler handler);
    // The next `times` requests of method + path (as for script) wait `delay`,
    // then get the server's own answer: a slow write that is stored as the
    // platform stores it (a scripted answer changes no data).
    void slowDown(const std::string& method, const std::string& path, std::chrono::milliseconds delay, int times = 1);
    // The next `times` requests of method + path (as for script) are carried
    // out as the platform does, and their answers wait for `held` (an
    // AnswerGate's, 60 s at most): a write stored, its answer still on its way.
    void holdAnswers(const std::string& method, const std::string& path, std::shared_future<void> held, int times = 1);
    // The next `times` requests of method + path (as for script) are carried
    // out as the platform does (or as a test's route answers them), then their
    // answers are lost: the connection is cut before the body, a write made
    // whose answer never reads.
    void loseAnswers(const std::string& method, const std::string& path, int times = 1);
    // Like route, but kept across reset(); the server's own calls (session) use it.
    void builtinRoute(const std::string& method, const std::string& pathPattern, Handler handler);
    // A kept handler for a path outside /api/v1 (outside services such as a
    // courier's own API); the pattern matches the decoded full path.
    void outsideRoute(const std::string& method, const std::string& pathPattern, Handler handler);

    // Inserts or replaces (by "id") one item of a resource, as a write the
    // platform takes: a replaced item that was stamped is stamped as its newest
    // write ("updatedAt" just after the held one, unless the item carries a
    // later one), so a copy read before it reads as older. A new item is kept
    // as given. The item as stored.
    nlohmann::ordered_json put(const std::string& resource, const nlohmann::ordered_json& item);
    // Changes the item of that id in place under the server's lock, so no other
    // write of it comes between what `edit` reads and what it writes; the item
    // is stored either way, and when `edit` answers true (a change the platform
    // tells, not the stand-in's own bookkeeping) stamped as put stamps it and
    // announced. False when there is no such item.
    bool update(const std::string& resource, const std::string& id,
                const std::function<bool(nlohmann::ordered_json&)>& edit);
    // A write as the platform makes it: update's, with the item stamped as its
    // newest write ("updatedAt" just after its own, also where it had none)
    // when `edit` answers true.
    // The item as stored; nothing when there is no such item or `edit` wrote
    // nothing (answered false, leaving it as it was).
    std::optional<nlohmann::ordered_json> writeStamped(const std::string& resource, const std::string& id,
                                                       const std::function<bool(nlohmann::ordered_json&)>& edit);
    // An id for a new item of the resource, as the generic create gives one.
    [[nodiscard]] std::string freshId(const std::string& resource);
    // Takes the item of that id away, as a delete from elsewhere does.
    void remove(const std::string& resource, const std::string& id);
    [[nodiscard]] std::optional<nlohmann::ordered_json> find(const std::string& resource, const std::string& id) const;
    // The item a test counts on: throws when it is gone (a failure of that
    // test, where reading an empty find would end the whole program).
    [[nodiscard]] nlohmann::ordered_json item(const std::string& resource, const std::string& id) const;

    // --- log ---
    [[nodiscard]] std::vector<LoggedRequest> requests() const;
    // Requests with this method and API path (below /api/v1, without query).
    [[nodiscard]] std::vector<LoggedRequest> requests(const std::string& method, const std::string& path) const;
    // The same, less the server's own calls to itself (kSelfCallHeader): what the
    // application sent.
    [[nodiscard]] std::vector<LoggedRequest> appRequests(const std::string& method, const std::string& path) const;
    void clearLog();
    // The Arabic words data carried between the application and the server
    // (answers, hub messages, request bodies) since it started, the `from`-th
    // on, each once in the order first seen; kept across reset.
    [[nodiscard]] std::vector<std::string> dataWordsFrom(std::size_t from) const;

    // --- realtime hub ---
    // Kept as the platform's hub keeps it (stand_in_hub.h): channels belong to a
    // stream, a subscribe needs the uid's open stream (else 400; 500 without a
    // channel), an events request needs a uid (else 500), and the end of an
    // older stream of a uid leaves its newer one refusing subscribes.
    // Sends {channel, payload} to every stream holding the channel.
    void broadcast(const std::string& channel, const nlohmann::ordered_json& payload);
    // The channels of the stream opened last for the uid, while it is known.
    [[nodiscard]] std::vector<std::string> channelsOf(const std::string& uid) const;
    // Whether an open stream holds the channel: a broadcast now reaches someone.
    [[nodiscard]] bool listened(const std::string& channel) const;
    [[nodiscard]] int openStreams() const;
    // Whether an events stream of that client is open.
    [[nodiscard]] bool streamOpen(const std::string& uid) const;
    // A "$$transmit/ping" message on a stream idle that long; zero: none, an
    // idle stream sends nothing at all (the platform hub's own default).
    void setPingInterval(std::chrono::milliseconds interval);
    void setRefuseStreams(bool refuse);   // answer the events request with 503
    void setSilent(bool silent);          // keep streams open but send no ping
    void dropStreams();                   // end every open stream
    // Sends a raw text chunk to every open stream (for protocol tests).
    void sendRawToStreams(const std::string& chunk);
    // Subscribe and unsubscribe calls in the order they arrived (refused ones too).
    [[nodiscard]] std::vector<HubCall> hubCalls() const;
    // Events requests received, refused ones included.
    [[nodiscard]] int streamRequests() const;

    // --- session and configuration ---
    void setConfigs(const nlohmann::ordered_json& configs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace selvo::testing
