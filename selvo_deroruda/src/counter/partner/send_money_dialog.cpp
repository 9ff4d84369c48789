#include "selvo_deroruda/src/counter/partner/send_money_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_partners_program.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/qr_scanner_sheet.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui::partner {

namespace {

using DialogTexts = i18n::TranslationsPartnersProgramActionsSendMoneyDialogAr;

const DialogTexts& dialogIn(const i18n::Translations& texts)
{
    return texts.partnersProgram().actions().sendMoney().dialog();
}

const DialogTexts& dialogTexts(const QObject* object)
{
    return dialogIn(RootScope::translationsOf(object));
}

// One of the dialog's texts, read when shown.
Wording dialogText(const QString& (DialogTexts::*text)() const)
{
    return sectionText(&dialogIn, text);
}

// The most that can be sent, its digits grouped as the shown language writes them; a dash when unknown.
Wording overLimitText(std::optional<double> max)
{
    return [max](const i18n::Translations& texts) {
        return dialogIn(texts).amountExceedsAllowedLimitYouCan(max ? dinarsDigits(*max, texts) : QStringLiteral("—"));
    };
}

Glyph kindIcon(UserInputType type)
{
    switch (type) {
    case UserInputType::email:
        return icons::rounded("mail");
    case UserInputType::phone:
        return icons::rounded("phone");
    case UserInputType::id:
    case UserInputType::unknown:
        break;
    }
    return icons::rounded("badge");
}

// The ids of the account's newest transfers.
QCoro::Task<std::set<std::string>> newestTransferIds(PartnerCallsRef calls, std::string accountId)
{
    auto listing = calls->listTransfers(1, QString::fromStdString(accountId));
    const ListResponse<Transfer> page = co_await std::move(listing);
    std::set<std::string> ids;
    for (const Transfer& transfer : page.data)
        ids.insert(transfer.id);
    co_return ids;
}

// What a failed transfer tells: a refusal's message in the dialog's words,
// anything else (no answer, the server's failure) the kit's wording.
Wording transferFailureWording(const std::exception_ptr& failure)
{
    if (mayHaveLanded(failure))
        return failureWording(failure);
    switch (mapTransferError(errorTextForm(failure)).kind) {
    case TransferError::userNotFound:
        return dialogText(&DialogTexts::userNotFound);
    case TransferError::insufficientBalance:
        return dialogText(&DialogTexts::insufficientBalance);
    case TransferError::keepMinimum:
        return dialogText(&DialogTexts::youMustKeepAtLeast500);
    case TransferError::overLimit:
        return overLimitText(std::nullopt);
    case TransferError::toYourself:
        return dialogText(&DialogTexts::youCannotSendMoneyToYourself);
    case TransferError::other:
        break;
    }
    return failureWording(failure);
}

std::optional<QString> nameOf(const User& user)
{
    return user.name ? std::optional<QString>(QString::fromStdString(*user.name)) : std::nullopt;
}

QPushButton* stepButton(const QString& name, const char* variant, int height, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setMinimumHeight(height);
    return button;
}

QLabel* fieldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(RootScope::themeOf(parent).text.labelLarge.withWeight(600).font());
    return label;
}

QLineEdit* field(const QString& name, const Glyph& icon, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumHeight(44);
    addLeadingIcon(edit, glyphIcon(icon, RootScope::themeOf(parent).colors.onSurfaceVariant, 20));
    return edit;
}

}  // namespace

SendMoneyDialog::SendMoneyDialog(SendMoneyOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("sendMoneyDialog"));
    const Theme& theme = RootScope::themeOf(parent);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#sendMoneyDialog { background: %1; border-radius: 20px; }"
                                 "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }")
                      .arg(theme.colors.surface.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_steps = new StepStack;
    m_steps->setObjectName(QStringLiteral("sendMoneySteps"));
    auto* recipientPage = new QWidget(m_steps);
    auto* amountPage = new QWidget(m_steps);
    buildRecipientStep(recipientPage);
    buildAmountStep(amountPage);
    m_steps->addWidget(recipientPage);
    m_steps->addWidget(amountPage);
    m_loading = new LoadingBox(m_steps);
    m_loading->setObjectName(QStringLiteral("sendMoneyLoading"));
    scroll->setWidget(m_loading);
    m_scroll = scroll;
    relayoutWithScrollContent(this, scroll);  // a card or an error shown on a later turn
    outer->addWidget(scroll);
    setFixedWidth(480 + 48);
    renderTexts();
    render();
    if (m_options.initialPayload) {
        QTimer::singleShot(0, this, [this] {
            if (m_options.initialPayload)
                processPayload(*m_options.initialPayload);
        });
    }
}

