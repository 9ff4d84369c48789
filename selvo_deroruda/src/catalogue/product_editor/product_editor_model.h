#pragma once

#include "selvo/categories/category.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/stream.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_update.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_calls.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::ui {

enum class ProductEditorMode { create, update };

// The product as the editor holds it while it is edited.
struct ProductEditorValues final {
    std::string name;
    Json decoration;
    std::optional<std::string> photoUrl;  // the chosen main image; may name a removed one
    std::vector<std::string> media;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> body = std::string();
    std::optional<std::string> sku;
    std::optional<std::string> barcode;
    Number price = 0;
    std::optional<Number> discount;
    std::optional<Number> stock;
    std::optional<Number> cost;
    ProductStatus status = ProductStatus::published;
    ProductType type = ProductType::physical;
    JsonMap metadata;
    std::optional<IntegrationsData> integrationsData;
    std::optional<std::string> shippingMethodId;
    std::optional<std::string> shippingPriceId;
    std::optional<std::string> categoryId;
    std::optional<ProductVariant> variant;
    std::optional<List<ProductOffer>> offers;
    std::optional<List<ProductAddon>> addons;
    bool productTemplateEnabled = false;

    bool operator==(const ProductEditorValues&) const = default;
};

// The editor's values copied from a loaded product.
[[nodiscard]] ProductEditorValues editorValuesOf(const Product& product);
// The two save bodies. The update clears on the server what the editor cleared:
// shipping method and price, variant, offers, add-ons, discount, stock, SKU,
// barcode, the embedded category and, without a chosen category, categoryId.
[[nodiscard]] ProductCreate productCreateOf(const ProductEditorValues& values, const std::string& id,
                                            const std::string& slug, const std::string& storeId);
[[nodiscard]] ProductUpdate productUpdateOf(const ProductEditorValues& values, const std::string& slug,
                                            const std::string& storeId);
// The update a save sends: only what differs between the loaded values (`base`)
// and the form's, so what another writer changed meanwhile stays; a key is
// cleared only when the form cleared it.
[[nodiscard]] ProductUpdate productChangesOf(const ProductEditorValues& base, const std::string& baseSlug,
                                             const ProductEditorValues& mine, const std::string& slug,
                                             const std::string& storeId);
// `theirs` with each integration (Meta pixel, sheet, payment...) changed from
// `base` to `mine` taken from `mine`; none when all three have none.
[[nodiscard]] std::optional<IntegrationsData> mergedIntegrations(const std::optional<IntegrationsData>& base,
                                                                 const std::optional<IntegrationsData>& mine,
                                                                 const std::optional<IntegrationsData>& theirs);
// The variant tree `mine` changed from `base` laid over `theirs`: a level's
// name, view and required flag where `mine` changed them, its options by name
// (added, removed, changed field by field, each child level the same way), so a
// stock or price set elsewhere on an option left alone here stays; options
// `mine` reordered go as `mine` has them, a tree cleared here stays cleared.
// An option changed here that `theirs` removed is left out, or throws
// model::EntryGone when `gone` refuses.
[[nodiscard]] std::optional<ProductVariant> variantOver(const std::optional<ProductVariant>& base,
                                                       const std::optional<ProductVariant>& mine,
                                                       const std::optional<ProductVariant>& theirs,
                                                       model::GoneEdit gone = model::GoneEdit::drop);
// `theirs` with the pictures, offers and add-ons `mine` changed from `base`
// taken entry by entry (a picture by its address, an offer by its code, an
// add-on by its title); a list `mine` reordered or cleared goes as `mine` has it.
// The variant tree goes through variantOver. `gone` says what becomes of an
// entry changed here that `theirs` removed, as for variantOver.
[[nodiscard]] ProductEditorValues listsOver(const ProductEditorValues& base, const ProductEditorValues& mine,
                                            ProductEditorValues theirs, model::GoneEdit gone = model::GoneEdit::drop);
// `theirs` with the metadata keys `mine` changed from `base` (changedMembersOver);
// the product's template document ("templateData") changed on both sides
// merges page by page and node by node (template_doc::documentOver, which
// throws model::EntryGone for a node changed here and removed there), else it
// goes whole; one of them unreadable, as `mine` has it.
[[nodiscard]] JsonMap productMetadataOver(const JsonMap& base, const JsonMap& mine, const JsonMap& theirs);
// The names of the fields ("price", "stock"...) whose values differ.
[[nodiscard]] std::set<std::string> differingFields(const ProductEditorValues& a, const ProductEditorValues& b);
// The single-valued fields (not the lists, metadata and integrations, which
// merge entry by entry) that `mine` and `theirs` both changed from `base`, to
// different values.
[[nodiscard]] std::set<std::string> changedOnBothSides(const ProductEditorValues& base, const ProductEditorValues& mine,
                                                       const ProductEditorValues& theirs);
