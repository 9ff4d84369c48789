#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"

#include <nlohmann/json.hpp>
#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/model/update_body.h"
#include "selvo/core/validation_exception.h"
#include "selvo/utils/slugify.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace selvo::ui {

namespace {

constexpr const char* kTemplateEnabledKey = "productTemplateEnabled";

}  // namespace

ProductEditorValues editorValuesOf(const Product& product)
{
    ProductEditorValues v;
    v.name = product.name;
    v.decoration = product.decoration;
    v.photoUrl = product.photoUrl;
    v.media = product.media.vector();
    v.categoryId = product.categoryId;
    v.title = product.title;
    v.description = product.description;
    v.body = product.body;
    v.sku = product.sku;
    v.barcode = product.barcode;
    v.price = product.price;
    v.discount = product.discount;
    v.stock = product.stock;
    v.cost = product.cost;
    v.variant = product.variant;
    v.offers = product.offers;
    v.addons = product.addons;
    v.status = product.status;
    v.type = product.type;
    v.metadata = product.metadata;
    const Json enabled = product.metadata[kTemplateEnabledKey];
    v.productTemplateEnabled = enabled.isBool() && enabled.value().get<bool>();
    v.shippingMethodId = product.shippingMethodId;
    v.shippingPriceId = product.shippingPriceId;
    v.integrationsData = product.integrationsData.value_or(IntegrationsData{});
    return v;
}

namespace {

// The values both save bodies carry under the same keys.
template <typename Payload>
void fillPayload(Payload& payload, const ProductEditorValues& v, const std::string& slug, const std::string& storeId)
{
    payload.name = v.name;
    payload.slug = slug;
    payload.decoration = v.decoration;
    payload.photoUrl = product_editor::mainPhotoUrl(v.photoUrl, v.media);
    payload.media = List<std::string>(v.media);
    payload.storeId = storeId;
    payload.shippingMethodId = v.shippingMethodId;
    payload.shippingPriceId = v.shippingPriceId;
    payload.categoryId = v.categoryId;
    payload.title = v.title;
    payload.description = v.description;
    payload.body = v.body;
    payload.sku = v.sku;
    payload.barcode = v.barcode;
    payload.price = v.price;
    payload.cost = v.cost;
    payload.discount = v.discount;
    payload.stock = v.stock;
    payload.variant = v.variant;
    payload.offers = v.offers;
    payload.addons = v.addons;
    payload.integrationsData = v.integrationsData;
    payload.status = v.status;
    payload.type = v.type;
    payload.metadata = v.metadata;
}

}  // namespace

ProductCreate productCreateOf(const ProductEditorValues& v, const std::string& id, const std::string& slug,
                              const std::string& storeId)
{
    ProductCreate payload;
    payload.id = id;
    fillPayload(payload, v, slug, storeId);
    return payload;
}

ProductUpdate productUpdateOf(const ProductEditorValues& v, const std::string& slug, const std::string& storeId)
{
    ProductUpdate payload;
    fillPayload(payload, v, slug, storeId);
    payload.setToNull = {"shippingMethodId", "shippingPriceId", "variant", "offers", "addons", "discount",
                         "stock", "sku", "barcode", "category"};
    if (!v.categoryId)
        payload.setToNull.emplace_back("categoryId");
    return payload;
}

ProductUpdate productChangesOf(const ProductEditorValues& base, const std::string& baseSlug,
                               const ProductEditorValues& mine, const std::string& slug, const std::string& storeId)
{
    const ProductUpdate before = productUpdateOf(base, baseSlug, storeId);
    ProductUpdate changes = productUpdateOf(mine, slug, storeId);
    changes.setToNull.clear();
    model::keepChangesOnly(changes, before);
    changes.storeId = storeId;
    // The embedded category goes with a changed category choice.
    const std::vector<std::string>& cleared = changes.setToNull;
    if (changes.categoryId || std::find(cleared.begin(), cleared.end(), "categoryId") != cleared.end())
        changes.setToNull.emplace_back("category");
    return changes;
}