SendMoneyDialog::~SendMoneyDialog() = default;

void SendMoneyDialog::buildRecipientStep(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    m_recipientHeader = new DialogHeader(icons::rounded("person_search"), page);
    column->addWidget(m_recipientHeader);
    column->addSpacing(8);
    m_toLabel = fieldLabel(page);
    column->addWidget(m_toLabel);
    m_recipient = field(QStringLiteral("recipientField"), icons::rounded("person"), page);
    auto* trailing = new QWidget(m_recipient);
    auto* trailingBox = new QHBoxLayout(trailing);
    trailingBox->setContentsMargins(0, 0, 10, 0);
    m_typeIcon = new GlyphView(icons::rounded("badge"), RootScope::themeOf(page).colors.primary, 20, trailing);
    auto* spinner = new CircularProgress(trailing);
    spinner->setFixedSize(18, 18);
    m_typeSpinner = spinner;
    trailingBox->addWidget(m_typeIcon);
    trailingBox->addWidget(m_typeSpinner);
    m_trailing = trailing;
    m_recipient->installEventFilter(this);
    connect(m_recipient, &QLineEdit::textEdited, this, &SendMoneyDialog::onRecipientChanged);
    connect(m_recipient, &QLineEdit::returnPressed, this, [this] {
        if (canConfirmRecipient())
            confirmRecipient();
    });
    column->addWidget(m_recipient);
    m_searchingBanner = new NoticeBanner(NoticeBanner::Kind::searching, QStringLiteral("searchingBanner"), page);
    column->addWidget(m_searchingBanner);
    m_foundCard = new RecipientCard(QStringLiteral("recipientFoundCard"), false, page);
    column->addWidget(m_foundCard);
    m_previewCard = new RecipientCard(QStringLiteral("recipientPreviewCard"), false, page);
    column->addWidget(m_previewCard);
    m_recipientError = new NoticeBanner(NoticeBanner::Kind::error, QStringLiteral("recipientError"), page);
    column->addWidget(m_recipientError);
    column->addSpacing(4);
    const Theme& theme = RootScope::themeOf(page);
    m_scanButton = new GlyphButton(QStringLiteral("scanCodeButton"), "outlined", icons::qrCode(), theme.colors.primary, page);
    m_scanButton->setMinimumHeight(44);
    connect(m_scanButton, &QPushButton::clicked, this, [this] { scanCode(); });
    column->addWidget(m_scanButton);
    m_confirmButton = new GlyphButton(QStringLiteral("confirmRecipientButton"), "filled", icons::rounded("check"),
                                      theme.colors.onPrimary, page);
    m_confirmButton->setMinimumHeight(44);
    connect(m_confirmButton, &QPushButton::clicked, this, &SendMoneyDialog::confirmRecipient);
    column->addWidget(m_confirmButton);
    column->addStretch();
}

