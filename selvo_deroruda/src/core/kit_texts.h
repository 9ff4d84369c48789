#pragma once

#include <QString>

namespace selvo::ui {

// The interface languages; Arabic is the base language and reads right to left.
enum class Language { ar, en, fr };

[[nodiscard]] bool isRightToLeft(Language language);
[[nodiscard]] QString languageCode(Language language);

// The texts the kit itself shows. This is the one seam between the kit and the
// translation tree: swapping the tables below for the tree's `app.general` and
// `g` groups changes nothing else.
struct KitTexts {
    QString confirm;             // app.general
    QString cancel;              // app.general
    QString save;                // app.general
    QString copy;                // app.general
    QString copiedSuccessfully;  // app.general
    QString close;               // g
    QString active;              // g
    QString somethingWentWrong;  // g
    QString dismiss;             // barrier label
};

[[nodiscard]] const KitTexts& kitTexts(Language language);

}  // namespace selvo::ui