std::optional<IntegrationsData> mergedIntegrations(const std::optional<IntegrationsData>& base,
                                                   const std::optional<IntegrationsData>& mine,
                                                   const std::optional<IntegrationsData>& theirs)
{
    if (!base && !mine && !theirs)
        return std::nullopt;
    return selvo::model::changesOver(base.value_or(IntegrationsData{}), mine.value_or(IntegrationsData{}),
                                     theirs.value_or(IntegrationsData{}));
}

namespace {

template <class T, class Key>
std::optional<List<T>> listOver(const std::optional<List<T>>& base, const std::optional<List<T>>& mine,
                                const std::optional<List<T>>& theirs, Key key, model::GoneEdit gone)
{
    if (base == mine)
        return theirs;
    if (!mine)
        return mine;  // cleared here
    // An entry changed on both sides takes the fields changed here over theirs.
    const auto both = [](const T& was, const T& now, const T& their) {
        if constexpr (std::is_same_v<T, std::string>)
            return now;
        else
            return model::changesOver(was, now, their);
    };
    return model::mergedInOrderBy(base.value_or(List<T>()), *mine, theirs.value_or(List<T>()), key, both, gone);
}

template <class T, class Key>
const T* entryOf(const List<T>& list, const Key& key, const decltype(std::declval<Key>()(std::declval<T>()))& wanted)
{
    for (const T& entry : list)
        if (key(entry) == wanted)
            return &entry;
    return nullptr;
}

// The entries of `base` that `mine` and `theirs` both changed a field of, to
// different values, with those fields as `theirs` has them; whether there were any.
template <class T, class Key>
bool toldEntries(std::optional<List<T>>& base, const std::optional<List<T>>& mine, const std::optional<List<T>>& theirs,
                 Key key)
{
    if (!base || !mine || !theirs)
        return false;
    bool told = false;
    std::vector<T> next(base->begin(), base->end());
    for (T& was : next) {
        const T* now = entryOf(*mine, key, key(was));
        const T* their = entryOf(*theirs, key, key(was));
        if (!now || !their)
            continue;
        if (std::set<std::string> fields = model::changedOnBothFields(was, *now, *their); !fields.empty()) {
            was = model::withFieldsOf(was, *their, fields);
            told = true;
        }
    }
    base = List<T>(std::move(next));
    return told;
}

// The same for a variant tree: a level's name, view and required flag, its
// options by name field by field and their child levels.
bool toldVariant(std::optional<ProductVariant>& base, const std::optional<ProductVariant>& mine,
                 const std::optional<ProductVariant>& theirs)
{
    if (!base || !mine || !theirs)
        return false;
    bool told = false;
    const auto level = [&](auto member) {
        if (model::changedOnBoth(*base.*member, *mine.*member, *theirs.*member)) {
            *base.*member = *theirs.*member;
            told = true;
        }
    };
    level(&ProductVariant::name);
    level(&ProductVariant::view);
    level(&ProductVariant::required);
    const auto name = [](const ProductVariantOption& o) { return o.name; };
    const auto childOf = [](const ProductVariantOption& o) {
        return o.child ? std::optional<ProductVariant>(*o.child) : std::nullopt;
    };
    std::vector<ProductVariantOption> options(base->options.begin(), base->options.end());
    for (ProductVariantOption& was : options) {
        const ProductVariantOption* now = entryOf(mine->options, name, was.name);
        const ProductVariantOption* their = entryOf(theirs->options, name, was.name);
        if (!now || !their)
            continue;
        std::set<std::string> fields = model::changedOnBothFields(was, *now, *their);
        fields.erase("child");
        if (!fields.empty()) {
            was = model::withFieldsOf(was, *their, fields);
            told = true;
        }
        std::optional<ProductVariant> child = childOf(was);
        if (toldVariant(child, childOf(*now), childOf(*their))) {
            was.child = Box<ProductVariant>(*child);
            told = true;
        }
    }
    base->options = List<ProductVariantOption>(std::move(options));
    return told;
}

}  // namespace

std::set<std::string> toldLists(ProductEditorValues& base, const ProductEditorValues& mine, const ProductEditorValues& theirs)
{
    std::set<std::string> lists;
    if (toldEntries(base.offers, mine.offers, theirs.offers, [](const ProductOffer& o) { return o.code; }))
        lists.insert("offers");
    if (toldEntries(base.addons, mine.addons, theirs.addons, [](const ProductAddon& a) { return a.title; }))
        lists.insert("addons");
    if (toldVariant(base.variant, mine.variant, theirs.variant))
        lists.insert("variant");
    return lists;
}

