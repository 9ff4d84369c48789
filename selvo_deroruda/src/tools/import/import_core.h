#pragma once

#include "selvo/core/model/number.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/tools/import/import_calls.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {
struct ProductCreate;
struct ProductVariant;
struct ProductVariantOption;
}

namespace selvo::ui::import {

template <class P>
struct Catalogue;

inline constexpr qsizetype kDescriptionLimit = 255;
inline constexpr qsizetype kBodyLimit = 10000;
inline constexpr int kMaxLinks = 50;

// The first `limit` UTF-16 code units of a UTF-8 text; a cut that would split a
// surrogate pair keeps one unit less.
[[nodiscard]] std::string cutUtf16(const std::string& text, qsizetype limit);
// A shop's HTML as Markdown cut to the body limit; none for an absent or empty text.
[[nodiscard]] std::optional<std::string> markdownBody(const std::optional<std::string>& html);
// A new collision-resistant id of `length` characters, and the same in upper case.
[[nodiscard]] std::string newId(std::size_t length);
[[nodiscard]] std::string newUpperId(std::size_t length);

// A variant level's name: the label trimmed, or a fresh 10-character code.
[[nodiscard]] std::string variantLevelName(const std::string& label);
// The option made of one source value: a fresh 10-character code as its sku,
// the value trimmed as its name (the code when blank), a text option.
[[nodiscard]] ProductVariantOption variantOptionFor(const std::string& value);
// The one variant level an import gives a product: named by variantLevelName,
// shown as chips, not required, with `options`.
[[nodiscard]] ProductVariant importedVariant(const std::string& label, std::vector<ProductVariantOption> options);
// The level a source marks as its variations (`marked`), else its first; none
// without levels.
template <typename Levels, typename Marked>
[[nodiscard]] auto variationLevel(const Levels& levels, Marked marked) -> decltype(&*levels.begin())
{
    for (const auto& level : levels)
        if (marked(level))
            return &level;
    return levels.begin() == levels.end() ? nullptr : &*levels.begin();
}
// A new draft physical product named `name` (its title too) of `storeId`, with
// a fresh slug and `media` in order; the source sets the rest.
[[nodiscard]] ProductCreate importedProduct(const std::string& name, const QString& storeId,
                                            std::vector<std::string> media);

// A number written as text: trimmed, whole first, else a finite real; none otherwise.
[[nodiscard]] std::optional<Number> writtenNumber(QStringView text);
// A real cut toward zero to a whole number; infinities and NaN give 0.
[[nodiscard]] std::int64_t wholePart(double real);
// A whole number written as text: whole texts as they are, reals cut toward zero.
[[nodiscard]] std::optional<std::int64_t> wholeNumberInText(std::string_view text);

// a − b: whole when both are whole, else a real.
[[nodiscard]] Number minus(const Number& a, const Number& b);
// compare − price when that is above 0; none otherwise.
[[nodiscard]] std::optional<Number> positiveDifference(const std::optional<Number>& compare, const Number& price);
// The number, or 0 of its kind when it is below zero.
[[nodiscard]] Number atLeastZero(const Number& value);

// A store product's price and discount: the list shows price − discount, so the
// price is the one before the reduction and the discount the reduction.
struct ListedPrice {
    Number price;
    std::optional<Number> discount;  // none when nothing is taken off
};
// From what a source sells at and the compare (former, regular) price beside
// it: the greater one is the price, the difference the discount; a compare
// price that is absent, equal or lower leaves the selling price alone.
[[nodiscard]] ListedPrice listedPrice(const Number& selling, const std::optional<Number>& compare);
// Sets the price and discount of a new product or of one of its options.
void setListedPrice(ProductCreate& product, ListedPrice listed);
void setListedPrice(ProductVariantOption& option, ListedPrice listed);

// Addresses inside a text without their query and fragment (for logs and messages).
[[nodiscard]] QString withoutQueries(const QString& text);
// The text form of a failure: a validation rejection prints its violations,
// other errors their message.
[[nodiscard]] QString failureText(const std::exception_ptr& error);
// The stored form of a general failure: "Exception: " + its message.
[[nodiscard]] QString exceptionText(const QString& message);
// What the merchant reads of a failed fetch of a shop's products: the server's
// words or the kit's failureWording for a refused or lost request (the one a
// fetch's failure holds nested), else a link to check.
[[nodiscard]] Wording fetchFailureWording(const std::exception_ptr& failure);

// A product of an answer left out, by the name it goes by, and why.
struct SkippedProduct {
    QString name;
    Wording reason;  // the key that did not read and what was wrong with it, or why its fetch failed
};
// "Name (reason)" of each in the language of `texts`, for the note above the products.
[[nodiscard]] QStringList skippedLines(const std::vector<SkippedProduct>& skipped, const i18n::Translations& texts);
// A read failure as the merchant sees it: the keys from the product down and
// what was wrong in the merchant's words ("meta.description: missing"); a
// failure of another shape reads as an unreadable value (its text is for the log).
[[nodiscard]] Wording readFailureReason(const QString& message);
// Why a link was left out: its answer's read failure as readFailureReason words
// it, else fetchFailureWording's.
[[nodiscard]] Wording skippedLinkReason(const std::exception_ptr& failure);

// What a source shows of its last fetch while it holds a failure (its
// `error()`) or found no product, until the address is edited or fetched again.
template <class P>
[[nodiscard]] std::optional<Wording> shownFetchError(const P& provider)
{
    return provider.error() || provider.foundNothing() ? provider.fetchFailure() : std::nullopt;
}
// "No products found", with the products left out when there were some.
[[nodiscard]] Wording nothingFoundWording(const std::vector<SkippedProduct>& skipped);

// What every import state shares: the selection, the run flags and counters,
// and the one run of the shared import rules. Ids are texts (integer ids of a
// source are their decimal text). Notifies through `changed`.
class ImportProvider : public QObject {
    Q_OBJECT
public:
    explicit ImportProvider(ImportCallsRef calls, QObject* parent = nullptr) : QObject(parent), m_calls(std::move(calls)) {}

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isImporting() const { return m_importing; }
    [[nodiscard]] int importedCount() const { return m_importedCount; }
    // Imported ÷ taken by the current or last run; 0 before any run and after a fetch.
    [[nodiscard]] double importProgress() const { return m_runTotal ? double(m_importedCount) / m_runTotal : 0.0; }
    [[nodiscard]] const QStringList& selectedProductIds() const { return m_selected; }
    [[nodiscard]] const QStringList& importedProductIds() const { return m_imported; }
    [[nodiscard]] bool isSelected(const QString& id) const { return m_selected.contains(id); }
    [[nodiscard]] bool isImported(const QString& id) const { return m_imported.contains(id); }
    // The products of the last fetch that could not be read and were left out.
    [[nodiscard]] const std::vector<SkippedProduct>& skippedProducts() const { return m_skipped; }
    // The last failed fetch as the merchant reads it (its stored form is the
    // source's `error()`), or the note of one that found no product.
    [[nodiscard]] const std::optional<Wording>& fetchFailure() const { return m_fetchFailure; }
    // The last fetch read the answer and found no product to import.
    [[nodiscard]] bool foundNothing() const { return m_foundNothing; }
    [[nodiscard]] QStringList skippedNames() const;
    void toggleProductSelection(const QString& id);
    void deselectAllProducts();
    // Ends the run going on once the create on its way has answered (its page
    // is being left): it sends nothing more and throws nothing.
    void stopRun() { m_stopping = m_importing; }

