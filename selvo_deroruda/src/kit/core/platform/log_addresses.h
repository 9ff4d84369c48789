#pragma once

#include <QString>

class QUrl;

namespace selvo::ui {

// What a log line or a message may show of addresses: a signed address keeps
// its secret in the query (or the fragment, or the user part), so those go.

// `text` with the query and fragment cut from every address in it.
[[nodiscard]] QString withoutAddressQueries(const QString& text);

// `url` without its user part, query and fragment.
[[nodiscard]] QString addressForLog(const QUrl& url);

}  // namespace selvo::ui
