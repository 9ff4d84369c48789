#pragma once

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The interface languages; Arabic is the base language and reads right to left.
using Language = i18n::AppLocale;

[[nodiscard]] bool isRightToLeftLanguage(Language language);

// The texts the kit itself shows, read from the translation tree's
// `app.general` and `g` groups in one place.
struct KitTexts {
    QString confirm;             // app.general
    QString cancel;              // app.general
    QString save;                // app.general
    QString copy;                // app.general
    QString copiedSuccessfully;  // app.general
    QString close;               // g
    QString active;              // g
    QString somethingWentWrong;  // g
    QString enabled;             // app.general
    QString deleteLabel;         // app.general
    QString retry;               // app.general
    QString listNotRefreshed;    // app.general
    QString showSecret;          // app.general
    QString hideSecret;          // app.general
};

[[nodiscard]] KitTexts kitTexts(const i18n::Translations& translations);
// One of them as a Wording, read again in each language: `kitWording(&KitTexts::cancel)`.
[[nodiscard]] Wording kitWording(QString KitTexts::*text);

}  // namespace selvo::ui
