#include "selvo_deroruda/src/integrations/dialogs/meta_business_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/web_auth_session.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_pixel_dialog_content.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_sign_in.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <set>

namespace selvo::ui::integrations {

namespace {

Q_LOGGING_CATEGORY(lcMetaSignIn, "selvo.integrations.meta")

const QColor kFacebookBlue = QColor(0x18, 0x77, 0xF2);
const QColor kConnectedGreen = QColor(0x2E, 0x7D, 0x32);
constexpr std::chrono::seconds kResultTimeout{30};

const auto& metaTexts(const QObject* view)
{
    return RootScope::translationsOf(view).app().integrations().metaPixel();
}

// A column that asks for `width` where the window has room and narrows with a narrow one.
class SelectPixelsColumn final : public QWidget {
public:
    explicit SelectPixelsColumn(int width) : m_width(width) {}
    [[nodiscard]] QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }

private:
    int m_width;
};

QLabel* plainText(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The card's texts, read again on a language switch.
template <typename Section>
Wording cardText(const QString& (Section::*text)() const)
{
    return [text](const i18n::Translations& t) {
        return (t.app().integrations().metaPixel().facebookIntegrationCard().*text)();
    };
}

QWidget* benefitRow(const Glyph& glyph, const Wording& text, const QWidget* textsFrom)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new GlyphView(glyph, kFacebookBlue, 18));
    QLabel* label = plainText(QString());
    showWording(label, text, textsFrom);
    layout->addWidget(label, 1);
    return row;
}

QString failureText(const std::exception& failure, const QString& nonce)
{
    return withoutSecret(QString::fromUtf8(failure.what()), nonce);
}

}  // namespace

MetaBusinessCard::MetaBusinessCard(MetaPixelDialogContent* form, IntegrationsCallsRef calls)
    : QFrame(form), m_form(form), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("metaBusinessCard"));
    setAttribute(Qt::WA_StyledBackground);
    using Card = std::remove_cvref_t<decltype(metaTexts(form).facebookIntegrationCard())>;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    m_badge = new QLabel;
    m_badge->setObjectName(QStringLiteral("metaBusinessBadge"));
    m_badge->setFixedSize(40, 40);
    m_badge->setAlignment(Qt::AlignCenter);
    top->addWidget(m_badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = plainText(QStringLiteral("Meta Business"));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    titles->addWidget(title);
    m_subtitle = plainText(QString());
    m_subtitle->setObjectName(QStringLiteral("metaBusinessSubtitle"));
    titles->addWidget(m_subtitle);
    top->addLayout(titles, 1);
    m_connectedPill = new QWidget;
    m_connectedPill->setObjectName(QStringLiteral("metaBusinessConnected"));
    m_connectedPill->setAttribute(Qt::WA_StyledBackground);
    m_connectedPill->setStyleSheet(QStringLiteral("#metaBusinessConnected { background: #E8F5E9; border-radius: 10px; }"));
    auto* pill = new QHBoxLayout(m_connectedPill);
    pill->setContentsMargins(8, 2, 8, 2);
    pill->setSpacing(4);
    auto* dot = new QLabel;
    dot->setFixedSize(6, 6);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(kConnectedGreen.name()));
    pill->addWidget(dot);
    auto* connected = plainText(QString());
    showWording(connected, cardText(&Card::connected), form);
    connected->setWordWrap(false);
    connected->setStyleSheet(QStringLiteral("color: %1;").arg(kConnectedGreen.name()));
    pill->addWidget(connected);
    top->addWidget(m_connectedPill, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 30);"));
    column->addWidget(divider);
    column->addWidget(benefitRow(icons::rounded("auto_awesome"), cardText(&Card::fetchAllPixelsAutomatically), form));
    column->addWidget(benefitRow(icons::rounded("key"), cardText(&Card::addCapiKeyForEachPixel), form));
    column->addWidget(benefitRow(icons::rounded("sync"), cardText(&Card::refreshDataWithOneTap), form));

    m_connect = new QPushButton;
    m_connect->setObjectName(QStringLiteral("metaBusinessConnect"));
    m_connect->setCursor(Qt::PointingHandCursor);
    m_connect->setIconSize(QSize(18, 18));
    m_connect->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; }"
                       "QPushButton:disabled { background: %2; color: white; }")
            .arg(kFacebookBlue.name(), kFacebookBlue.lighter(130).name()));
    connect(m_connect, &QPushButton::clicked, this, [this] {
        if (!m_connecting)
            connectWithFacebook();
    });
    column->addWidget(m_connect);
    render();
}

void MetaBusinessCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange)
        render();
}

void MetaBusinessCard::render()
{
    const auto& t = metaTexts(this).facebookIntegrationCard();
    const auto& stored = m_form->integration();
    const bool connected = m_form->grant().has_value() || (stored && stored->oauth2.has_value());
    const QColor accent = connected ? kConnectedGreen : kFacebookBlue;
    setStyleSheet(QStringLiteral("#metaBusinessCard { background: rgba(%1, %2, %3, 20); border: 1px solid rgba(%1, %2, %3, 90);"
                                 " border-radius: 12px; }")
                      .arg(accent.red())
                      .arg(accent.green())
                      .arg(accent.blue()));
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; font-weight: 700; font-size: 20px;")
                               .arg(accent.name()));
    if (connected)
        m_badge->setPixmap(glyphIcon(icons::check(), Qt::white, 24).pixmap(24, 24));
    else {
        m_badge->setPixmap(QPixmap());
        m_badge->setText(QStringLiteral("f"));
    }
    m_subtitle->setText(connected ? t.adAccountConnected() : t.connectYourAccountToFetchPixels());
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;")
                                  .arg(connected ? QColor(0x1B, 0x5E, 0x20).name()
                                                 : RootScope::themeOf(this).colors.onSurfaceVariant.name()));
    m_connectedPill->setVisible(connected);
    m_connect->setEnabled(!m_connecting);
    m_connect->setText(m_connecting ? t.connecting() : t.connectAdAccount());
    m_connect->setIcon(m_connecting ? QIcon() : glyphIcon(icons::rounded("link"), Qt::white, 18));
}

void MetaBusinessCard::setConnecting(bool connecting)
{
    m_connecting = connecting;
    render();
}

QCoro::Task<> MetaBusinessCard::connectWithFacebook()
{
    QPointer<MetaBusinessCard> guard(this);
    const Wording couldNot = [](const i18n::Translations& t) {
        return t.app().integrations().metaPixel().oauth().couldNotConnectToFacebook();
    };
    setConnecting(true);
    QString nonce;
    try {
        const QString base = m_calls->apiBaseUrl();
        const QUrl start = metaSignInStartUrl(base, m_form->storeId());
        // Named values only into a co_await: GCC destroys temporaries there twice.
        const QString scheme = QStringLiteral("selvo");
        auto signingIn = WebAuthSession::of(this)->authenticate(this, start, scheme);
        const QUrl callback = co_await std::move(signingIn);
        if (!guard)
            co_return;
        const MetaSignInCallback reached = readMetaSignInCallback(callback);
        if (!reached.error.isEmpty()) {
            handleError(reached.error);
            co_return;
        }
        if (reached.nonce.isEmpty()) {
            setConnecting(false);
            showErrorSnackBar(this, couldNot);
            co_return;
        }
        nonce = reached.nonce;
        const QUrl result = metaSignInResultUrl(base, nonce);
        // The nonce is the only credential: https only (or http to this machine), the kit's rule for images.
        if (!isFetchableImageUrl(result))
            throw std::runtime_error("The API address is not https");
        const std::chrono::milliseconds timeout = kResultTimeout;
        auto asking = plainGet(result, timeout);
        const PlainAnswer answer = co_await std::move(asking);
        if (!guard)
            co_return;
        if (answer.status != 200)
            throw std::runtime_error("Exception: mobile-result HTTP " + std::to_string(answer.status));
        const MetaSignInAnswer read = readMetaSignInAnswer(answer.body);
        if (read.error) {
            handleError(*read.error);
            co_return;
        }
        handleSuccess(read);
    } catch (const WebAuthCanceled&) {
        // The merchant closed the window.
        if (guard)
            setConnecting(false);
    } catch (const std::exception& failure) {
        const QString text = failureText(failure, nonce);
        qCWarning(lcMetaSignIn).noquote() << "Facebook Marketing OAuth (native)" << text;
        if (!guard)
            co_return;
        setConnecting(false);
        // The failure's own text is for the log.
        showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
            return t.g().labelled(t.app().integrations().metaPixel().oauth().couldNotConnectToFacebook(), why.in(t));
        });
    }
}

