#pragma once

// The template document: pages by id, each with its props and its sections of
// component nodes, and the theme props of the whole storefront. Immutable;
// JSON key order is kept, and edited versions share what did not change.

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include "selvo/core/model/both_changed.h"

namespace selvo::template_doc {

struct TemplateSectionData final {
    static constexpr std::string_view typeName = "TemplateSectionData";

    ComponentList components;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("components", &TemplateSectionData::components);
    }

    // Throws JsonReadError (see TemplateData::fromJson).
    [[nodiscard]] static TemplateSectionData fromJson(const OrderedJson& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplateSectionData&) const = default;
};

struct TemplatePage final {
    static constexpr std::string_view typeName = "TemplatePage";

    JsonMap props;
    OrderedMap<TemplateSectionData> sections;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("props", &TemplatePage::props);
        v("sections", &TemplatePage::sections);
    }

    [[nodiscard]] static TemplatePage fromJson(const OrderedJson& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplatePage&) const = default;
};

struct TemplateData final {
    static constexpr std::string_view typeName = "TemplateData";

    OrderedMap<TemplatePage> pages;
    JsonMap props;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("pages", &TemplateData::pages);
        v("props", &TemplateData::props);
    }

    // All or nothing: throws JsonReadError when "pages" is absent or not an
    // object, a required value is missing or of the wrong kind, or nodes nest
    // deeper than the model toolkit's bound. Unusable props, slots and slot
    // layouts read as their defaults.
    [[nodiscard]] static TemplateData fromJson(const Json& json);
    [[nodiscard]] static TemplateData fromJson(const OrderedJson& json);
    // Every key of every node, nulls included, in the fixed order.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplateData&) const = default;
    template <class F>
    [[nodiscard]] TemplateData copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }

    // A copy with one theme prop set (appended, or replaced in place).
    [[nodiscard]] TemplateData withProp(std::string_view key, Json value) const;
};

// `theirs` with what `mine` changed from `opened` laid over it: pages and
// sections by name and a section's nodes by instance id, each in the order
// `mine` put them in when it moved them (else in `theirs`' order); a node both
// changed field by field, its nested nodes and slots the same way (a
// reference's entry and version, and an inline component's code, schemas and
// slot arrangement, each go together from the side that changed them). Props
// (the theme's, a page's, a node's) go key by key; a prop both changed that is
// an object member by member at any depth, a list of items with ids item by
// item, each item member by member; any other prop both changed (a list
// without ids among them) goes as `mine` holds it. A save sends it over the document
// as the server holds it then, so what was written elsewhere meanwhile stays. A
// page, section, node or prop item `mine` changed that `theirs` no longer holds
// throws model::EntryGone rather than lose the edit.
[[nodiscard]] TemplateData documentOver(const TemplateData& opened, const TemplateData& mine, const TemplateData& theirs);

// A value the editor changed (`mine` from `opened`) that was changed
// elsewhere meanwhile to another one (`theirs`), which documentOver would
// take from `mine` without a word: a prop (the theme's, a page's, a node's;
// a member of an object prop at any depth, a member of an item of a prop list
// with ids), or a node's own field (its title, its type, its code with its
// schemas, its reference).
struct BothChangedValue final {
    std::string key;    // its place: "props/color", "pages/home/sections/main/<instanceId>/props/title"
    std::string owner;  // the node's title, else its type; the page's id; empty for the theme
    std::string field;  // the prop's key (members of an object joined with "."), or the node's field
    Json stored;  // as `theirs` holds it (null when removed there, or not a plain value)
};
struct DocumentChangedOnBoth final {
    std::vector<BothChangedValue> values;  // in document order
    TemplateData base;  // `opened` with those values as `theirs` holds them: the next save sends `mine`'s
};
[[nodiscard]] DocumentChangedOnBoth documentChangedOnBoth(const TemplateData& opened, const TemplateData& mine,
                                                          const TemplateData& theirs);
// A save that found such values: it sent nothing; the editor takes `base` as
// what its next save compares with.
class DocumentChangedMeanwhile final : public model::ChangedOnBoth {
public:
    explicit DocumentChangedMeanwhile(DocumentChangedOnBoth both);
    [[nodiscard]] const DocumentChangedOnBoth& both() const { return m_both; }

private:
    DocumentChangedOnBoth m_both;
};

// What an editor's save sends: documentOver, refusing a value changed on both
// sides (DocumentChangedMeanwhile) before anything is sent.
[[nodiscard]] TemplateData editedDocumentOver(const TemplateData& opened, const TemplateData& mine, const TemplateData& theirs);

// An editor's document once its save was answered: `sent` is what it held when
// the save left, `now` what it holds, `written` the document the server holds
// after the save (with what others wrote meanwhile). It shows `written` with
// what was typed since the save left laid over it, and builds its next save on
// `written`. An edit since to a part `written` no longer holds keeps `now` over
// `sent`, so the next save refuses it as any such edit.
struct SavedDocument final {
    TemplateData shown;
    TemplateData base;
};
[[nodiscard]] SavedDocument savedDocument(const TemplateData& sent, const TemplateData& now, const TemplateData& written);

}  // namespace selvo::template_doc
