#pragma once

// The Check and Confirm runs the import wizards share.

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui::import {

// A wizard's Check: nothing while `url` is empty or `busy`; else `fetch` of it,
// then, while `page` is still there, `threw` with the failure text of what the
// fetch threw (dropped when no `threw` is given), or `fetched` once it ended.
QCoro::Task<> checkAddress(QPointer<QWidget> page, std::optional<QString> url, bool busy,
                           std::function<QCoro::Task<>(QString url)> fetch,
                           std::function<void(const QString& failure)> threw, std::function<void()> fetched);

// A wizard's Confirm: asks `question` with `note` (askImportConfirmation); once
// confirmed, `run`, then, while `page` is still there, the error snack bar
// `failureMessage` of what the run threw, or `imported` once it ended.
QCoro::Task<> importAfterConfirmation(QPointer<QWidget> page, QString question, QString note,
                                      std::function<QCoro::Task<>()> run,
                                      std::function<QString(const QString& failure)> failureMessage,
                                      std::function<void()> imported);

}  // namespace selvo::ui::import