// The lists ("offers", "addons", "variant") with an entry that `mine` and
// `theirs` both changed a field of from `base`, to different values; `base`
// takes those fields as `theirs` has them, so a save after telling sends `mine`'s.
[[nodiscard]] std::set<std::string> toldLists(ProductEditorValues& base, const ProductEditorValues& mine,
                                              const ProductEditorValues& theirs);
// The form once a fresh copy of the product (`theirs`) came: a field in
// `edited` keeps the form's value (`mine`), any other takes the server's; the
// metadata and the integrations are the server's with what the form changed from `base` set.
// An option, offer or add-on changed here that `theirs` deleted stays as the
// form has it, for the save to refuse.
[[nodiscard]] ProductEditorValues refreshedValues(const ProductEditorValues& base, const ProductEditorValues& mine,
                                                  const ProductEditorValues& theirs, const std::set<std::string>& edited);
// The base of the next save once that fresh copy came: `theirs`, with what
// `mine` changed from `base` in the pictures, offers, add-ons and variant
// tree taken back (an entry kept by refreshedValues comes back as `base` had
// it), so the save sends those changes and refuses the kept ones.
[[nodiscard]] ProductEditorValues refreshedBase(const ProductEditorValues& base, const ProductEditorValues& mine,
                                                const ProductEditorValues& theirs);

// The state of the product editor, free of widgets: the values, the store's
// categories, loading and saving. The view listens to `changed` (anything) and
// to `formRefreshed` (the text fields must be rewritten from the values).
// Its requests go through `calls`.
class ProductEditorModel final : public QObject {
    Q_OBJECT
public:
    // `productId` none: a new product with a fresh collision-resistant id.
    ProductEditorModel(QString storeId, std::optional<QString> productId, ProductEditorCallsRef calls,
                       QObject* parent = nullptr);
    ~ProductEditorModel() override;

    [[nodiscard]] ProductEditorMode mode() const { return m_mode; }
    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    [[nodiscard]] const std::string& id() const { return m_id; }
    [[nodiscard]] const ProductEditorValues& values() const { return m_values; }
    [[nodiscard]] const std::optional<Product>& product() const { return m_product; }
    [[nodiscard]] const QString& slug() const { return m_slug; }
    [[nodiscard]] bool slugEditedManually() const { return m_slugEditedManually; }

    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The text of the last failed load; Update stays off until a load succeeds.
    // What refused the last load, none once one succeeded.
    [[nodiscard]] const std::exception_ptr& loadFailure() const { return m_loadFailure; }
    [[nodiscard]] bool canSave() const;
    // Whether leaving would lose something: a loaded product's form differs
    // from what was loaded or last saved (its slug too), a new one's from the
    // blank form (or its slug was saved by hand).
    [[nodiscard]] bool hasEdits() const;

    [[nodiscard]] const std::vector<Category>& categories() const { return m_categories; }
    [[nodiscard]] bool categoriesLoading() const { return m_categoriesLoading; }
    [[nodiscard]] const std::optional<Wording>& categoriesError() const { return m_categoriesError; }
    [[nodiscard]] const Category* chosenCategory() const;

    // Changes values in place and tells the view; `refreshForm` also rewrites
    // the text fields (for changes made outside them).
    template <typename F>
    void edit(F&& change, bool refreshForm = false)
    {
        ProductEditorValues next = m_values;
        change(next);
        apply(std::move(next), refreshForm);
    }
    // The same for typing in the field `field` ("price"): it counts as edited
    // even when its value stays (a number being typed, a field emptied).
    template <typename F>
    void editField(const std::string& field, F&& change)
    {
        m_edited.insert(field);
        edit(std::forward<F>(change));
    }
    // The fields the user changed since the product was loaded or last saved:
    // a fresh copy from the server leaves them as they are.
    [[nodiscard]] const std::set<std::string>& editedFields() const { return m_edited; }
    // True while a fresh copy is put into the form and the user edited
    // `field`: its control keeps what it shows.
    [[nodiscard]] bool keepsUserValue(const std::string& field) const
    {
        return m_refreshingFromLoad && m_edited.contains(field);
    }

    // The name field: a new product's slug follows the name until a slug is
    // saved by hand; a loaded product keeps its stored slug.
    void setName(const QString& name);
    // The permalink bar's "Save".
    void saveSlug(const QString& typed);
    // slugify of the slug, or of the name when the slug is empty.
    [[nodiscard]] QString generateSlug() const;
    [[nodiscard]] std::optional<std::string> photoUrl() const;
    void setProductTemplateEnabled(bool enabled);
    // Appends image addresses (unsafe ones are dropped); `skipKnown` leaves out
    // those already in the media. Returns how many were added.
    int appendMedia(const QStringList& urls, bool skipKnown);
    // The AI image wizard's image: appended unless known, the main photo when none is chosen.
    void applyGeneratedImage(const QString& url);

