#include "selvo_deroruda/src/orders/delivery_send/registry/bulk_error_lines.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include <algorithm>

namespace selvo::ui {

void BulkErrorLines::set(const std::string& orderId, Wording text)
{
    remove(orderId);
    m_lines.push_back({orderId, std::move(text)});
}

void BulkErrorLines::remove(const std::string& orderId)
{
    std::erase_if(m_lines, [&](const Line& line) { return line.orderId == orderId; });
}

void BulkErrorLines::add(Wording text) { m_lines.push_back({std::nullopt, std::move(text)}); }

QStringList BulkErrorLines::in(const i18n::Translations& texts) const
{
    QStringList out;
    for (const Line& line : m_lines)
        out << (line.orderId ? texts.g().labelled(QString::fromStdString(*line.orderId), line.text.in(texts)) : line.text.in(texts));
    return out;
}

}  // namespace selvo::ui
