#pragma once

class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The translations of the window above `context`; the application's outside any window.
[[nodiscard]] const i18n::Translations& aiKitTranslations(const QObject* context);

}  // namespace selvo::ui
