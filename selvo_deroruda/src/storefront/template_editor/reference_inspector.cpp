#include "selvo_deroruda/src/storefront/template_editor/reference_inspector.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/component_fork.h"
#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"
#include "selvo_deroruda/src/storefront/template_editor/inspector_seams.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/reference_source_cache.h"
#include "selvo_deroruda/src/storefront/template_inspector/inspector_setup.h"
#include "selvo_deroruda/src/storefront/template_inspector/theme_panel.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <type_traits>

namespace selvo::ui {

using template_doc::TemplateEditorController;
using DocNode = template_doc::TemplateComponent;

namespace {

bool absentJson(const std::optional<Json>& x) { return !x || x->isNull(); }

// A slot map ({slot: [node, …]}) without instance ids at any depth.
Json slotsWithoutIds(const Json& slotMap)
{
    OrderedJson holder = OrderedJson::object();
    holder["slots"] = slotMap.value();
    return DocNode::stripInstanceIdsFromJson(Json(std::move(holder)))["slots"];
}

// A failed find carries the server's words only (none: the inspector words it).
QCoro::Task<selvo::TemplateComponent> findReadably(template_doc::TemplateEditorCallsRef calls, QString id)
{
    try {
        co_return co_await calls->findComponent(std::move(id));
    } catch (const std::exception& e) {
        throw std::runtime_error(readableRequestError(e).toStdString());
    }
}

// The server's words of a failure, else the translated "Unknown error".
QString failureWords(const QWidget* view, const std::exception& error)
{
    const QString words = readableRequestError(error);
    return words.isEmpty() ? builderTranslations(view).templateEditor().unknownError() : words;
}

// 48 × 48 with corners of 8: the picture (only over https, or http on
// loopback), the plain box while it loads, a broken-image icon on failure.
class ReferenceThumbnail final : public QWidget {
public:
    ReferenceThumbnail(QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setObjectName(QStringLiteral("referenceThumbnail"));
        setFixedSize(48, 48);
        if (!m_url.isEmpty() && canvas::isLoadablePictureUrl(m_url.toStdString()))
            NetworkImageCache::instance().load(m_url, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, c.surfaceContainerHighest);
        const bool loadable = !m_url.isEmpty() && canvas::isLoadablePictureUrl(m_url.toStdString());
        if (loadable)
            if (const std::optional<QImage> image = NetworkImageCache::instance().image(m_url)) {
                painter.setClipPath(shape);
                const QImage cover = image->scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                painter.drawImage(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover);
                return;
            }
        const bool broken = m_url.isEmpty() ? false : (!loadable || NetworkImageCache::instance().hasFailed(m_url));
        if (m_url.isEmpty() || broken)
            paintGlyph(painter, QRectF(12, 12, 24, 24), icons::rounded(broken ? "broken_image" : "widgets"),
                       c.onSurfaceVariant, 24);
    }

private:
    QString m_url;
};

QLabel* policyBadge(TemplateComponentPolicy policy, QWidget* parent)
{
    const auto& t = builderTranslations(parent).templateEditor();
    const ColorScheme& c = RootScope::themeOf(parent).colors;
    QString text;
    QColor ink;
    QColor fill;
    switch (policy) {
    case TemplateComponentPolicy::private_:
        text = t.privateLabel(), ink = c.secondary, fill = withOpacity(c.secondary, 0.16);
        break;
    case TemplateComponentPolicy::unlisted:
        text = t.unlistedLinkOnly(), ink = c.onSurfaceVariant, fill = c.surfaceContainerHighest;
        break;
    case TemplateComponentPolicy::public_:
        text = t.publicLabel(), ink = c.primary, fill = withOpacity(c.primary, 0.16);
        break;
    default:
        text = t.deprecated(), ink = c.error, fill = withOpacity(c.error, 0.16);
        break;
    }
    auto* badge = new QLabel(text, parent);
    badge->setObjectName(QStringLiteral("referencePolicyBadge"));
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 6px; padding: 1px 6px;"
                                        " font-size: 10px; font-weight: 600; }")
                             .arg(fill.name(QColor::HexArgb), ink.name()));
    return badge;
}

