#include "selvo_deroruda/src/catalogue/product_modifiers/offer_addon_forms.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_rules.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>

namespace selvo::ui {

namespace {

using Texts = i18n::Translations;

// The offers' and the add-ons' texts of the editor's tables.
const auto& offerTexts(const Texts& t) { return t.merchantStoreProductsCreateView().offers(); }
const auto& addonTexts(const Texts& t) { return t.merchantStoreProductsCreateView().addons(); }

// One input of the forms: label, input, explanatory line, counter and the
// message of the last validation, its texts following the language.
class FormInput final : public QWidget {
public:
    struct Options {
        QString name;
        Wording label;
        Wording help;
        Wording suffix;
        int lines = 1;
        std::optional<int> maxInput;
        bool counter = false;
        bool price = false;    // digits with one point
        bool digits = false;   // digits only
    };
    FormInput(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        auto* label = new QLabel(this);
        showWording(label, m_options.label);
        alignToLayout(label);
        column->addWidget(label);
        auto* row = new QHBoxLayout;
        if (m_options.lines > 1) {
            m_box = new QPlainTextEdit(this);
            m_box->setObjectName(m_options.name);
            m_box->setFixedHeight(m_options.lines * m_box->fontMetrics().lineSpacing() + 16);
            connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
                const QString text = m_box->toPlainText();
                if (m_options.maxInput && text.size() > *m_options.maxInput) {
                    m_box->setPlainText(text.left(*m_options.maxInput));
                    m_box->moveCursor(QTextCursor::End);
                    return;
                }
                refreshCounter();
            });
            row->addWidget(m_box, 1);
        } else {
            m_line = new QLineEdit(this);
            m_line->setObjectName(m_options.name);
            m_line->setMinimumWidth(60);  // three side by side fit the 420-wide panel
            if (m_options.maxInput)
                m_line->setMaxLength(*m_options.maxInput);
            if (m_options.digits)
                m_line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_line));
            if (m_options.price)
                connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) {
                    const QString kept = modifiers::priceInputFilter(text);
                    if (kept != text)
                        m_line->setText(kept);
                });
            connect(m_line, &QLineEdit::textChanged, this, [this] { refreshCounter(); });
            row->addWidget(m_line, 1);
        }
        if (!m_options.suffix.isEmpty()) {
            auto* suffix = new QLabel(this);
            showWording(suffix, m_options.suffix);
            suffix->setObjectName(m_options.name + QStringLiteral("Suffix"));
            row->addWidget(suffix);
        }
        column->addLayout(row);
        auto* below = new QHBoxLayout;
        m_message = new QLabel(this);
        m_message->setObjectName(m_options.name + QStringLiteral("Message"));
        m_message->setWordWrap(true);
        alignToLayout(m_message);
        below->addWidget(m_message, 1);
        m_counter = new QLabel(this);
        m_counter->setObjectName(m_options.name + QStringLiteral("Counter"));
        m_counter->setVisible(m_options.counter);
        // At the end even when no line stands beside it.
        m_counter->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        below->addWidget(m_counter, 0, Qt::AlignTrailing);
        column->addLayout(below);
        showInLanguage(m_message, nullptr, [this](const Texts& t) {
            m_message->setText(m_shownMessage ? m_shownMessage->in(t) : m_options.help.in(t));
        });
        setMessage(std::nullopt);
    }

    [[nodiscard]] QString text() const { return m_line ? m_line->text() : m_box->toPlainText(); }
    void setText(const QString& text)
    {
        if (m_line)
            m_line->setText(text);
        else
            m_box->setPlainText(text);
        refreshCounter();
    }
    [[nodiscard]] QWidget* input() const { return m_line ? static_cast<QWidget*>(m_line) : m_box; }
    // The check's message (none: the explanatory line), read again in each language.
    void setMessage(std::optional<Wording> message)
    {
        const Theme& theme = RootScope::themeOf(this);
        const bool failed = message.has_value();
        m_shownMessage = std::move(message);
        m_message->setText(m_shownMessage ? m_shownMessage->in(RootScope::translationsOf(this))
                                          : m_options.help.in(RootScope::translationsOf(this)));
        m_message->setVisible(failed || !m_options.help.isEmpty());
        QPalette palette = m_message->palette();
        palette.setColor(QPalette::WindowText, failed ? theme.colors.error : theme.colors.onSurfaceVariant);
        m_message->setPalette(palette);
    }

