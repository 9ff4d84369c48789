#include "selvo/core/list_response_read.h"
#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/model.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/model/model_impl.h"
#include "selvo/core/model/number_sums.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/orders/order_update.h"
#include "selvo/products/product_update.h"
#include "selvo/store_templates/store_template_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace selvo {

enum class Shade { light, deepDark };

template <>
struct EnumTable<Shade> {
    static constexpr std::string_view typeName = "Shade";
    static constexpr std::array entries = std::array{EnumEntry{"light", "light"}, EnumEntry{"deepDark", "deep_dark"}};
};

namespace {

// A small model that exercises every member type and policy.
struct Sample final {
    static constexpr std::string_view typeName = "Sample";

    std::string name;
    std::optional<std::string> note;
    std::int64_t count = 0;
    double ratio = 0;
    Number amount = 0;
    std::optional<Number> extra;
    List<std::string> tags;
    std::optional<List<std::string>> labels;
    JsonMap meta;
    Json any;
    Shade shade = Shade::light;
    std::optional<Shade> accent;
    std::optional<DateTime> seenAt;
    OrderedMap<std::int64_t> weights;
    std::string legacy;
    std::optional<std::string> secret;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &Sample::name, model::required);
        v("note", &Sample::note);
        v("count", &Sample::count);
        v("ratio", &Sample::ratio);
        v("amount", &Sample::amount);
        v("extra", &Sample::extra);
        v("tags", &Sample::tags);
        v("labels", &Sample::labels);
        v("meta", &Sample::meta);
        v("any", &Sample::any);
        v("shade", &Sample::shade);
        v("accent", &Sample::accent);
        v("seenAt", &Sample::seenAt);
        v("weights", &Sample::weights);
        v("legacy", &Sample::legacy, model::altKey("legacy_name"));
        v("secret", &Sample::secret, model::redacted);
    }

    static Sample fromJson(simdjson::dom::element e) { return model::readModel<Sample>(e); }
    [[nodiscard]] Json toJson() const { return Json(model::writeModel(*this)); }
    [[nodiscard]] std::string toString() const { return model::textForm(*this); }
    [[nodiscard]] std::size_t hash() const { return model::hashModel(*this); }
    bool operator==(const Sample&) const = default;
};

Sample readSample(std::string_view text) { return parseModel<Sample>(text); }

std::string readError(std::string_view text)
{
    try {
        (void)readSample(text);
    } catch (const JsonReadError& error) {
        return error.what();
    }
    return "no error";
}

