#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace selvo::ui {

// The modules of a QR code of `data` (row by row, true = dark); empty when the
// data is too long to encode.
struct QrMatrix {
    int size = 0;
    std::vector<bool> modules;
    [[nodiscard]] bool dark(int x, int y) const { return modules[std::size_t(y * size + x)]; }
};
[[nodiscard]] QrMatrix encodeQr(const QString& data);

// Paints the code in `color` on a transparent ground, with a quiet border.
class QrCodeView final : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(QString data, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {250, 250}; }
    [[nodiscard]] bool isEncoded() const { return m_matrix.size > 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QrMatrix m_matrix;
};

struct QrCodeDialogOptions {
    Glyph valueIcon;
    QString valueText;
    QString data;
    // The texts are read again when the language changes while it shows.
    Wording subtitle;
    Wording title;
    Wording copiedMessage;     // empty: "Copied successfully"
    Wording copyButtonLabel;   // empty: "Copy"
    std::optional<Glyph> preInfoIcon;
    QString preInfoValue;      // empty: no highlighted line
    // The dialog's own direction, for texts fixed in one language (fixed
    // Arabic texts read right to left in every language); none: the window's.
    std::optional<Qt::LayoutDirection> direction;
};

// Shows one string as a QR code with its readable form and ways to copy it.
class QRCodeDialog final : public QWidget {
    Q_OBJECT
public:
    explicit QRCodeDialog(QrCodeDialogOptions options, QWidget* parent = nullptr);
    void copyToClipboard();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    QrCodeDialogOptions m_options;
    bool m_built = false;
};

// Opens the dialog on the root overlay; completes when it is closed.
Route* openQRCodeDialog(QWidget* context, QrCodeDialogOptions options);
QCoro::Task<> showQRCodeDialog(QWidget* context, QrCodeDialogOptions options);

}  // namespace selvo::ui
