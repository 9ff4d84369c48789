#include "selvo_deroruda/src/catalogue/products/embed_code_dialog.h"

#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/products_dialog_frame.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The snippet box: monospace text on the highest container colour.
class EmbedSnippet final : public QLabel {
public:
    EmbedSnippet()
    {
        setObjectName(QStringLiteral("embedSnippet"));
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setTextFormat(Qt::PlainText);
        setMargin(12);
        // Code reads left to right in every language.
        setLayoutDirection(Qt::LeftToRight);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(14);
        setFont(font);
        setWordWrap(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 8), RootScope::themeOf(this).colors.surfaceContainerHighest);
        p.end();
        QLabel::paintEvent(event);
    }
};

class EmbedCodeSetupDialog final : public ProductsDialogCard {
public:
    EmbedCodeSetupDialog(QString storeId, QString productId)
        : m_storeId(std::move(storeId)), m_productId(std::move(productId))
    {
        setObjectName(QStringLiteral("embedCodeDialog"));
    }

    // One of the dialog's texts, read again when the language changes while it is open.
    using Texts = std::decay_t<decltype(std::declval<const i18n::Translations&>().productsView().embedCode())>;
    [[nodiscard]] static Wording text(const QString& (Texts::*read)() const)
    {
        return sectionText([](const i18n::Translations& now) -> const Texts& { return now.productsView().embedCode(); }, read);
    }

    void build()
    {
        const Theme& theme = RootScope::themeOf(this);
        setMaximumWidth(600);
        setMinimumWidth(std::min(600, 560));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 20);
        column->setSpacing(14);

        auto* titleRow = new QHBoxLayout;
        auto* title = new QLabel;
        showWording(title, text(&Texts::embedCodeConfiguration), this);
        title->setObjectName(QStringLiteral("embedTitle"));
        title->setWordWrap(true);
        title->setFont(theme.text.titleLarge.font());
        titleRow->addWidget(title, 1);
        auto* close = new QToolButton;
        close->setObjectName(QStringLiteral("embedClose"));
        close->setAutoRaise(true);
        close->setIcon(glyphIcon(icons::close(), theme.colors.onSurfaceVariant, 20));
        titleRow->addWidget(close);
        column->addLayout(titleRow);
        connect(close, &QToolButton::clicked, this, [this] { dismiss(); });

        auto* options = new QHBoxLayout;
        options->setSpacing(12);
        const auto field = [&](Wording label, QWidget* input) {
            auto* box = new QVBoxLayout;
            box->setSpacing(4);
            auto* caption = new QLabel;
            showWording(caption, std::move(label), this);
            caption->setFont(theme.text.labelMedium.font());
            box->addWidget(caption);
            box->addWidget(input);
            options->addLayout(box, 1);
        };
        m_theme = new QComboBox;
        m_theme->setObjectName(QStringLiteral("embedTheme"));
        m_theme->addItems({QStringLiteral("light"), QStringLiteral("dark")});
        field(text(&Texts::theme), m_theme);
        m_width = new QLineEdit(m_options.width);
        m_width->setObjectName(QStringLiteral("embedWidth"));
        m_width->setPlaceholderText(QStringLiteral("100%"));
        field(text(&Texts::width), m_width);
        m_height = new QLineEdit(m_options.height);
        m_height->setObjectName(QStringLiteral("embedHeight"));
        m_height->setPlaceholderText(QStringLiteral("700px"));
        field(text(&Texts::height), m_height);
        column->addLayout(options);
        m_hint = new QLabel;
        showWording(m_hint, [](const i18n::Translations& now) { return now.productsView().listScreen().invalidSize(); }, this);
        m_hint->setObjectName(QStringLiteral("embedInvalidHint"));
        m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        m_hint->setWordWrap(true);
        column->addWidget(m_hint);
        connect(m_theme, &QComboBox::currentTextChanged, this, [this](const QString& text) {
            if (text.isEmpty())
                return;
            m_options.theme = text;
            render();
        });
        connect(m_width, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_options.width = text;
            render();
        });
        connect(m_height, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_options.height = text;
            render();
        });

        auto* segments = new QHBoxLayout;
        segments->setSpacing(0);
        auto* group = new QButtonGroup(this);
        const auto segment = [&](const char* name, Wording label, const Glyph& icon, bool javaScript) {
            auto* button = new QPushButton(glyphIcon(icon, theme.colors.primary, 18), QString());
            showWording(button, std::move(label), this);
            button->setObjectName(QString::fromLatin1(name));
            button->setCheckable(true);
            button->setChecked(javaScript == m_options.javaScript);
            button->setProperty("variant", button->isChecked() ? QStringLiteral("tonal") : QStringLiteral("outlined"));
            group->addButton(button);
            segments->addWidget(button);
            connect(button, &QPushButton::toggled, this, [this, button, javaScript](bool on) {
                // The chosen segment is filled.
                button->setProperty("variant", on ? QStringLiteral("tonal") : QStringLiteral("outlined"));
                button->style()->unpolish(button);
                button->style()->polish(button);
                if (!on)
                    return;
                m_options.javaScript = javaScript;
                render();
            });
        };
        segment("embedHtml", text(&Texts::html), icons::rounded("html"), false);
        segment("embedJavaScript", text(&Texts::javaScript), icons::rounded("javascript"), true);
        segments->addStretch();
        column->addLayout(segments);

        m_snippet = new EmbedSnippet;
        // Code keeps its lines: a narrow window scrolls them sideways.
        m_snippetScroll = new QScrollArea;
        m_snippetScroll->setObjectName(QStringLiteral("embedSnippetScroll"));
        m_snippetScroll->setFrameShape(QFrame::NoFrame);
        m_snippetScroll->setWidgetResizable(true);
        m_snippetScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_snippetScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_snippetScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_snippetScroll->setWidget(m_snippet);
        column->addWidget(m_snippetScroll);

        auto* actions = new QHBoxLayout;
        actions->addStretch();
        m_copy = new QPushButton(glyphIcon(icons::copy(), theme.colors.onPrimary, 18), QString());
        showWording(m_copy, text(&Texts::copyCode), this);
        m_copy->setObjectName(QStringLiteral("embedCopyCode"));
        m_copy->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(m_copy);
        column->addLayout(actions);
        connect(m_copy, &QPushButton::clicked, this, [this] { copyCode(); });
        // The store may still be on its way to the holder (a link, a store switch).
        if (RootScope* scope = RootScope::of(this))
            if (ReraviriStoresBloc* stores = scope->holder<ReraviriStoresBloc>())
                connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }

