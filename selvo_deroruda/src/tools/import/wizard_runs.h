#pragma once

// The Check and Confirm runs the import wizards share.

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui::import {

class ImportWizardFrame;

// A wizard's Check: nothing while `url` is empty or `busy`; else `fetch` of it,
// then, while `page` is still there, `threw` with what the fetch threw as the
// merchant reads it (failureWording; dropped when no `threw` is given), or
// `fetched` once it ended.
QCoro::Task<> checkAddress(QPointer<QWidget> page, std::optional<QString> url, bool busy,
                           std::function<QCoro::Task<>(QString url)> fetch,
                           std::function<void(const Wording& failure)> threw, std::function<void()> fetched);

// A wizard's Confirm: asks `question` with `note` (askImportConfirmation); once
// confirmed, `run`, then, while `page` is still there, the error snack bar
// `failureMessage` of what the run threw, or `imported` once it ended; nothing
// of a run the merchant left the page in.
// The bar's text reads again on a language switch, so `failureMessage` is
// given the texts of the moment and the failure read in them (failureWording).
using ImportFailureText = std::function<QString(const i18n::Translations& texts, const QString& failure)>;
QCoro::Task<> importAfterConfirmation(QPointer<ImportWizardFrame> page, Wording question, Wording note,
                                      std::function<QCoro::Task<>()> run, ImportFailureText failureMessage,
                                      std::function<void()> imported);

}  // namespace selvo::ui::import