// What one side changed from the copy it started from laid over the other's
// newer copy, key by key: set, added, removed, and a key changed on both sides.
// A key changed here and removed there comes back, is left out or refuses the
// merge, as asked.
TEST(ModelMerge, KeysChangedFromTheBaseComeFromMine)
{
    using Map = OrderedMap<int>;
    using model::GoneEdit;
    const struct {
        Map base, mine, theirs, merged;
        GoneEdit gone = GoneEdit::keep;
        bool refused = false;
    } cases[] = {
        {{{"a", 1}, {"b", 2}}, {{"a", 5}, {"b", 2}}, {{"a", 1}, {"b", 7}}, {{"a", 5}, {"b", 7}}},  // both kept
        {{{"a", 1}}, {{"a", 1}, {"n", 3}}, {{"a", 1}, {"t", 4}}, {{"a", 1}, {"t", 4}, {"n", 3}}},  // both added
        {{{"a", 1}, {"b", 2}}, {{"b", 2}}, {{"a", 9}, {"b", 2}}, {{"b", 2}}},                      // removed here
        {{{"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 2}}, {{"b", 2}}, {{"b", 2}}},                      // removed there
        {{{"a", 1}}, {{"a", 6}}, Map(), {{"a", 6}}},                                                // removed there, changed here
        {{{"a", 1}, {"b", 2}}, {{"a", 6}, {"b", 2}}, {{"b", 2}}, {{"b", 2}}, GoneEdit::drop},       // ... left out
        {{{"a", 1}, {"b", 2}}, {{"a", 6}, {"b", 2}}, {{"b", 2}}, Map(), GoneEdit::refuse, true},    // ... refused
        // Refusing: one left alone here and removed there, or removed on both sides, loses nothing.
        {{{"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 5}, {"n", 3}}, {{"b", 2}}, {{"b", 5}, {"n", 3}}, GoneEdit::refuse},
        {{{"a", 1}, {"b", 2}}, {{"b", 2}}, {{"b", 2}}, {{"b", 2}}, GoneEdit::refuse},
    };
    const auto kept = [](const int&, const int& now, const int&) { return now; };
    for (const auto& c : cases) {
        if (c.refused) {
            EXPECT_THROW((void)model::mergedByKey(c.base, c.mine, c.theirs, kept, c.gone), model::EntryGone);
            continue;
        }
        EXPECT_EQ(model::mergedByKey(c.base, c.mine, c.theirs, kept, c.gone).entries(), c.merged.entries());
        if (c.gone == GoneEdit::keep) {  // the default
            EXPECT_EQ(model::mergedByKey(c.base, c.mine, c.theirs).entries(), c.merged.entries());
        }
        // Keys left in their order here merge alike when the order may change.
        EXPECT_EQ(model::mergedInOrderByKey(c.base, c.mine, c.theirs, kept, c.gone).entries(), c.merged.entries());
    }
}

// Keys put in an order of their own here keep it over what was changed,
// added or removed there; a key both changed is `both` of the three.
TEST(ModelMerge, KeysMovedHereKeepTheirOrder)
{
    using Map = OrderedMap<int>;
    using model::GoneEdit;
    const Map base{{"a", 1}, {"b", 2}, {"c", 3}};
    const struct {
        const char* what;
        Map mine, theirs, merged;
        bool refused = false;
    } cases[] = {
        {"moved here, changed there", {{"c", 3}, {"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 7}, {"c", 3}},
         {{"c", 3}, {"a", 1}, {"b", 7}}},
        {"moved here, added there after b", {{"b", 2}, {"a", 1}, {"c", 3}}, {{"a", 1}, {"b", 2}, {"t", 4}, {"c", 3}},
         {{"b", 2}, {"t", 4}, {"a", 1}, {"c", 3}}},
        {"moved here, removed there", {{"c", 3}, {"b", 2}, {"a", 1}}, {{"a", 1}, {"c", 3}}, {{"c", 3}, {"a", 1}}},
        {"added first here", {{"n", 9}, {"a", 1}, {"b", 2}, {"c", 3}}, {{"a", 1}, {"b", 2}, {"c", 8}},
         {{"n", 9}, {"a", 1}, {"b", 2}, {"c", 8}}},
        {"changed on both sides", {{"b", 5}, {"a", 1}, {"c", 3}}, {{"a", 1}, {"b", 6}, {"c", 3}},
         {{"b", 9}, {"a", 1}, {"c", 3}}},
        {"moved and changed here, removed there", {{"b", 5}, {"a", 1}, {"c", 3}}, {{"a", 1}, {"c", 3}}, Map(), true},
    };
    const auto sum = [](const int& was, const int& now, const int& their) { return now + their - was; };
    for (const auto& c : cases) {
        if (c.refused) {
            EXPECT_THROW((void)model::mergedInOrderByKey(base, c.mine, c.theirs, sum, GoneEdit::refuse), model::EntryGone)
                << c.what;
            continue;
        }
        EXPECT_EQ(model::mergedInOrderByKey(base, c.mine, c.theirs, sum, GoneEdit::refuse).entries(), c.merged.entries())
            << c.what;
    }
}

// The same for lists told apart by a key (an order's lines by product):
// entries of one key are matched in their order, so one of two equal lines
// removed here stays removed.
TEST(ModelMerge, EntriesChangedFromTheBaseComeFromMineByKey)
{
    struct Line {
        std::string product;
        int quantity = 0;
        bool operator==(const Line&) const = default;
    };
    using Lines = List<Line>;
    const struct {
        const char* what;
        Lines base, mine, theirs, merged;
    } cases[] = {
        {"changed on each side", {{"p1", 1}, {"p2", 1}}, {{"p1", 3}, {"p2", 1}}, {{"p1", 1}, {"p2", 4}}, {{"p1", 3}, {"p2", 4}}},
        {"added on each side", {{"p1", 1}}, {{"p1", 1}, {"p3", 1}}, {{"p1", 1}, {"p2", 1}}, {{"p1", 1}, {"p2", 1}, {"p3", 1}}},
        {"removed here", {{"p1", 1}, {"p2", 1}}, {{"p2", 1}}, {{"p1", 2}, {"p2", 1}}, {{"p2", 1}}},
        {"removed there", {{"p1", 1}, {"p2", 1}}, {{"p1", 1}, {"p2", 1}}, {{"p2", 1}}, {{"p2", 1}}},
        {"one of two equal removed", {{"p1", 1}, {"p1", 1}, {"p2", 1}}, {{"p1", 1}, {"p2", 1}},
         {{"p1", 1}, {"p1", 1}, {"p2", 5}}, {{"p1", 1}, {"p2", 5}}},
        {"the first of two removed", {{"p1", 1}, {"p1", 2}}, {{"p1", 2}}, {{"p1", 1}, {"p1", 2}}, {{"p1", 2}}},
    };
    const auto product = [](const Line& line) { return line.product; };
    for (const auto& c : cases) {
        EXPECT_EQ(model::mergedBy(c.base, c.mine, c.theirs, product).vector(), c.merged.vector()) << c.what;
        EXPECT_EQ(model::mergedInOrderBy(c.base, c.mine, c.theirs, product).vector(), c.merged.vector()) << c.what;
    }
    // Changed here, removed there: left out, or refused so the edit is not lost unseen.
    const Lines base2{{"p1", 1}, {"p2", 1}};
    const Lines mine2{{"p1", 3}, {"p2", 1}};
    const Lines theirs2{{"p2", 4}};
    EXPECT_EQ(model::mergedBy(base2, mine2, theirs2, product).vector(), theirs2.vector());
    const auto kept = [](const Line&, const Line& now, const Line&) { return now; };
    EXPECT_THROW((void)model::mergedBy(base2, mine2, theirs2, product, kept, model::GoneEdit::refuse), model::EntryGone);
    EXPECT_EQ(model::mergedInOrderBy(base2, mine2, theirs2, product).vector(), theirs2.vector());
    EXPECT_THROW((void)model::mergedInOrderBy(base2, mine2, theirs2, product, kept, model::GoneEdit::refuse),
                 model::EntryGone);
    // Removed on both sides, or removed there and left alone here: nothing is lost.
    const Lines removedHere{{"p2", 1}};
    EXPECT_EQ(model::mergedBy(base2, removedHere, theirs2, product, kept, model::GoneEdit::refuse).vector(), theirs2.vector());
    EXPECT_EQ(model::mergedBy(base2, base2, theirs2, product, kept, model::GoneEdit::refuse).vector(), theirs2.vector());
    // Kept: the edit comes back after their entries.
    EXPECT_EQ(model::mergedBy(base2, mine2, theirs2, product, kept, model::GoneEdit::keep).vector(),
              (Lines{{"p2", 4}, {"p1", 3}}).vector());
    EXPECT_EQ(model::mergedInOrderBy(base2, removedHere, theirs2, product, kept, model::GoneEdit::refuse).vector(),
              theirs2.vector());
}

// A list whose order `mine` changed keeps that order, and nothing else of
// `mine` goes whole: what `theirs` changed, removed or added stays as in an
// unmoved list, their additions where they put them.
TEST(ModelMerge, AListMovedHereKeepsItsOrderOverWhatTheyChanged)
{
    struct Line {
        std::string product;
        int quantity = 0;
        bool operator==(const Line&) const = default;
    };
    using Lines = List<Line>;
    using model::GoneEdit;
    const Lines base{{"a", 1}, {"b", 1}, {"c", 1}};
    const Lines moved{{"c", 1}, {"a", 1}, {"b", 1}};
    const struct {
        const char* what;
        Lines mine, theirs, merged;
        GoneEdit gone = GoneEdit::drop;
        bool refused = false;
    } cases[] = {
        {"moved here, changed there", moved, {{"a", 2}, {"b", 1}, {"c", 3}}, {{"c", 3}, {"a", 2}, {"b", 1}}},
        {"moved here, removed there", moved, {{"a", 1}, {"c", 1}}, {{"c", 1}, {"a", 1}}},
        {"moved and changed here, changed there", {{"c", 1}, {"a", 5}, {"b", 1}}, {{"a", 2}, {"b", 3}, {"c", 1}},
         {{"c", 1}, {"a", 5}, {"b", 3}}},
        {"moved and changed here, removed there: left out", {{"c", 1}, {"a", 1}, {"b", 5}}, {{"a", 1}, {"c", 1}},
         {{"c", 1}, {"a", 1}}},
        {"... kept where mine holds it", {{"b", 5}, {"c", 1}, {"a", 1}}, {{"a", 1}, {"c", 1}},
         {{"b", 5}, {"c", 1}, {"a", 1}}, GoneEdit::keep},
        {"... refused", {{"c", 1}, {"a", 1}, {"b", 5}}, {{"a", 1}, {"c", 1}}, {}, GoneEdit::refuse, true},
        {"moved here, only moved ones removed there: refusing loses nothing", moved, {{"b", 1}}, {{"b", 1}},
         GoneEdit::refuse},
        {"moved and removed here, changed there", {{"c", 1}, {"a", 1}}, {{"a", 1}, {"b", 3}, {"c", 2}},
         {{"c", 2}, {"a", 1}}},
        {"added there in the middle", moved, {{"a", 1}, {"d", 1}, {"b", 1}, {"c", 1}},
         {{"c", 1}, {"a", 1}, {"d", 1}, {"b", 1}}},
        {"added there first", moved, {{"d", 1}, {"e", 1}, {"a", 1}, {"b", 1}, {"c", 1}},
         {{"d", 1}, {"e", 1}, {"c", 1}, {"a", 1}, {"b", 1}}},
        {"added there last", moved, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}, {{"c", 1}, {"a", 1}, {"b", 1}, {"d", 1}}},
        {"moved on both sides: mine's order", moved, {{"b", 2}, {"c", 1}, {"a", 1}}, {{"c", 1}, {"a", 1}, {"b", 2}}},
        {"added here before kept ones, removed there", {{"x", 1}, {"a", 1}, {"b", 1}, {"c", 1}}, {{"a", 2}, {"b", 1}},
         {{"x", 1}, {"a", 2}, {"b", 1}}},
        {"added on both sides", {{"c", 1}, {"d", 4}, {"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 2}},
         {{"c", 1}, {"d", 4}, {"a", 1}, {"b", 1}}},
        // Not moved here: their order holds and mine's additions go last.
        {"changed here, moved there", {{"a", 1}, {"b", 5}, {"c", 1}, {"n", 1}}, {{"c", 1}, {"b", 1}, {"a", 1}},
         {{"c", 1}, {"b", 5}, {"a", 1}, {"n", 1}}},
    };
    const auto product = [](const Line& line) { return line.product; };
    const auto kept = [](const Line&, const Line& now, const Line&) { return now; };
    for (const auto& c : cases) {
        if (c.refused) {
            EXPECT_THROW((void)model::mergedInOrderBy(base, c.mine, c.theirs, product, kept, c.gone), model::EntryGone)
                << c.what;
            continue;
        }
        EXPECT_EQ(model::mergedInOrderBy(base, c.mine, c.theirs, product, kept, c.gone).vector(), c.merged.vector())
            << c.what;
    }
    // Entries of one key told apart by their order among them: the second,
    // moved here and removed there, stays removed.
    const Lines twoOfA{{"a", 1}, {"a", 2}, {"b", 1}};
    EXPECT_EQ(model::mergedInOrderBy(twoOfA, Lines{{"b", 1}, {"a", 1}, {"a", 2}}, Lines{{"a", 1}, {"b", 3}}, product).vector(),
              (Lines{{"b", 3}, {"a", 1}}).vector());
}

struct FormEntry final {
    std::string id;
    std::string label;
    bool required = false;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &FormEntry::id);
        v("label", &FormEntry::label);
        v("required", &FormEntry::required);
    }
    bool operator==(const FormEntry&) const = default;
};
struct EntryForm final {
    List<FormEntry> entries;
    bool active = false;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("entries", &EntryForm::entries);
        v("active", &EntryForm::active);
    }
    bool operator==(const EntryForm&) const = default;
};

// A map's members changed here laid over the copy changed elsewhere: an object
// changed on both sides merges member by member at any depth, a member both
// changed takes this side, and a list or any other value goes whole.
TEST(ModelMerge, MembersChangedHereMergeIntoNestedObjects)
{
    const struct {
        const char* what;
        const char* base;
        const char* mine;
        const char* theirs;
        const char* merged;
    } cases[] = {
        {"different members of one object",
         R"({"delivery": {"status": "pending", "payload": {"weight": 1}}, "note": "n"})",
         R"({"delivery": {"status": "pending", "payload": {"weight": 2}}, "note": "n"})",
         R"({"delivery": {"status": "picked", "payload": {"weight": 1}}, "note": "n"})",
         R"({"delivery": {"status": "picked", "payload": {"weight": 2}}, "note": "n"})"},
        {"two levels down",
         R"({"d": {"p": {"x": 1, "y": 1}}})",
         R"({"d": {"p": {"x": 2, "y": 1}}})",
         R"({"d": {"p": {"x": 1, "y": 3}, "q": true}})",
         R"({"d": {"p": {"x": 2, "y": 3}, "q": true}})"},
        {"the same member on both sides",
         R"({"d": {"s": "a", "t": 1}})",
         R"({"d": {"s": "b", "t": 1}})",
         R"({"d": {"s": "c", "t": 2}})",
         R"({"d": {"s": "b", "t": 2}})"},
        {"a member taken out here, another changed there",
         R"({"d": {"s": "a", "t": 1}})",
         R"({"d": {"t": 1}})",
         R"({"d": {"s": "a", "t": 2}})",
         R"({"d": {"t": 2}})"},
        {"a member added on both sides",
         R"({"d": {}})",
         R"({"d": {"mine": 1}})",
         R"({"d": {"theirs": 2}})",
         R"({"d": {"theirs": 2, "mine": 1}})"},
        {"a list changed on both sides goes whole",
         R"({"tags": ["a"], "d": {"list": [1]}})",
         R"({"tags": ["a", "b"], "d": {"list": [1, 2]}})",
         R"({"tags": ["a", "c"], "d": {"list": [0]}})",
         R"({"tags": ["a", "b"], "d": {"list": [1, 2]}})"},
        {"an object made a value here",
         R"({"d": {"s": "a"}})",
         R"({"d": "gone"})",
         R"({"d": {"s": "a", "t": 1}})",
         R"({"d": "gone"})"},
        {"an object taken out there, changed here",
         R"({"d": {"s": "a", "t": 1}, "k": 1})",
         R"({"d": {"s": "b", "t": 1}, "k": 1})",
         R"({"k": 1})",
         R"({"k": 1, "d": {"s": "b", "t": 1}})"},
        {"members only put in another order here",
         R"({"d": {"s": "a", "t": 1}})",
         R"({"d": {"t": 1, "s": "a"}})",
         R"({"d": {"s": "z", "t": 1}})",
         R"({"d": {"s": "z", "t": 1}})"},
    };
    for (const auto& c : cases) {
        const auto map = [](const char* text) { return JsonMap(Json::parse(text)); };
        const JsonMap merged = changedMembersOver(map(c.base), map(c.mine), map(c.theirs));
        EXPECT_EQ(merged.dump(), Json::parse(c.merged).dump()) << c.what;
    }
}

// Entries told apart by their id, inside a record merged field by field: an
// entry changed on both sides keeps the fields changed there and left here.
TEST(ModelMerge, AnEntryChangedOnBothSidesMergesFieldByField)
{
    const EntryForm base{{{{"f1", "Size", false}, {"f2", "Note", false}}}, true};
    const struct {
        const char* what;
        EntryForm mine, theirs, merged;
    } cases[] = {
        {"other fields of one entry", {{{{"f1", "Sizes", false}, {"f2", "Note", false}}}, true},
         {{{{"f1", "Size", true}, {"f2", "Note", false}}}, false}, {{{{"f1", "Sizes", true}, {"f2", "Note", false}}}, false}},
        {"one field of one entry: mine", {{{{"f1", "Sizes", false}, {"f2", "Note", false}}}, true},
         {{{{"f1", "Length", false}, {"f2", "Note", false}}}, true}, {{{{"f1", "Sizes", false}, {"f2", "Note", false}}}, true}},
        {"two entries", {{{{"f1", "Sizes", false}, {"f2", "Note", false}}}, true},
         {{{{"f1", "Size", false}, {"f2", "Note", true}}}, true}, {{{{"f1", "Sizes", false}, {"f2", "Note", true}}}, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::changesOver(base, c.mine, c.theirs).entries.vector(), c.merged.entries.vector()) << c.what;
        EXPECT_EQ(model::changesOver(base, c.mine, c.theirs).active, c.merged.active) << c.what;
        EXPECT_EQ(model::mergedById(base.entries, c.mine.entries, c.theirs.entries).vector(), c.merged.entries.vector()) << c.what;
    }
}

// A JSON map field of a record merged field by field goes member by member:
// members changed on each side both stay, a nested object merges the same way,
// and a member changed on both sides is mine.
TEST(ModelMerge, AJsonMapFieldChangedOnBothSidesMergesMemberByMember)
{
    const auto sample = [](const char* meta) {
        Sample s;
        s.name = "rates";
        s.meta = JsonMap(Json::parse(meta));
        return s;
    };
    const Sample base = sample(R"({"color": "red", "shown": {"home": true, "desk": true}})");
    const struct {
        const char* what;
        const char* mine;
        const char* theirs;
        const char* merged;
    } cases[] = {
        {"other members", R"({"color": "blue", "shown": {"home": true, "desk": true}})",
         R"({"color": "red", "shown": {"home": true, "desk": true}, "logo": "x.png"})",
         R"({"color": "blue", "shown": {"home": true, "desk": true}, "logo": "x.png"})"},
        {"other members of a nested object", R"({"color": "red", "shown": {"home": false, "desk": true}})",
         R"({"color": "red", "shown": {"home": true, "desk": false}})",
         R"({"color": "red", "shown": {"home": false, "desk": false}})"},
        {"one member taken out here", R"({"shown": {"home": true, "desk": true}})",
         R"({"color": "red", "shown": {"home": true, "desk": true}, "logo": "x.png"})",
         R"({"shown": {"home": true, "desk": true}, "logo": "x.png"})"},
        {"one member on both sides: mine", R"({"color": "blue", "shown": {"home": true, "desk": true}})",
         R"({"color": "green", "shown": {"home": true, "desk": true}})",
         R"({"color": "blue", "shown": {"home": true, "desk": true}})"},
    };
    for (const auto& c : cases) {
        Sample theirs = sample(c.theirs);
        theirs.count = 7;  // a field changed only there stays
        const Sample merged = model::changesOver(base, sample(c.mine), theirs);
        EXPECT_EQ(merged.meta.dump(), Json::parse(c.merged).dump()) << c.what;
        EXPECT_EQ(merged.count, 7) << c.what;
    }
}

// Single-valued fields changed on both sides to different values are named
// (a JSON map is merged member by member, never named); taking those fields of
// theirs as the new base leaves mine to go at the next merge.
TEST(ModelToolkitTest, FieldsChangedOnBothSidesAreNamed)
{
    Sample base;
    base.name = "rates";
    base.count = 1;
    base.note = "n";
    const struct {
        const char* what;
        std::function<void(Sample&)> mine;
        std::function<void(Sample&)> theirs;
        std::set<std::string> named;
    } cases[] = {
        {"other fields", [](Sample& s) { s.count = 2; }, [](Sample& s) { s.note = "theirs"; }, {}},
        {"one field, other values", [](Sample& s) { s.count = 2; }, [](Sample& s) { s.count = 3; }, {"count"}},
        {"one field, one value", [](Sample& s) { s.count = 2; }, [](Sample& s) { s.count = 2; }, {}},
        {"a note cleared here, changed there", [](Sample& s) { s.note.reset(); }, [](Sample& s) { s.note = "theirs"; },
         {"note"}},
        {"the map on both sides", [](Sample& s) { s.meta = JsonMap(Json::parse(R"({"a":1})")); },
         [](Sample& s) { s.meta = JsonMap(Json::parse(R"({"a":2})")); }, {}},
    };
    for (const auto& c : cases) {
        Sample mine = base;
        c.mine(mine);
        Sample theirs = base;
        c.theirs(theirs);
        EXPECT_EQ(model::changedOnBothFields(base, mine, theirs), c.named) << c.what;
        const Sample told = model::withFieldsOf(base, theirs, c.named);
        EXPECT_TRUE(model::changedOnBothFields(told, mine, theirs).empty()) << c.what;
        if (c.named.contains("count")) {
            EXPECT_EQ(model::changesOver(told, mine, theirs).count, 2) << c.what;  // mine, once told
        }
    }
}

// A list of entries with ids is looked into entry by entry: a field of one
// entry changed on both sides is named by the list, the entry's id and the
// field; told of it, the next merge takes mine and keeps their other changes.
TEST(ModelToolkitTest, EntryFieldsChangedOnBothSidesAreNamedByTheirEntry)
{
    const EntryForm base{{{{"f1", "Size", false}, {"a/b~c", "Note", false}}}, true};
    const struct {
        const char* what;
        EntryForm mine, theirs;
        std::set<std::string> named;
    } cases[] = {
        {"one field of one entry", {{{{"f1", "Sizes", false}, {"a/b~c", "Note", false}}}, true},
         {{{{"f1", "Length", true}, {"a/b~c", "Note", false}}}, false}, {"entries/f1/label"}},
        {"a switch of one entry and a text of another",
         {{{{"f1", "Size", true}, {"a/b~c", "Notes", false}}}, true},
         {{{{"f1", "Size", false}, {"a/b~c", "Remark", false}}}, true}, {"entries/a~1b~0c/label"}},
        {"other fields of one entry", {{{{"f1", "Sizes", false}, {"a/b~c", "Note", false}}}, true},
         {{{{"f1", "Size", true}, {"a/b~c", "Note", false}}}, true}, {}},
        {"one value on both sides", {{{{"f1", "Sizes", false}, {"a/b~c", "Note", false}}}, true},
         {{{{"f1", "Sizes", false}, {"a/b~c", "Note", true}}}, true}, {}},
        {"an entry removed there", {{{{"f1", "Sizes", false}, {"a/b~c", "Note", false}}}, true},
         {{{{"a/b~c", "Note", false}}}, true}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::changedOnBothFields(base, c.mine, c.theirs), c.named) << c.what;
        const EntryForm told = model::withFieldsOf(base, c.theirs, c.named);
        EXPECT_TRUE(model::changedOnBothFields(told, c.mine, c.theirs).empty()) << c.what;
        const EntryForm merged = model::changesOver(told, c.mine, c.theirs);
        for (const FormEntry& entry : merged.entries) {
            const FormEntry* mine = nullptr;
            for (const FormEntry& typed : c.mine.entries)
                mine = typed.id == entry.id ? &typed : mine;
            ASSERT_NE(mine, nullptr) << c.what;
            EXPECT_EQ(entry.label, mine->label) << c.what;  // typed here, or the same on both sides
        }
    }
    const std::optional<model::EntryField> parts = model::entryFieldOf("entries/a~1b~0c/label");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->id, "a/b~c");
    EXPECT_EQ(parts->field, "label");
    EXPECT_FALSE(model::entryFieldOf("active"));
}

}  // namespace

TEST(ModelToolkitTest, WritesEveryFieldInOrderWithExplicitNullsAndDefaults)
{
    const Sample s = readSample(R"({"name":"a"})");
    EXPECT_EQ(s.toJson().dump(),
              R"({"name":"a","note":null,"count":0,"ratio":0.0,"amount":0,"extra":null,"tags":[],"labels":null,)"
              R"("meta":{},"any":null,"shade":"light","accent":null,"seenAt":null,"weights":{},"legacy":"","secret":null})");
}

TEST(ModelToolkitTest, NumbersFollowTheirMemberType)
{
    const Sample s = readSample(
        R"({"name":"a","count":7.9,"ratio":1500.0,"amount":4294967295,"extra":7.5,"weights":{"u1":30.7,"u2":-3.9}})");
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.weights.at("u1"), 30);
    EXPECT_EQ(s.weights.at("u2"), -3);
    const Json out = s.toJson();
    EXPECT_EQ(out["ratio"].dump(), "1500.0");
    EXPECT_EQ(out["amount"].dump(), "4294967295");
    EXPECT_EQ(out["extra"].dump(), "7.5");
    EXPECT_EQ(readSample(R"({"name":"a","count":-3.9})").count, -3);
    EXPECT_EQ(readSample(R"({"name":"a","amount":7})").toJson()["amount"].dump(), "7");
    EXPECT_EQ(readSample(R"({"name":"a","count":1e300})").count, INT64_MAX);

    // A number compares by value: 1 and 1.0 are equal and hash alike.
    EXPECT_EQ(readSample(R"({"name":"a","amount":1})"), readSample(R"({"name":"a","amount":1.0})"));
    EXPECT_EQ(readSample(R"({"name":"a","amount":1})").hash(), readSample(R"({"name":"a","amount":1.0})").hash());
    EXPECT_NE(readSample(R"({"name":"a","amount":1})"), readSample(R"({"name":"a","amount":1.5})"));
}

// Sums and differences of figures stay whole while they fit, and turn real
// rather than wrap at the 64-bit edge.
TEST(ModelToolkitTest, NumberArithmeticDoesNotWrap)
{
    constexpr long long most = INT64_MAX;
    constexpr long long least = INT64_MIN;
    const struct {
        Number a, b;
        std::string sum, difference;
    } cases[] = {
        {Number(1500), Number(200), "1700", "1300"},
        {Number(1500.0), Number(200), "1700.0", "1300.0"},
        {Number(most), Number(1), "9223372036854775808.0", "9223372036854775806"},
        {Number(least), Number(1), "-9223372036854775807", "-9223372036854775808.0"},
        {Number(most), Number(least), "-1", "18446744073709551616.0"},
        {Number(18446744073709551615ULL), Number(-1), "18446744073709551616.0", "18446744073709551616.0"},
        {Number(9223372036854775807ULL), Number(0), "9223372036854775807", "9223372036854775807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberSum(c.a, c.b).toString(), c.sum) << c.a.toString() << " + " << c.b.toString();
        EXPECT_EQ(numberDifference(c.a, c.b).toString(), c.difference) << c.a.toString() << " - " << c.b.toString();
    }
    EXPECT_EQ(clampedSum(most, 1), most);
    EXPECT_EQ(clampedSum(least, -1), least);
    EXPECT_EQ(clampedSum(most, least), -1);
    EXPECT_EQ(clampedSum(40, 2), 42);
}

TEST(ModelToolkitTest, AbsentAndNullReadAlikeButEmptyIsKept)
{
    for (const char* text : {R"({"name":"a"})", R"({"name":"a","tags":null,"labels":null,"meta":null,"shade":null})"}) {
        const Sample s = readSample(text);
        EXPECT_TRUE(s.tags.empty()) << text;
        EXPECT_FALSE(s.labels.has_value()) << text;
        EXPECT_TRUE(s.meta.empty()) << text;
        EXPECT_EQ(s.shade, Shade::light) << text;
    }
    const Sample s = readSample(R"({"name":"a","labels":[],"meta":{}})");
    ASSERT_TRUE(s.labels.has_value());
    EXPECT_EQ(s.toJson()["labels"].dump(), "[]");
    EXPECT_EQ(s.toJson()["meta"].dump(), "{}");
}

TEST(ModelToolkitTest, ReadFailuresNameTheFieldAndTheProblem)
{
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({})", "Sample.name: required value is missing or null"},
        {R"({"name":null})", "Sample.name: required value is missing or null"},
        {R"({"name":5})", "Sample.name: expected text, got a number"},
        {R"({"name":"a","count":"5"})", "Sample.count: expected a number, got text"},
        {R"({"name":"a","tags":["x",1]})", "Sample.tags[1]: expected text, got a number"},
        {R"({"name":"a","tags":"x"})", "Sample.tags: expected a list, got text"},
        {R"({"name":"a","meta":[]})", "Sample.meta: expected an object, got a list"},
        {R"({"name":"a","shade":"Light"})", "Sample.shade: `Light` is not one of the supported values: light, deep_dark"},
        {R"({"name":"a","accent":"deepDark"})", "Sample.accent: `deepDark` is not one of the supported values: light, deep_dark"},
        {R"({"name":"a","seenAt":"yesterday"})", "Sample.seenAt: not an ISO-8601 date-time: \"yesterday\""},
        {R"({"name":"a","weights":{"u1":"3"}})", "Sample.weights.u1: expected a number, got text"},
        {R"([])", "Sample: expected an object, got a list"},
        {R"({"name":)", "Malformed JSON"},
    };
    for (const auto& c : cases)
        EXPECT_NE(readError(c.json).find(c.message), std::string::npos) << c.json << " gave " << readError(c.json);
}

// Keys are compared in word-sized pieces: a key one byte away from a field's, at any
// position, is some other member.
TEST(ModelToolkitTest, KeysOneByteAwayFromAFieldAreNotThatField)
{
    const Sample plain = readSample(R"({"name":"a"})");
    const std::pair<std::string, std::string> fields[] = {
        {"any", "1"},        {"note", R"("x")"},       {"count", "3"},
        {"amount", "3"},     {"weights", R"({"k":1})"}, {"legacy_name", R"("old")"},
    };
    for (const auto& [key, value] : fields) {
        const auto withKey = [&value = value](const std::string& k) { return R"({"name":"a",")" + k + R"(":)" + value + "}"; };
        EXPECT_NE(readSample(withKey(key)), plain) << key;
        for (std::size_t i = 0; i < key.size(); ++i) {
            std::string near = key;
            near[i] = near[i] == 'z' ? 'y' : static_cast<char>(near[i] + 1);
            EXPECT_EQ(readSample(withKey(near)), plain) << near;
        }
    }
}

TEST(ModelToolkitTest, EnumsUseTheirWireStringsAndAlternativeKeysFillIn)
{
    const Sample s = readSample(R"({"name":"a","shade":"deep_dark","legacy_name":"old"})");
    EXPECT_EQ(s.shade, Shade::deepDark);
    EXPECT_EQ(s.legacy, "old");
    EXPECT_EQ(s.toJson()["shade"].dump(), R"("deep_dark")");
    EXPECT_EQ(readSample(R"({"name":"a","legacy":"new","legacy_name":"old"})").legacy, "new");
    EXPECT_EQ(readSample(R"({"name":"a","legacy":null,"legacy_name":"old"})").legacy, "old");
}

TEST(ModelToolkitTest, EqualityIsDeepMapsIgnoreOrderListsDoNot)
{
    const Sample a = readSample(R"({"name":"a","meta":{"a":1,"b":[1,{"c":2}]},"weights":{"x":1,"y":2}})");
    const Sample b = readSample(R"({"name":"a","meta":{"b":[1.0,{"c":2}],"a":1.0},"weights":{"y":2,"x":1}})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(std::hash<Sample>{}(a), std::hash<Sample>{}(b));
    EXPECT_NE(readSample(R"({"name":"a","tags":["1","2"]})"), readSample(R"({"name":"a","tags":["2","1"]})"));
    EXPECT_NE(readSample(R"({"name":"a","any":[1,2]})"), readSample(R"({"name":"a","any":[2,1]})"));
    EXPECT_NE(readSample(R"({"name":"a","labels":[]})"), readSample(R"({"name":"a"})"));

    const DateTime utc = DateTime::utc(2024, 1, 2, 3, 4, 5);
    const DateTime local = DateTime::local(2024, 1, 2, 3, 4, 5);
    EXPECT_NE(utc, local);
    EXPECT_NE(utc, utc.addMicroseconds(1));
}

TEST(ModelToolkitTest, TextFormListsFieldsAndHidesRedactedValues)
{
    Sample s = readSample(R"({"name":"a","seenAt":"2024-01-02T03:04:05Z","tags":["x","y"],"weights":{"k":1},"secret":"hunter2"})");
    std::ostringstream stream;
    stream << s;
    EXPECT_EQ(stream.str(),
              "Sample(name: a, note: null, count: 0, ratio: 0.0, amount: 0, extra: null, tags: [x, y], labels: null, "
              "meta: {}, any: null, shade: Shade.light, accent: null, seenAt: 2024-01-02 03:04:05.000Z, "
              "weights: {k: 1}, legacy: , secret: ***)");
}

TEST(ModelToolkitTest, CopyWithChangesOnlyWhatItIsGiven)
{
    const Sample original = readSample(R"({"name":"a","note":"n","tags":["x"]})");
    const Sample changed = copyWith(original, [](Sample& s) {
        s.note = std::nullopt;
        s.count = 3;
    });
    EXPECT_EQ(original.note, "n");
    EXPECT_FALSE(changed.note.has_value());
    EXPECT_EQ(changed.count, 3);
    EXPECT_EQ(changed.tags, original.tags);
}

TEST(ModelToolkitTest, ReadsFromHeldJsonToo)
{
    const Json held = Json::object({{"name", "h"}, {"count", 2.5}});
    const Sample s = modelFromJson<Sample>(held);
    EXPECT_EQ(s.name, "h");
    EXPECT_EQ(s.count, 2);
}

TEST(ModelToolkitTest, HeldMapsKeepNumbersAndTextExactly)
{
    const char* meta = R"({"z":1500.0,"a":1500,"big":18446744073709551615,"neg":-7,"e":1e-7,"s":"\u0627\n\"q\"",)"
                       R"("n":null,"list":[{},[],true]})";
    const Sample s = readSample(std::string(R"({"name":"a","meta":)") + meta + "}");
    EXPECT_EQ(s.meta.dump(), Json::parse(meta).dump());
    EXPECT_EQ(s.meta["z"].dump(), "1500.0");
    const Sample copy = s;
    EXPECT_EQ(&copy.meta.json(), &s.meta.json());  // built once, shared by copies
    EXPECT_EQ(s, readSample(std::string(R"({"name":"a","meta":)") + meta + "}"));
    EXPECT_NE(s.meta, JsonMap());
    EXPECT_EQ(s.meta, JsonMap(Json::parse(meta)));
}

// A held map is read wherever its object sits in the answer (after other strings,
// numbers and nested values) and built after the parser has read other answers.
TEST(ModelToolkitTest, HeldMapsReadAloneWhereverTheySit)
{
    const std::string meta = R"({"k":"v","n":[1,2.5,-3,{"deep":{"x":"\"y\""}}],"e":{},"l":[],"b":false,"z":null})";
    const std::string other = R"({"k":"w","n":[1,2.5,-3,{"deep":{"x":"\"y\""}}],"e":{},"l":[],"b":false,"z":null})";
    const std::string before = R"("note":"a longer text before the map","count":12,"any":{"x":[1,{"y":"z"}]},)";
    const Sample first = readSample(R"({"name":"a","meta":)" + meta + "}");
    const Sample later = readSample(R"({"name":"a",)" + before + R"("meta":)" + meta + R"(,"tags":["t"]})");
    const Sample changed = readSample(R"({"name":"a",)" + before + R"("meta":)" + other + "}");
    (void)readSample(R"({"name":"q","meta":{"only":"this"},"tags":["x","y","z"]})");  // the parser moves on
    EXPECT_EQ(first.meta, later.meta);
    EXPECT_NE(later.meta, changed.meta);
    EXPECT_EQ(later.meta.dump(), Json::parse(meta).dump());
    EXPECT_EQ(changed.meta.dump(), Json::parse(other).dump());
    EXPECT_EQ(later.meta["n"].dump(), R"([1,2.5,-3,{"deep":{"x":"\"y\""}}])");
    EXPECT_EQ(readSample(R"({"name":"a","meta":{"only":"one"}})").meta.dump(), R"({"only":"one"})");
}