void SendMoneyDialog::buildAmountStep(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    m_amountHeader = new DialogHeader(icons::rounded("send", true), page);
    column->addWidget(m_amountHeader);
    column->addSpacing(8);
    m_confirmedCard = new RecipientCard(QStringLiteral("confirmedRecipientCard"), true, page);
    connect(m_confirmedCard->changeButton(), &QToolButton::clicked, this, &SendMoneyDialog::goBackToSelection);
    column->addWidget(m_confirmedCard);
    m_amountLabel = fieldLabel(page);
    column->addWidget(m_amountLabel);
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    m_amount = field(QStringLiteral("amountField"), icons::rounded("payments"), page);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A comma is the decimal point where the hint writes one ("0,00").
        const QString kept = filterAmountText(text, m_amount->placeholderText().contains(u','));
        if (kept != text)
            m_amount->setText(kept);
        render();
    });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] {
        if (m_sendButton->isEnabled())
            sendMoney();
    });
    m_currency = new QLabel(page);
    m_currency->setObjectName(QStringLiteral("amountCurrency"));
    m_currency->setFont(RootScope::themeOf(page).text.titleSmall.withWeight(600).font());
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(m_currency);
    column->addLayout(amountRow);
    m_note = new QPlainTextEdit(page);
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(64);
    column->addWidget(m_note);
    m_amountError = new NoticeBanner(NoticeBanner::Kind::error, QStringLiteral("amountError"), page);
    column->addWidget(m_amountError);
    column->addSpacing(4);
    m_sendButton = new GlyphButton(QStringLiteral("sendMoneyButton"), "filled", icons::rounded("send", true),
                                   RootScope::themeOf(page).colors.onPrimary, page);
    m_sendButton->setMinimumHeight(44);
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendMoney(); });
    column->addWidget(m_sendButton);
    m_cancelButton = stepButton(QStringLiteral("cancelSendButton"), "text", 40, page);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this); route && !m_sending)
            route->requestDismiss();
    });
    column->addWidget(m_cancelButton);
    column->addStretch();
}

void SendMoneyDialog::renderTexts()
{
    const auto& t = dialogTexts(this);
    const auto& g = RootScope::translationsOf(this).g();
    m_recipientHeader->setTexts(t.chooseRecipient(), t.searchForUserYouWantTo());
    m_toLabel->setText(t.to());
    m_recipient->setPlaceholderText(t.userIdEmailOrPhoneNumber());
    m_searchingBanner->setText(t.searching());
    m_scanButton->setLabel(t.scanReceiveCode());
    m_confirmButton->setLabel(t.confirmRecipient());
    m_amountHeader->setTexts(t.sendMoney(), t.enterAmountToSend());
    m_confirmedCard->setChangeTooltip(t.changeRecipient());
    m_amountLabel->setText(t.amount());
    m_amount->setPlaceholderText(t.amountHint());
    m_currency->setText(dinarSymbol(RootScope::translationsOf(this)));
    m_note->setPlaceholderText(t.noteOptional());
    m_sendButton->setLabel(g.send());
    m_cancelButton->setText(g.cancel());
}

void SendMoneyDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        renderTexts();
        render();
    }
}

QSize SendMoneyDialog::sizeHint() const
{
    // The step shown, wrapped texts included, at the width it has.
    return {width(), heightHoldingScrollContent(this, m_scroll)};
}

std::optional<QString> SendMoneyDialog::errorMessage() const
{
    if (!m_error)
        return std::nullopt;
    return m_error->in(RootScope::translationsOf(this));
}

bool SendMoneyDialog::canConfirmRecipient() const
{
    if (m_searching || m_sending)
        return false;
    if (m_foundUser)
        return true;
    return (m_detectedType == UserInputType::email || m_detectedType == UserInputType::phone)
           && !m_recipient->text().trimmed().isEmpty();
}

