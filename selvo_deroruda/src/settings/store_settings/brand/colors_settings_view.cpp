#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_rules.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/custom_label_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace selvo::ui::store_settings {

namespace {

struct ColorRow {
    DecorationColor color;
    const char* name;
    QString (*title)(const i18n::TranslationsSettingsViewColorsAr&);
    QString (*subtitle)(const i18n::TranslationsSettingsViewColorsAr&);
    const char* serverField;  // the field of the server's messages
};

const ColorRow kRows[] = {
    {DecorationColor::primary, "primary", [](const auto& t) { return t.primaryColor(); },
     [](const auto& t) { return t.usedInMainElementsButtonsAnd(); }, "primaryColor"},
    {DecorationColor::secondary, "secondary", [](const auto& t) { return t.secondaryColor(); },
     [](const auto& t) { return t.usedInSecondaryElementsAndImportant(); }, "secondaryColor"},
    {DecorationColor::primaryDark, "primaryDark", [](const auto& t) { return t.primaryColorDarkMode(); },
     [](const auto& t) { return t.usedInMainElementsInDark(); }, "primaryDarkColor"},
    {DecorationColor::secondaryDark, "secondaryDark", [](const auto& t) { return t.secondaryColorDarkMode(); },
     [](const auto& t) { return t.usedInSecondaryElementsInDark(); }, "secondaryDarkColor"},
};

// The colour dialog of one row: the hex field opens the picker; Save sends the
// whole decoration with the colour and its partner replaced.
void editColor(QWidget* context, StoreSettingsWriter* writer, const Store& store, const ColorRow& row)
{
    auto* fields = new QWidget;
    fields->setMinimumWidth(360);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    FieldRule hexRule = [](const QString& text) -> std::optional<Wording> {
        if (!text.isEmpty() && !decorationColorFromText(text))
            return Wording([](const i18n::Translations& in) { return in.settingsView().messages().invalidValue(); });
        return std::nullopt;
    };
    auto* field = new SettingsTextField({.name = QStringLiteral("colorField_") + QLatin1String(row.name),
                                         .label = [title = row.title](const i18n::Translations& t) { return title(t.settingsView().colors()); },
                                         .icon = icons::rounded("palette"),
                                         .rules = {fieldRules().required(), std::move(hexRule)},
                                         .checkWhileTyping = false},
                                        fields);
    field->setText(store.decoration ? colorText(decorationColorOf(*store.decoration, row.color)) : QStringLiteral("0"));
    const std::optional<ArgbColor> opened = decorationColorFromText(field->text());
    field->input()->setLayoutDirection(Qt::LeftToRight);
    pickColorOnClick(field, [](const QString& text) { return decorationColorFromText(text); },
                     [](qint64 value) { return colorText(ArgbColor(value)); });
    column->addWidget(field);

    FormDialog::Options options;
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [field] { return field->validate(); };
    const char* serverField = row.serverField;
    options.onErrors = [field, serverField](const std::optional<SelvoValidationException>& error) {
        const auto message = error ? error->getFieldMessage(serverField) : std::nullopt;
        field->setServerMessage(message ? std::optional(QString::fromStdString(*message)) : std::nullopt);
    };
    const DecorationColor which = row.color;
    options.onSubmit = submitWrite(
        writer,
        [field, which, opened = std::make_shared<std::optional<ArgbColor>>(opened)]() -> StoreSettingsWriter::Build {
            // The colour it opened with (shown or confirmed again in the picker) sends nothing.
            if (decorationColorFromText(field->text()) == *opened)
                return {};
            const ArgbColor color = decorationColorFromText(field->text()).value_or(0);
            return [which, color, opened](const Store& current) {
                // A teammate's new colour is told, not written over; the next save sends this one.
                const std::optional<ArgbColor> stored = decorationColorFromText(
                    current.decoration ? colorText(decorationColorOf(*current.decoration, which)) : QStringLiteral("0"));
                refuseChangedOnBoth(*opened, std::optional<ArgbColor>(color), stored);
                StoreUpdate update;
                update.decoration = decorationWith(current, which, color);
                return std::optional(update);
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("colorDialog"));
    QObject::connect(field, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

class ColorsSettingsView final : public SettingsPage {
public:
    ColorsSettingsView(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("colorsSettingsView"));
    }

protected:
    void build() override
    {
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        buildCard();
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }
    void retranslate() override
    {
        delete m_card;
        buildCard();
        render();
    }

private:
    void buildCard()
    {
        const auto& t = RootScope::translationsOf(this).settingsView().colors();
        const Theme& theme = RootScope::themeOf(this);
        setTitle(t.primaryColor());
        m_card = new SelvoCard(this);
        m_card->setObjectName(QStringLiteral("colorsCard"));
        m_card->contentLayout()->setContentsMargins(0, 4, 0, 4);
        m_card->contentLayout()->setSpacing(0);
        const auto addRow = [&](const ColorRow& row) {
            auto* box = new QWidget(m_card);
            box->setObjectName(QStringLiteral("colorRow_") + QLatin1String(row.name));
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(16, 10, 8, 10);
            line->setSpacing(16);
            auto* dot = new ColorDot(32, box);
            dot->setObjectName(QStringLiteral("colorDot_") + QLatin1String(row.name));
            m_dots.push_back({dot, row.color});
            line->addWidget(dot);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(2);
            lines->addWidget(settingsLabel(row.title(t), 15, 500, box));
            auto* subtitle = settingsLabel(row.subtitle(t), 12, 400, box);
            subtitle->setForegroundRole(QPalette::PlaceholderText);
            subtitle->setWordWrap(true);
            lines->addWidget(subtitle);
            line->addLayout(lines, 1);
            auto* edit = new QToolButton(box);
            edit->setObjectName(QStringLiteral("colorEdit_") + QLatin1String(row.name));
            edit->setAutoRaise(true);
            edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.primary, 20));
            edit->setIconSize(QSize(20, 20));
            edit->setFixedSize(36, 36);
            const ColorRow* rowPtr = &row;
            connect(edit, &QToolButton::clicked, this, [this, rowPtr] {
                if (const Store* store = m_writer->store())
                    editColor(this, m_writer, *store, *rowPtr);
            });
            line->addWidget(edit);
            m_card->contentLayout()->addWidget(box);
        };
        m_dots.clear();
        addRow(kRows[0]);
        m_card->contentLayout()->addWidget(settingsDivider(64, m_card));
        addRow(kRows[1]);
        m_card->contentLayout()->addWidget(settingsDivider(64, m_card));
        auto* heading = new QWidget(m_card);
        heading->setObjectName(QStringLiteral("colorsDarkHeading"));
        auto* headingRow = new QHBoxLayout(heading);
        headingRow->setContentsMargins(16, 10, 16, 10);
        headingRow->setSpacing(16);
        headingRow->addWidget(new GlyphView(icons::rounded("dark_mode"), theme.colors.onSurfaceVariant, 24, heading));
        auto* headingLines = new QVBoxLayout;
        headingLines->setSpacing(2);
        for (const QString& text : {t.darkModeColors(), t.customizeColorsInDarkMode()}) {
            QLabel* label = settingsLabel(text, text == t.darkModeColors() ? 14 : 12, 400, heading);
            label->setForegroundRole(QPalette::PlaceholderText);
            headingLines->addWidget(label);
        }
        headingRow->addLayout(headingLines, 1);
        m_card->contentLayout()->addWidget(heading);
        addRow(kRows[2]);
        m_card->contentLayout()->addWidget(settingsDivider(64, m_card));
        addRow(kRows[3]);
        content()->addWidget(m_card);
    }

    void render()
    {
        const Store* store = m_writer->store();
        setLoading(store == nullptr);
        if (!store)
            return;
        for (const auto& [dot, which] : m_dots)
            dot->setColor(store->decoration ? decorationColorOf(*store->decoration, which) : ArgbColor(0));
    }

    QString m_storeId;
    ReraviriStoresBloc* m_stores = nullptr;
    StoreSettingsWriter* m_writer = nullptr;
    SelvoCard* m_card = nullptr;
    std::vector<std::pair<ColorDot*, DecorationColor>> m_dots;
};

}  // namespace

QWidget* createColorsSettingsView(const QString& storeId, QWidget* parent)
{
    return new ColorsSettingsView(storeId, parent);
}

}  // namespace selvo::ui::store_settings