private:
    void refreshCounter()
    {
        // Counted in UTF-16 units, as the limit is.
        if (m_options.counter && m_options.maxInput)
            m_counter->setText(QString::number(text().size()) + u'/' + QString::number(*m_options.maxInput));
    }

    Options m_options;
    std::optional<Wording> m_shownMessage;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_box = nullptr;
    QLabel* m_message;
    QLabel* m_counter;
};

// A full-width card with a tinted icon and a bold title over its fields.
SelvoCard* sectionCard(QWidget* parent, const Glyph& icon, Wording title)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard(parent);
    card->contentLayout()->setContentsMargins(14, 12, 14, 12);
    card->contentLayout()->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* tile = new GlyphView(icon, theme.colors.primary, 18, card);
    tile->setFixedSize(30, 30);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(theme.colors.primaryContainer.name()));
    header->addWidget(tile);
    auto* label = new QLabel(card);
    showWording(label, std::move(title), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    alignToLayout(label);
    header->addWidget(label, 1);
    card->contentLayout()->addLayout(header);
    return card;
}

// The frame both forms share: header band, scrolling middle, footer.
struct FormFrame {
    QWidget* root;
    QVBoxLayout* middle;
    QPushButton* cancel;
    QPushButton* submit;
};

FormFrame formFrame(QWidget* context, const QString& name, Wording title, Wording subtitle, bool editing)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* root = new QWidget;
    root->setObjectName(name);
    layOutInDirectionOf(root, context);  // its labels align before it is placed
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    auto* band = new QWidget(root);
    band->setObjectName(name + QStringLiteral("Header"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(theme.colors.primaryContainer.name()));
    auto* bandColumn = new QVBoxLayout(band);
    auto* titleLabel = new QLabel(band);
    showWording(titleLabel, std::move(title), context);
    titleLabel->setObjectName(name + QStringLiteral("Title"));
    QFont big = titleLabel->font();
    big.setBold(true);
    big = withScaledSize(big, 1.2);
    titleLabel->setFont(big);
    alignToLayout(titleLabel);
    auto* subtitleLabel = new QLabel(band);
    showWording(subtitleLabel, std::move(subtitle), context);
    subtitleLabel->setObjectName(name + QStringLiteral("Subtitle"));
    alignToLayout(subtitleLabel);
    bandColumn->addWidget(titleLabel);
    bandColumn->addWidget(subtitleLabel);
    column->addWidget(band);
    auto* middle = new QWidget;
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 4, 0, 4);
    middleColumn->setSpacing(10);
    auto* scroll = new QScrollArea(root);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(middle);
    column->addWidget(scroll, 1);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(8, 6, 8, 8);
    auto* cancel = new QPushButton(root);
    showWording(cancel, [](const Texts& t) { return t.g().cancel(); }, context);
    cancel->setObjectName(name + QStringLiteral("Cancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    auto* submit = new QPushButton(root);
    showWording(submit, [editing](const Texts& t) { return editing ? t.g().save() : t.app().general().add(); }, context);
    submit->setObjectName(name + QStringLiteral("Submit"));
    submit->setProperty("variant", QStringLiteral("filled"));
    submit->setIcon(glyphIcon(icons::rounded(editing ? "save" : "add"), theme.colors.onPrimary, 16));
    markMainAction(submit);  // Enter in a field adds or saves
    footer->addWidget(cancel, 1);
    footer->addWidget(submit, 1);
    column->addLayout(footer);
    return {root, middleColumn, cancel, submit};
}

Route* openFormPanel(QWidget* context, const FormFrame& frame)
{
    Route* route = openPanel(context, new StandardPanelContent(frame.root, {.mode = PanelMode::automatic, .width = 420,
                                                                           .frosted = false, .askBeforeLeavingEdits = true}));
    QObject::connect(frame.cancel, &QPushButton::clicked, route, [route] { route->requestDismiss(); });
    return route;
}

modifiers::FormTexts formTexts(const Texts& t)
{
    const auto& e = t.merchantStoreProductsCreateView();
    return {.enterOfferCode = e.offers().enterOfferCode(),
            .enterOfferTitle = e.offers().enterOfferTitle(),
            .mustNotExceed100 = e.offers().mustNotExceed100Characters(),
            .mustNotExceed200 = e.validation().mustNotExceed200Characters(),
            .enterOfferPrice = e.offers().enterOfferPrice(),
            .enterAddonPrice = e.addons().enterPrice(),
            .enterAddonTitle = e.addons().enterAddonTitle(),
            .wholeNumber = e.offers().wholeNumber(),
            .priceAtLeastZero = e.offers().priceAtLeastZero(),
            .atLeastOne = e.offers().atLeastOne(),
            .aboveMinimum = e.offers().aboveMinimum()};
}

// A field's message of a check (`check` of the form's texts), read again in each
// language; none where the check passes.
template <typename Messages, typename Check>
std::optional<Wording> messageOf(const Messages& shown, std::optional<QString> Messages::*field, Check check)
{
    if (!(shown.*field))
        return std::nullopt;
    return Wording([check, field](const Texts& t) { return (check(formTexts(t)).*field).value_or(QString()); });
}

void focusLater(QWidget* input)
{
    QTimer::singleShot(0, input, [input] { input->setFocus(); });
}

}  // namespace

