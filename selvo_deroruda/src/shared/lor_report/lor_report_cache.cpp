#include "selvo_deroruda/src/shared/lor_report/lor_report_cache.h"

#include <QPointer>

namespace selvo::ui {

namespace {

QString lorCacheKey(const LorTarget& target)
{
    return QString::number(int(target.kind)) + QLatin1Char('/') + target.storeId + QLatin1Char('/') + target.recordId;
}

}  // namespace

LorReportCache::LorReportCache(QObject* parent, LorFetcher fetcher)
    : QObject(parent), m_fetcher(fetcher ? std::move(fetcher) : sdkLorFetcher())
{
}

LorReportCache::~LorReportCache() = default;

LorShown LorReportCache::shown(const LorTarget& target, const LiteOrdersReport* embedded)
{
    if (embedded)
        return {.report = embedded};
    const QString key = lorCacheKey(target);
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        m_entries.emplace(key, std::make_shared<Entry>());
        run(key, target);
        return {};
    }
    const Entry& entry = *found->second;
    if (entry.state == Entry::State::loaded)
        return {.report = &entry.report};
    return {.unavailable = entry.state == Entry::State::failed};
}

QCoro::Task<> LorReportCache::run(QString key, LorTarget target)
{
    QPointer<LorReportCache> guard(this);
    const std::shared_ptr<Entry> entry = m_entries[key];
    const LorFetcher fetcher = m_fetcher;
    try {
        LiteOrdersReport report = co_await fetcher(std::move(target));
        entry->report = std::move(report);
        entry->state = Entry::State::loaded;
    } catch (...) {
        entry->state = Entry::State::failed;
    }
    if (guard)
        emit guard->changed();
}

}  // namespace selvo::ui