void MetaBusinessCard::handleSuccess(const MetaSignInAnswer& answer)
{
    qCInfo(lcMetaSignIn) << "📘 Facebook Marketing OAuth Success received";
    qCInfo(lcMetaSignIn).noquote() << "📘 Message keys: " + answer.keys.join(QStringLiteral(", "));
    m_connecting = false;
    if (answer.oauth2) {
        qCInfo(lcMetaSignIn) << "📘 OAuth2 data received, has accessToken:" << !answer.oauth2->accessToken.empty();
        m_form->setGrant(*answer.oauth2);
    }
    if (answer.pixels) {
        m_fetched = *answer.pixels;
        qCInfo(lcMetaSignIn).noquote() << "📘 Fetched" << m_fetched.size() << "pixels";
        for (const QJsonObject& entry : m_fetched)
            qCInfo(lcMetaSignIn).noquote() << "📘 Pixel:" << entry.value(QStringLiteral("id")).toString() << "-"
                                           << entry.value(QStringLiteral("name")).toString()
                                           << "- hasToken:" << entry.contains(QStringLiteral("pixelAccessToken"));
    }
    render();
    if (!m_fetched.empty())
        showSelectMetaPixelsDialog(m_form, m_fetched);
    else
        showInfoSnackBar(this, [](const i18n::Translations& t) {
            return t.app().integrations().metaPixel().oauth().noPixelsWereFoundInYour();
        });
}

void MetaBusinessCard::handleError(const QString& error)
{
    setConnecting(false);
    if (error.isEmpty())
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().integrations().metaPixel().oauth().couldNotConnectToFacebook();
        });
    else
        showErrorSnackBar(this, error);
}

