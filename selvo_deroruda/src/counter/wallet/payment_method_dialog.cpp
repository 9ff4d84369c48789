#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"

#include "selvo/config/app_config.h"
#include "selvo/files/file_object.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_payment_method_dialog.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/counter/wallet/payment_wizard_parts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace parts = wizard_parts;

namespace {

const i18n::TranslationsPaymentMethodDialogAr& wizardTexts(const QObject* object)
{
    return RootScope::translationsOf(object).paymentMethodDialog();
}

QWidget* choiceCard(const QString& title, const QString& description, const QString& icon, bool selected,
                    const QString& objectName, std::function<void()> onTap, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* leading = new QLabel;
    leading->setPixmap(glyphIcon(icons::rounded(icon.toLatin1().constData()), theme.colors.primary, 24).pixmap(24, 24));
    leading->setFixedSize(24, 24);
    auto* card = new WizardChoiceCard({.title = title,
                                       .description = description,
                                       .selected = selected,
                                       .onTap = std::move(onTap),
                                       .leading = leading},
                                      parent);
    card->setObjectName(objectName);
    return card;
}

QPushButton* backButtonFor(PaymentMethodDialog* dialog, bool enabled, QWidget* page)
{
    auto* b = parts::button(QStringLiteral("رجوع"), "outlined", QStringLiteral("wizardBackButton"), page);
    b->setEnabled(enabled);
    QObject::connect(b, &QPushButton::clicked, dialog, &PaymentMethodDialog::back);
    return b;
}

BusyButton* mainButton(const QString& text, const char* icon, const QString& name, bool busy, bool enabled, QWidget* page)
{
    auto* b = new BusyButton(text, icons::rounded(icon, true), page);
    b->setObjectName(name);
    b->setProperty("variant", QStringLiteral("filled"));
    b->setBusy(busy);
    b->setEnabled(enabled);
    return b;
}

void showDepositCreated(QWidget* context, const QString& depositId)
{
    const Theme& theme = RootScope::themeOf(context);
    const QColor surface = theme.colors.surface;
    const QColor onSurface = theme.colors.onSurface;
    const QFont small = theme.text.bodySmall.font();
    const QString first = QStringLiteral("تم إنشاء طلب الإيداع بنجاح. رقم الطلب: ") + depositId;
    SnackContent content(std::function<QWidget*()>([first, onSurface, small] {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("depositSuccess"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(first, box);
        title->setObjectName(QStringLiteral("depositSuccessTitle"));
        title->setWordWrap(true);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(onSurface.name()));
        auto* note = new QLabel(QStringLiteral("ستحصل على تأكيد عند اكتمال العملية."), box);
        note->setFont(small);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(onSurface.name()));
        column->addWidget(title);
        column->addWidget(note);
        return box;
    }));
    showSnackBar(context, content, SnackBarOptions{.backgroundColor = surface, .duration = milliseconds(6000)});
}

}  // namespace

