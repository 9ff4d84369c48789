#include "selvo_deroruda/src/settings/store_settings/custom_status_editor.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/custom_status_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/form_panel.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace selvo::ui::store_settings {

namespace {

QString wireText(auto value)
{
    const auto wire = wireString(value);
    return QString::fromUtf8(wire.data(), qsizetype(wire.size()));
}

// A labelled drop-down: "No link", then the values by their wire texts.
template <class E>
QComboBox* linkBox(const QString& name, const QString& noLink, std::optional<E> start, std::function<void(std::optional<E>)> chosen,
                   QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumHeight(40);
    box->addItem(noLink, -1);
    for (E value : enumValues<E>())
        box->addItem(wireText(value), int(value));
    box->setCurrentIndex(start ? box->findData(int(*start)) : 0);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, chosen = std::move(chosen)](int) {
        const int data = box->currentData().toInt();
        chosen(data < 0 ? std::nullopt : std::optional<E>(E(data)));
    });
    return box;
}

using Statuses = i18n::TranslationsSettingsViewCustomOrderStatusesAr;
using Status = i18n::TranslationsSettingsViewCustomStatusAr;

// A text of the statuses' sections, read again in each language.
Wording statusesText(const QString& (Statuses::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const Statuses& { return t.settingsView().customOrderStatuses(); },
                       text);
}
Wording statusText(const QString& (Status::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const Status& { return t.settingsView().customStatus(); }, text);
}

