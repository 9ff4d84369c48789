#pragma once

// A list of fields as a sentence names them: "Price (1200), Stock (2)".

#include <QString>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

struct NamedValue {
    std::string_view field;  // the name a rule gives the field ("price")
    QString label;           // as the form labels it
    QString value;           // as it stands, empty for a long text or a picture
};

// Each of `fields` by its entry of `entries`, with its value in brackets where
// it has one, in the entries' order and joined as `t`'s language writes lists;
// a field without an entry is left out.
[[nodiscard]] QString namedValues(const std::set<std::string>& fields, const std::vector<NamedValue>& entries,
                                  const i18n::Translations& t);

}  // namespace selvo::ui
