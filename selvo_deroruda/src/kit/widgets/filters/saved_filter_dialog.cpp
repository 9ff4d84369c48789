#include "selvo_deroruda/src/kit/widgets/filters/saved_filter_dialog.h"

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

FilterBuilderConfig savedFilterBuilderConfig(std::vector<FilterFieldConfig> fields)
{
    return FilterBuilderConfig{.fields = std::move(fields), .maxDepth = 3};
}

// The sheet form: handle, header, divider, the builder scrolling, a footer.
class SavedFilterSheet final : public QWidget {
public:
    SavedFilterSheet(FilterBuilder* builder, const Wording& title, const Wording& submit, const QWidget* textsFrom)
    {
        const Wording cancel = [](const i18n::Translations& t) { return t.ordersView().cancel(); };
        setObjectName(QStringLiteral("savedFilterSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(8);
        auto* handle = new QWidget;
        handle->setFixedSize(40, 4);
        handle->setObjectName(QStringLiteral("sheetHandle"));
        handle->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.5); border-radius: 2px;"));
        column->addWidget(handle, 0, Qt::AlignHCenter);

        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 0, 8, 0);
        auto* heading = new QLabel;
        showWording(heading, title, textsFrom);
        heading->setObjectName(QStringLiteral("savedFilterTitle"));
        heading->setFont(RootScope::themeOf(nullptr).text.titleLarge.font());
        header->addWidget(heading, 1);
        auto* close = new QPushButton(glyphIcon(icons::close(), palette().text().color(), 20), QString());
        close->setObjectName(QStringLiteral("savedFilterClose"));
        close->setProperty("variant", QStringLiteral("text"));
        showTip(close, cancel, textsFrom);  // as the dialog's close
        header->addWidget(close);
        column->addLayout(header);

        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.3);"));
        column->addWidget(divider);

        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget;
        auto* bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(16, 0, 16, 0);
        bodyColumn->addWidget(builder);
        bodyColumn->addStretch(1);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);

        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(16, 8, 16, 0);
        footer->addStretch(1);
        auto* cancelButton = new QPushButton;
        showWording(cancelButton, cancel, textsFrom);
        cancelButton->setObjectName(QStringLiteral("savedFilterCancel"));
        cancelButton->setProperty("variant", QStringLiteral("text"));
        auto* submitButton = new QPushButton;
        showWording(submitButton, submit, textsFrom);
        submitButton->setObjectName(QStringLiteral("savedFilterSubmit"));
        submitButton->setProperty("variant", QStringLiteral("filled"));
        footer->addWidget(cancelButton);
        footer->addWidget(submitButton);
        column->addLayout(footer);

        // Asks before it drops what was typed or chosen, as the dialog does.
        askBeforeLeavingTypedEdits(this, scroll);
        const auto dismiss = [this] {
            if (Route* route = Route::of(this))
                route->requestDismiss();
        };
        connect(close, &QPushButton::clicked, this, dismiss);
        connect(cancelButton, &QPushButton::clicked, this, dismiss);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath shape = roundedRect(r.adjusted(0, 0, 0, 20), 20);  // round only the top corners
        p.fillPath(shape.intersected([&] {
            QPainterPath clip;
            clip.addRect(r);
            return clip;
        }()),
                   theme.colors.surfaceContainerLow);
    }
};

}  // namespace

FilterGroup SavedFilterDialog::loadFilterFromJson(const Json& queryJson)
{
    const Json filtering = queryJson["filtering"];
    if (filtering.isNull())
        return FilterGroup{};
    return FilterGroup::fromJson(filtering);
}

