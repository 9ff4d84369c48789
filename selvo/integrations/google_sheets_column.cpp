#include "selvo/integrations/google_sheets_column.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

GoogleSheetsColumn GoogleSheetsColumn::fromJson(simdjson::dom::element element)
{
    return model::readModel<GoogleSheetsColumn>(element);
}
Json GoogleSheetsColumn::toJson() const { return Json(model::writeModel(*this)); }
std::string GoogleSheetsColumn::toString() const { return model::textForm(*this); }
std::size_t GoogleSheetsColumn::hash() const { return model::hashModel(*this); }

const List<GoogleSheetsColumn>& defaultGoogleSheetsColumns()
{
    static const List<GoogleSheetsColumn> columns = [] {
        const std::pair<const char*, const char*> entries[] = {
            {"id", "معرف الطلب"},
            {"storeId", "معرف المتجر"},
            {"customerName", "اسم العميل"},
            {"customerPhone", "هاتف العميل"},
            {"shippingAddress", "عنوان الشحن"},
            {"shippingCity", "مدينة الشحن"},
            {"shippingState", "ولاية الشحن"},
            {"shippingCountry", "دولة الشحن"},
            {"shippingType", "نوع التوصيل"},
            {"items", "العناصر"},
            {"skus", "معرفات المنتجات"},
            {"quantities", "الكميات"},
            {"total", "الإجمالي"},
            {"subtotal", "المجموع الفرعي"},
            {"shippingPrice", "سعر الشحن"},
            {"status", "الحالة"},
            {"createdAt", "تاريخ الإنشاء"},
            {"updatedAt", "تاريخ آخر تحديث"},
            {"customerNote", "ملاحظة العميل"},
            {"privateNote", "ملاحظة خاصة"},
            {"preview", "معاينة"},
            {"link", "رابط"},
        };
        std::vector<GoogleSheetsColumn> out;
        for (const auto& [field, name] : entries)
            out.push_back({.field = field, .name = name, .enabled = true});
        return List<GoogleSheetsColumn>(std::move(out));
    }();
    return columns;
}

}  // namespace selvo