// Leaves `sent` out when it is what the AI was shown; true when it stays and
// the entry as stored differs there from what was shown.
template <class Sent, class Held>
bool keptAndChangedElsewhere(std::optional<Sent>& sent, const Held& shown, const Held& stored)
{
    if (!sent)
        return false;
    bool same = false;
    if constexpr (std::is_same_v<Held, std::optional<Sent>>)
        same = shown && *shown == *sent;
    else
        same = shown == *sent;
    if (same) {
        sent.reset();
        return false;
    }
    return !(shown == stored);
}

// An AI rewrite of a library entry over the entry as stored now (see saveGeneratedSource).
bool rewroteChangedElsewhere(TemplateComponentUpdate& change, const selvo::TemplateComponent& shown,
                             const selvo::TemplateComponent& stored)
{
    bool clash = false;
    clash |= keptAndChangedElsewhere(change.title, shown.title, stored.title);
    clash |= keptAndChangedElsewhere(change.code, shown.code, stored.code);
    clash |= keptAndChangedElsewhere(change.propsSchema, shown.propsSchema, stored.propsSchema);
    clash |= keptAndChangedElsewhere(change.slotsSchema, shown.slotsSchema, stored.slotsSchema);
    clash |= keptAndChangedElsewhere(change.propsDefault, shown.propsDefault, stored.propsDefault);
    clash |= keptAndChangedElsewhere(change.slotsDefault, shown.slotsDefault, stored.slotsDefault);
    clash |= keptAndChangedElsewhere(change.slotsLayout, shown.slotsLayout, stored.slotsLayout);
    return clash;
}