std::optional<ProductVariant> variantOver(const std::optional<ProductVariant>& base,
                                         const std::optional<ProductVariant>& mine,
                                         const std::optional<ProductVariant>& theirs, model::GoneEdit gone)
{
    if (base == mine)
        return theirs;
    if (!base || !mine || !theirs)
        return mine;  // made, cleared here, or gone there: the tree as the form holds it
    ProductVariant level = *theirs;
    if (mine->name != base->name)
        level.name = mine->name;
    if (mine->view != base->view)
        level.view = mine->view;
    if (mine->required != base->required)
        level.required = mine->required;
    const auto optionOver = [gone](const ProductVariantOption& was, const ProductVariantOption& now,
                                   const ProductVariantOption& their) {
        ProductVariantOption option = model::changesOver(was, now, their);
        const auto childOf = [](const ProductVariantOption& o) {
            return o.child ? std::optional<ProductVariant>(*o.child) : std::nullopt;
        };
        const std::optional<ProductVariant> child = variantOver(childOf(was), childOf(now), childOf(their), gone);
        option.child = child ? Box<ProductVariant>(*child) : Box<ProductVariant>();
        return option;
    };
    level.options = model::mergedInOrderBy(base->options, mine->options, theirs->options,
                                           [](const ProductVariantOption& o) { return o.name; }, optionOver, gone);
    return level;
}

ProductEditorValues listsOver(const ProductEditorValues& base, const ProductEditorValues& mine, ProductEditorValues theirs,
                              model::GoneEdit gone)
{
    const auto media = [](const ProductEditorValues& v) { return std::optional(List<std::string>(v.media)); };
    theirs.media =
        listOver(media(base), media(mine), media(theirs), [](const std::string& url) { return url; }, gone)->vector();
    theirs.offers = listOver(base.offers, mine.offers, theirs.offers, [](const ProductOffer& o) { return o.code; }, gone);
    theirs.addons = listOver(base.addons, mine.addons, theirs.addons, [](const ProductAddon& a) { return a.title; }, gone);
    theirs.variant = variantOver(base.variant, mine.variant, theirs.variant, gone);
    return theirs;
}

namespace {

// Each field of the values, by name.
template <typename F>
void forEachField(F&& f)
{
    using V = ProductEditorValues;
    f("name", &V::name);
    f("decoration", &V::decoration);
    f("photoUrl", &V::photoUrl);
    f("media", &V::media);
    f("title", &V::title);
    f("description", &V::description);
    f("body", &V::body);
    f("sku", &V::sku);
    f("barcode", &V::barcode);
    f("price", &V::price);
    f("discount", &V::discount);
    f("stock", &V::stock);
    f("cost", &V::cost);
    f("status", &V::status);
    f("type", &V::type);
    f("metadata", &V::metadata);
    f("integrationsData", &V::integrationsData);
    f("shippingMethodId", &V::shippingMethodId);
    f("shippingPriceId", &V::shippingPriceId);
    f("categoryId", &V::categoryId);
    f("variant", &V::variant);
    f("offers", &V::offers);
    f("addons", &V::addons);
    f("productTemplateEnabled", &V::productTemplateEnabled);
}

}  // namespace

std::set<std::string> differingFields(const ProductEditorValues& a, const ProductEditorValues& b)
{
    std::set<std::string> names;
    forEachField([&](const char* name, auto member) {
        if (!(a.*member == b.*member))
            names.insert(name);
    });
    return names;
}

std::set<std::string> changedOnBothSides(const ProductEditorValues& base, const ProductEditorValues& mine,
                                         const ProductEditorValues& theirs)
{
    static const std::set<std::string_view> mergedEntryByEntry{
        "media", "offers", "addons", "variant", "metadata", "integrationsData", "productTemplateEnabled"};
    std::set<std::string> names;
    forEachField([&](const char* name, auto member) {
        if (!mergedEntryByEntry.contains(name) && model::changedOnBoth(base.*member, mine.*member, theirs.*member))
            names.insert(name);
    });
    return names;
}