Route* showSelectMetaPixelsDialog(MetaPixelDialogContent* form, std::vector<QJsonObject> fetched)
{
    const auto dialogOf = [](const i18n::Translations& t) -> const auto& {
        return t.app().integrations().metaPixel().selectPixelsDialog();
    };
    const Theme& theme = RootScope::themeOf(form);

    auto* title = plainText(QString());
    showWording(title, [dialogOf](const i18n::Translations& t) { return dialogOf(t).selectPixels(); }, form);
    title->setObjectName(QStringLiteral("selectPixelsTitle"));
    title->setFont(theme.text.headlineSmall.font());

    auto* content = new SelectPixelsColumn(400);
    content->setObjectName(QStringLiteral("selectPixelsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* found = plainText(QString());
    showWording(found, [dialogOf, count = int(fetched.size())](const i18n::Translations& t) {
        return dialogOf(t).foundPixelInYourAdAccount(count);
    }, form);
    found->setObjectName(QStringLiteral("selectPixelsFound"));
    column->addWidget(found);
    auto* note = new QFrame;
    note->setObjectName(QStringLiteral("selectPixelsNote"));
    note->setStyleSheet(QStringLiteral("#selectPixelsNote { background: #E8F5E9; border-radius: 8px; }"));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 8, 12, 8);
    noteRow->addWidget(new GlyphView(icons::rounded("key"), kConnectedGreen, 18));
    auto* noteText = plainText(QString());
    showWording(noteText, [dialogOf](const i18n::Translations& t) { return dialogOf(t).capiKeyWillBeAddedAutomatically(); },
                form);
    noteRow->addWidget(noteText, 1);
    column->addWidget(note);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(300);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    scroll->setWidget(list);
    column->addWidget(scroll);

    std::set<std::string> listed;
    for (const PixelFormEntry& pixel : form->values().pixels)
        listed.insert(pixel.id);

    auto* cancel = new QPushButton;
    showWording(cancel, [](const i18n::Translations& t) { return t.app().general().cancel(); }, form);
    cancel->setObjectName(QStringLiteral("selectPixelsCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* add = new QPushButton;
    add->setObjectName(QStringLiteral("selectPixelsAdd"));
    add->setProperty("variant", QStringLiteral("filled"));

    // The ticked ids in ticking order, shared by the rows and the Add button.
    auto chosen = std::make_shared<std::vector<QString>>();
    auto boxes = std::make_shared<std::vector<std::pair<QString, QPointer<QCheckBox>>>>();
    auto refresh = [add, chosen, boxes, dialogOf] {
        const auto& d = dialogOf(RootScope::translationsOf(add));
        add->setText(d.add(int(chosen->size())));
        add->setEnabled(!chosen->empty());
        add->setToolTip(chosen->empty() ? d.tickAPixelToAdd() : QString());
        for (auto& [id, box] : *boxes) {
            if (!box || !box->isEnabled())
                continue;
            const QSignalBlocker quiet(box.data());
            box->setChecked(std::find(chosen->begin(), chosen->end(), id) != chosen->end());
        }
    };
    onLanguageChange(add, refresh);
    const auto unnamed = [](const i18n::Translations& t) { return t.app().integrations().metaPixel().unnamedPixel(); };
    for (const QJsonObject& entry : fetched) {
        const QString id = entry.value(QStringLiteral("id")).toString();
        const QJsonValue name = entry.value(QStringLiteral("name"));
        const QString account = entry.value(QStringLiteral("adAccountName")).toString();
        const bool already = listed.count(id.toStdString()) > 0;
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("selectPixelsRow_") + id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("selectPixelsCheck"));
        box->setChecked(already);
        box->setEnabled(!already);
        line->addWidget(box, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* titleLine = new QHBoxLayout;
        titleLine->setSpacing(4);
        auto* rowTitle = plainText(QString());
        if (name.isString())
            rowTitle->setText(name.toString());
        else
            showWording(rowTitle, unnamed, form);
        rowTitle->setWordWrap(false);
        rowTitle->setObjectName(QStringLiteral("selectPixelsRowTitle"));
        titleLine->addWidget(rowTitle);
        if (entry.contains(QStringLiteral("pixelAccessToken")))
            titleLine->addWidget(new GlyphView(icons::rounded("key"), kConnectedGreen, 14));
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        auto* subtitle = plainText(QString());
        showWording(subtitle, [dialogOf, already, id, account](const i18n::Translations& t) {
            return already ? dialogOf(t).alreadyAdded(account) : dialogOf(t).id(id, account);
        }, form);
        subtitle->setObjectName(QStringLiteral("selectPixelsRowSubtitle"));
        subtitle->setWordWrap(false);
        subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        rows->addWidget(row);
        boxes->emplace_back(id, box);
        QObject::connect(box, &QCheckBox::toggled, add, [chosen, refresh, id](bool on) {
            std::erase(*chosen, id);
            if (on)
                chosen->push_back(id);
            refresh();
        });
    }
    refresh();
    scroll->setFixedHeight(std::min(300, list->sizeHint().height()));

    Route* route = showIconDialog(form, title, content, QList<QWidget*>{cancel, add});
    route->setObjectName(QStringLiteral("selectPixelsDialog"));
    QPointer<MetaPixelDialogContent> target(form);
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->requestDismiss(); });
    askBeforeLeavingEdits(content, [chosen] { return !chosen->empty(); });
    QObject::connect(add, &QPushButton::clicked, route, [route, target, chosen, fetched, unnamed] {
        if (route->isCompleted() || chosen->empty() || !target)
            return;
        const int count = int(chosen->size());
        target->appendPixels(chosenMetaPixels(fetched, *chosen, unnamed(RootScope::translationsOf(target))));
        route->close(true);
        showSuccessSnackBar(target, [count](const i18n::Translations& t) {
            return t.app().integrations().metaPixel().selectPixelsDialog().addedPixelWithCapiKeys(count);
        });
    });
    return route;
}

}  // namespace selvo::ui::integrations
