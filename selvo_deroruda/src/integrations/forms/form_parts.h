#pragma once

// Pieces the store-service forms share: the title row with the round save
// button, a caption over an input, the message line under it, and the busy
// cycle of a save that hands the record to its owner and waits.

#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLayout;
class QVBoxLayout;

namespace selvo::ui {
class BusyButton;
}

namespace selvo::ui::integrations {

// The texts the store-service forms share, of `texts`' language or the one `context` shows.
using FormTexts = i18n::TranslationsIntegrationsFormsAr;
[[nodiscard]] const FormTexts& formTexts(const i18n::Translations& texts);
[[nodiscard]] const FormTexts& formTexts(const QWidget* context);
// One of them, read again on a language switch.
[[nodiscard]] Wording formText(const QString& (FormTexts::*text)() const);
// A switch of an entry as a refusal names its value: "Enabled" or "Disabled"
// (`byDefault` where the entry has none).
[[nodiscard]] std::function<QString(const nlohmann::ordered_json& entry, const i18n::Translations& t)>
switchShown(std::string key, bool byDefault);

struct FormHeader final {
    QWidget* row = nullptr;
    BusyButton* save = nullptr;
};
// The title and, at the end, a filled check button with the tooltip "Save",
// inside a card; the button is `<name>Save`, the form's main action (Enter).
[[nodiscard]] FormHeader formHeader(QWidget* parent, const Wording& title, const QString& name);

// A caption in the medium body style.
[[nodiscard]] QLabel* formCaption(QWidget* parent, const Wording& text);
// The panels' switch row (`objectName` its switch), its texts following a language switch.
[[nodiscard]] QWidget* formSwitchRow(QWidget* parent, const Wording& title, const Wording& subtitle, bool on,
                                     const QString& objectName, std::function<void(bool)> onToggled);
// The red message line under an input, hidden until set.
[[nodiscard]] QLabel* formMessage(QWidget* parent, const QString& name);
// The grey help line under an input.
[[nodiscard]] QLabel* formHelp(QWidget* parent, const QString& name);
void setFormMessage(QLabel* line, std::optional<Wording> message);

// Removes and deletes (later) every item of a layout that a form rebuilds.
void clearFormLayout(QLayout* layout);

// Opens a form in a standard panel (scrolling, `width` wide as a side panel);
// the panel is named `name`.
void openFormPanel(QWidget* context, QWidget* form, const QString& name, std::optional<int> width = std::nullopt);

// Marks the button busy, awaits `save`, then clears it while the form lives;
// a failure (reported by the save path) leaves the form as it was.
// `onBusy` is called only while the form lives.
QCoro::Task<> runFormSave(QPointer<QWidget> form, QPointer<BusyButton> button, std::function<QCoro::Task<>()> save,
                          std::function<void(bool busy)> onBusy);

// Hands `record` to the form's save callback through runFormSave; `saving`
// (a member of the form) follows the busy state.
template <typename Record>
void startFormSave(QWidget* form, BusyButton* button, bool& saving,
                   const std::function<QCoro::Task<>(Record)>& onSave, Record record)
{
    std::function<QCoro::Task<>()> save;
    if (onSave)
        save = [onSave, record = std::move(record)] { return onSave(record); };
    runFormSave(form, button, std::move(save), [&saving](bool busy) { saving = busy; });
}

}  // namespace selvo::ui::integrations