class ReferenceInspector final : public QWidget {
public:
    ReferenceInspector(TemplateEditorController* controller, DocNode placement, PropertyField::UpdateProperty update,
                       bool compact, QWidget* parent)
        : QWidget(parent), m_controller(controller), m_calls(controller->calls()), m_placement(std::move(placement)),
          m_update(std::move(update)), m_compact(compact),
          m_load(new ReferenceComponentLoad(
              [calls = m_calls](QString id) { return findReadably(calls, std::move(id)); }, this))
    {
        setObjectName(QStringLiteral("referenceInspector"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(12);
        connect(m_load, &ReferenceComponentLoad::changed, this, [this] {
            m_source.reset();
            rebuild();
        });
        if (m_controller)
            connect(m_controller, &TemplateEditorController::changed, this, &ReferenceInspector::onControllerChanged);
        m_load->reconfigure(m_placement.refId, m_placement.refVersion);
    }

private:
    [[nodiscard]] const selvo::TemplateComponent* source() const
    {
        if (m_source)
            return &*m_source;
        return m_load->status() == ReferenceComponentLoad::Status::loaded && m_load->component() ? &*m_load->component()
                                                                                                 : nullptr;
    }

    // Actions act on a section's root placement only.
    [[nodiscard]] bool actionable() const { return m_controller && !m_controller->selection().hasChild(); }

    void onControllerChanged()
    {
        if (!m_controller)
            return;
        const std::optional<DocNode> now = m_controller->selectedComponent();
        if (!now || now->type != "reference" || now->instanceId != m_placement.instanceId)
            return;
        const bool propsChanged = !(now->props == m_placement.props) || !(now->slotChildren == m_placement.slotChildren);
        m_placement = *now;
        if (m_title)
            m_title->setValue(QString::fromStdString(m_placement.title.value_or("")));
        if (propsChanged && referenceValues(m_placement, *sourceOrEmpty()) != m_shownValues)
            rebuild();
        else if (m_reset && source())
            m_reset->setEnabled(actionable() && hasLocalOverrides(m_placement, *source()));
    }
    [[nodiscard]] const selvo::TemplateComponent* sourceOrEmpty() const
    {
        static const selvo::TemplateComponent empty{};
        return source() ? source() : &empty;
    }

    void clear()
    {
        m_title = nullptr;
        m_reset = nullptr;
        if (!m_content)
            return;
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }

    void rebuild()
    {
        clear();
        m_content = new QWidget(this);
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_column->addWidget(m_content);
        const auto& t = builderTranslations(this).templateEditor();
        if (const selvo::TemplateComponent* loaded = source()) {
            buildContent(column, *loaded);
            return;
        }
        if (m_load->status() == ReferenceComponentLoad::Status::loading) {
            auto* loading = new QWidget(m_content);
            loading->setObjectName(QStringLiteral("referenceLoading"));
            auto* box = new QVBoxLayout(loading);
            box->setAlignment(Qt::AlignCenter);
            auto* spinner = new CircularProgress(loading);
            box->addWidget(spinner, 0, Qt::AlignHCenter);
            box->addWidget(new QLabel(t.loadingComponents(), loading), 0, Qt::AlignHCenter);
            loading->setMinimumHeight(120);
            column->addWidget(loading);
            return;
        }
        const QString failure = m_load->error().isEmpty() ? t.unknownError() : m_load->error();
        buildError(column, m_load->status() == ReferenceComponentLoad::Status::loaded ? t.emptyResponse() : failure);
    }

    void buildError(QVBoxLayout* column, const QString& detail)
    {
        const auto& t = builderTranslations(this).templateEditor();
        const ColorScheme& c = RootScope::themeOf(this).colors;
        auto* box = new QWidget(m_content);
        box->setObjectName(QStringLiteral("referenceError"));
        auto* lines = new QVBoxLayout(box);
        lines->setSpacing(8);
        auto* icon = new QLabel(box);
        icon->setPixmap(glyphIcon(icons::rounded("error"), c.error, 28).pixmap(28, 28));
        lines->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = new QLabel(t.couldnTLoadComponents(), box);
        title->setObjectName(QStringLiteral("referenceErrorTitle"));
        title->setFont(RootScope::themeOf(this).text.titleSmall.withWeight(600).font());
        lines->addWidget(title, 0, Qt::AlignHCenter);
        auto* text = new QLabel(detail, box);
        text->setObjectName(QStringLiteral("referenceErrorDetail"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        lines->addWidget(text);
        auto* retry = new QPushButton(t.retry(), box);
        retry->setObjectName(QStringLiteral("referenceRetry"));
        retry->setProperty("variant", QStringLiteral("outlined"));
        retry->setIcon(glyphIcon(icons::rounded("refresh"), c.primary, 16));
        connect(retry, &QPushButton::clicked, this, [this] { refresh(); });
        lines->addWidget(retry, 0, Qt::AlignHCenter);
        column->addWidget(box);
    }

    void refresh()
    {
        if (m_placement.refId && !m_placement.refId->empty())
            ReferenceSourceCache::invalidate(*m_placement.refId);
        m_source.reset();
        m_load->refresh();
    }

    void buildContent(QVBoxLayout* column, const selvo::TemplateComponent& loaded)
    {
        const auto& t = builderTranslations(this).templateEditor();
        const Theme& theme = RootScope::themeOf(this);
        ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        const bool owned = stores && stores->state().store && stores->state().store->id == loaded.storeId;
        const bool newer = m_placement.refVersion && *m_placement.refVersion < loaded.version;

        // Source card.
        auto* card = new QFrame(m_content);
        card->setObjectName(QStringLiteral("referenceSourceCard"));
        card->setStyleSheet(QStringLiteral("#referenceSourceCard { border: 1px solid %1; border-radius: 10px; }")
                                .arg(theme.colors.outlineVariant.name()));
        auto* cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(10, 10, 10, 10);
        cardRow->setSpacing(10);
        cardRow->addWidget(new ReferenceThumbnail(QString::fromStdString(loaded.imageUrl.value_or("")), card), 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(4);
        auto* titleRow = new QHBoxLayout;
        auto* title = new StartLabel(QString::fromStdString(loaded.title), card);
        title->setObjectName(QStringLiteral("referenceSourceTitle"));
        title->setFont(theme.text.titleSmall.withWeight(600).font());
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titleRow->addWidget(title, 1);
        titleRow->addWidget(policyBadge(loaded.policy, card));
        lines->addLayout(titleRow);
        if (loaded.subtitle && !loaded.subtitle->empty()) {
            auto* subtitle = new StartLabel(QString::fromStdString(*loaded.subtitle), card);
            subtitle->setWordWrap(true);
            subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 2);
            subtitle->setForegroundRole(QPalette::PlaceholderText);
            lines->addWidget(subtitle);
        }
        auto* origin = new StartLabel((owned ? t.owned() : t.publicLabel()) + QStringLiteral(" · ") + t.v(int(loaded.version)),
                                      card);
        origin->setObjectName(QStringLiteral("referenceSourceOrigin"));
        origin->setForegroundRole(QPalette::PlaceholderText);
        lines->addWidget(origin);
        cardRow->addLayout(lines, 1);
        column->addWidget(card);

        if (newer) {
            auto* banner = new QFrame(m_content);
            banner->setObjectName(QStringLiteral("referenceNewerBanner"));
            banner->setStyleSheet(QStringLiteral("#referenceNewerBanner { background: %1; border-radius: 8px; }")
                                      .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb)));
            auto* row = new QHBoxLayout(banner);
            row->setContentsMargins(10, 6, 6, 6);
            auto* text = new StartLabel(t.newerVersionVIsAvailable(int(loaded.version)), banner);
            text->setObjectName(QStringLiteral("referenceNewerText"));
            text->setWordWrap(true);
            row->addWidget(text, 1);
            auto* update = new QPushButton(t.update(), banner);
            update->setObjectName(QStringLiteral("referenceUpdate"));
            update->setProperty("variant", QStringLiteral("text"));
            update->setEnabled(actionable());
            const std::int64_t version = loaded.version;
            connect(update, &QPushButton::clicked, this, [this, version] {
                if (m_controller)
                    m_controller->stampSelectedReferenceVersion(version);
            });
            row->addWidget(update);
            column->addWidget(banner);
        }

        // Toolbar.
        const bool can = actionable();
        ToolbarAction* first = owned ? new ToolbarAction("auto_awesome", t.aiEditSource(), can ? std::function<void()>([this] {
                                                             aiEditSource();
                                                         })
                                                                                             : std::function<void()>())
                                     : new ToolbarAction("fork_right", t.forkIntoMyLibrary(),
                                                         can ? std::function<void()>([this] { fork(); }) : std::function<void()>());
        first->setObjectName(owned ? QStringLiteral("referenceAiEditSource") : QStringLiteral("referenceFork"));
        auto* reset = new ToolbarAction("restart_alt", t.resetLabel(), [this] { askReset(); });
        reset->setObjectName(QStringLiteral("referenceReset"));
        reset->setEnabled(can && hasLocalOverrides(m_placement, loaded));
        m_reset = reset;
        auto* detach = new ToolbarAction("link_off", t.detach(), can ? std::function<void()>([this] { detachSource(); })
                                                                     : std::function<void()>());
        detach->setObjectName(QStringLiteral("referenceDetach"));
        column->addWidget(toolbarRow({new NiceContainer(first, 1, m_content), reset, detach}, m_content, false));

        // Title over the library's.
        PropertyField::UpdateProperty update = m_update;
        // The placement's own name; a library prop named "title" has its field below.
        QPointer<template_doc::TemplateEditorController> controller(m_controller);
        auto* titleInput = new EditorInput(
            {.hint = QString::fromStdString(loaded.title),
             .value = QString::fromStdString(m_placement.title.value_or("")),
             .onChanged = [controller](const QString& text) {
                 if (controller)
                     controller->updateComponentTitle(text.toStdString());
             }},
            nullptr);
        titleInput->editor()->setObjectName(QStringLiteral("referenceTitleInput"));
        m_title = titleInput;
        column->addWidget(new EditorFieldShell(t.componentTitle(), nullptr, titleInput, m_content));

        // Props over the library defaults.
        m_shownValues = referenceValues(m_placement, loaded);
        const Json schema = loaded.propsSchema.json();
        if (schema.size() == 0) {
            auto* none = new QLabel(t.noPropertiesToConfigure(), m_content);
            none->setObjectName(QStringLiteral("referenceNoProps"));
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumHeight(200);
            none->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(none);
            return;
        }
        QPointer<ReferenceInspector> self(this);
        column->addWidget(buildPropertyGroups(
            {.values = m_shownValues,
             .fieldSchema = schema,
             .sharedSchema = m_controller ? m_controller->rawSchema()["sharedComponentsPropsSchema"] : Json(),
             .compact = m_compact,
             .onUpdateProperty =
                 [self, update](const std::string& key, std::optional<Json> value) {
                     if (self) {
                         OrderedJson next = self->m_shownValues.value();
                         if (value)
                             next[key] = value->value();
                         else
                             next.erase(key);
                         self->m_shownValues = Json(std::move(next));
                     }
                     if (update)
                         update(key, std::move(value));
                 },
             .onRequestAiCode = inspectorRequestAiCode()},
            m_content));
    }

    void showSnack(const Wording& text)
    {
        showFloatingSnackBar(this, text);  // replaces the one showing
    }

    void askReset()
    {
        const selvo::TemplateComponent* loaded = source();
        if (!loaded || !m_controller)
            return;
        const selvo::TemplateComponent copy = *loaded;
        QPointer<ReferenceInspector> self(this);
        auto* message = new QWidget;
        auto* lines = new QVBoxLayout(message);
        lines->setContentsMargins(0, 0, 0, 0);
        // Read again on a language switch while the question is open.
        auto* heading = new QLabel(message);
        heading->setObjectName(QStringLiteral("referenceResetTitle"));
        showWording(heading, [](const i18n::Translations& texts) { return texts.templateEditor().resetToLibraryDefaults2(); },
                    this);
        heading->setFont(RootScope::themeOf(this).text.titleMedium.withWeight(600).font());
        lines->addWidget(heading);
        auto* body = new QLabel(message);
        body->setObjectName(QStringLiteral("referenceResetMessage"));
        showWording(body, [](const i18n::Translations& texts) { return texts.templateEditor().propertiesAndSlotChildrenOnThis(); },
                    this);
        body->setWordWrap(true);
        lines->addWidget(body);
        showConfirmDialog(this, message, [self, copy] {
            if (!self || !self->m_controller)
                return;
            const std::string sourceId = copy.id;
            const bool changed = self->m_controller->resetSelectedReferenceToDefaults(
                copy.propsDefault, copy.version,
                copy.slotsDefault ? std::optional<Json>(copy.slotsDefault->json()) : std::nullopt);
            if (changed && self) {
                ReferenceSourceCache::invalidate(sourceId);
                self->showSnack([](const i18n::Translations& texts) { return texts.templateEditor().resetToLibraryDefaults(); });
            }
        }, [](const i18n::Translations& texts) { return texts.templateEditor().resetLabel(); });
    }

    void detachSource()
    {
        const selvo::TemplateComponent* loaded = source();
        if (!loaded || !m_controller)
            return;
        std::optional<template_doc::SlotsLayout> layout;
        if (loaded->slotsLayout)
            layout = template_doc::SlotsLayoutConverter::fromJson(loaded->slotsLayout->json().value());
        m_controller->detachSelectedReferenceToCustom(loaded->code, loaded->propsSchema, layout, loaded->slotsSchema,
                                                      loaded->propsDefault);
    }

    void fork() { runFork(QPointer<ReferenceInspector>(this), *source()); }

    static QCoro::Task<> runFork(QPointer<ReferenceInspector> self, selvo::TemplateComponent loaded)
    {
        ReraviriStoresBloc* stores = self ? ReraviriStoresBloc::of(self) : nullptr;
        if (!stores || !stores->state().store)
            co_return;
        const QString storeId = QString::fromStdString(stores->state().store->id);
        // The placement meant now, whatever is selected when the answer comes.
        const std::optional<std::string> instanceId = self->m_placement.instanceId;
        QPointer<TemplateEditorController> controller = self->m_controller;
        const template_doc::TemplateEditorCallsRef calls = self->m_calls;
        try {
            auto task = forkOnce(calls, self->m_lostFork, QString::fromStdString(loaded.id), storeId);
            selvo::TemplateComponent copy = co_await std::move(task);
            if (controller)
                controller->retargetSelectedReferenceTo(copy.id, copy.version, instanceId);
            ReferenceSourceCache::invalidate(copy.id);
            if (copy.id != loaded.id)
                ReferenceSourceCache::invalidate(loaded.id);
            if (!self)
                co_return;
            self->m_source = std::move(copy);
            self->rebuild();
            self->showSnack([](const i18n::Translations& texts) { return texts.templateEditor().forkedIntoYourLibrary(); });
        } catch (const std::exception& e) {
            if (self)
                self->showSnack([words = failureWords(self, e)](const i18n::Translations& texts) {
                    return texts.templateEditor().forkFailed(words);
                });
        }
    }

    void aiEditSource()
    {
        const selvo::TemplateComponent* loaded = source();
        if (!loaded)
            return;
        runAiEdit(QPointer<ReferenceInspector>(this), *loaded);
    }

    static QCoro::Task<> runAiEdit(QPointer<ReferenceInspector> self, selvo::TemplateComponent loaded)
    {
        AiCustomComponentEdit edit;
        edit.currentCode = QString::fromStdString(loaded.code);
        edit.currentPropsSchema = loaded.propsSchema.json();
        edit.currentProps = loaded.propsDefault.json();
        if (loaded.slotsSchema)
            edit.currentSlotsSchema = loaded.slotsSchema->json();
        if (loaded.slotsDefault) {
            // Slots that hold at least one readable node.
            OrderedJson current = OrderedJson::object();
            const Json defaults = loaded.slotsDefault->json();
            for (auto it = defaults->begin(); it != defaults->end(); ++it) {
                if (!it->is_array())
                    continue;
                OrderedJson nodes = OrderedJson::array();
                for (const OrderedJson& element : *it) {
                    if (!element.is_object())
                        continue;
                    try {
                        nodes.push_back(DocNode::fromJson(element).toJson().value());
                    } catch (const std::exception&) {
                    }
                }
                if (!nodes.empty())
                    current[it.key()] = std::move(nodes);
            }
            if (!current.empty())
                edit.currentSlots = Json(std::move(current));
        }
        if (loaded.slotsLayout)
            edit.currentSlotsLayout = loaded.slotsLayout->json();
        QPointer<TemplateEditorController> controller = self ? self->m_controller : nullptr;
        const std::optional<std::int64_t> refVersion = self ? self->m_placement.refVersion : std::nullopt;
        const template_doc::TemplateEditorCallsRef calls = self ? self->m_calls : nullptr;
        // Plain: the coroutine keeps its own copies, the dialog may drop the function meanwhile.
        auto onGenerated = [self, controller, refVersion, loaded, calls](AiComponentResult generated) {
            return saveGeneratedSource(self, controller, refVersion, loaded, calls, std::move(generated));
        };
        if (!self)
            co_return;
        auto dialog = openAiComponentDialog(
            self, {.edit = std::move(edit), .onGenerated = std::move(onGenerated), .calls = calls});
        co_await std::move(dialog);
    }

    // The AI edit's result written to the library entry and shown.
    static QCoro::Task<> saveGeneratedSource(QPointer<ReferenceInspector> self,
                                             QPointer<TemplateEditorController> controller,
                                             std::optional<std::int64_t> refVersion, selvo::TemplateComponent shown,
                                             template_doc::TemplateEditorCallsRef calls, AiComponentResult generated)
    {
        const std::string id = shown.id;
        try {
            const QString title = generated.title.trimmed();
            TemplateComponentUpdate change;
            if (!title.isEmpty())
                change.title = title.toStdString();
            change.code = generated.code.toStdString();
            change.propsSchema = JsonMap(generated.propsSchema.isObject() ? generated.propsSchema : Json::object());
            if (generated.slotsSchema && generated.slotsSchema->isObject())
                change.slotsSchema = JsonMap(*generated.slotsSchema);
            change.propsDefault = JsonMap(generated.props.isObject() ? generated.props : Json::object());
            if (generated.slotsLayout && generated.slotsLayout->isObject())
                change.slotsLayout = JsonMap(*generated.slotsLayout);
            // The generated slot children become the library's default slots, without instance ids.
            if (generated.slotChildren && generated.slotChildren->isObject())
                change.slotsDefault = JsonMap(slotsWithoutIds(*generated.slotChildren));
            // Over the entry as stored now: what the AI gave back as it was shown
            // is not sent, so a change written elsewhere meanwhile stays; one it
            // rewrote that was changed elsewhere too refuses, its rewrite began
            // from the older one.
            auto finding = calls->findComponent(QString::fromStdString(id));
            selvo::TemplateComponent stored = co_await std::move(finding);
            if (rewroteChangedElsewhere(change, shown, stored)) {
                ReferenceSourceCache::invalidate(stored.id);
                if (!self)
                    co_return;
                self->m_source = std::move(stored);
                self->rebuild();
                self->showSnack([](const i18n::Translations& texts) {
                    return texts.templateEditor().librarySourceChangedElsewhere();
                });
                co_return;
            }
            auto task = calls->updateComponent(change, QString::fromStdString(id));
            selvo::TemplateComponent saved = co_await std::move(task);
            if (controller && (!refVersion || *refVersion != saved.version))
                controller->stampSelectedReferenceVersion(saved.version);
            ReferenceSourceCache::invalidate(saved.id);
            if (!self)
                co_return;
            self->m_source = std::move(saved);
            self->rebuild();
            self->showSnack([](const i18n::Translations& texts) { return texts.templateEditor().savedToLibrary(); });
        } catch (const std::exception& e) {
            if (self)
                self->showSnack([words = failureWords(self, e)](const i18n::Translations& texts) {
                    return texts.templateEditor().saveFailed(words);
                });
        }
    }

    QPointer<TemplateEditorController> m_controller;
    template_doc::TemplateEditorCallsRef m_calls;
    // The last fork whose answer was lost: the next one looks for its copy first.
    std::shared_ptr<LostFork> m_lostFork = std::make_shared<LostFork>();
    DocNode m_placement;
    PropertyField::UpdateProperty m_update;
    bool m_compact;
    ReferenceComponentLoad* m_load;
    std::optional<selvo::TemplateComponent> m_source;  // a fork's or an AI edit's answer
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    EditorInput* m_title = nullptr;
    QWidget* m_reset = nullptr;
    Json m_shownValues = Json::object();
};

}  // namespace

bool isEmptyContainer(const std::optional<Json>& x)
{
    if (absentJson(x))
        return true;
    return (x->isObject() || x->isArray()) && x->size() == 0;
}

bool jsonEqual(const std::optional<Json>& a, const std::optional<Json>& b)
{
    if (absentJson(a) || absentJson(b))
        return absentJson(a) ? isEmptyContainer(b) : isEmptyContainer(a);
    if (a->isObject() && b->isObject()) {
        if (a->size() != b->size())
            return false;
        for (auto it = (*a)->begin(); it != (*a)->end(); ++it) {
            if (!b->contains(it.key()))
                return false;
            if (!jsonEqual(Json(*it), (*b)[it.key()]))
                return false;
        }
        return true;
    }
    if (a->isArray() && b->isArray()) {
        if (a->size() != b->size())
            return false;
        for (std::size_t i = 0; i < a->size(); ++i)
            if (!jsonEqual(a->at(i), b->at(i)))
                return false;
        return true;
    }
    if (a->isNumber() && b->isNumber())
        return a->value().get<double>() == b->value().get<double>();
    return a->value() == b->value();
}

QString readableRequestError(const std::exception& error)
{
    if (const auto* http = dynamic_cast<const HttpException*>(&error)) {
        const Json body = http->body();
        if (body.isObject()) {
            const Json message = body["message"];
            if (message.isString() && !message.value().get<std::string>().empty())
                return QString::fromStdString(message.value().get<std::string>());
            const Json errors = body["errors"];
            if (errors.isArray() && errors.size() > 0 && errors.at(0).isObject() && errors.at(0)["message"].isString())
                return QString::fromStdString(errors.at(0)["message"].value().get<std::string>());
        }
    }
    return {};
}

std::optional<Json> placementSlotsJson(const DocNode& placement)
{
    if (!placement.slotChildren)
        return std::nullopt;
    return slotsWithoutIds(template_doc::SlotsConverter::toJson(placement.slotChildren));
}

bool hasLocalOverrides(const DocNode& placement, const selvo::TemplateComponent& source)
{
    if (!jsonEqual(placement.props.json(), source.propsDefault.json()))
        return true;
    // The defaults read as the placement's nodes are, so both sides have the same shape.
    const std::optional<template_doc::Slots> decoded = TemplateEditorController::decodeSlotsDefault(
        source.slotsDefault ? std::optional<Json>(source.slotsDefault->json()) : std::nullopt);
    const std::optional<Json> defaults
        = decoded ? std::optional(slotsWithoutIds(template_doc::SlotsConverter::toJson(decoded))) : std::nullopt;
    return !jsonEqual(placementSlotsJson(placement), defaults);
}

Json referenceValues(const DocNode& placement, const selvo::TemplateComponent& source)
{
    return TemplateEditorController::propsOverDefaults(placement.props, source.propsDefault);
}

QWidget* makeReferenceInspector(TemplateEditorController* controller, DocNode placement,
                                PropertyField::UpdateProperty onUpdateProperty, bool compact, QWidget* parent)
{
    return new ReferenceInspector(controller, std::move(placement), std::move(onUpdateProperty), compact, parent);
}

}  // namespace selvo::ui
