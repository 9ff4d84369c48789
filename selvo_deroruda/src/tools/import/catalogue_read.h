#pragma once

// Reading a shop's catalogue one product at a time: a product that does not
// read is skipped and named, the others are kept in answer order.

#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/tools/import/import_core.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace selvo::ui::import {

template <class P>
struct Catalogue {
    std::vector<P> products;
    std::vector<SkippedProduct> skipped;  // the products that could not be read
};

// The name an unreadable product goes by: its "name" or "title" text, else its
// "id" (Storeino: "_id"), else its place in the answer ("#3").
[[nodiscard]] QString unreadProductName(const Json& item, std::size_t index);
// Logs the product left out and why.
void logSkippedProduct(const QString& name, const char* why);

template <class P>
[[nodiscard]] Catalogue<P> readCatalogue(const std::vector<Json>& items)
{
    Catalogue<P> out;
    out.products.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            out.products.push_back(modelFromJson<P>(items[i]));
        } catch (const JsonReadError& error) {
            const QString name = unreadProductName(items[i], i);
            logSkippedProduct(name, error.what());
            out.skipped.push_back({name, readFailureReason(QString::fromUtf8(error.what()))});
        }
    }
    return out;
}

// The catalogue of the answer `fetch` starts; any failure, of the fetch or of
// finding its address, becomes SelvoError "Failed to fetch products: …".
template <class P>
[[nodiscard]] QCoro::Task<Catalogue<P>> fetchedCatalogue(std::function<QCoro::Task<std::vector<Json>>()> fetch)
{
    Catalogue<P> out;
    try {
        auto request = fetch();
        const std::vector<Json> items = co_await std::move(request);
        out = readCatalogue<P>(items);
    } catch (...) {
        std::throw_with_nested(SelvoError("Failed to fetch products: " + failureText(std::current_exception()).toStdString()));
    }
    co_return out;
}

}  // namespace selvo::ui::import