// Copies share one held map that lives while any of them does.
TEST(ModelToolkitTest, HeldMapsLiveWhileAnyCopyDoes)
{
    JsonMap kept;
    {
        const Sample s = readSample(R"({"name":"a","meta":{"k":"v"}})");
        JsonMap copy = s.meta;
        kept = copy;
        const JsonMap& same = copy;
        copy = same;
        copy = JsonMap{{"x", 1}};
        JsonMap moved = std::move(copy);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved.dump(), R"({"x":1})");
        moved = std::move(kept);
        kept = moved;
    }
    EXPECT_EQ(kept.dump(), R"({"k":"v"})");
}

// A list answer's maps share blocks: each stays whole and equal to the same map
// read alone, whether it lies in a block or stands alone (large), and lives while
// its item does, after the list, the other items and the parser's buffers are gone.
TEST(ModelToolkitTest, HeldMapsOfAListLiveWithTheirItems)
{
    const auto metaOf = [](int i) {
        // every 7th map too large for a block; enough small ones to fill several
        const std::string filler(i % 7 == 3 ? 6000 : 40 + i % 90, char('a' + i % 26));
        return R"({"i":)" + std::to_string(i) + R"(,"text":")" + filler + R"(","list":[1.5,{"k":null}]})";
    };
    constexpr int kItems = 400;
    std::string answer = R"({"data":[)";
    for (int i = 0; i < kItems; ++i)
        answer += std::string(i ? "," : "") + R"({"name":"n)" + std::to_string(i) + R"(","meta":)" + metaOf(i) + "}";
    answer += R"(],"meta":{"total":400}})";
    std::vector<Sample> kept;
    {
        model::ParserLease lease;
        std::vector<Sample> items = readListResponse<Sample>(lease.parse(answer), &Sample::fromJson).data;
        ASSERT_EQ(items.size(), std::size_t(kItems));
        for (int i : {0, 1, 3, 150, 398, 399})
            kept.push_back(items[std::size_t(i)]);
        (void)lease.parse(R"({"name":"q","meta":{"other":"answer"}})");  // the parser's buffers move on
    }
    const int keptAt[] = {0, 1, 3, 150, 398, 399};
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::string meta = metaOf(keptAt[k]);
        EXPECT_EQ(kept[k].meta, readSample(R"({"name":"x","meta":)" + meta + "}").meta) << keptAt[k];
        EXPECT_EQ(kept[k].meta.dump(), Json::parse(meta).dump()) << keptAt[k];
    }
}