PaymentMethodDialog::PaymentMethodDialog(PaymentWizardOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
    , m_config(m_options.config ? m_options.config() : m_options.calls->cachedConfig())
{
    setObjectName(QStringLiteral("paymentMethodDialog"));
    setLayoutDirection(Qt::RightToLeft);  // every text of the wizard is Arabic, whatever the app's language
    m_method = initialAutomaticMethod(payments());
    m_manualKey = initialManualKey(payments());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("wizardAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setMinimumHeight(44);
    m_amount->hide();
    m_amountMessage = new QLabel(this);
    m_amountMessage->setObjectName(QStringLiteral("wizardAmountMessage"));
    m_amountMessage->setWordWrap(true);
    m_amountMessage->hide();
    render();
}

PaymentMethodDialog::~PaymentMethodDialog() = default;

const PaymentConfig* PaymentMethodDialog::payments() const
{
    return m_config && m_config->payments ? &*m_config->payments : nullptr;
}

const PaymentMethodConfig* PaymentMethodDialog::entry() const
{
    return selectedEntry(payments(), m_type, m_method, m_manualKey);
}

QString PaymentMethodDialog::currency() const
{
    const auto& t = wizardTexts(this).currency();
    return currencyDisplay(entry(), CurrencyTexts{dinarSymbol(RootScope::translationsOf(this)), t.usd()});
}

QString PaymentMethodDialog::methodTitle() const
{
    if (const PaymentMethodConfig* selected = entry())
        return QString::fromStdString(selected->name);
    return m_type == PaymentType::automatic ? QStringLiteral("طريقة دفع تلقائية") : QStringLiteral("طريقة دفع يدوية");
}

void PaymentMethodDialog::chooseType(PaymentType type)
{
    m_type = type;
    render();
}

void PaymentMethodDialog::chooseAutomatic(PaymentMethod method)
{
    m_method = method;
    m_amount->clear();
    render();
}

void PaymentMethodDialog::chooseManual(const QString& key)
{
    if (m_manualKey != key)
        m_proofUrl.reset();  // a proof shows a transfer to the method it was uploaded for
    m_manualKey = key;
    render();
}

bool PaymentMethodDialog::validateAmountField()
{
    if (m_step != Step::method)
        return true;
    const auto& t = wizardTexts(this).validation();
    const auto message = validateAmount(m_amount->text(), entry(), AmountMessages{t.enterAmount(), t.enterValidNumber()});
    m_amountMessage->setText(message.value_or(QString()));
    m_amountMessage->setVisible(message.has_value());
    return !message;
}

void PaymentMethodDialog::proceed()
{
    if (!validateAmountField())
        return;
    m_error.reset();
    switch (m_step) {
    case Step::type:
        m_step = Step::method;
        break;
    case Step::method:
        m_step = m_type == PaymentType::manual ? Step::proof : Step::confirm;
        break;
    case Step::confirm:
        render();
        finalAction();
        return;
    case Step::proof:
        break;
    }
    render();
}

void PaymentMethodDialog::back()
{
    m_error.reset();
    if (m_step == Step::confirm || m_step == Step::proof)
        m_step = Step::method;
    else if (m_step == Step::method)
        m_step = Step::type;
    m_amountMessage->hide();
    render();
}

QCoro::Task<> PaymentMethodDialog::finalAction()
{
    if (m_closing || m_processing)
        co_return;
    QPointer<PaymentMethodDialog> guard(this);
    TopUpChoice choice{.type = m_type,
                       .method = m_method,
                       .manualKey = m_manualKey,
                       .amountText = m_amount->text(),
                       .proofUrl = m_proofUrl,
                       .currencyCode = currencyCode(entry()),
                       .lookFirst = m_triedBefore};
    TopUpEnvironment environment{.settings = WalletSettingsHolder::of(this), .calls = m_options.calls};
    QPointer<UrlLauncher> launcher = UrlLauncher::of(this);
    const OutcomePlace told(this);
    environment.openUrl = [launcher](const QUrl& url) { return launcher && launcher->launch(url); };
    const QString failure = topUpFailureText(m_type, m_method);
    m_processing = true;
    m_error.reset();
    render();
    std::optional<QString> depositId;
    try {
        depositId = co_await runTopUp(std::move(choice), std::move(environment));
    } catch (const std::exception&) {
        depositId.reset();
    }
    if (!guard || m_closing) {
        // Closed meanwhile: the deposit was made all the same, or none was, and the window says which.
        if (QWidget* over = told.get(); over && depositId)
            showDepositCreated(over, *depositId);
        else if (over)
            told.showError(failure);
        co_return;
    }
    m_processing = false;
    if (depositId) {
        showSuccessAndClose(*depositId);
        co_return;
    }
    m_triedBefore = true;
    m_error = failure;
    render();
}

QCoro::Task<> PaymentMethodDialog::uploadProof()
{
    if (m_uploading || m_processing)
        co_return;
    QPointer<PaymentMethodDialog> guard(this);
    MediaPickRequest request{.folder = QStringLiteral("deposit-proofs")};
    request.allowedFileTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("pdf")};
    const MediaPickFunction pick = m_options.pickMedia;
    m_uploading = true;
    m_error.reset();
    render();
    std::optional<std::vector<PickedStoredFile>> picked;
    bool failed = false;
    try {
        picked = co_await pick(this, std::move(request));
    } catch (const std::exception&) {
        failed = true;
    }
    if (!guard)
        co_return;
    m_uploading = false;
    if (failed)
        m_error = QStringLiteral("فشل في رفع الصورة. الرجاء المحاولة مرة أخرى.");
    else if (picked && !picked->empty()) {
        FileObject file;
        file.path = picked->front().path.toStdString();
        m_proofUrl = QString::fromStdString(file.url());
    }
    render();
}

void PaymentMethodDialog::showSuccessAndClose(const QString& depositId)
{
    QWidget* context = window();
    if (Route* route = Route::of(this))
        route->close(true);
    showDepositCreated(context, depositId);
}

void PaymentMethodDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

void PaymentMethodDialog::addError(QVBoxLayout* column, QWidget* page)
{
    if (m_error)
        column->addWidget(parts::errorBox(*m_error, page));
}

void PaymentMethodDialog::render()
{
    m_amount->hide();
    m_amount->setParent(this);
    m_amountMessage->setParent(this);
    m_amountMessage->setVisible(false);
    if (m_page)
        retireWidget(m_page);  // a step left from its own button
    switch (m_step) {
    case Step::type:
        m_page = buildTypeStep();
        break;
    case Step::method:
        m_page = buildMethodStep();
        break;
    case Step::confirm:
        m_page = buildConfirmStep();
        break;
    case Step::proof:
        m_page = buildProofStep();
        break;
    }
    m_column->addWidget(m_page);
    m_page->show();
}

QWidget* PaymentMethodDialog::buildTypeStep()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("wizardStepType"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(choiceCard(QStringLiteral("شحن تلقائي (سريع)"),
                                 QStringLiteral("الدفع عبر بوابات الدفع الإلكترونية (PayPal, Chargily, SlickPay)"),
                                 QStringLiteral("autorenew"), m_type == PaymentType::automatic,
                                 QStringLiteral("wizardTypeAutomatic"), [this] { chooseType(PaymentType::automatic); },
                                 page));
    column->addWidget(choiceCard(QStringLiteral("شحن يدوي"), QStringLiteral("تحويل يدوي عبر البنوك أو المحافظ الإلكترونية"),
                                 QStringLiteral("handshake"), m_type == PaymentType::manual,
                                 QStringLiteral("wizardTypeManual"), [this] { chooseType(PaymentType::manual); }, page));
    addError(column, page);
    auto* cancel = parts::button(wizardTexts(this).steps().cancel(), "text", QStringLiteral("wizardCancel"), page);
    cancel->setEnabled(!m_processing && !m_uploading);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->dismiss();
    });
    auto* next = mainButton(QStringLiteral("التالي"), "arrow_forward", QStringLiteral("wizardNext"), m_processing,
                            !m_processing, page);
    connect(next, &QPushButton::clicked, this, &PaymentMethodDialog::proceed);
    column->addStretch(1);
    column->addWidget(parts::buttonRow(cancel, next, page));
    return page;
}

