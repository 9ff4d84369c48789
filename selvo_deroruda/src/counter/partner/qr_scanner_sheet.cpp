#include "selvo_deroruda/src/counter/partner/qr_scanner_sheet.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_partners_program.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/partner_rules.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLoggingCategory>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>

#ifndef SELVO_SCANNER_SUPPORT_URL
#define SELVO_SCANNER_SUPPORT_URL "https://selvo.local/help/scanner-platforms"
#endif

namespace selvo::ui::partner {

namespace {

using SendMoneyTexts = i18n::TranslationsPartnersProgramActionsSendMoneyDialogAr;

Q_LOGGING_CATEGORY(lcQrScanner, "selvo.ui.partner.scanner")

QToolButton* headerButton(const QString& name, const Glyph& glyph, const QString& tooltip, QWidget* parent)
{
    QToolButton* button = glyphButton(name, glyph, Qt::white, 24, parent);
    button->setToolTip(tooltip);
    return button;
}

// Where the camera picture would be: the notice that this platform has no scanner.
QWidget* unsupportedNotice(QWidget* parent)
{
    auto* notice = new QLabel(parent);
    notice->setObjectName(QStringLiteral("scannerUnsupportedNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->setLayoutDirection(Qt::LeftToRight);
    notice->setStyleSheet(QStringLiteral("color: white; padding: 24px;"));
    notice->setText(QStringLiteral("%1 is not supported by the camera scanner.\n%2")
                        .arg(QSysInfo::productType(), QLatin1String(SELVO_SCANNER_SUPPORT_URL)));
    return notice;
}

}  // namespace

QRScannerWidget::QRScannerWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qrScannerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 24, 8, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* close = headerButton(QStringLiteral("scannerCloseButton"), icons::close(), QString(), this);
    connect(close, &QToolButton::clicked, this, &QRScannerWidget::closeRequested);
    const auto dialogText = [](const QString& (SendMoneyTexts::*text)() const) -> Wording {
        return [text](const i18n::Translations& t) { return (t.partnersProgram().actions().sendMoney().dialog().*text)(); };
    };
    auto* title = new QLabel(this);
    showWording(title, dialogText(&SendMoneyTexts::scanReceiveCode), parent);
    title->setObjectName(QStringLiteral("scannerTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = RootScope::themeOf(parent).text.titleMedium.withWeight(600).font();
    font.setPixelSize(18);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: white;"));
    auto* torch = headerButton(QStringLiteral("scannerTorchButton"), icons::rounded("flashlight_off"), QString(), this);
    showTip(torch, dialogText(&SendMoneyTexts::turnOnLight), parent);
    connect(torch, &QToolButton::clicked, this, [] {
        // No camera runs here, so the scanner refuses the torch; nothing changes on screen.
        qCWarning(lcQrScanner).noquote() << "[ERROR] The torch cannot be switched: no camera is running";
    });
    header->addWidget(close);
    header->addWidget(title, 1);
    header->addWidget(torch);
    column->addLayout(header);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("scannerArea"));
    auto* areaBox = new QVBoxLayout(m_area);
    areaBox->setContentsMargins(0, 0, 0, 0);
    areaBox->addWidget(unsupportedNotice(m_area));
    column->addWidget(m_area, 1);

    m_processingLayer = new QWidget(m_area);
    m_processingLayer->setObjectName(QStringLiteral("scannerProcessing"));
    m_processingLayer->setAttribute(Qt::WA_StyledBackground);
    m_processingLayer->setStyleSheet(QStringLiteral("QWidget#scannerProcessing { background: rgba(0, 0, 0, 178); }"));
    auto* layer = new QVBoxLayout(m_processingLayer);
    layer->addStretch();
    auto* spinner = new CircularProgress(m_processingLayer);
    layer->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* processing = new QLabel(m_processingLayer);
    showWording(processing, dialogText(&SendMoneyTexts::processing), parent);
    processing->setStyleSheet(QStringLiteral("color: white;"));
    layer->addWidget(processing, 0, Qt::AlignHCenter);
    layer->addStretch();
    m_processingLayer->hide();
}

QSize QRScannerWidget::sizeHint() const
{
    return {480, 100000};  // the sheet caps it at 85 % of the window
}

void QRScannerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_processingLayer->setGeometry(m_area->rect());
}

void QRScannerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath panel;
    panel.addRoundedRect(r.adjusted(0, 0, 0, 20), 20, 20);  // square bottom: only the top corners round
    p.fillPath(panel.intersected([&] {
        QPainterPath clip;
        clip.addRect(r);
        return clip;
    }()), Qt::black);
    p.fillPath(roundedRect(QRectF((r.width() - 40) / 2, 12, 40, 4), 2), QColor(255, 255, 255, 77));
}

void QRScannerWidget::setProcessing(bool processing)
{
    m_processing = processing;
    m_processingLayer->setGeometry(m_area->rect());
    m_processingLayer->setVisible(processing);
    if (processing)
        m_processingLayer->raise();
}

void QRScannerWidget::handleDetect(const QStringList& codes)
{
    if (m_processing || codes.isEmpty() || codes.first().isEmpty())
        return;
    setProcessing(true);
    const ScannedCode code = readScannedCode(codes.first());
    if (!code.payload) {
        handleError(code.error);
        return;
    }
    m_accepted = code.payload;  // processing stays on: later detections are ignored
    emit acceptedPayload(*code.payload);
}

void QRScannerWidget::handleError(const QString& text)
{
    setProcessing(false);
    qCInfo(lcQrScanner).noquote() << "Code refused:" << text;
    QPointer<QRScannerWidget> self(this);
    m_lastNotice = scanErrorNotice(RootScope::translationsOf(this));
    showSnackBar(this, [](const i18n::Translations& t) { return scanErrorNotice(t); },
                 {.action = SnackBarAction{[](const i18n::Translations& t) { return t.app().general().retry(); },
                                           [self] {
                                               if (self)
                                                   self->setProcessing(false);
                                           }},
                  .backgroundColor = RootScope::themeOf(this).colors.errorContainer,
                  .duration = milliseconds(24 * 3600 * 1000),
                  .endsWith = this});  // its Retry is the sheet's
}

QCoro::Task<std::optional<QRCodePayload>> showQRScanner(QWidget* context)
{
    auto* scanner = new QRScannerWidget(context);  // built inside the scope, then moved
    auto* route = new SheetRoute(Route::Options{}, scanner, 0.85);
    route->setObjectName(QStringLiteral("qrScannerRoute"));
    QObject::connect(scanner, &QRScannerWidget::closeRequested, route, &Route::dismiss);
    QObject::connect(scanner, &QRScannerWidget::acceptedPayload, route,
                     [route](const QRCodePayload& payload) { route->close(payload); });
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<QRCodePayload>();
    co_return co_await result;
}

}  // namespace selvo::ui::partner