namespace {

constexpr std::string_view kTemplateKey = "templateData";

// The metadata merged with the form's template document whole.
JsonMap metadataWithFormsDocument(const JsonMap& base, const JsonMap& mine, const JsonMap& theirs)
{
    return changedMembersOver(base, mine, theirs).with(kTemplateKey, mine[kTemplateKey]);
}

}  // namespace

JsonMap productMetadataOver(const JsonMap& base, const JsonMap& mine, const JsonMap& theirs)
{
    const Json was = base[kTemplateKey];
    const Json now = mine[kTemplateKey];
    const Json their = theirs[kTemplateKey];
    if (was == now || was == their || !now.isObject())
        return changedMembersOver(base, mine, theirs);
    std::optional<template_doc::TemplateData> opened, edited, written;
    try {
        opened = template_doc::TemplateData::fromJson(was);
        edited = template_doc::TemplateData::fromJson(now);
        written = template_doc::TemplateData::fromJson(their);
    } catch (const JsonReadError&) {
        return metadataWithFormsDocument(base, mine, theirs);  // no document to merge with: as the form has it
    }
    return changedMembersOver(base, mine, theirs)
        .with(kTemplateKey, template_doc::documentOver(*opened, *edited, *written).toJson());
}

ProductEditorValues refreshedValues(const ProductEditorValues& base, const ProductEditorValues& mine,
                                    const ProductEditorValues& theirs, const std::set<std::string>& edited)
{
    ProductEditorValues next = listsOver(base, mine, theirs, model::GoneEdit::keep);
    forEachField([&](const char* name, auto member) {
        const std::string_view field = name;
        if (edited.contains(name) && field != "media" && field != "offers" && field != "addons"
            && field != "variant")  // merged above
            next.*member = mine.*member;
    });
    try {
        next.metadata = productMetadataOver(base.metadata, mine.metadata, theirs.metadata);
    } catch (const model::EntryGone&) {
        next.metadata = metadataWithFormsDocument(base.metadata, mine.metadata, theirs.metadata);  // the form's document stands
    }
    next.integrationsData = mergedIntegrations(base.integrationsData, mine.integrationsData, theirs.integrationsData);
    return next;
}

ProductEditorValues refreshedBase(const ProductEditorValues& base, const ProductEditorValues& mine,
                                  const ProductEditorValues& theirs)
{
    // The same merge the other way: the change from `mine` back to `base`, laid over `theirs`.
    return listsOver(mine, base, theirs, model::GoneEdit::keep);
}

ProductEditorModel::ProductEditorModel(QString storeId, std::optional<QString> productId, ProductEditorCallsRef calls,
                                       QObject* parent)
    : QObject(parent),
      m_mode(productId ? ProductEditorMode::update : ProductEditorMode::create),
      m_calls(std::move(calls)),
      m_storeId(std::move(storeId)),
      m_id(productId ? productId->toStdString() : createCuid2()),
      m_slug(QString::fromStdString(createCuid2()))
{
    // A method or price deleted while chosen is no longer the product's choice.
    m_subscriptions.push_back(m_calls->shippingMethods->followDeletes([this](const QString& id) {
        if (m_values.shippingMethodId == id.toStdString())
            edit([](ProductEditorValues& v) { v.shippingMethodId.reset(); });
    }));
    m_subscriptions.push_back(m_calls->shippingPrices->followDeleted([this](const QString& id) {
        if (m_values.shippingPriceId == id.toStdString())
            edit([](ProductEditorValues& v) { v.shippingPriceId.reset(); });
    }));
    if (m_mode == ProductEditorMode::update)
        m_loading = true;  // the first frame shows the loader
}

ProductEditorModel::~ProductEditorModel() = default;

bool ProductEditorModel::canSave() const
{
    return !m_loading && (m_mode == ProductEditorMode::create || m_product.has_value());
}

bool ProductEditorModel::hasEdits() const
{
    if (m_mode == ProductEditorMode::create)
        return m_slugEditedManually || !(m_values == ProductEditorValues{});
    return m_product && (m_slug != m_loadedSlug || !(m_values == m_loadedValues));
}