// An answer too large for the caches is read with each record's successor fetched
// ahead, the last one's reaching past the parser's buffers.
TEST(ModelToolkitTest, AListTooLargeForTheCachesReadsEveryRecord)
{
    constexpr int kItems = 90'000;  // seven tape words each: past the look-ahead's threshold
    std::string answer = "[";
    for (int i = 0; i < kItems; ++i)
        answer += std::string(i ? "," : "") + R"({"name":"n)" + std::to_string(i) + R"(","count":)" + std::to_string(i) + "}";
    answer += "]";
    model::ParserLease lease;
    const std::vector<Sample> items = readListResponse<Sample>(lease.parse(answer), &Sample::fromJson).data;
    ASSERT_EQ(items.size(), std::size_t(kItems));
    for (int i : {0, 1, kItems / 2, kItems - 2, kItems - 1}) {
        EXPECT_EQ(items[std::size_t(i)].name, "n" + std::to_string(i));
        EXPECT_EQ(items[std::size_t(i)].count, i);
    }
}

TEST(UpdateBodyTest, KeepsValuesAndOnlyTheNullsThatAreListed)
{
    const Json all = Json::parse(R"({"a":1,"b":null,"c":null,"e":{"x":null}})");
    EXPECT_EQ(toUpdateJson(all, {"c", "d"}).dump(), R"({"a":1,"c":null,"e":{"x":null}})");
    EXPECT_EQ(toUpdateJson(Json::parse(R"({"a":null,"b":null})"), {}).dump(), "{}");
    EXPECT_EQ(toUpdateJson(Json::parse(R"({"b":2,"a":null})"), {"a", "b"}).dump(), R"({"b":2,"a":null})");
}