    // The fields (by their labels) whose text the last form refresh replaced,
    // as the views that rewrote them noted; each replacement is one edit of
    // its input. undoReplacedTexts asks those views to take them back.
    [[nodiscard]] const QStringList& replacedTexts() const { return m_replacedTexts; }
    void noteReplacedText(const QString& field);
    void undoReplacedTexts() { emit replacedTextsUndoRequested(); }
    // True while the form is rewritten with a loaded product or a fresh copy
    // of it: nothing to take back.
    [[nodiscard]] bool refreshingFromLoad() const { return m_refreshingFromLoad; }

    [[nodiscard]] ProductCreate createPayload() const;
    // The form's whole copy (what the assistant is shown).
    [[nodiscard]] ProductUpdate updatePayload() const;
    // What an update save sends: the changes since the product was loaded or last saved.
    [[nodiscard]] ProductUpdate changesPayload() const;

    // Loads the product of an edit route (again after a failure). Once loaded,
    // the product is read again whenever a change notice names it (a write
    // from the list, another window, a realtime event): the fields the user
    // left take the fresh values.
    QCoro::Task<> load();
    QCoro::Task<> refreshFromServer();
    // The store's categories; again, quietly (no loading state), whenever a
    // category of the store is written elsewhere (a page pushed over the
    // editor, another window).
    QCoro::Task<> loadCategories(bool quiet = false);

    struct SaveResult {
        bool ok = false;
        QString message;                      // why it did not start, or the entry gone
        std::exception_ptr failure;           // what refused it: read in the language shown
        bool entryGone = false;               // an option, offer or add-on changed here was deleted meanwhile
        bool templatePartGone = false;        // a part of the product's template changed here was, the same
        // Fields changed here that were changed elsewhere meanwhile to another value: nothing was sent, the
        // form keeps the values typed here and takes the rest; the next save sends them.
        std::set<std::string> changedMeanwhile;
        std::optional<std::string> createdId; // a created product's id
    };
    // One create or update; the caller keeps a second from starting while `isLoading`.
    QCoro::Task<SaveResult> save();

    struct CategoryResult {
        std::optional<std::string> id;
        std::exception_ptr failure;  // what refused it: read in the language shown
    };
    // POST /categories, reload the list, choose the new category.
    QCoro::Task<CategoryResult> createCategory(QString name, QString description, std::optional<QString> photoUrl,
                                               JsonMap metadata);

signals:
    void changed();
    void formRefreshed();
    void replacedTextsUndoRequested();

private:
    void apply(ProductEditorValues next, bool refreshForm);
    void setLoading(bool loading);
    void takeServerCopy(const Product& fresh);
    void followChanges();
    // The product of that id as the server holds it, none when it holds none.
    QCoro::Task<std::optional<Product>> findIfThere(QString id);

    ProductEditorMode m_mode;
    ProductEditorCallsRef m_calls;
    QString m_storeId;
    std::string m_id;
    QString m_slug;
    bool m_slugEditedManually = false;
    ProductEditorValues m_values;
    std::optional<Product> m_product;
    ProductEditorValues m_loadedValues;  // the base of the changes a save sends
    QString m_loadedSlug;
    bool m_loading = false;
    std::exception_ptr m_loadFailure;
    std::vector<Category> m_categories;
    bool m_categoriesLoading = false;
    std::optional<Wording> m_categoriesError;
    QStringList m_replacedTexts;
    bool m_refreshingFromLoad = false;
    std::set<std::string> m_edited;
    std::set<std::string> m_bothChanged;  // fields a fresh copy changed under an edit here, not told yet
    bool m_refreshAfterLoading = false;  // a change notice came while loading or saving
    bool m_ownWriteNotice = false;       // the next notice is the one of this editor's save
    std::uint64_t m_saves = 0;           // saves started: a read from before one is stale
    struct LostCreate {
        ProductEditorValues values;
        std::string slug;
    };
    std::optional<LostCreate> m_lostCreate;  // a create that failed in a way the server may have carried out
    std::optional<JsonMap> m_categoryMayHaveLanded;  // the metadata of such a category create
    RequestScope m_categoriesLoad;
    std::uint64_t m_categoriesMarks = 0;  // the notices' marks when the latest categories read was sent
    RequestScope m_refreshing;
    std::vector<StreamSubscription> m_subscriptions;
    ChangeFollow m_changes;
    ChangeFollow m_categoryChanges;
};

}  // namespace selvo::ui
