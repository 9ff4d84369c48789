#pragma once

// The modal frame of the couriers' bulk sends: header with the row count,
// progress, four counters, the batch error, the painted order cards and the
// Close/Cancel, Retry failed and Send actions, over a BulkSendCore. A courier
// gives its state, its texts and its edit dialog.

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>

#include <cstddef>
#include <memory>

class QWidget;

namespace selvo::ui {

class BulkSendCore;

// The texts of one render (counts already put in).
struct BulkDialogTexts final {
    QString preparing;   // while the state is built
    QString loadError;   // title when it could not be built
    QString title, subtitle, sendingLine;
    QString pending, sent, failed, skipped;  // the counters
    QString cancel, close, retryFailed, send, retry, copyTracking, noName;
    // Bars, which read again when the language changes while they show.
    Wording trackingCopied;
    Wording allSent, someFailed;  // after a run
};

class BulkDialogCourier {
public:
    virtual ~BulkDialogCourier() = default;
    // Object names: <name>BulkSendDialog, <name>BulkSendRoute.
    [[nodiscard]] virtual QString name() const = 0;
    virtual QCoro::Task<std::unique_ptr<BulkSendCore>> createState() = 0;
    // `state` is null while it is built.
    [[nodiscard]] virtual BulkDialogTexts texts(const QWidget* context, const BulkSendCore* state) const = 0;
    // Opens the courier's edit dialog for a row; stores the result and, with
    // `andSend`, sends the row alone. `context` may close meanwhile.
    virtual QCoro::Task<> editRow(QWidget* context, BulkSendCore& state, std::size_t index, bool andSend) = 0;
};

// Opens the modal dialog (no barrier dismissal); completes when it closes.
QCoro::Task<> showBulkSendDialogFrame(QWidget* context, std::unique_ptr<BulkDialogCourier> courier);

}  // namespace selvo::ui