QCoro::Task<std::optional<ProductOffer>> showOfferFormPanel(QWidget* context, Wording currencySymbol,
                                                            std::optional<ProductOffer> offer)
{
    const Theme& theme = RootScope::themeOf(context);
    const bool editing = offer.has_value();
    using Offers = std::decay_t<decltype(offerTexts(std::declval<const Texts&>()))>;
    const auto said = [](const QString& (Offers::*text)() const) { return sectionText(offerTexts, text); };
    FormFrame frame = formFrame(context, QStringLiteral("offerForm"), said(editing ? &Offers::editOffer : &Offers::newOffer),
                                said(editing ? &Offers::updateAndSave : &Offers::codeTitlePrice), editing);

    SelvoCard* info = sectionCard(frame.root, icons::rounded("local_offer"), said(&Offers::offerInfo));
    auto* codeRow = new QHBoxLayout;
    auto* code = new FormInput({.name = QStringLiteral("offerCode"), .label = said(&Offers::offerCode)}, info);
    auto* codeLine = static_cast<QLineEdit*>(code->input());
    codeLine->setPlaceholderText(QStringLiteral("ABC123"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setWeight(QFont::DemiBold);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    codeLine->setFont(mono);
    code->setText(offer ? QString::fromStdString(offer->code) : modifiers::newOfferCode());
    codeRow->addWidget(code, 1);
    auto* fresh = new QPushButton(info);
    showWording(fresh, [](const Texts& t) { return t.app().general().badges().newLabel(); }, context);
    fresh->setObjectName(QStringLiteral("offerCodeNew"));
    fresh->setProperty("variant", QStringLiteral("tonal"));
    QObject::connect(fresh, &QPushButton::clicked, code, [code] { code->setText(modifiers::newOfferCode()); });
    codeRow->addWidget(fresh, 0, Qt::AlignVCenter);
    info->contentLayout()->addLayout(codeRow);
    auto* title = new FormInput({.name = QStringLiteral("offerTitle"), .label = said(&Offers::offerTitle),
                                 .help = said(&Offers::shownToCustomer), .maxInput = 100, .counter = true},
                                info);
    auto* description = new FormInput({.name = QStringLiteral("offerDescription"), .label = said(&Offers::offerDescriptionOptional),
                                       .lines = 2, .maxInput = 200, .counter = true},
                                      info);
    info->contentLayout()->addWidget(title);
    info->contentLayout()->addWidget(description);
    frame.middle->addWidget(info);

    SelvoCard* terms = sectionCard(frame.root, icons::rounded("payments"), said(&Offers::priceAndTerms));
    auto* price = new FormInput({.name = QStringLiteral("offerPrice"), .label = said(&Offers::offerPrice),
                                 .help = said(&Offers::priceWhenApplied), .suffix = currencySymbol, .price = true},
                                terms);
    terms->contentLayout()->addWidget(price);
    auto* quantities = new QHBoxLayout;
    auto* minimum =
        new FormInput({.name = QStringLiteral("offerMinimum"), .label = said(&Offers::minimumQuantity), .digits = true}, terms);
    auto* maximum =
        new FormInput({.name = QStringLiteral("offerMaximum"), .label = said(&Offers::maximumQuantity), .digits = true}, terms);
    quantities->addWidget(minimum, 1, Qt::AlignTop);
    quantities->addWidget(maximum, 1, Qt::AlignTop);
    terms->contentLayout()->addLayout(quantities);
    auto* freeRow = new SelvoCard(terms);
    freeRow->setObjectName(QStringLiteral("offerFreeDeliveryRow"));
    freeRow->contentLayout()->setContentsMargins(12, 8, 12, 8);
    auto* freeLine = new QHBoxLayout;
    auto* freeTexts = new QVBoxLayout;
    auto* freeTitle = new QLabel(freeRow);
    showWording(freeTitle, said(&Offers::freeDelivery), context);
    QFont bold = freeTitle->font();
    bold.setBold(true);
    freeTitle->setFont(bold);
    freeTexts->addWidget(freeTitle);
    auto* freeLineText = new QLabel(freeRow);
    showWording(freeLineText, said(&Offers::enableFreeDeliveryForThisOffer), context);
    freeTexts->addWidget(freeLineText);
    for (auto* label : freeRow->findChildren<QLabel*>())
        alignToLayout(label);
    freeLine->addLayout(freeTexts, 1);
    auto* freeSwitch = new QCheckBox(freeRow);
    freeSwitch->setObjectName(QStringLiteral("offerFreeDelivery"));
    freeLine->addWidget(freeSwitch);
    freeRow->contentLayout()->addLayout(freeLine);
    const auto tint = [freeRow, freeSwitch, theme] {
        SelvoCard::Options options = freeRow->options();
        options.color = freeSwitch->isChecked() ? withOpacity(theme.colors.primary, 0.12) : QColor();
        freeRow->setOptions(options);
    };
    QObject::connect(freeSwitch, &QCheckBox::toggled, freeRow, tint);
    freeRow->setOptions([&] {
        SelvoCard::Options options = freeRow->options();
        options.onTap = [freeSwitch] { freeSwitch->click(); };  // the merchant's choice, as a click on the switch
        return options;
    }());
    terms->contentLayout()->addWidget(freeRow);
    frame.middle->addWidget(terms);
    frame.middle->addStretch();

    title->setText(offer ? QString::fromStdString(offer->title) : QString());
    description->setText(offer && offer->subtitle ? QString::fromStdString(*offer->subtitle) : QString());
    price->setText(modifiers::numberFieldText(offer ? offer->price : std::nullopt));
    minimum->setText(offer ? modifiers::numberFieldText(offer->minQuantity) : QStringLiteral("1"));
    maximum->setText(modifiers::numberFieldText(offer ? offer->maxQuantity : std::nullopt));
    freeSwitch->setChecked(offer && offer->freeShipping);
    tint();

    Route* route = openFormPanel(context, frame);
    focusLater(code->input());
    QObject::connect(frame.submit, &QPushButton::clicked, route, [=] {
        const modifiers::OfferFormInput input{code->text(), title->text(), description->text(),
                                              price->text(), minimum->text(), maximum->text()};
        const auto check = [input](const modifiers::FormTexts& texts) { return modifiers::validateOffer(input, texts); };
        const modifiers::OfferFormMessages messages = check(formTexts(RootScope::translationsOf(frame.root)));
        using Messages = modifiers::OfferFormMessages;
        code->setMessage(messageOf(messages, &Messages::code, check));
        title->setMessage(messageOf(messages, &Messages::title, check));
        description->setMessage(messageOf(messages, &Messages::description, check));
        price->setMessage(messageOf(messages, &Messages::price, check));
        minimum->setMessage(messageOf(messages, &Messages::minimum, check));
        maximum->setMessage(messageOf(messages, &Messages::maximum, check));
        if (messages.ok())
            route->close(std::any(modifiers::offerOf(input, freeSwitch->isChecked())));
    });
    co_return co_await route->result<ProductOffer>();
}

QCoro::Task<std::optional<ProductAddon>> showAddonFormPanel(QWidget* context, std::optional<QString> productId,
                                                            Wording currencySymbol, std::optional<ProductAddon> addon)
{
    const bool editing = addon.has_value();
    using Addons = std::decay_t<decltype(addonTexts(std::declval<const Texts&>()))>;
    const auto said = [](const QString& (Addons::*text)() const) { return sectionText(addonTexts, text); };
    FormFrame frame = formFrame(context, QStringLiteral("addonForm"), said(editing ? &Addons::editAddon : &Addons::addNew),
                                said(editing ? &Addons::updateAndSave : &Addons::imageTitlePrice), editing);

    SelvoCard* info = sectionCard(frame.root, icons::rounded("add_box"), said(&Addons::addonInfo));
    auto photoUrl = std::make_shared<std::optional<QString>>();
    if (addon && addon->photoUrl)
        *photoUrl = QString::fromStdString(*addon->photoUrl);
    auto* image = new ImagePickerAndUploader({.initialUrl = *photoUrl,
                                              .folder = modifiers::addonImageFolder(productId),
                                              .maxHeight = 120,
                                              .allowCompression = false,
                                              .aspectRatio = 1},
                                             info);
    image->setObjectName(QStringLiteral("addonImage"));
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // the panel's width decides
    image->setMinimumWidth(0);
    QObject::connect(image, &ImagePickerAndUploader::uploaded, image, [photoUrl](const QString& url) { *photoUrl = url; });
    QObject::connect(image, &ImagePickerAndUploader::removed, image, [photoUrl] { photoUrl->reset(); });
    info->contentLayout()->addWidget(image);
    auto* title = new FormInput(
        {.name = QStringLiteral("addonTitle"), .label = said(&Addons::addonTitle), .maxInput = 100, .counter = true}, info);
    auto* description = new FormInput({.name = QStringLiteral("addonDescription"), .label = said(&Addons::addonDescription), .lines = 2,
                                       .maxInput = 200, .counter = true},
                                      info);
    info->contentLayout()->addWidget(title);
    info->contentLayout()->addWidget(description);
    frame.middle->addWidget(info);

    SelvoCard* terms = sectionCard(frame.root, icons::rounded("payments"), said(&Addons::priceAndQuantities));
    auto* price = new FormInput({.name = QStringLiteral("addonPrice"), .label = said(&Addons::addonPrice),
                                 .help = said(&Addons::priceWhenChosen), .suffix = currencySymbol, .price = true},
                                terms);
    terms->contentLayout()->addWidget(price);
    auto* quantities = new QHBoxLayout;
    auto* stock = new FormInput({.name = QStringLiteral("addonStock"), .label = said(&Addons::stock), .digits = true}, terms);
    auto* minimum = new FormInput({.name = QStringLiteral("addonMinimum"), .label = said(&Addons::minimum), .digits = true}, terms);
    auto* maximum = new FormInput({.name = QStringLiteral("addonMaximum"), .label = said(&Addons::maximum), .digits = true}, terms);
    for (FormInput* field : {stock, minimum, maximum})
        quantities->addWidget(field, 1, Qt::AlignTop);
    terms->contentLayout()->addLayout(quantities);
    frame.middle->addWidget(terms);
    frame.middle->addStretch();

    title->setText(addon ? QString::fromStdString(addon->title) : QString());
    description->setText(addon && addon->subtitle ? QString::fromStdString(*addon->subtitle) : QString());
    price->setText(modifiers::numberFieldText(addon ? addon->price : std::nullopt));
    stock->setText(modifiers::numberFieldText(addon ? addon->stock : std::nullopt));
    minimum->setText(modifiers::numberFieldText(addon ? addon->min : std::nullopt));
    maximum->setText(modifiers::numberFieldText(addon ? addon->max : std::nullopt));

    Route* route = openFormPanel(context, frame);
    focusLater(title->input());
    QObject::connect(frame.submit, &QPushButton::clicked, route, [=] {
        const modifiers::AddonFormInput input{title->text(), description->text(), price->text(),
                                              stock->text(), minimum->text(), maximum->text()};
        const auto check = [input](const modifiers::FormTexts& texts) { return modifiers::validateAddon(input, texts); };
        const modifiers::AddonFormMessages messages = check(formTexts(RootScope::translationsOf(frame.root)));
        using Messages = modifiers::AddonFormMessages;
        title->setMessage(messageOf(messages, &Messages::title, check));
        description->setMessage(messageOf(messages, &Messages::description, check));
        price->setMessage(messageOf(messages, &Messages::price, check));
        maximum->setMessage(messageOf(messages, &Messages::maximum, check));
        if (!messages.ok())
            return;
        if (fieldWorkRunning(frame.root)) {
            // The photo on its way first: the addon leaves with its address.
            frame.submit->setEnabled(false);
            afterFieldWork(frame.root, [submit = frame.submit](std::optional<QString> failure) {
                submit->setEnabled(true);
                if (!failure)
                    submit->click();
            });
            return;
        }
        route->close(std::any(modifiers::addonOf(input, *photoUrl)));
    });
    co_return co_await route->result<ProductAddon>();
}

}  // namespace selvo::ui
