#pragma once

#include "selvo/transfers/qr_code_payload.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace selvo::ui::partner {

// The camera sheet that reads a receive code. This desktop has no camera
// scanner: the notice stands where the picture would be, no code is ever
// detected, and the sheet ends only by the user's hand. Detections that a
// scanner would report go through handleDetect.
class QRScannerWidget final : public QWidget {
    Q_OBJECT
public:
    explicit QRScannerWidget(QWidget* parent = nullptr);

    // One detection with the texts of the codes it found; the first counts.
    void handleDetect(const QStringList& codes);
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    [[nodiscard]] const std::optional<QRCodePayload>& accepted() const { return m_accepted; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }
    // The text of the last refusal's notice.
    [[nodiscard]] const QString& lastNotice() const { return m_lastNotice; }

signals:
    void closeRequested();
    void acceptedPayload(const selvo::QRCodePayload& payload);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void handleError(const QString& text);
    void setProcessing(bool processing);

    QWidget* m_area = nullptr;
    QWidget* m_processingLayer = nullptr;
    bool m_processing = false;
    std::optional<QRCodePayload> m_accepted;
    QString m_lastNotice;
};

// Opens the scanner in a bottom sheet; the accepted code, or none when it is
// closed in any other way.
QCoro::Task<std::optional<QRCodePayload>> showQRScanner(QWidget* context);

}  // namespace selvo::ui::partner