const Category* ProductEditorModel::chosenCategory() const
{
    if (!m_values.categoryId)
        return nullptr;
    for (const Category& category : m_categories)
        if (category.id == *m_values.categoryId)
            return &category;
    return nullptr;
}

void ProductEditorModel::apply(ProductEditorValues next, bool refreshForm)
{
    const bool different = !(next == m_values);
    if (different && !m_refreshingFromLoad)
        m_edited.merge(differingFields(m_values, next));
    m_values = std::move(next);
    if (refreshForm) {
        m_replacedTexts.clear();
        emit formRefreshed();
    }
    if (different || refreshForm)
        emit changed();
}

void ProductEditorModel::noteReplacedText(const QString& field)
{
    if (!m_replacedTexts.contains(field))
        m_replacedTexts << field;
}

void ProductEditorModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

void ProductEditorModel::setName(const QString& name)
{
    if (m_mode == ProductEditorMode::create && !m_slugEditedManually)
        m_slug = slugify(name);
    editField("name", [&](ProductEditorValues& v) { v.name = name.toStdString(); });
    emit changed();  // the slug may have changed with an unchanged name
}

void ProductEditorModel::saveSlug(const QString& typed)
{
    m_slug = product_editor::slugFromBar(typed, generateSlug());
    m_slugEditedManually = true;
    emit changed();
}

QString ProductEditorModel::generateSlug() const
{
    return slugify(m_slug.isEmpty() ? QString::fromStdString(m_values.name) : m_slug);
}

std::optional<std::string> ProductEditorModel::photoUrl() const
{
    return product_editor::mainPhotoUrl(m_values.photoUrl, m_values.media);
}

void ProductEditorModel::setProductTemplateEnabled(bool enabled)
{
    edit([enabled](ProductEditorValues& v) {
        v.productTemplateEnabled = enabled;
        v.metadata = v.metadata.with(kTemplateEnabledKey, Json(enabled));
    });
}

int ProductEditorModel::appendMedia(const QStringList& urls, bool skipKnown)
{
    int added = 0;
    edit([&](ProductEditorValues& v) {
        for (const QString& url : urls) {
            const std::string text = url.toStdString();
            if (!product_editor::isAllowedMediaUrl(url))
                continue;
            if (skipKnown && std::find(v.media.begin(), v.media.end(), text) != v.media.end())
                continue;
            v.media.push_back(text);
            ++added;
        }
    });
    return added;
}

void ProductEditorModel::applyGeneratedImage(const QString& url)
{
    if (!product_editor::isAllowedMediaUrl(url))
        return;
    edit([&](ProductEditorValues& v) {
        const std::string text = url.toStdString();
        if (std::find(v.media.begin(), v.media.end(), text) == v.media.end())
            v.media.push_back(text);
        if (!v.photoUrl)
            v.photoUrl = text;
    });
}

ProductCreate ProductEditorModel::createPayload() const
{
    const QString slug = m_slug.isEmpty() ? generateSlug() : m_slug;
    return productCreateOf(m_values, m_id, slug.toStdString(), m_storeId.toStdString());
}

ProductUpdate ProductEditorModel::updatePayload() const
{
    const QString slug = m_slug.isEmpty() ? generateSlug() : m_slug;
    return productUpdateOf(m_values, slug.toStdString(), m_storeId.toStdString());
}

ProductUpdate ProductEditorModel::changesPayload() const
{
    const QString slug = m_slug.isEmpty() ? generateSlug() : m_slug;
    return productChangesOf(m_loadedValues, m_loadedSlug.toStdString(), m_values, slug.toStdString(),
                            m_storeId.toStdString());
}

