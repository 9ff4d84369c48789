#pragma once

// The customer's rows of a courier's send form, built once for every courier
// that asks for them: name, phone (a second beside it), street address, then
// the wilaya and commune pickers, the communes loaded with the latest ask
// winning. Each form keeps its own keys, rules, texts and request.

#include "selvo/reference/city.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QObject;
class QVBoxLayout;
class QWidget;


namespace selvo::ui {

class Clock;

// The platform's code of state (wilaya) `n` in a commune ask: two digits ("05");
// empty for none (0).
[[nodiscard]] std::string stateCodeText(int n);

// GET /cities with exactly countryCode and stateCode through `calls`; none when it fails.
QCoro::Task<std::optional<std::vector<City>>> loadWilayaCommunes(DeliveryCallsRef calls, std::string countryCode,
                                                                 std::string stateCode);
// As above, through the SDK.
QCoro::Task<std::optional<std::vector<City>>> loadWilayaCommunes(std::string countryCode, std::string stateCode);

// The commune lists a send form asks for as its wilaya changes, and the list
// its picker shows: the latest ask wins; an answer to an earlier ask, or one
// that lands after the form went, is dropped.
class LatestCommunes final {
public:
    // Lists through `calls`; none: through the SDK.
    explicit LatestCommunes(DeliveryCallsRef calls = nullptr);

    struct Answer {
        std::optional<std::vector<City>> communes;  // none when the list failed
        bool latest = false;                        // false: drop it
    };
    struct Asked {
        std::optional<std::vector<City>> communes;  // none when the list failed
        ScopedRequest ask;  // check it again after any wait of the form's own
    };

    // What the picker shows: the list taken last, whether one is on its way,
    // and whether the list taken last came (a failed one is empty).
    [[nodiscard]] const std::vector<City>& cities() const { return m_cities; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    // No wilaya: the list emptied, nothing loading, every ask on its way stale.
    void clear();
    // The list of wilaya `code` as the latest ask, loading from now on (the
    // list shown so far stays until `take`); asked again up to `retries` times
    // while it fails (see `loadRetrying`). Nothing once the form went or a
    // later ask began: then leave the form alone. An empty `code` (no wilaya)
    // is `clear` and answers nothing at once.
    [[nodiscard]] QCoro::Task<std::optional<Asked>> ask(QObject* owner, std::string country, std::string code,
                                                        Clock* clock = nullptr, int retries = 0);
    // Ends the load with its list (none: it failed).
    void take(std::optional<std::vector<City>> communes);

    // A new ask; every earlier one goes stale (call it too when the wilaya is
    // cleared and nothing is asked).
    [[nodiscard]] ScopedRequest begin() { return m_latest.start(); }
    // The list of `code` for `ask`; `latest` is false once the form went or a
    // later ask began.
    [[nodiscard]] static QCoro::Task<Answer> load(DeliveryCallsRef calls, ScopedRequest ask, std::string country,
                                                  std::string code);
    // As above, through the SDK.
    [[nodiscard]] static QCoro::Task<Answer> load(ScopedRequest ask, std::string country, std::string code);
    // As `load`, asked again up to `retries` times while it fails and stays the
    // latest: 1 s, then 2 s, … later on `clock` (the wait ends with `owner`).
    [[nodiscard]] static QCoro::Task<Answer> loadRetrying(DeliveryCallsRef calls, QObject* owner, ScopedRequest ask,
                                                          std::string country, std::string code, Clock* clock,
                                                          int retries);

private:
    DeliveryCallsRef m_calls;
    RequestScope m_latest;
    std::vector<City> m_cities;
    bool m_loading = false;
    bool m_loaded = false;
};

struct CourierAddressLayout final {
    struct Text final {
        const char* key;  // the input's object name, the courier's field key
        TextRules rules;
        std::string value;
    };
    Text name;
    Text phone;
    std::optional<Text> phone2;  // beside the first
    Text address;
    QString wilayaKey;  // empty: the form puts its own widget at the start of `placesRow`
    QString communeKey;
    bool placesRequired = false;
    int wilaya = 0;        // chosen at start; 0: none
    QString loadingName;   // the sign in the commune's place while it loads; empty: none
    DeliveryCallsRef calls;  // the communes are listed through them; none: through the SDK
};

class CourierAddressFields final {
public:
    // Adds the rows to `column`.
    CourierAddressFields(QVBoxLayout* column, const CourierAddressLayout& form);

    struct Labels final {
        QString name;
        QString phone;
        QString phone2;  // for the second phone, when there is one
        QString address;
        QString wilaya;  // the picker's label and placeholder
        QString commune;
        QString chooseCommune;  // the commune picker's placeholder
    };
    void setLabels(const Labels& labels);

    // The text fields in reading order (the second phone when there is one).
    [[nodiscard]] std::vector<RuledTextField*> texts() const;
    // The loading sign in the commune's place, or the commune picker.
    void showLoading(bool loading);

    RuledTextField* name;
    RuledTextField* phone;
    RuledTextField* phone2 = nullptr;
    RuledTextField* address;
    QWidget* places;             // the pickers' part, with room below them
    QVBoxLayout* placesColumn;
    QHBoxLayout* placesRow;
    ChoiceField* wilaya = nullptr;  // the 58 wilayas, "code  name", valued by number
    ChoiceField* commune;
    QWidget* loading = nullptr;
    LatestCommunes communes;
};

}  // namespace selvo::ui