private:
    // The list's store as the holder has it now, never another current one.
    [[nodiscard]] std::optional<Store> store() const
    {
        RootScope* scope = RootScope::of(this);
        ReraviriStoresBloc* stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
        if (!stores)
            return std::nullopt;
        const ReraviriStoresState& state = stores->state();
        if (state.store && state.store->id == m_storeId.toStdString())
            return state.store;
        const Store* listed = state.storeById(m_storeId.toStdString());
        return listed ? std::optional<Store>(*listed) : std::nullopt;
    }

    [[nodiscard]] QString code() const
    {
        const std::optional<Store> current = store();
        const QString script = products_list::embedScriptUrl(current ? current->slug : std::string());
        return m_options.javaScript ? products_list::embedJsCode(m_productId, script, m_options)
                                    : products_list::embedHtmlCode(m_productId, script, m_options);
    }

    void render()
    {
        const bool valid = products_list::embedOptionsValid(m_options);
        m_hint->setVisible(!valid);
        m_snippet->setText(code());
        // As high as the code, with room below it for the bar that scrolls it.
        m_snippetScroll->setFixedHeight(m_snippet->sizeHint().height() +
                                        m_snippetScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        m_copy->setEnabled(valid && store().has_value());
        if (Route* route = Route::of(this))
            route->relayout();
    }

    void copyCode()
    {
        if (!products_list::embedOptionsValid(m_options) || !store())
            return;
        QGuiApplication::clipboard()->setText(code());
        QWidget* context = window();
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.productsView().embedCode().codeCopiedToClipboard();
        });
        dismiss();
    }

    void dismiss()
    {
        if (Route* route = Route::of(this))
            route->dismiss();
    }

    QString m_storeId;
    QString m_productId;
    products_list::EmbedOptions m_options;
    QComboBox* m_theme = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLabel* m_hint = nullptr;
    EmbedSnippet* m_snippet = nullptr;
    QScrollArea* m_snippetScroll = nullptr;
    QPushButton* m_copy = nullptr;
};

}  // namespace

Route* showEmbedCodeSetupDialog(QWidget* context, const QString& storeId, const QString& productId)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        return nullptr;
    auto* dialog = new EmbedCodeSetupDialog(storeId, productId);
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->open(host);
    dialog->build();
    return route;
}

}  // namespace selvo::ui