void SendMoneyDialog::render()
{
    const auto& t = dialogTexts(this);
    const int step = isAmountStep() ? 1 : 0;
    const bool stepChanged = m_steps->currentIndex() != step;
    m_steps->setCurrentIndex(step);
    m_loading->setLoading(m_sending);

    // recipient step
    const QString typed = m_recipient->text().trimmed();
    m_recipient->setEnabled(!m_sending);
    m_typeSpinner->setVisible(m_searching);
    m_typeIcon->setVisible(!m_searching && m_detectedType.has_value());
    if (m_detectedType)
        m_typeIcon->setGlyph(kindIcon(*m_detectedType));
    placeTrailing();
    m_searchingBanner->setVisible(m_searching);
    m_foundCard->setVisible(!m_searching && m_foundUser.has_value());
    if (m_foundUser)
        m_foundCard->setContent({.icon = icons::rounded("person"),
                                 .title = maskName(nameOf(*m_foundUser)),
                                 .lineIcon = icons::rounded("mail"),
                                 .line = maskEmail(QString::fromStdString(m_foundUser->email)),
                                 .photoUrl = QString::fromStdString(m_foundUser->photoUrl.value_or(std::string()))});
    const bool manualKind = m_detectedType == UserInputType::email || m_detectedType == UserInputType::phone;
    m_previewCard->setVisible(!m_searching && !m_foundUser && manualKind && !typed.isEmpty());
    if (m_previewCard->isVisibleTo(this) || (!m_searching && !m_foundUser && manualKind && !typed.isEmpty())) {
        const bool email = m_detectedType == UserInputType::email;
        m_previewCard->setContent({.icon = kindIcon(*m_detectedType),
                                   .title = email ? t.willSendToThisEmail() : t.willSendToThisNumber(),
                                   .lineIcon = kindIcon(*m_detectedType),
                                   .line = email ? maskEmail(typed) : maskPhone(typed)});
    }
    const QString error = errorMessage().value_or(QString());
    m_recipientError->setVisible(m_error.has_value());
    m_recipientError->setText(error);
    m_scanButton->setEnabled(!m_sending);
    m_confirmButton->setBusy(m_searching);
    m_confirmButton->setEnabled(canConfirmRecipient());

    // amount step
    if (m_selectedStore) {
        m_confirmedCard->setContent({.icon = icons::rounded("storefront"),
                                     .title = QString::fromStdString(m_selectedStore->name),
                                     .lineIcon = icons::rounded("storefront"),
                                     .line = t.store(m_selectedUser ? maskName(nameOf(*m_selectedUser)) : QStringLiteral("**")),
                                     .confirmed = true});
    } else if (m_selectedUser) {
        m_confirmedCard->setContent({.icon = icons::rounded("person"),
                                     .title = maskName(nameOf(*m_selectedUser)),
                                     .lineIcon = icons::rounded("mail"),
                                     .line = maskEmail(QString::fromStdString(m_selectedUser->email)),
                                     .confirmed = true,
                                     .photoUrl = QString::fromStdString(m_selectedUser->photoUrl.value_or(std::string()))});
    } else if (m_manualRecipient) {
        const bool email = m_manualRecipientType == UserInputType::email;
        m_confirmedCard->setContent({.icon = kindIcon(m_manualRecipientType.value_or(UserInputType::id)),
                                     .title = email ? maskEmail(*m_manualRecipient) : maskPhone(*m_manualRecipient),
                                     .confirmed = true});
    }
    m_amount->setEnabled(!m_sending);
    m_note->setEnabled(!m_sending);
    m_amountError->setVisible(m_error.has_value());
    m_amountError->setText(error);
    m_sendButton->setEnabled(!m_amount->text().trimmed().isEmpty() && !m_sending);
    m_cancelButton->setEnabled(!m_sending);

    if (stepChanged)
        (step == 1 ? static_cast<QWidget*>(m_amount) : m_recipient)->setFocus();
    // the dialog grows with what it shows; the route places it again
    if (const int hint = sizeHint().height(); hint != m_lastHint) {
        m_lastHint = hint;
        if (Route* route = Route::of(this))
            route->relayout();
    }

}

// The kind's icon stands at the field's end, mirrored with the field.
void SendMoneyDialog::placeTrailing()
{
    // The kind mark stands at the field's end; the text keeps clear of it
    // (text margins are physical: they do not turn with the direction).
    const int w = 34;
    const bool rtl = m_recipient->isRightToLeft();
    m_trailing->setGeometry(rtl ? 0 : m_recipient->width() - w, 0, w, m_recipient->height());
    m_recipient->setTextMargins(rtl ? 32 : 0, 0, rtl ? 0 : 32, 0);
}

bool SendMoneyDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_recipient && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeTrailing();
    return QWidget::eventFilter(watched, event);
}

void SendMoneyDialog::onRecipientChanged(const QString& text)
{
    m_debounce.reset();
    m_search.cancel();  // a reply for the text before this edit no longer applies
    const UserInputType type = detectUserInputType(text);
    m_detectedType = type;
    m_foundUser.reset();
    m_selectedUser.reset();
    m_manualRecipient.reset();
    m_manualRecipientType.reset();
    if (!text.trimmed().isEmpty()) {
        Clock* clock = RootScope::clockOf(this);
        m_debounce = clock->start(milliseconds(searchDelayMs(type)), false, this, [this, text] {
            m_debounce.reset();
            searchRecipient(text);
        });
    } else {
        m_searching = false;
        m_error.reset();
    }
    render();
}