QWidget* PaymentMethodDialog::buildCards(QWidget* parent)
{
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("wizardMethods"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const bool automatic = m_type == PaymentType::automatic;
    const auto cards = automatic ? automaticCards(payments()) : manualCards(payments());
    for (const auto& card : cards) {
        const bool selected = automatic ? card.method == m_method : card.key == m_manualKey;
        std::function<void()> tap;
        if (automatic)
            tap = [this, method = *card.method] { chooseAutomatic(method); };
        else
            tap = [this, key = card.key] { chooseManual(key); };
        column->addWidget(choiceCard(card.title, card.instructions, card.icon, selected,
                                     QStringLiteral("wizardMethod_") + card.key, std::move(tap), list));
    }
    return list;
}

QWidget* PaymentMethodDialog::buildMethodStep()
{
    const bool automatic = m_type == PaymentType::automatic;
    const bool idle = !m_processing && !m_uploading;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("wizardStepMethod"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(parts::header(automatic ? QStringLiteral("اختر طريقة الدفع التلقائية")
                                              : QStringLiteral("اختر طريقة الدفع اليدوي"),
                                    idle, [this] { back(); }, page));
    column->addWidget(parts::label(automatic ? QStringLiteral("طريقة الدفع") : QStringLiteral("طريقة الدفع اليدوي"), page, true));
    column->addWidget(buildCards(page));
    column->addWidget(parts::label(QStringLiteral("المبلغ"), page, true));
    auto* fieldLabel = parts::label(QStringLiteral("المبلغ (") + currency() + QLatin1Char(')'), page);
    fieldLabel->setObjectName(QStringLiteral("wizardAmountLabel"));
    column->addWidget(fieldLabel);
    m_amount->setParent(page);
    m_amount->setPlaceholderText(automatic ? amountLimitsText(entry(), currency()) : amountFallbackHint());
    m_amount->show();
    column->addWidget(m_amount);
    m_amountMessage->setParent(page);
    m_amountMessage->setStyleSheet(
        QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.error.name()));
    column->addWidget(m_amountMessage);
    addError(column, page);
    auto* backButton = backButtonFor(this, idle, page);
    auto* next = mainButton(QStringLiteral("التالي"), "arrow_forward", QStringLiteral("wizardNext"), m_processing,
                            !m_processing, page);
    connect(next, &QPushButton::clicked, this, &PaymentMethodDialog::proceed);
    column->addStretch(1);
    column->addWidget(parts::buttonRow(backButton, next, page));
    return page;
}

QWidget* PaymentMethodDialog::buildConfirmStep()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("wizardStepConfirm"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_processing) {
        auto* logo = new SelvoAnimatedLogo(page);
        logo->setObjectName(QStringLiteral("wizardPreparing"));
        logo->setFixedSize(48, 48);
        column->addWidget(logo, 0, Qt::AlignHCenter);
        auto* title = parts::label(QStringLiteral("جاري إعداد رابط الدفع..."), page, true);
        static_cast<QLabel*>(title)->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* text = parts::label(QStringLiteral("يرجى الانتظار حتى يتم توجيهك إلى صفحة الدفع"), page);
        static_cast<QLabel*>(text)->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        return page;
    }
    column->addWidget(parts::header(QStringLiteral("تأكيد الدفع"), !m_uploading, [this] { back(); }, page));
    column->addWidget(parts::summaryBox({{QStringLiteral("طريقة الدفع:"), methodTitle()},
                                         {QStringLiteral("المبلغ:"), m_amount->text() + QLatin1Char(' ') + currency()},
                                         {QStringLiteral("حدود المبلغ:"), amountLimitsText(entry(), currency())}},
                                        page));
    const PaymentMethodConfig* selected = entry();
    const QString instructions = selected && selected->instructions
                                     ? QString::fromStdString(*selected->instructions)
                                     : QStringLiteral("سيتم توجيهك إلى صفحة الدفع الآمنة لإتمام المعاملة");
    column->addWidget(parts::infoBox(QStringLiteral("ما سيحدث بعد"),
                                     {instructions, QStringLiteral("• تأكد من إكمال عملية الدفع في المتصفح"),
                                      QStringLiteral("• لا تغلق النافذة حتى انتهاء العملية"),
                                      QStringLiteral("• ستتلقى تأكيد الدفع عند النجاح")},
                                     page));
    addError(column, page);
    auto* backButton = backButtonFor(this, !m_uploading, page);
    auto* pay = mainButton(QStringLiteral("متابعة الدفع"), "payments", QStringLiteral("wizardContinue"), false, true, page);
    connect(pay, &QPushButton::clicked, this, &PaymentMethodDialog::proceed);
    column->addStretch(1);
    column->addWidget(parts::buttonRow(backButton, pay, page));
    return page;
}

