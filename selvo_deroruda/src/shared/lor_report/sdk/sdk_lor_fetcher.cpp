// The orders reports through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/shared/lor_report/lor_report_cache.h"

#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"

namespace selvo::ui {

namespace {

QCoro::Task<LiteOrdersReport> sdkLorFetch(LorTarget target)
{
    switch (target.kind) {
    case LorRecordKind::store:
        co_return co_await sv.stores.liteOrdersReport(target.storeId);
    case LorRecordKind::product:
        co_return co_await sv.products.liteOrdersReport(target.recordId, target.storeId);
    case LorRecordKind::landingPage:
        co_return co_await sv.productLandingPages.liteOrdersReport(target.recordId, target.storeId);
    }
    co_return LiteOrdersReport{};
}

}  // namespace

LorFetcher sdkLorFetcher()
{
    return [](LorTarget target) { return sdkLorFetch(std::move(target)); };
}

}  // namespace selvo::ui