QCoro::Task<> SendMoneyDialog::searchRecipient(QString text)
{
    if (text.trimmed().isEmpty()) {
        m_foundUser.reset();
        m_searching = false;
        m_error.reset();
        render();
        co_return;
    }
    m_detectedType = detectUserInputType(text);
    m_searching = true;
    m_error.reset();
    render();
    const auto [key, value] = searchQuery(text);
    const ScopedRequest request = m_search.start();
    QPointer<SendMoneyDialog> self(this);
    ++m_inFlight;
    std::optional<User> found;
    try {
        found = co_await m_options.calls->searchUser(key, value);
    } catch (...) {
        found.reset();  // a failed search reads as nobody found
    }
    if (!self)
        co_return;
    --m_inFlight;
    if (!request)
        co_return;
    m_searching = false;
    m_foundUser = std::move(found);
    m_error.reset();
    render();
}

QCoro::Task<> SendMoneyDialog::searchStore(QString storeId)
{
    m_searching = true;
    m_error.reset();
    render();
    const ScopedRequest request = m_search.start();
    QPointer<SendMoneyDialog> self(this);
    ++m_inFlight;
    std::optional<Store> store;
    std::optional<User> owner;
    try {
        store = co_await m_options.calls->findStore(storeId);
        if (self)
            owner = co_await m_options.calls->findUser(QString::fromStdString(store->userId));
    } catch (...) {
        owner.reset();
    }
    if (!self)
        co_return;
    --m_inFlight;
    if (!request)
        co_return;
    m_searching = false;
    if (store && owner) {
        m_foundUser = owner;
        m_selectedUser = owner;
        m_selectedStore = std::move(store);
        m_error.reset();
    } else {
        m_error = dialogText(&DialogTexts::couldNotFindStore);
    }
    render();
}

QCoro::Task<> SendMoneyDialog::processPayload(QRCodePayload payload)
{
    if (payload.type == "uid") {
        m_recipient->setText(QString::fromStdString(payload.data));
        co_await searchRecipient(QString::fromStdString(payload.data));
    } else if (payload.type == "store") {
        co_await searchStore(QString::fromStdString(payload.data));
    }
}

void SendMoneyDialog::confirmRecipient()
{
    if (m_foundUser) {
        m_selectedUser = m_foundUser;
        m_manualRecipient.reset();
        m_manualRecipientType.reset();
        m_error.reset();
    } else if (const QString typed = m_recipient->text().trimmed(); !typed.isEmpty() && m_detectedType) {
        m_selectedUser.reset();
        m_manualRecipient = typed;
        m_manualRecipientType = m_detectedType;
        m_error.reset();
    }
    render();
}

void SendMoneyDialog::goBackToSelection()
{
    if (m_sending)
        return;
    m_selectedUser.reset();
    m_selectedStore.reset();
    m_manualRecipient.reset();
    m_manualRecipientType.reset();
    m_amount->clear();
    m_note->clear();
    render();
}

QCoro::Task<> SendMoneyDialog::scanCode()
{
    QPointer<SendMoneyDialog> self(this);
    try {
        QCoro::Task<std::optional<QRCodePayload>> scanning = m_options.scan ? m_options.scan(this) : showQRScanner(this);
        const std::optional<QRCodePayload> payload = co_await std::move(scanning);
        if (!self || !payload || payload->data.empty())
            co_return;
        co_await processPayload(*payload);
    } catch (...) {
        if (self)
            showFloatingSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                return dialogIn(t).errorReadingCode(why.in(t));
            });
    }
}

