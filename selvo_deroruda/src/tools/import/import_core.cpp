#include "selvo_deroruda/src/tools/import/import_core.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/products/product_create.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/tools/import/catalogue_read.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"

#include <QUuid>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

Q_LOGGING_CATEGORY(lcImport, "selvo.import")

namespace selvo::ui::import {

std::string cutUtf16(const std::string& text, qsizetype limit)
{
    const QString wide = QString::fromStdString(text);
    if (wide.size() <= limit)
        return text;
    qsizetype end = limit;
    if (end > 0 && wide.at(end - 1).isHighSurrogate())
        --end;
    return wide.left(end).toStdString();
}

std::optional<std::string> markdownBody(const std::optional<std::string>& html)
{
    if (!html || html->empty())
        return std::nullopt;
    return cutUtf16(htmlToMarkdown(*html), kBodyLimit);
}

std::string newId(std::size_t length) { return createCuid2(length); }

std::string newUpperId(std::size_t length)
{
    std::string id = createCuid2(length);
    for (char& c : id)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

std::string variantLevelName(const std::string& label)
{
    const std::string name = QString::fromStdString(label).trimmed().toStdString();
    return name.empty() ? newUpperId(10) : name;
}

ProductVariantOption variantOptionFor(const std::string& value)
{
    ProductVariantOption option;
    const std::string code = newUpperId(10);
    option.sku = code;
    option.name = QString::fromStdString(value).trimmed().toStdString();
    if (option.name.empty())
        option.name = code;
    option.type = VariantOptionType::text;
    return option;
}

ProductVariant importedVariant(const std::string& label, std::vector<ProductVariantOption> options)
{
    ProductVariant variant;
    variant.name = variantLevelName(label);
    variant.view = ProductVariantView::chips;
    variant.required = false;
    variant.options = std::move(options);
    return variant;
}

ProductCreate importedProduct(const std::string& name, const QString& storeId, std::vector<std::string> media)
{
    ProductCreate out;
    out.name = name;
    out.title = name;
    out.slug = newId(24);
    out.media = std::move(media);
    out.storeId = storeId.toStdString();
    out.status = ProductStatus::draft;
    out.type = ProductType::physical;
    return out;
}

std::optional<Number> writtenNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    bool ok = false;
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return Number(static_cast<long long>(whole));
    const double real = trimmed.toDouble(&ok);
    if (ok && std::isfinite(real))
        return Number(real);
    return std::nullopt;
}

std::int64_t wholePart(double real) { return std::isfinite(real) ? truncateToInt64(real) : 0; }

std::optional<std::int64_t> wholeNumberInText(std::string_view text)
{
    const std::optional<Number> number = writtenNumber(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (!number)
        return std::nullopt;
    return number->isWhole() ? number->toInt64() : wholePart(number->toDouble());
}

Number minus(const Number& a, const Number& b)
{
    // Whole while both are 64-bit whole numbers and their difference fits (a shop's figures may be at
    // the range's ends), else a real.
    const auto signedWhole = [](const Number& n) {
        return n.kind() == Number::Kind::Signed
            || (n.isWhole() && n.unsignedValue() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
    };
    std::int64_t difference = 0;
    if (signedWhole(a) && signedWhole(b) && !__builtin_sub_overflow(a.toInt64(), b.toInt64(), &difference))
        return Number(static_cast<long long>(difference));
    return Number(a.toDouble() - b.toDouble());
}

std::optional<Number> positiveDifference(const std::optional<Number>& compare, const Number& price)
{
    if (!compare)
        return std::nullopt;
    const Number difference = minus(*compare, price);
    if (!(difference.toDouble() > 0))
        return std::nullopt;
    return difference;
}

ListedPrice listedPrice(const Number& selling, const std::optional<Number>& compare)
{
    std::optional<Number> discount = positiveDifference(compare, selling);
    return {discount ? *compare : selling, std::move(discount)};
}

void setListedPrice(ProductCreate& product, ListedPrice listed)
{
    product.price = std::move(listed.price);
    product.discount = std::move(listed.discount);
}

void setListedPrice(ProductVariantOption& option, ListedPrice listed)
{
    option.price = std::move(listed.price);
    option.discount = std::move(listed.discount);
}

Number atLeastZero(const Number& value)
{
    if (!(value.toDouble() < 0))
        return value;
    return value.isWhole() ? Number(0) : Number(0.0);
}

QString withoutQueries(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"(([a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#]*)[?#][^\s]*)"));
    QString out = text;
    out.replace(address, QStringLiteral("\\1"));
    return out;
}

QString failureText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SelvoValidationException& rejected) {
        return QString::fromStdString(rejected.toString());
    } catch (const std::exception& failure) {
        return withoutQueries(QString::fromUtf8(failure.what()));
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString exceptionText(const QString& message) { return QStringLiteral("Exception: ") + message; }

namespace {

// The request's own failure, under the fetch's wrapping.
std::exception_ptr innermostFailure(std::exception_ptr failure)
{
    for (bool nested = true; nested;) {
        nested = false;
        try {
            std::rethrow_exception(failure);
        } catch (const std::nested_exception& wrapped) {
            if (wrapped.nested_ptr()) {
                failure = wrapped.nested_ptr();
                nested = true;
            }
        } catch (...) {
        }
    }
    return failure;
}

}  // namespace

Wording fetchFailureWording(const std::exception_ptr& failure)
{
    const std::exception_ptr inner = innermostFailure(failure);
    try {
        std::rethrow_exception(inner);
    } catch (const HttpException&) {
        return failureWording(inner);
    } catch (const SelvoValidationException&) {
        return failureWording(inner);
    } catch (...) {
    }
    return [](const i18n::Translations& t) { return t.app().general().import().checkLinkAndRetry(); };
}

QString unreadProductName(const Json& item, std::size_t index)
{
    constexpr qsizetype kNameLimit = 80;
    if (item.isObject()) {
        // The first of these that is not blank names it; an id may be a number.
        const struct {
            const char* key;
            bool number;
        } names[] = {{"name", false}, {"title", false}, {"id", true}, {"_id", true}};
        for (const auto& [key, number] : names) {
            const Json value = item[key];
            std::string text;
            if (value.isString())
                text = QString::fromStdString(value->get<std::string>()).trimmed().toStdString();
            else if (number && value->is_number())
                text = value.dump();
            if (!text.empty())
                return QString::fromStdString(cutUtf16(text, kNameLimit));
        }
    }
    return QStringLiteral("#") + QString::number(index + 1);
}

QStringList skippedLines(const std::vector<SkippedProduct>& skipped, const i18n::Translations& texts)
{
    QStringList out;
    for (const SkippedProduct& product : skipped) {
        const QString reason = product.reason.in(texts);
        out.append(reason.isEmpty() ? product.name : product.name + QStringLiteral(" (") + reason + u')');
    }
    return out;
}

Wording nothingFoundWording(const std::vector<SkippedProduct>& skipped)
{
    return [skipped](const i18n::Translations& t) {
        const QString none = t.app().general().import().noProductsFound();
        return skipped.empty() ? none : t.g().labelled(none, skippedLines(skipped, t).join(QStringLiteral(", ")));
    };
}

namespace {

// The reader's name of a kind of value ("a list"), in the merchant's words.
std::optional<QString> kindWords(const QString& kind, const i18n::Translations& t)
{
    const auto& w = t.app().general().import();
    const std::pair<const char*, QString> kinds[] = {
        {"a list", w.kindList()},       {"an object", w.kindObject()}, {"a number", w.kindNumber()},
        {"text", w.kindText()},         {"a boolean", w.kindBoolean()}, {"a date-time text", w.kindDateTime()},
        {"null", w.kindNull()},
    };
    for (const auto& [name, words] : kinds)
        if (kind == QLatin1String(name))
            return words;
    return std::nullopt;
}

// What the reader found wrong with a value, in the merchant's words.
QString readProblemWords(const QString& what, const i18n::Translations& t)
{
    const auto& w = t.app().general().import();
    if (what == QLatin1String("required value is missing or null"))
        return w.readMissing();
    static const QRegularExpression wrongKind(QStringLiteral(R"(^expected (.+), got (.+)$)"));
    if (const QRegularExpressionMatch match = wrongKind.match(what); match.hasMatch()) {
        const std::optional<QString> expected = kindWords(match.captured(1), t);
        const std::optional<QString> got = kindWords(match.captured(2), t);
        if (expected && got)
            return w.readExpected(*expected, *got);
    }
    return w.readUnreadable();
}

}  // namespace

Wording readFailureReason(const QString& message)
{
    // The reader writes "Type.key: Type.key[2]: what was wrong", with the bare
    // type name where a nested value was not an object.
    static const QRegularExpression step(QStringLiteral(R"(^[A-Z][A-Za-z0-9]*\.(\S+)$)"));
    static const QRegularExpression typeName(QStringLiteral(R"(^[A-Z][A-Za-z0-9]*$)"));
    const QStringList parts = message.split(QStringLiteral(": "));
    QStringList keys;
    qsizetype i = 0;
    for (; i < parts.size() - 1; ++i) {
        const QRegularExpressionMatch match = step.match(parts.at(i));
        if (match.hasMatch())
            keys.append(match.captured(1));
        else if (!typeName.match(parts.at(i)).hasMatch())
            break;
    }
    const QString what = parts.mid(i).join(QStringLiteral(": "));
    const QString path = keys.join(u'.');
    return [path, what](const i18n::Translations& t) {
        const QString problem = readProblemWords(what, t);
        return path.isEmpty() ? problem : t.g().labelled(path, problem);
    };
}

Wording skippedLinkReason(const std::exception_ptr& failure)
{
    const std::exception_ptr inner = innermostFailure(failure);
    try {
        std::rethrow_exception(inner);
    } catch (const JsonReadError& unread) {
        return readFailureReason(QString::fromUtf8(unread.what()));
    } catch (...) {
    }
    return fetchFailureWording(failure);
}

void logSkippedProduct(const QString& name, const char* why)
{
    qCWarning(lcImport).noquote() << "Skipped product" << name + QStringLiteral(":") << QString::fromUtf8(why);
}

QStringList ImportProvider::skippedNames() const
{
    QStringList names;
    for (const SkippedProduct& product : m_skipped)
        names.append(product.name);
    return names;
}

void ImportProvider::toggleProductSelection(const QString& id)
{
    if (!m_selected.removeOne(id))
        m_selected.append(id);
    notify();
}

void ImportProvider::deselectAllProducts()
{
    m_selected.clear();
    notify();
}

void ImportProvider::selectIds(const QStringList& ids)
{
    for (const QString& id : ids)
        if (!m_selected.contains(id))
            m_selected.append(id);
}

void ImportProvider::clearSets()
{
    m_selected.clear();
    m_imported.clear();
    m_createIds.clear();
    m_importedCount = 0;
    m_runTotal = 0;
}

QCoro::Task<> ImportProvider::runImport(QString storeId, std::vector<RunItem> items)
{
    if (m_importing)
        co_return;
    m_importing = true;
    m_runTotal = int(items.size());
    m_importedCount = int(std::count_if(items.begin(), items.end(), [this](const RunItem& item) { return isImported(item.id); }));
    notify();
    QPointer<ImportProvider> guard(this);
    for (RunItem& item : items) {
        if (isImported(item.id))
            continue;  // created by an earlier run of this catalogue
        std::exception_ptr failure;
        try {
            ProductCreate payload = item.build();
            payload.storeId = storeId.toStdString();
            // One id per item until it is known made: a create whose answer was
            // lost, sent again, is answered with the product it made.
            payload.id = m_createIds.try_emplace(item.id, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString())
                             .first->second;
            auto create = m_calls->createProduct(std::move(payload));
            co_await std::move(create);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;  // the page closed: send nothing more, touch nothing
        if (failure) {
            qCWarning(lcImport).noquote() << "Error importing product" << item.name + QStringLiteral(":")
                                          << failureText(failure);
            m_importing = false;
            m_stopping = false;
            notify();
            std::rethrow_exception(failure);
        }
        m_createIds.erase(item.id);
        ++m_importedCount;
        m_imported.append(item.id);
        notify();
        if (m_stopping)
            break;
    }
    m_importing = false;
    m_stopping = false;
    notify();
}

QCoro::Task<> ImportProvider::runWithMessages(QString storeId, std::vector<RunItem> items,
                                             std::optional<Wording>* importError)  // outlives the call: a member, guarded
{
    if (m_importing)
        co_return;
    if (m_selected.isEmpty()) {
        *importError = Wording([](const i18n::Translations& texts) { return texts.app().general().import().chooseProductsToImport(); });
        notify();
        co_return;
    }
    importError->reset();
    QPointer<ImportProvider> guard(this);
    try {
        auto run = runImport(storeId, std::move(items));
        co_await std::move(run);
    } catch (...) {
        if (guard) {
            *importError = failureWording(std::current_exception());
            notify();
        }
        throw;
    }
}

}  // namespace selvo::ui::import