SavedFilterDialog::Saved SavedFilterDialog::save(const FilterBuilder* builder, const std::optional<SavedFilter>& editing)
{
    if (!builder)
        return {std::nullopt, QStringLiteral("Builder state not found")};
    const i18n::Translations& texts = ordersTexts(builder);
    if (std::optional<QString> problem = builder->state().validate(texts))
        return {std::nullopt, *problem};
    const std::optional<FilterBuilderResult> result = builder->state().getResult();
    if (!result)
        return {std::nullopt, texts.filterBuilder().atLeastOneConditionIsRequired()};
    return {SavedFilter::fromApiQuery(result->name.toStdString(), result->query,
                                      editing ? std::optional<std::string>(editing->id) : std::nullopt),
            {}};
}

QCoro::Task<std::optional<SavedFilter>> SavedFilterDialog::show(QWidget* context, std::vector<FilterFieldConfig> fields,
                                                                std::optional<SavedFilter> filterToEdit)
{
    const bool editing = filterToEdit.has_value();
    const Wording title = [editing](const i18n::Translations& t) {
        return editing ? t.filterBuilder().editFilter() : t.filterBuilder().createAdvancedFilter();
    };
    const Wording submitLabel = [editing](const i18n::Translations& t) {
        return editing ? t.filterBuilder().update() : t.filterBuilder().save();
    };
    std::optional<FilterGroup> initialGroup;
    QString initialName;
    if (filterToEdit) {
        initialGroup = loadFilterFromJson(filterToEdit->queryJson);
        initialName = QString::fromStdString(filterToEdit->name);
    }
    QWidget* window = context ? context->window() : nullptr;
    const bool asDialog = !window || window->width() >= kDialogFrom;
    auto* builder = new FilterBuilder(savedFilterBuilderConfig(std::move(fields)), initialGroup, initialName);
    builder->setObjectName(QStringLiteral("savedFilterBuilder"));
    QPointer<FilterBuilder> builderGuard(builder);

    if (asDialog) {
        FormDialog::Options o;
        o.title = title;
        o.fields = builder;
        o.submitLabel = submitLabel;
        o.showCancelButton = true;
        // As wide as the builder dialog, so a condition's field, operation and
        // value stand on one line whole (in 500 the French drop-downs read "Ch…").
        o.maxWidth = 720;
        builder->setMinimumWidth(std::min(640, (window ? window->width() : 720) - 80));
        o.onSubmit = [builderGuard, filterToEdit]() -> QCoro::Task<std::any> {
            Saved saved = save(builderGuard.data(), filterToEdit);
            if (!saved.filter)
                throw SelvoValidationException({SelvoViolation{.message = saved.failure.toStdString()}});
            co_return std::any(*saved.filter);
        };
        auto* dialog = new FormDialog(std::move(o));
        dialog->setObjectName(QStringLiteral("savedFilterDialog"));
        auto showing = showFormDialog<SavedFilter>(context, dialog);
        // Built before it was placed: its texts follow the window's language now.
        broadcastLanguageChange(dialog);
        co_return co_await std::move(showing);
    }

    auto* sheet = new SavedFilterSheet(builder, title, submitLabel, context);
    QPointer<SavedFilterSheet> sheetGuard(sheet);
    QObject::connect(sheet->findChild<QPushButton*>(QStringLiteral("savedFilterSubmit")), &QPushButton::clicked, sheet,
                     [sheetGuard, builderGuard, filterToEdit] {
                         if (!sheetGuard)
                             return;
                         Saved saved = save(builderGuard.data(), filterToEdit);
                         if (!saved.filter) {
                             showErrorSnackBar(sheetGuard.data(), saved.failure);
                             return;
                         }
                         if (Route* route = Route::of(sheetGuard.data()); route && !route->isCompleted())
                             route->close(std::any(*saved.filter));
                     });
    // Nearly the window's height, as the builder's tree grows.
    auto* route = new SheetRoute(Route::Options{}, sheet, 0.95, 0.9);
    route->setObjectName(QStringLiteral("savedFilterSheetRoute"));
    route->open(OverlayHost::rootOf(context));
    broadcastLanguageChange(sheet);
    auto result = route->result<SavedFilter>();
    co_return co_await std::move(result);
}

}  // namespace selvo::ui