QWidget* PaymentMethodDialog::buildCredentials(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("wizardCredentials"));
    card->setStyleSheet(QStringLiteral("QFrame#wizardCredentials { border: 1px solid %1; border-radius: 12px; }")
                            .arg(theme.colors.outlineVariant.name()));
    card->setLayoutDirection(Qt::LeftToRight);  // account numbers read left to right
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 8, 12, 8);
    const PaymentMethodConfig* method = payments() && m_manualKey
                                            ? findIn(payments()->manual, m_manualKey->toStdString())
                                            : nullptr;
    int row = 0;
    for (const auto& [name, value] : method ? method->credentials : ConfigMap<std::string>{}) {
        const QString label = QString::fromStdString(name);
        const QString text = QString::fromStdString(value);
        auto* title = new QLabel(RootScope::translationsOf(card).g().labelled(label, {}).trimmed(), card);
        title->setFont(theme.text.bodyMedium.withWeight(700).font());
        auto* shown = new QLabel(text, card);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* copy = new QToolButton(card);
        copy->setObjectName(QStringLiteral("wizardCopy_") + label);
        copy->setAutoRaise(true);
        copy->setIcon(glyphIcon(icons::copy(), theme.colors.primary, 18));
        showTip(copy, [label](const i18n::Translations& t) { return t.paymentMethodDialog().steps().copyValue(label); }, card);
        connect(copy, &QToolButton::clicked, this, [this, label, text] {
            QPointer<PaymentMethodDialog> guard(this);
            if (auto* launcher = UrlLauncher::of(this))
                launcher->copyText(text);
            if (guard)
                showSnackBar(this, QStringLiteral("تم نسخ ") + label, SnackBarOptions{.duration = milliseconds(2000)});
        });
        grid->addWidget(title, row, 0);
        grid->addWidget(shown, row, 1);
        grid->addWidget(copy, row, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return card;
}

QWidget* PaymentMethodDialog::buildProofStep()
{
    const Theme& theme = RootScope::themeOf(this);
    const bool idle = !m_processing && !m_uploading;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("wizardStepProof"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(parts::header(QStringLiteral("رفع إثبات الدفع"), idle, [this] { back(); }, page));
    column->addWidget(parts::summaryBox({{QStringLiteral("طريقة الدفع:"), methodTitle()},
                                         {QStringLiteral("المبلغ:"), m_amount->text() + QLatin1Char(' ') + currency(), true}},
                                        page));
    column->addWidget(parts::label(QStringLiteral("يرجى رفع صورة إثبات الدفع"), page, true));
    column->addWidget(buildCredentials(page));
    column->addWidget(parts::infoBox(QStringLiteral("يجب أن تكون الصورة واضحة وتحتوي على:"),
                                     {QStringLiteral("• تفاصيل التحويل (المبلغ، التاريخ، المستلم)"),
                                      QStringLiteral("• رقم المعاملة أو الإيصال"), QStringLiteral("• معلومات المرسل والمستلم")},
                                     page));
    if (!m_proofUrl) {
        auto* upload = new BusyButton(m_uploading ? QStringLiteral("جاري الرفع...") : QStringLiteral("اختر صورة الإثبات"),
                                      icons::rounded("upload"), page);
        upload->setObjectName(QStringLiteral("wizardUpload"));
        upload->setProperty("variant", QStringLiteral("outlined"));
        upload->setBusy(m_uploading);
        upload->setEnabled(!m_uploading);
        connect(upload, &QPushButton::clicked, this, [this] { uploadProof(); });
        column->addWidget(upload);
    } else {
        auto* done = new QFrame(page);
        done->setObjectName(QStringLiteral("wizardProofDone"));
        done->setStyleSheet(QStringLiteral("QFrame#wizardProofDone { background: %1; border-radius: 12px; }")
                                .arg(withOpacity(QColor(0x2e, 0x7d, 0x32), 0.12).name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(done);
        row->addWidget(new GlyphView(icons::rounded("check_circle"), QColor(0x2e, 0x7d, 0x32), 22, done));
        row->addWidget(parts::label(QStringLiteral("تم رفع الصورة بنجاح"), done), 1);
        auto* remove = new QToolButton(done);
        remove->setObjectName(QStringLiteral("wizardProofRemove"));
        remove->setAutoRaise(true);
        remove->setIcon(glyphIcon(icons::rounded("close"), theme.colors.error, 18));
        remove->setEnabled(idle);
        connect(remove, &QToolButton::clicked, this, [this] {
            m_proofUrl.reset();
            render();
        });
        row->addWidget(remove);
        column->addWidget(done);
    }
    addError(column, page);
    auto* backButton = backButtonFor(this, idle, page);
    auto* send = mainButton(QStringLiteral("إرسال الطلب"), "send", QStringLiteral("wizardSend"), m_processing,
                            m_proofUrl.has_value() && !m_processing, page);
    connect(send, &QPushButton::clicked, this, [this] { finalAction(); });
    column->addStretch(1);
    column->addWidget(parts::buttonRow(backButton, send, page));
    return page;
}

QCoro::Task<> showPaymentMethodDialog(QWidget* context, PaymentWizardOptions options)
{
    auto* dialog = new PaymentMethodDialog(std::move(options), context);  // built inside the scope, then moved
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("paymentMethodScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(dialog);
    const int windowHeight = context && context->window() ? context->window()->height() : 700;
    scroll->setMinimumHeight(std::min(640, windowHeight * 3 / 4));
    auto* content = new StandardPanelContent(scroll, {.mode = PanelMode::sheet, .showCloseButton = false});
    Route* route = openPanel(context, content, PanelOptions{.mode = PanelMode::sheet, .barrierDismissible = false});
    QPointer<PaymentMethodDialog> guard(dialog);
    route->onCompleted([guard](bool) {
        if (guard)
            guard->markClosing();
    });
    auto result = route->result<bool>();
    co_await result;
}

}  // namespace selvo::ui