QCoro::Task<> SendMoneyDialog::sendMoney()
{
    if (m_sending)
        co_return;
    const QString amountText = m_amount->text().trimmed();
    const AuthBloc* auth = AuthBloc::of(this);
    const std::optional<std::int64_t> readable = amountCentimes(amountText);
    if (!readable || *readable <= 0) {
        m_error = dialogText(&DialogTexts::enterValidAmount);
        render();
        co_return;
    }
    if (!auth || !auth->currentUser())
        co_return;
    const AmountCheck check = checkAmount(amountText, auth->currentUser()->wallet.balance);
    if (check.outcome == AmountCheck::Outcome::keepMinimum) {
        m_error = dialogText(&DialogTexts::youMustKeepAtLeast500);
        render();
        co_return;
    }
    if (check.outcome == AmountCheck::Outcome::overLimit) {
        m_error = overLimitText(double(check.sendableWhole));
        render();
        co_return;
    }
    m_sending = true;
    m_error.reset();
    setRouteWorking(this, true);  // Escape, the barrier or a page left wait for the answer
    render();

    std::optional<QString> recipientId, recipientEmail, recipientPhone;
    if (m_selectedUser)
        recipientId = QString::fromStdString(m_selectedUser->id);
    else if (m_manualRecipientType == UserInputType::email)
        recipientEmail = m_manualRecipient;
    else if (m_manualRecipientType == UserInputType::phone)
        recipientPhone = m_manualRecipient;
    else
        recipientId = m_manualRecipient;
    const QString noteText = m_note->toPlainText().trimmed();
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    const double amount = sentAmount(check.centimes);
    const SentTransfer transfer{.senderId = auth->currentUser()->id,
                                .recipientId = recipientId ? std::optional<std::string>(recipientId->toStdString()) : std::nullopt,
                                .centimes = check.centimes,
                                .note = note};
    const PartnerCallsRef calls = m_options.calls;
    const auto tell = [this](Wording why) {
        m_sending = false;
        m_error = std::move(why);
        render();
        setRouteWorking(this, false);
    };

    QPointer<SendMoneyDialog> self(this);
    // The ledger read before each try, so that a transfer whose answer is lost is told
    // from the older ones and from a like one a teammate sent meanwhile; unread, none is sent.
    std::optional<std::set<std::string>> before;
    std::exception_ptr unread;
    try {
        auto reading = newestTransferIds(calls, transfer.senderId);
        before = co_await std::move(reading);
    } catch (...) {
        unread = std::current_exception();
    }
    if (!self)
        co_return;
    if (unread) {
        tell(failureWording(unread));
        co_return;
    }
    // A transfer whose answer was lost is looked for in the ledger as it was before it went,
    // before any other goes.
    auto look = [calls](LedgerWrite sent) -> QCoro::Task<std::optional<SentTransfer>> {
        auto listing = calls->listTransfers(1, QString::fromStdString(sent.transfer.senderId));
        const ListResponse<Transfer> page = co_await std::move(listing);
        co_return ledgerHolds(page.data, sent.before, sent.transfer) ? std::optional<SentTransfer>(sent.transfer)
                                                                     : std::nullopt;
    };
    auto write = [calls, transfer, amount, note, recipientId, recipientEmail,
                  recipientPhone]() -> QCoro::Task<SentTransfer> {
        auto sending = calls->transferMoney(amount, note, recipientId, recipientEmail, recipientPhone);
        co_await std::move(sending);
        co_return transfer;
    };
    std::optional<SentTransfer> moved;
    std::exception_ptr failure;
    try {
        auto sending = writeOnce<SentTransfer>(m_unsettled, LedgerWrite{transfer, *std::move(before)}, look, write);
        moved = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;  // closed meanwhile: nothing to show
    if (moved) {
        // The amount of the transfer that went: a lost one found may differ from the one typed since.
        const double movedAmount = sentAmount(moved->centimes);
        showFloatingSnackBar(this, [movedAmount](const i18n::Translations& texts) {
            return dialogIn(texts).successfullySentDzd(dinarsDigits(movedAmount, texts));
        });
        emit sent(movedAmount);
        if (Route* route = Route::of(this))
            route->close(true);
        co_return;
    }
    tell(transferFailureWording(failure));
}

QCoro::Task<> showSendMoneyDialog(QWidget* context, SendMoneyOptions options)
{
    const PartnerCallsRef calls = options.calls;
    auto* dialog = new SendMoneyDialog(std::move(options), context);  // built inside the scope, then moved
    auto* route = new DialogRoute(Route::Options{.staysWhileWorking = true}, dialog);
    route->setObjectName(QStringLiteral("sendMoneyDialogRoute"));
    askBeforeLeavingTypedEdits(dialog);
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<bool>();
    const std::optional<bool> sent = co_await result;
    if (sent.value_or(false))
        co_await calls->refreshMe();
}

}  // namespace selvo::ui::partner