// Each editor's update built from its values against those it opened with: a
// field emptied since goes as null, one changed with its value, one left alone
// (or null on both sides) stays out; keepChangesOnly also leaves out the unchanged.
TEST(UpdateBodyTest, AFieldEmptiedSinceTheBaseIsClearedNotLeftOut)
{
    struct Case {
        const char* what;
        std::function<Json()> body;
        const char* expected;
    };
    const Case cases[] = {
        {"listing", [] {
             const StoreTemplateUpdate base{.title = "Nour", .subtitle = "Line", .imageUrl = "c.png", .demoUrl = "https://d"};
             StoreTemplateUpdate now = base;
             now.subtitle.reset();
             now.imageUrl.reset();
             model::clearEmptied(now, base);
             return toUpdateJson(now);
         }, R"({"title":"Nour","subtitle":null,"imageUrl":null,"demoUrl":"https://d","policy":"private"})"},
        {"product", [] {
             ProductUpdate base{.name = "Shoe", .photoUrl = "p1.png", .price = Number(5)};
             base.decoration = Json::object({{"badge", Json("new")}});
             ProductUpdate now = base;
             now.name = "Boot";
             now.photoUrl.reset();
             now.decoration = Json();
             model::keepChangesOnly(now, base);
             return toUpdateJson(now);
         }, R"({"name":"Boot","decoration":null,"photoUrl":null})"},
        {"order", [] {
             const OrderUpdate base{.customerName = "Amina", .customerEmail = "a@x.dz", .customerNote = "ring"};
             OrderUpdate now = base;
             now.customerEmail.reset();
             now.setToNull = {"customerEmail"};  // named already: once
             model::keepChangesOnly(now, base);
             EXPECT_EQ(now.setToNull, std::vector<std::string>{"customerEmail"});
             return toUpdateJson(now);
         }, R"({"customerEmail":null})"},
        {"nothing emptied", [] {
             const StoreTemplateUpdate base{.title = "Nour"};
             StoreTemplateUpdate now = base;
             now.subtitle = "New line";
             model::clearEmptied(now, base);
             return toUpdateJson(now);
         }, R"({"title":"Nour","subtitle":"New line","policy":"private"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.body().dump(), Json::parse(c.expected).dump()) << c.what;
}

}  // namespace selvo