    // The fetched products whose id is selected, in fetch order, each id once.
    template <class P, class IdOf>
    [[nodiscard]] std::vector<P> selectedOf(const std::vector<P>& products, IdOf idOf) const
    {
        std::vector<P> out;
        QStringList seen;
        for (const P& product : products) {
            const QString id = idOf(product);
            if (isSelected(id) && !seen.contains(id)) {
                seen.append(id);
                out.push_back(product);
            }
        }
        return out;
    }

signals:
    void changed();

protected:
    [[nodiscard]] const ImportCallsRef& calls() const { return m_calls; }

    struct RunItem {
        QString id;
        QString name;  // for the log line of a failure
        std::function<ProductCreate()> build;
    };

    void notify() { emit changed(); }

    // How a fetch ended: the state went away meanwhile (touch nothing), or the
    // products and skipped names were kept and the sets cleared, or it failed.
    enum class FetchEnd { gone, kept, failed };
    // The guarded middle of every source's fetch: awaits `fetch`, then keeps a
    // catalogue through `keep` (its skipped names too, the sets cleared) or
    // sets `error` to the failure's stored form.
    template <class P>
    QCoro::Task<FetchEnd> fetchCatalogue(std::function<QCoro::Task<Catalogue<P>>()> fetch,
                                         std::function<void(std::vector<P>)> keep,
                                         std::optional<QString>* error)  // outlives the call: a member, guarded
    {
        QPointer<ImportProvider> guard(this);
        std::optional<Catalogue<P>> fetched;
        std::optional<QString> failure;
        std::optional<Wording> shown;
        try {
            auto task = fetch();
            fetched = co_await std::move(task);
        } catch (...) {
            failure = exceptionText(failureText(std::current_exception()));
            shown = fetchFailureWording(std::current_exception());
        }
        if (!guard)
            co_return FetchEnd::gone;
        m_fetchFailure = shown;
        if (!fetched) {
            *error = failure;
            co_return FetchEnd::failed;
        }
        m_foundNothing = fetched->products.empty();
        if (m_foundNothing)
            m_fetchFailure = nothingFoundWording(fetched->skipped);
        keep(std::move(fetched->products));
        m_skipped = std::move(fetched->skipped);
        clearSets();
        co_return FetchEnd::kept;
    }
    // Selects every product by its id and notifies.
    template <class P, class IdOf>
    void selectAllOf(const std::vector<P>& products, IdOf idOf)
    {
        QStringList ids;
        for (const P& product : products)
            ids.append(idOf(product));
        selectIds(ids);
        notify();
    }
    // The run's items of the given products: ids, names for the log line and
    // the mapping of each onto a product of `storeId`.
    template <class P, class IdOf, class NameOf>
    [[nodiscard]] static std::vector<RunItem> runItemsOf(const std::vector<P>& products, IdOf idOf, NameOf nameOf,
                                                         ProductCreate (*build)(const P&, const QString&),
                                                         const QString& storeId)
    {
        std::vector<RunItem> items;
        for (const P& product : products)
            items.push_back({idOf(product), nameOf(product), [build, product, storeId] { return build(product, storeId); }});
        return items;
    }
    // A fetch starting forgets what the last one found.
    void setLoading(bool loading)
    {
        m_loading = loading;
        if (loading)
            m_foundNothing = false;
    }
    // The address edited: the last fetch's note no longer stands.
    void forgetFoundNothing() { m_foundNothing = false; }
    void setSkipped(std::vector<SkippedProduct> skipped) { m_skipped = std::move(skipped); }
    void selectIds(const QStringList& ids);
    // Empties the selection and the imported marks and counts (a new catalogue).
    void clearSets();
    // Creates the items one after another in the given store. An item created
    // since the last fetch is not sent again (a retry after a failure, a second
    // Confirm) but counts as imported. The first failure is logged, ends the run
    // and is thrown again. Does nothing while a run is going on; stops quietly
    // when the provider goes away.
    QCoro::Task<> runImport(QString storeId, std::vector<RunItem> items);
    // The run of a source that keeps its messages: an empty selection only sets
    // the choose-products message (read in the language it is shown in); a
    // failure goes to `importError` as the merchant reads it (failureWording).
    QCoro::Task<> runWithMessages(QString storeId, std::vector<RunItem> items, std::optional<Wording>* importError);

private:
    ImportCallsRef m_calls;
    bool m_loading = false;
    bool m_importing = false;
    bool m_stopping = false;
    int m_importedCount = 0;
    int m_runTotal = 0;
    QStringList m_selected;
    QStringList m_imported;
    std::map<QString, std::string> m_createIds;  // by item, while its create is not known made
    std::optional<Wording> m_fetchFailure;
    bool m_foundNothing = false;
    std::vector<SkippedProduct> m_skipped;
};

}  // namespace selvo::ui::import