// The chips of the statuses suggested after the edited one; follows the store.
class NextEditor final : public QWidget {
public:
    NextEditor(QWidget* context, StoreSettingsWriter* writer, std::optional<CustomStatusMapping> seed,
               std::shared_ptr<StatusInputs> inputs, QWidget* parent)
        : QWidget(parent), m_writer(writer), m_seed(std::move(seed)), m_inputs(std::move(inputs))
    {
        setObjectName(QStringLiteral("statusNextEditor"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(settingsCaption(statusesText(&Statuses::suggestedNextStatuses), 14, 700, this, context));
        auto* help = settingsCaption(statusesText(&Statuses::tapStatusesThatShouldAppearAs), 12, 400, this, context);
        help->setWordWrap(true);
        QPalette muted = help->palette();
        muted.setColor(QPalette::WindowText, RootScope::themeOf(context).colors.onSurfaceVariant);
        help->setPalette(muted);
        column->addWidget(help);
        m_chips = new QWidget(this);
        new FlowLayout(m_chips, 6, 6);
        column->addWidget(m_chips);
        if (auto* stores = writer->stores())
            connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }

    // The chips show the inputs' suggestions again (changed from outside).
    void showChosen()
    {
        for (auto* chip : m_chips->findChildren<OptionChip*>(Qt::FindDirectChildrenOnly)) {
            const std::string ref = chip->objectName().mid(int(std::strlen("nextChip-"))).toStdString();
            chip->setChecked(std::find(m_inputs->next.begin(), m_inputs->next.end(), ref) != m_inputs->next.end());
        }
    }

private:
    void render()
    {
        const Store* store = m_writer ? m_writer->store() : nullptr;
        const StatusList candidates = nextCandidates(store ? statusesOf(*store) : StatusList{}, m_seed);
        setVisible(!candidates.empty());
        if (candidates == m_shown)
            return;
        m_shown = candidates;
        for (auto* old : m_chips->findChildren<OptionChip*>(Qt::FindDirectChildrenOnly))
            delete old;
        for (const CustomStatusMapping& candidate : candidates) {
            const std::string ref = workflowRef(candidate);
            auto* chip = new OptionChip(QString::fromStdString(candidate.name), m_chips);
            chip->setObjectName(QStringLiteral("nextChip-") + QString::fromStdString(ref));
            chip->setChecked(std::find(m_inputs->next.begin(), m_inputs->next.end(), ref) != m_inputs->next.end());
            connect(chip, &QAbstractButton::clicked, this, [this, chip, ref] {
                m_inputs->next = toggledNext(m_inputs->next, ref);
                chip->setChecked(std::find(m_inputs->next.begin(), m_inputs->next.end(), ref) != m_inputs->next.end());
                chip->updateGeometry();
            });
            m_chips->layout()->addWidget(chip);
        }
    }

    QPointer<StoreSettingsWriter> m_writer;
    std::optional<CustomStatusMapping> m_seed;
    std::shared_ptr<StatusInputs> m_inputs;
    QWidget* m_chips;
    std::optional<StatusList> m_shown;
};

}  // namespace

void openStatusEditor(QWidget* context, StoreSettingsWriter* writer, std::optional<int> position,
                      std::optional<CustomStatusMapping> seed)
{
    const auto& t = RootScope::translationsOf(context).settingsView();
    const auto& s = t.customOrderStatuses();
    const CustomStatusMapping start = seed.value_or(CustomStatusMapping{});
    auto inputs = std::make_shared<StatusInputs>(StatusInputs{
        .name = QString::fromStdString(start.name),
        .code = QString::fromStdString(start.code.value_or("")),
        .color = start.color,
        .enabled = start.enabled,
        .status = start.status,
        .deliveryStatus = start.deliveryStatus,
        .paymentStatus = start.paymentStatus,
        .next = {start.next.begin(), start.next.end()},
    });

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* name = new SettingsTextField({.name = QStringLiteral("statusNameField"),
                                        .label = statusesText(&Statuses::customStatusName),
                                        .hint = statusesText(&Statuses::eGNoResponseToPhone),
                                        .rules = {fieldRules().required()}},
                                       fields);
    name->setText(inputs->name);
    column->addWidget(name);
    auto* code = new SettingsTextField(
        {.name = QStringLiteral("statusCodeField"),
         .label = statusesText(&Statuses::codeOptional),
         .hint = statusesText(&Statuses::eGNoResponse)},
        fields);
    code->setText(inputs->code);
    column->addWidget(code);

    auto* enabledRow = new QHBoxLayout;
    enabledRow->addWidget(settingsCaption(statusesText(&Statuses::enabled), 14, 500, fields, context), 1);
    auto* enabled = new ToggleSwitch(fields);
    enabled->setObjectName(QStringLiteral("statusEnabledField"));
    enabled->setChecked(inputs->enabled);
    QObject::connect(enabled, &QAbstractButton::toggled, fields, [inputs](bool on) { inputs->enabled = on; });
    enabledRow->addWidget(enabled);
    column->addLayout(enabledRow);

    auto* colorRow = new QHBoxLayout;
    auto* dot = new ColorDot(24, fields);
    dot->setObjectName(QStringLiteral("statusColorDot"));
    dot->setColor(inputs->color);
    colorRow->addWidget(dot);
    colorRow->addWidget(settingsCaption(statusText(&Status::statusColorOptional), 14, 500, fields, context), 1);
    auto* choose = new QPushButton(fields);
    showWording(choose, statusText(&Status::choose), context);
    choose->setObjectName(QStringLiteral("statusColorChoose"));
    choose->setProperty("variant", QStringLiteral("text"));
    QPointer<ColorDot> dotGuard(dot);
    QObject::connect(choose, &QPushButton::clicked, fields, [fields, inputs, dotGuard] {
        [](QPointer<QWidget> fields, std::shared_ptr<StatusInputs> inputs, QPointer<ColorDot> dot) -> QCoro::Task<> {
            const QColor from = inputs->color ? QColor::fromRgba(QRgb(quint32(*inputs->color)))
                                              : RootScope::themeOf(fields).colors.primary;
            auto task = showColorPicker(fields, from);
            const std::optional<QColor> picked = co_await std::move(task);
            // A status without a colour takes the one it opened on; one kept as it was stays.
            if (!fields || (!picked && inputs->color))
                co_return;
            inputs->color = ArgbColor(picked.value_or(from).rgba());
            if (dot)
                dot->setColor(inputs->color);
        }(fields, inputs, dotGuard);
    });
    colorRow->addWidget(choose);
    column->addLayout(colorRow);

    column->addWidget(settingsCaption(statusesText(&Statuses::linkToSystemStatuses), 14, 700, fields, context));
    auto addBox = [&](const Wording& label, QComboBox* box) {
        column->addWidget(settingsCaption(label, 13, 500, fields, context));
        column->addWidget(box);
    };
    QComboBox* orderLink = linkBox<OrderStatus>(QStringLiteral("statusOrderLink"), s.noLink(), inputs->status,
                                                [inputs](auto v) { inputs->status = v; }, fields);
    addBox(statusesText(&Statuses::orderStatus), orderLink);
    QComboBox* deliveryLink = linkBox<DeliveryStatus>(QStringLiteral("statusDeliveryLink"), s.noLink(), inputs->deliveryStatus,
                                                      [inputs](auto v) { inputs->deliveryStatus = v; }, fields);
    addBox(statusesText(&Statuses::deliveryStatus), deliveryLink);
    QComboBox* paymentLink = linkBox<PaymentStatus>(QStringLiteral("statusPaymentLink"), s.noLink(), inputs->paymentStatus,
                                                    [inputs](auto v) { inputs->paymentStatus = v; }, fields);
    addBox(statusesText(&Statuses::paymentStatus), paymentLink);
    auto* nextEditor = new NextEditor(context, writer, seed, inputs, fields);
    column->addWidget(nextEditor);

    // What the inputs were filled with: the status as the editor opened on it,
    // then, field by field, a copy heard while it is open in the inputs left
    // as filled. A save sends what differs from it.
    auto filled = std::make_shared<CustomStatusMapping>(start);
    if (position && writer->stores())
        QObject::connect(writer->stores(), &ReraviriStoresBloc::stateChanged, fields,
                         [writer = QPointer<StoreSettingsWriter>(writer), position, filled, inputs, name, code, enabled, dotGuard,
                          orderLink, deliveryLink, paymentLink, nextEditor] {
            const Store* store = writer ? writer->store() : nullptr;
            if (!store)
                return;
            const StatusList list = statusesOf(*store);
            const auto at = editedStatusAt(list, *position, *filled);
            if (!at || list[*at] == *filled)
                return;
            const CustomStatusMapping& heard = list[*at];
            CustomStatusMapping& shown = *filled;
            if (name->text().trimmed().toStdString() == shown.name) {
                shown.name = heard.name;
                name->setText(QString::fromStdString(heard.name));
            }
            if (code->text().trimmed().toStdString() == shown.code.value_or("")) {
                shown.code = heard.code;
                code->setText(QString::fromStdString(heard.code.value_or("")));
            }
            if (inputs->enabled == shown.enabled) {
                shown.enabled = heard.enabled;
                enabled->setChecked(heard.enabled);
            }
            if (inputs->color == shown.color) {
                shown.color = inputs->color = heard.color;
                if (dotGuard)
                    dotGuard->setColor(heard.color);
            }
            const auto link = [](QComboBox* box, auto& input, auto& was, const auto& now) {
                if (input != was)
                    return;
                was = now;
                box->setCurrentIndex(now ? box->findData(int(*now)) : 0);
            };
            link(orderLink, inputs->status, shown.status, heard.status);
            link(deliveryLink, inputs->deliveryStatus, shown.deliveryStatus, heard.deliveryStatus);
            link(paymentLink, inputs->paymentStatus, shown.paymentStatus, heard.paymentStatus);
            if (inputs->next == shown.next.vector()) {
                shown.next = heard.next;
                inputs->next = heard.next.vector();
                nextEditor->showChosen();
            }
        });

    FormPanel::Options options;
    options.title = [editing = position.has_value()](const i18n::Translations& in) {
        return editing ? in.settingsView().customStatus().editCustomStatus() : in.settingsView().customStatus().addCustomStatus();
    };
    options.fields = fields;
    options.width = 440;
    options.validate = [name] { return name->validate(); };
    QPointer<StoreSettingsWriter> writerGuard(writer);
    const WriteFeedback feedback = standardFeedback();
    options.onSubmit = [writerGuard, feedback, inputs, name, code, position, filled]() -> QCoro::Task<std::any> {
        if (!writerGuard)
            co_return std::any();
        StatusInputs current = *inputs;
        current.name = name->text();
        current.code = code->text();
        const CustomStatusMapping edited = statusFromInputs(current);
        auto task = writerGuard->write(
            // A refusal leaves in `filled` the store's values of the fields it names.
            [position, filled, edited](const Store& store) {
                return editorWrite(store, position, *filled, edited, statusFieldNames);
            },
            feedback);
        // Nothing sent (another store became current): the panel stays with what was typed.
        if (!co_await std::move(task))
            throw std::runtime_error("the store update was not sent");
        co_return std::any(true);
    };
    auto* panel = new FormPanel(std::move(options));
    panel->setObjectName(QStringLiteral("statusEditorPanel"));
    QObject::connect(name, &SettingsTextField::submitted, panel, &FormPanel::submit);
    QObject::connect(code, &SettingsTextField::submitted, panel, &FormPanel::submit);
    openPanel(context, panel);
}

void openDeleteStatusPanel(QWidget* context, StoreSettingsWriter* writer, const CustomStatusMapping& status)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("deleteStatusPanel"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 8);
    column->setSpacing(12);
    column->addWidget(settingsCaption(
        statusText(&Status::deleteCustomStatus), 17, 700, body, context));
    const QString statusName = QString::fromStdString(status.name);
    auto* message = settingsCaption(
        [statusName](const i18n::Translations& t) { return t.settingsView().customOrderStatuses().confirmDeleteStatus(statusName); },
        14, 400, body, context);
    message->setObjectName(QStringLiteral("deleteStatusMessage"));
    message->setWordWrap(true);
    column->addWidget(message);
    column->addStretch(1);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("deleteStatusCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, statusText(&Status::cancel), context);
    auto* confirm = new QPushButton;
    showWording(confirm, statusText(&Status::deleteLabel), context);
    confirm->setObjectName(QStringLiteral("deleteStatusConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    auto* content = new StandardPanelContent(body, {.width = 400, .actions = {cancel, confirm}});
    QObject::connect(cancel, &QPushButton::clicked, content, [content] {
        if (Route* route = Route::of(content))
            route->dismiss();
    });
    QPointer<StoreSettingsWriter> guard(writer);
    QPointer<QWidget> screen(context);
    const std::string name = status.name;
    QObject::connect(confirm, &QPushButton::clicked, content, [content, guard, screen, name] {
        if (Route* route = Route::of(content))
            route->dismiss();
        if (guard && screen)
            guard->writeDetached([name](const Store& store) { return deleteWrite(store, name); },
                                 standardFeedback());
    });
    openPanel(context, content);
}

}  // namespace selvo::ui::store_settings
