#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace selvo::ui {

// Whose 8-day report a chart shows.
enum class LorRecordKind { store, product, landingPage };
struct LorTarget final {
    LorRecordKind kind = LorRecordKind::store;
    QString storeId;
    QString recordId;  // the store id again for a store
    QString title;     // the panel's heading
    bool operator==(const LorTarget&) const = default;
};

using LorFetcher = std::function<QCoro::Task<LiteOrdersReport>(LorTarget)>;
// GET /stores/<id>/analytics/lor, …/products/<id>/analytics/lor or
// …/product_landing_pages/<id>/analytics/lor through the SDK.
[[nodiscard]] LorFetcher sdkLorFetcher();

// What a chart draws for one record.
struct LorShown final {
    const LiteOrdersReport* report = nullptr;  // none: pending, failed or not asked
    bool unavailable = false;                  // its request failed: no figures to draw
};

// The reports of the records a view draws: a record that carries its report
// is drawn from it with no request; otherwise one request per record is
// started the first time it is drawn and its answer kept (a failure too).
class LorReportCache final : public QObject {
    Q_OBJECT
public:
    explicit LorReportCache(QObject* parent = nullptr, LorFetcher fetcher = {});
    ~LorReportCache() override;

    [[nodiscard]] LorShown shown(const LorTarget& target, const LiteOrdersReport* embedded);
    [[nodiscard]] const LorFetcher& fetcher() const { return m_fetcher; }

signals:
    void changed();

private:
    struct Entry {
        enum class State { pending, loaded, failed } state = State::pending;
        LiteOrdersReport report;
    };
    QCoro::Task<> run(QString key, LorTarget target);

    LorFetcher m_fetcher;
    std::map<QString, std::shared_ptr<Entry>> m_entries;
};

}  // namespace selvo::ui