QCoro::Task<> ProductEditorModel::load()
{
    if (m_mode != ProductEditorMode::update)
        co_return;
    QPointer<ProductEditorModel> guard(this);
    setLoading(true);
    const QString id = QString::fromStdString(m_id);
    std::optional<Product> found;
    std::exception_ptr failure;
    try {
        auto finding = m_calls->findProduct(id);
        found = co_await std::move(finding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_loading = false;
    m_loadFailure = failure;
    if (found) {
        m_product = found;
        m_slug = QString::fromStdString(found->slug);
        m_refreshingFromLoad = true;
        apply(editorValuesOf(*found), true);
        m_refreshingFromLoad = false;
        m_loadedValues = m_values;
        m_loadedSlug = m_slug;
        m_edited.clear();
        m_bothChanged.clear();
        followChanges();
    }
    emit changed();
    if (std::exchange(m_refreshAfterLoading, false) && found)
        refreshFromServer();
}

void ProductEditorModel::followChanges()
{
    if (m_changes.isFollowing())
        return;
    const ChangeFilter filter{.resource = QStringLiteral("products"), .storeId = m_storeId, .id = QString::fromStdString(m_id)};
    m_changes.follow(filter, [this](const std::vector<ChangeNotice>& notices) {
        if (std::exchange(m_ownWriteNotice, false))
            return;  // what this editor saved: the form holds it already
        const bool updated = std::any_of(notices.begin(), notices.end(),
                                         [](const ChangeNotice& notice) { return notice.kind == ChangeKind::updated; });
        if (updated)
            refreshFromServer();
    });
}

QCoro::Task<> ProductEditorModel::refreshFromServer()
{
    if (m_mode != ProductEditorMode::update || !m_product)
        co_return;
    if (m_loading) {
        m_refreshAfterLoading = true;
        co_return;
    }
    const ScopedRequest request = m_refreshing.start();
    const std::uint64_t saves = m_saves;
    std::optional<Product> fresh;
    try {
        auto finding = m_calls->findProduct(QString::fromStdString(m_id));
        fresh = co_await std::move(finding);
    } catch (...) {
        // The form stays as it is; the next notice reads it again.
    }
    if (!request || !fresh)
        co_return;
    if (m_loading) {
        m_refreshAfterLoading = true;  // a save started meanwhile
        co_return;
    }
    if (saves != m_saves) {
        // A save ran while this was read: the copy may be from before it.
        refreshFromServer();
        co_return;
    }
    takeServerCopy(*fresh);
}

void ProductEditorModel::takeServerCopy(const Product& fresh)
{
    const ProductEditorValues theirs = editorValuesOf(fresh);
    // The base moves on to their value: the save must tell of it first.
    m_bothChanged.merge(changedOnBothSides(m_loadedValues, m_values, theirs));
    ProductEditorValues next = refreshedValues(m_loadedValues, m_values, theirs, m_edited);
    const QString freshSlug = QString::fromStdString(fresh.slug);
    if (model::changedOnBoth(m_loadedSlug, m_slug, freshSlug))
        m_bothChanged.insert("slug");
    const bool slugFollows = m_slug == m_loadedSlug && m_slug != freshSlug;
    if (slugFollows)
        m_slug = freshSlug;
    m_loadedSlug = freshSlug;
    m_product = fresh;
    m_loadedValues = refreshedBase(m_loadedValues, m_values, theirs);
    if (next == m_values) {
        if (slugFollows)
            emit changed();
        return;
    }
    m_values = std::move(next);
    m_refreshingFromLoad = true;
    emit formRefreshed();
    m_refreshingFromLoad = false;
    emit changed();
}

QCoro::Task<> ProductEditorModel::loadCategories(bool quiet)
{
    if (!m_categoryChanges.isFollowing())
        m_categoryChanges.follow(ChangeFilter{.resource = QStringLiteral("categories"), .storeId = m_storeId},
                                 [this](const std::vector<ChangeNotice>& notices) {
                                     // One running covers them when it was sent after the writes' answers.
                                     if (!m_categoriesLoading || !readCovers(m_categoriesMarks, notices))
                                         loadCategories(true);
                                 });
    // One that overtakes a shown read stands for it: its failure is told.
    quiet = quiet && !m_categoriesLoading;
    const ScopedRequest request = m_categoriesLoad.start();
    m_categoriesMarks = changeNotices().marks();
    if (!quiet) {
        m_categoriesLoading = true;
        m_categoriesError.reset();
        emit changed();
    }
    std::optional<std::vector<Category>> loaded;
    std::optional<Wording> error;
    try {
        auto listing = m_calls->listCategories(m_storeId);
        ListResponse<Category> page = co_await std::move(listing);
        loaded = std::move(page.data);
    } catch (...) {
        error = failureWording(std::current_exception());
    }
    if (!request || (quiet && error))  // a quiet read that failed leaves the list as it was
        co_return;
    m_categoriesLoading = false;
    m_categories = loaded.value_or(std::vector<Category>{});
    m_categoriesError = error;
    emit changed();
}

QCoro::Task<std::optional<Product>> ProductEditorModel::findIfThere(QString id)
{
    try {
        auto finding = m_calls->findProduct(std::move(id));
        const Product found = co_await std::move(finding);
        co_return found;
    } catch (const HttpException& e) {
        if (e.statusCode() != 404)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<ProductEditorModel::SaveResult> ProductEditorModel::save()
{
    QPointer<ProductEditorModel> guard(this);
    SaveResult result;
    if (!canSave()) {
        result.message = QStringLiteral("The product is not loaded");
        co_return result;
    }
    const bool creating = m_mode == ProductEditorMode::create;
    const QString id = QString::fromStdString(m_id);
    std::optional<ProductCreate> created;
    std::optional<ProductUpdate> updated;
    std::optional<Product> answered;
    std::optional<Product> bothChangedCopy;  // read at the save, with a field changed there and here
    const ProductEditorValues sent = m_values;
    const QString sentSlug = m_slug;
    if (creating)
        created = createPayload();
    else
        updated = changesPayload();
    const bool lookForCreate = creating && m_lostCreate.has_value();
    const std::string sentCreateSlug = created ? created->slug.value_or(std::string()) : std::string();
    ++m_saves;
    setLoading(true);
    try {
        if (creating) {
            std::optional<Product> landed;
            if (lookForCreate) {
                // The create whose answer was lost may have made the product: save over it, never beside it.
                auto looking = findIfThere(id);
                landed = co_await std::move(looking);
                if (!guard)
                    co_return result;
            }
            if (landed) {
                // What changed since the lost create left (that create as the base, as for a loaded product).
                ProductUpdate over = productChangesOf(m_lostCreate->values, m_lostCreate->slug, sent,
                                                      created->slug.value_or(std::string()), m_storeId.toStdString());
                auto updating = m_calls->updateProduct(std::move(over), id);
                co_await std::move(updating);
                result.createdId = landed->id;
            } else {
                auto creating = m_calls->createProduct(std::move(*created));
                const Product product = co_await std::move(creating);
                result.createdId = product.id;
            }
        } else {
            // The server's copy now: a field changed here and there meanwhile is told, not overwritten.
            auto finding = m_calls->findProduct(id);
            const Product fresh = co_await std::move(finding);
            if (!guard)
                co_return result;
            const ProductEditorValues theirs = editorValuesOf(fresh);
            std::set<std::string> both = changedOnBothSides(m_loadedValues, sent, theirs);
            both.merge(std::set<std::string>(m_bothChanged));
            ProductEditorValues toldBase = m_loadedValues;
            both.merge(toldLists(toldBase, sent, theirs));
            const QString theirSlug = QString::fromStdString(fresh.slug);
            if (model::changedOnBoth(m_loadedSlug, sentSlug, theirSlug))
                both.insert("slug");
            std::set<std::string> apart = differingFields(sent, theirs);
            if (sentSlug != theirSlug)
                apart.insert("slug");
            std::erase_if(both, [&apart](const std::string& field) { return !apart.contains(field); });
            if (!both.empty()) {
                result.changedMeanwhile = both;
                bothChangedCopy = fresh;
            } else if (updated->metadata || updated->integrationsData || updated->media || updated->offers || updated->addons
                || updated->variant) {
                // Replaced whole: what was edited here goes onto the server's current copy.
                // An option, offer or add-on changed here and deleted elsewhere refuses the save.
                const ProductEditorValues lists =
                    listsOver(m_loadedValues, sent, theirs, model::GoneEdit::refuse);
                if (updated->media)
                    updated->media = List<std::string>(lists.media);
                if (updated->offers)
                    updated->offers = lists.offers;
                if (updated->addons)
                    updated->addons = lists.addons;
                if (updated->variant)
                    updated->variant = lists.variant;
                if (updated->metadata) {
                    // A part of the product's template changed here and deleted elsewhere refuses it too.
                    result.templatePartGone = true;
                    updated->metadata = productMetadataOver(m_loadedValues.metadata, sent.metadata, fresh.metadata);
                    result.templatePartGone = false;
                }
                if (updated->integrationsData)
                    updated->integrationsData = mergedIntegrations(m_loadedValues.integrationsData, sent.integrationsData,
                                                                   fresh.integrationsData.value_or(IntegrationsData{}));
            }
            if (!bothChangedCopy) {
                auto updating = m_calls->updateProduct(std::move(*updated), id);
                answered = co_await std::move(updating);
                if (guard)
                    m_ownWriteNotice = true;
            }
        }
        result.ok = !bothChangedCopy;
    } catch (const model::EntryGone& gone) {
        result.entryGone = !result.templatePartGone;
        result.message = QString::fromUtf8(gone.what());
    } catch (...) {
        result.failure = std::current_exception();
    }
    if (!guard)
        co_return result;
    // A create that failed and may have been carried out is looked for before the next one; a failed look
    // leaves the question open.
    if (creating && !(result.failure && (mayHaveLanded(result.failure) || lookForCreate)))
        m_lostCreate.reset();
    else if (creating && !lookForCreate)
        m_lostCreate = LostCreate{sent, sentCreateSlug};
    if (result.ok && !creating) {
        // What was sent is the server's now; the next save sends what changes after it.
        m_loadedValues = sent;
        m_loadedSlug = sentSlug;
        m_edited = differingFields(sent, m_values);
        m_bothChanged.clear();
        // The answer holds what the server merged in (an option deleted elsewhere
        // stays deleted), under what was typed since the save left.
        if (answered)
            takeServerCopy(*answered);
    }
    if (bothChangedCopy) {
        // Told, not sent: the form takes the other changes and keeps the values typed here, which the next
        // save sends over theirs.
        takeServerCopy(*bothChangedCopy);
        m_bothChanged.clear();
        // An option, offer or add-on field changed on both sides takes theirs as its base.
        (void)toldLists(m_loadedValues, m_values, editorValuesOf(*bothChangedCopy));
    }
    setLoading(false);
    if (std::exchange(m_refreshAfterLoading, false))
        refreshFromServer();
    co_return result;
}

QCoro::Task<ProductEditorModel::CategoryResult> ProductEditorModel::createCategory(QString name, QString description,
                                                                                  std::optional<QString> photoUrl,
                                                                                  JsonMap metadata)
{
    QPointer<ProductEditorModel> guard(this);
    CategoryCreate payload;
    payload.storeId = m_storeId.toStdString();
    payload.name = name.toStdString();
    if (!description.isEmpty())
        payload.description = description.toStdString();
    if (photoUrl)
        payload.photoUrl = photoUrl->toStdString();
    payload.metadata = std::move(metadata);
    CategoryResult result;
    const JsonMap sentMetadata = payload.metadata;
    const bool lookFirst = m_categoryMayHaveLanded && *m_categoryMayHaveLanded == sentMetadata;
    try {
        std::optional<Category> landed;
        if (lookFirst) {
            // The create whose answer was lost may have made the category: take it, never a second one.
            auto listing = m_calls->listCategories(m_storeId);
            const ListResponse<Category> listed = co_await std::move(listing);
            if (!guard)
                co_return result;
            landed = landedCategory(listed.data, sentMetadata);
        }
        std::optional<Category> made = landed;
        if (!made) {
            auto creating = m_calls->createCategory(std::move(payload));
            const Category created = co_await std::move(creating);
            if (!guard)
                co_return result;
            made = created;
        }
        m_categoryMayHaveLanded.reset();
        const Category category = *made;
        co_await loadCategories();
        if (!guard)
            co_return result;
        result.id = category.id;
        const std::string chosen = category.id;
        edit([&chosen](ProductEditorValues& v) { v.categoryId = chosen; });
    } catch (...) {
        result.failure = std::current_exception();
        // A failure the server may have carried out: the next try with this metadata looks for it first.
        if (guard && (mayHaveLanded(result.failure) || lookFirst) && !result.id)
            m_categoryMayHaveLanded = sentMetadata;
    }
    co_return result;
}

}  // namespace selvo::ui
