#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/custom_label_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace selvo::ui::store_settings {

namespace {

Q_LOGGING_CATEGORY(lcCustomLabels, "selvo.ui.customLabels")


ReraviriStoresBloc* storesOf(QWidget* context)
{
    auto* scope = RootScope::of(context);
    return scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
}

// A dialog's writer lives on the window: a write the merchant confirmed, then
// closed by Escape while it waits its turn, still goes. It goes itself once
// `dialog` has gone and its writes have ended.
StoreSettingsWriter* dialogWriter(QWidget* context, QObject* dialog, ReraviriStoresBloc* stores)
{
    auto* writer = new StoreSettingsWriter(context->window(), stores, QString::fromStdString(stores->state().store->id));
    QObject::connect(dialog, &QObject::destroyed, writer, [writer] {
        if (writer->pending() == 0)
            writer->deleteLater();
        else
            QObject::connect(writer, &StoreSettingsWriter::settled, writer, &QObject::deleteLater);
    });
    return writer;
}

// The add and edit dialogs: "Label" and "Color"; `edited` set when editing.
void openLabelDialog(QWidget* context, std::optional<CustomOrderTag> edited)
{
    auto* stores = storesOf(context);
    if (!stores || !stores->state().store)
        return;
    const FieldRules rules = fieldRules();

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* name = new SettingsTextField({.name = QStringLiteral("labelNameField"),
                                        .label = [](const i18n::Translations& in) { return in.settingsView().customLabels().label(); },
                                        .icon = icons::rounded("label"),
                                        .rules = {rules.required(), rules.maxLength(100), rules.minLength(1)}},
                                       fields);
    name->setText(edited ? QString::fromStdString(edited->name) : QString());
    column->addWidget(name);
    FieldRule hexRule = [](const QString& text) -> std::optional<Wording> {
        if (!text.trimmed().isEmpty() && !colorFromText(text))
            return Wording([](const i18n::Translations& in) { return in.settingsView().messages().invalidValue(); });
        return std::nullopt;
    };
    auto* color = new SettingsTextField({.name = QStringLiteral("labelColorField"),
                                         .label = [](const i18n::Translations& in) { return in.settingsView().customLabels().color(); },
                                         .icon = icons::rounded("palette"),
                                         .rules = {rules.required(), std::move(hexRule)}},
                                        fields);
    color->setText(colorText(edited ? edited->color : kDefaultLabelColor));
    auto* swatch = new ColorDot(28, color->trailingBox());
    swatch->setObjectName(QStringLiteral("labelColorColorDot"));
    swatch->setColor(colorFromText(color->text()));
    color->trailingBox()->layout()->addWidget(swatch);
    color->trailingBox()->show();
    QObject::connect(color, &SettingsTextField::edited, swatch,
                     [swatch](const QString& text) { swatch->setColor(colorFromText(text)); });
    column->addWidget(color);

    // Clicking the colour text opens the picker at its colour.
    pickColorOnClick(
        color, [](const QString& text) { return std::optional<qint64>(colorFromText(text).value_or(kDefaultLabelColor)); },
        [](qint64 value) { return colorText(ArgbColor(value)); },
        [swatch = QPointer<ColorDot>(swatch)](qint64 value) {
            if (swatch)
                swatch->setColor(ArgbColor(value));
        });

    // What the fields were filled with: the label as the dialog opened on it,
    // then a copy heard while it is open in the fields left as filled. An
    // edit sends what differs from it.
    auto filled = std::make_shared<std::optional<CustomOrderTag>>(edited);
    if (edited)
        QObject::connect(stores, &ReraviriStoresBloc::stateChanged, fields, [filled, name, color, swatch](const ReraviriStoresState& state) {
            if (!state.store)
                return;
            const std::optional<LabelList> labels = labelsOf(*state.store);
            if (!labels)
                return;
            CustomOrderTag& shown = **filled;
            const auto heard = std::find_if(labels->begin(), labels->end(),
                                            [&shown](const CustomOrderTag& label) { return label.name == shown.name; });
            // Labels are told apart by their name: only the colour follows.
            if (heard == labels->end() || heard->color == shown.color
                || colorFromText(color->text()) != std::optional(ArgbColor(shown.color)))
                return;
            shown.color = heard->color;
            color->setText(colorText(ArgbColor(heard->color)));
            swatch->setColor(ArgbColor(heard->color));
        });
    auto* writer = dialogWriter(context, fields, stores);
    const WriteFeedback feedback =
        edited ? WriteFeedback{}
               : WriteFeedback{standardFeedback().loading, [](const i18n::Translations& in) {
                                   return in.settingsView().customLabels().updatedSuccessfully();
                               }};

    FormDialog::Options options;
    options.title = [editing = edited.has_value()](const i18n::Translations& in) {
        return editing ? in.settingsView().customLabels().editLabel() : in.settingsView().customLabels().addLabel();
    };
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [name, color] {
        const bool nameOk = name->validate();
        return color->validate() && nameOk;
    };
    options.onErrors = [name, color](const std::optional<SelvoValidationException>& error) {
        auto messageOf = [&error](const char* field) -> std::optional<QString> {
            if (!error)
                return std::nullopt;
            const auto message = error->getFieldMessage(field);
            return message ? std::optional(QString::fromStdString(*message)) : std::nullopt;
        };
        name->setServerMessage(messageOf("name"));
        color->setServerMessage(messageOf("color"));
    };
    QPointer<StoreSettingsWriter> guard(writer);
    options.onSubmit = [guard, feedback, filled, name, color]() -> QCoro::Task<std::any> {
        if (!guard)
            co_return std::any();
        const std::string label = name->text().toStdString();
        const ArgbColor value = colorFromText(color->text()).value_or(kDefaultLabelColor);
        auto task = guard->write(
            // A refusal leaves in `filled` the store's values of the fields it names.
            [filled, label, value](const Store& store) {
                return *filled ? editLabelWrite(store, **filled, label, value) : addLabelWrite(store, label, value);
            },
            feedback);
        // A refusal shows in the alert card, or over the window once the dialog closed.
        const bool sent = co_await std::move(task);
        if (!sent)
            throw std::runtime_error("the store's labels could not be written");
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(edited ? QStringLiteral("editLabelDialog") : QStringLiteral("addLabelDialog"));
    QObject::connect(name, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    QObject::connect(color, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

QToolButton* rowButton(const QString& name, const Glyph& glyph, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(glyph, color, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

class CustomLabelsView final : public SettingsPage {
public:
    CustomLabelsView(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("customLabelsSettingsView"));
    }

private:
    void retranslate() override
    {
        m_shown.reset();
        render();
    }

    void build() override
    {
        m_stores = storesOf(this);
        m_add = addAction(QStringLiteral("labelAdd"), icons::rounded("add"));
        connect(m_add, &QPushButton::clicked, this, [this] { showAddCustomTagDialog(this); });
        m_card = new SelvoCard(this);
        m_card->setObjectName(QStringLiteral("labelList"));
        m_card->contentLayout()->setContentsMargins(0, 4, 0, 4);
        content()->addWidget(m_card);
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }

    void render()
    {
        const Store* store = m_stores ? routeStore(m_stores->state(), m_storeId) : nullptr;
        setLoading(!store);
        if (!store)
            return;
        const auto& texts = RootScope::translationsOf(this);
        setTitle(texts.settingsView().customLabels().customOrderLabels());
        m_add->setText(texts.app().general().add());
        const LabelList labels = labelsOf(*store).value_or(LabelList{});
        if (m_shown == labels)
            return;
        m_shown = labels;
        retireLayoutItems(m_card->contentLayout());
        if (labels.empty()) {
            m_card->contentLayout()->addWidget(new SettingsEmptyState(icons::rounded("label_off"), texts.settingsView().customLabels().noLabelsYet(), {}, {},
                                                                      m_card));
            return;
        }
        const Theme& theme = RootScope::themeOf(this);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const CustomOrderTag label = labels[i];
            auto* row = new QWidget(m_card);
            row->setObjectName(QStringLiteral("labelRow-%1").arg(i));
            setFocusKey(row, QString::fromStdString(label.name));  // a deleted label's focus never goes to the next one
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(16, 6, 8, 6);
            line->setSpacing(16);
            auto* swatch = new ColorDot(16, row);
            swatch->setColor(label.color);
            line->addWidget(swatch);
            auto* name = settingsLabel(QString::fromStdString(label.name), 14, 500, row);
            name->setObjectName(QStringLiteral("labelName"));
            line->addWidget(name, 1);
            auto* edit = rowButton(QStringLiteral("labelEdit"), icons::rounded("edit"), theme.colors.primary, row);
            connect(edit, &QToolButton::clicked, this, [this, label] { showEditCustomTagDialog(this, label); });
            line->addWidget(edit);
            auto* remove = rowButton(QStringLiteral("labelDelete"), icons::rounded("delete"), theme.colors.error, row);
            connect(remove, &QToolButton::clicked, this, [this, label] { showDeleteCustomTagDialog(this, label); });
            line->addWidget(remove);
            m_card->contentLayout()->addWidget(row);
            m_card->contentLayout()->addWidget(settingsDivider(48, m_card));
        }
    }

    QString m_storeId;
    QPointer<ReraviriStoresBloc> m_stores;
    QPushButton* m_add = nullptr;
    SelvoCard* m_card = nullptr;
    std::optional<LabelList> m_shown;
};

}  // namespace

void showAddCustomTagDialog(QWidget* context)
{
    openLabelDialog(context, std::nullopt);
}

void showEditCustomTagDialog(QWidget* context, const CustomOrderTag& tag)
{
    openLabelDialog(context, tag);
}

void showDeleteCustomTagDialog(QWidget* context, const CustomOrderTag& tag)
{
    auto* stores = storesOf(context);
    if (!stores || !stores->state().store)
        return;
    const QString tagName = QString::fromStdString(tag.name);
    auto* message = settingsCaption([tagName](const i18n::Translations& t) { return t.g().deleteLabel() + u' ' + tagName + u'?'; },
                                    14, 400, nullptr, context);
    message->setObjectName(QStringLiteral("deleteLabelMessage"));
    message->setWordWrap(true);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("deleteLabelCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("deleteLabelConfirm"));
    confirm->setProperty("variant", QStringLiteral("text"));
    showWording(confirm, [](const i18n::Translations& t) { return t.g().deleteLabel(); }, context);
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::warning(), kitWording(&KitTexts::confirm), QColor::fromRgba(0xFFFF9800),
                                               QStringLiteral("dialogTitle")),
                                  message, {cancel, confirm});
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    auto* writer = dialogWriter(context, route, stores);
    const std::string name = tag.name;
    QPointer<QWidget> window(context->window());
    QObject::connect(confirm, &QPushButton::clicked, route, [route, writer, window, confirm, name] {
        // One delete at a time; the dialog closes once it is taken.
        confirm->setEnabled(false);
        [](QPointer<Route> route, QPointer<StoreSettingsWriter> writer, QPointer<QWidget> window,
           QPointer<QPushButton> confirm, std::string name) -> QCoro::Task<> {
            if (!writer)
                co_return;
            try {
                auto task = writer->write([name](const Store& store) { return deleteLabelWrite(store, name); });
                co_await std::move(task);
                if (route && !route->isCompleted())
                    route->dismiss();
            } catch (const std::exception& error) {
                qCCritical(lcCustomLabels).noquote() << QStringLiteral("Deleting the label failed: %1").arg(QString::fromUtf8(error.what()));
                // Still open: it stays for another try. Closed meanwhile: the
                // merchant took the label for deleted. Told either way.
                if (route && !route->isCompleted() && confirm)
                    confirm->setEnabled(true);
                if (window)
                    showWriteFailure(window, std::current_exception());
            }
        }(route, writer, window, confirm, name);
    });
}

QWidget* createCustomLabelsSettingsView(const QString& storeId, QWidget* parent)
{
    return new CustomLabelsView(storeId, parent);
}

}  // namespace selvo::ui::store_settings
