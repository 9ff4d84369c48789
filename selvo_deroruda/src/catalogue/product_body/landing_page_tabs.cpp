#include "selvo_deroruda/src/catalogue/product_body/landing_page_tabs.h"

#include "selvo/core/model/both_changed.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_actions.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo_deroruda/src/catalogue/product_body/product_template.h"
#include "selvo_deroruda/src/storefront/template_doc/template_service.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace selvo::ui {

namespace {

const Store* storeOf(const QObject* object)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(object);
    return stores && stores->state().store ? &*stores->state().store : nullptr;
}

// One storefront schema fetch of a landing page, shared by every showing of its tab.
struct SchemaFetch final : QObject {
    bool running = true;
    std::optional<template_doc::TemplateFetchResult> result;
    Wording error;
    std::function<void()> onDone;
};

QCoro::Task<> runFetch(QPointer<SchemaFetch> fetch, QString host)
{
    template_doc::TemplateService service(host);
    std::optional<template_doc::TemplateFetchResult> result;
    Wording error;
    try {
        result = co_await service.fetchTemplateData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "landing page schema:" << e.what();
        error = failureWording(std::current_exception());
    }
    if (!fetch)
        co_return;
    fetch->running = false;
    fetch->result = std::move(result);
    fetch->error = error;
    if (fetch->onDone)
        fetch->onDone();
}

// The name, required once trimmed; the trimmed text, or none when cancelled.
// A changed name goes through `send` before the dialog closes: a failure stays
// in the dialog with what was typed.
QCoro::Task<std::optional<QString>> askLandingPageName(QWidget* context, QString current,
                                                       std::function<QCoro::Task<>(QString)> send)
{
    const auto& t = editorTexts(context).productLandingPage();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    auto* nameLabel = new QLabel(fields);
    nameLabel->setObjectName(QStringLiteral("landingPageNameLabel"));
    showWording(nameLabel, [](const i18n::Translations& now) { return now.productLandingPage().tabs().name(); }, context);
    column->addWidget(nameLabel);
    auto* field = new QLineEdit(current, fields);
    field->setObjectName(QStringLiteral("landingPageNameField"));
    field->setMinimumWidth(320);
    column->addWidget(field);
    auto* error = new QLabel(fields);
    error->setObjectName(QStringLiteral("landingPageNameError"));
    error->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(context).colors.error.name()));
    error->hide();
    column->addWidget(error);
    FormDialog::Options options;
    options.title = [](const i18n::Translations& now) { return now.productLandingPage().stepper().renameLandingPage(); };
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [field, error, required = t.tabs().nameRequired()] {
        const bool ok = !field->text().trimmed().isEmpty();
        error->setText(ok ? QString() : required);
        error->setVisible(!ok);
        return ok;
    };
    QPointer<QLineEdit> input(field);
    options.onSubmit = [input, current, send]() -> QCoro::Task<std::any> {
        const QString name = input ? input->text().trimmed() : current;
        if (name != current && send) {
            auto sending = send(name);
            co_await std::move(sending);
        }
        co_return std::any(name);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("renameLandingPageDialog"));
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialog] { dialog->submit(); });
    field->setFocus();
    field->selectAll();
    co_return co_await showFormDialog<QString>(context, dialog);
}

// A rename over the page as the server holds it when it leaves: a name set
// otherwise elsewhere since the dialog opened (`opened`) is told, not written
// over, and becomes what the next send compares with, so sending again goes.
QCoro::Task<> renamePage(LandingPageTabsCallsRef calls, QString id, std::shared_ptr<QString> opened, QString name)
{
    auto finding = calls->findPage(id);
    const ProductLandingPage fresh = co_await std::move(finding);
    const QString stored = QString::fromStdString(fresh.name);
    if (selvo::model::changedOnBoth(*opened, name, stored)) {
        *opened = stored;
        throw WordedFailure([stored](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().errors().changedMeanwhile(
                QStringLiteral("%1 (%2)").arg(t.productLandingPage().tabs().name(), stored));
        });
    }
    auto updating = calls->updatePage(ProductLandingPageUpdate{.name = name.toStdString()}, id);
    co_await std::move(updating);
}

class LandingPageTabs final : public EditorTabs {
public:
    LandingPageTabs(QWidget* parent, ProductEditorModel& model, QString host, LandingPageTabsCallsRef calls)
        : EditorTabs(parent), m_model(&model), m_host(std::move(host)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("landingPageTabs"));
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(4);
        load();
    }

    void showDetails() override
    {
        m_selected.reset();
        m_creating = false;
        renderChips();
        setContent(nullptr);
    }

    void showNewPage() override
    {
        m_creating = true;
        m_selected.reset();
        renderChips();
        landing_wizard::ProductLandingPageWizardView::Options options;
        if (m_model) {
            options.product = m_model->product();
            options.storeId = m_model->storeId();
        }
        QPointer<LandingPageTabs> guard(this);
        options.onCreated = [guard](const ProductLandingPage& page) {
            if (!guard)
                return;
            // The list may hold it already (a page the server made, read again meanwhile).
            if (ProductLandingPage* held = guard->heldPage(QString::fromStdString(page.id)))
                *held = page;
            else
                guard->m_pages.push_back(page);
            guard->select(QString::fromStdString(page.id));
        };
        options.onClose = [guard] {
            if (guard)
                guard->showDetails();
        };
        auto* wizard = new landing_wizard::ProductLandingPageWizardView(m_calls->wizard, std::move(options));
        wizard->setMinimumHeight(560);
        setContent(wizard);
    }

    void select(QString id)
    {
        m_creating = false;
        m_selected = id;
        renderChips();
        setContent(contentFor(id));
    }

    [[nodiscard]] const std::vector<ProductLandingPage>& pages() const { return m_pages; }

protected:
    void changeEvent(QEvent* event) override
    {
        EditorTabs::changeEvent(event);
        if (event->type() != QEvent::LanguageChange)
            return;
        const QString more = editorTexts(this).productLandingPage().tabs().moreOptions();
        for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            button->setToolTip(more);
        // The open page re-words in place: its document keeps its scroll, caret and focus.
        if (m_selected && !m_creating && m_content) {
            auto* preview = m_content->findChild<QPushButton*>(QStringLiteral("landingPagePreviewButton"));
            auto* save = m_content->findChild<QPushButton*>(QStringLiteral("landingPageSave"));
            if (preview && save) {
                preview->setText(editorTexts(this).g().preview());
                save->setText(editorTexts(this).g().save());
            } else {
                setContent(contentFor(*m_selected));  // its loading or failure: nothing of the merchant's
            }
        }
    }

private:
    // The product's pages; again whenever a landing page of the store changes
    // (a write of another screen, the hub), so the open page and its Save hold
    // the page as it is.
    QCoro::Task<> load()
    {
        // The editor's own store: the holder's current one can still be on its way when the editor first shows.
        if (!m_model || m_model->mode() != ProductEditorMode::update || m_model->storeId().isEmpty())
            co_return;
        const ScopedRequest request = m_listing.start();
        const QString storeId = m_model->storeId();
        const Json query = Json::object({{"store_id", storeId.toStdString()}, {"product_id", m_model->id()}});
        try {
            auto listing = m_calls->listPages(query);
            auto response = co_await std::move(listing);
            if (!request)
                co_return;
            takePages(std::vector<ProductLandingPage>(response.data.begin(), response.data.end()));
        } catch (const std::exception&) {
            // no tabs, no message
        }
        if (!request || m_changes.isFollowing())
            co_return;
        m_changes.follow(ChangeFilter{.resource = QStringLiteral("product_landing_pages"), .storeId = storeId},
                         [this](const std::vector<ChangeNotice>&) { load(); });
    }

    // The open page is built again when its copy changed; gone, the details show.
    void takePages(std::vector<ProductLandingPage> pages)
    {
        const std::optional<ProductLandingPage> before =
            m_selected && page(*m_selected) ? std::optional(*page(*m_selected)) : std::nullopt;
        m_pages = std::move(pages);
        if (!m_selected || m_creating) {
            renderChips();
            return;
        }
        const ProductLandingPage* now = page(*m_selected);
        if (!now && before)
            showDetails();
        else if (now && before != *now)
            select(*m_selected);
        else
            renderChips();
    }

    void setContent(QWidget* content)
    {
        QWidget* old = m_content;
        m_content = content;
        emit contentChanged(content);
        if (old && old != content)
            old->deleteLater();
    }

    const ProductLandingPage* page(const QString& id) const
    {
        for (const ProductLandingPage& p : m_pages)
            if (QString::fromStdString(p.id) == id)
                return &p;
        return nullptr;
    }

    void renderChips()
    {
        // Built anew only when they read otherwise: a notice of another page keeps the chip the keys are on.
        std::vector<std::pair<std::string, std::string>> named;
        for (const ProductLandingPage& p : m_pages)
            named.emplace_back(p.id, p.name);
        if (!m_builtChips.changesTo(this, std::pair(std::move(named), m_selected)))
            return;
        // A chip may be the one being tapped: it goes once the tap is over.
        retireLayoutItems(m_row);
        for (const ProductLandingPage& p : m_pages) {
            const QString id = QString::fromStdString(p.id);
            auto* chip = new TabChip({.label = QString::fromStdString(p.name),
                                      .selected = m_selected == id,
                                      .onTap = [this, id] { select(id); }},
                                     this);
            chip->setObjectName(QStringLiteral("landingPageTab_") + id);
            m_row->addWidget(chip);
            auto* more = new QToolButton(this);
            more->setObjectName(QStringLiteral("landingPageMenu_") + id);
            more->setToolTip(editorTexts(this).productLandingPage().tabs().moreOptions());
            more->setAutoRaise(true);
            more->setIcon(glyphIcon(icons::rounded("more_vert"), RootScope::themeOf(this).colors.onSurfaceVariant, 18));
            opensMenuUnder(more, menu(), [this, id] { fillMenu(id); });
            m_row->addWidget(more);
        }
    }

    // One menu for every page's button, filled for the page clicked.
    QMenu* menu()
    {
        if (!m_menu) {
            m_menu = new QMenu(this);
            m_menu->setObjectName(QStringLiteral("landingPageMenu"));
        }
        return m_menu;
    }

    void fillMenu(const QString& id)
    {
        const auto& t = editorTexts(this);
        m_menu->clear();
        m_menu->addAction(t.productLandingPage().stepper().rename(), this, [this, id] { rename(id); })
            ->setObjectName(QStringLiteral("landingPageRename"));
        m_menu->addAction(t.g().preview(), this, [this, id] { preview(id); })
            ->setObjectName(QStringLiteral("landingPagePreview"));
        m_menu->addAction(t.g().deleteLabel(), this, [this, id] { confirmDelete(id); })
            ->setObjectName(QStringLiteral("landingPageDelete"));
    }

public:
    QCoro::Task<> rename(QString id)
    {
        QPointer<LandingPageTabs> guard(this);
        const ProductLandingPage* p = page(id);
        if (!p)
            co_return;
        const QString current = QString::fromStdString(p->name);
        const LandingPageTabsCallsRef calls = m_calls;
        auto opened = std::make_shared<QString>(current);
        auto send = [calls, id, opened](QString name) { return renamePage(calls, id, opened, std::move(name)); };
        auto asking = askLandingPageName(this, current, send);
        const std::optional<QString> name = co_await std::move(asking);
        if (!guard || !name || *name == current)
            co_return;
        if (ProductLandingPage* held = heldPage(id))
            held->name = name->toStdString();
        renderChips();
        // The open page's heading names it too.
        if (m_selected == id)
            setContent(contentFor(id));
        showSuccessSnackBar(this, [named = *name](const i18n::Translations& t) {
            return t.productLandingPage().stepper().renamedTo(named);
        });
    }

    void preview(const QString& id)
    {
        const Store* store = storeOf(this);
        if (!store)
            return;
        if (auto url = landingPagePreviewUrl(QString::fromStdString(store->getPublicUrl()), id))
            openLinkOrTell(this, *url);
    }

    QCoro::Task<> confirmDelete(QString id)
    {
        QPointer<LandingPageTabs> guard(this);
        const ProductLandingPage* p = page(id);
        if (!p)
            co_return;
        const QString name = QString::fromStdString(p->name);
        auto asking = askToConfirm(
            this, [](const i18n::Translations& t) { return t.productLandingPage().tabs().deleteTitle(); },
            [name](const i18n::Translations& t) { return t.productLandingPage().tabs().deleteQuestion(name); },
            [](const i18n::Translations& t) { return t.g().cancel(); }, [](const i18n::Translations& t) { return t.g().deleteLabel(); }, true);
        const bool yes = co_await std::move(asking);
        if (!guard || !yes)
            co_return;
        try {
            auto removing = m_calls->removePage(id);
            co_await std::move(removing);
        } catch (const std::exception&) {
            if (guard)
                showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                    return t.productLandingPage().tabs().failedToDelete(why.in(t));
                });
            co_return;
        }
        if (!guard)
            co_return;
        std::erase_if(m_pages, [&id](const ProductLandingPage& held) { return QString::fromStdString(held.id) == id; });
        if (m_selected == id) {
            if (!m_pages.empty())
                select(QString::fromStdString(m_pages.front().id));
            else
                showDetails();
        } else {
            renderChips();
        }
        showSuccessSnackBar(this, [named = name](const i18n::Translations& t) {
            return t.productLandingPage().tabs().deleted(named);
        });
    }

private:
    SchemaFetch* fetchFor(const QString& id)
    {
        auto it = m_fetches.find(id);
        if (it != m_fetches.end() && it->second)
            return it->second;
        auto* fetch = new SchemaFetch;
        fetch->setParent(this);
        m_fetches[id] = fetch;
        runFetch(fetch, m_host);
        return fetch;
    }

    QWidget* contentFor(const QString& id)
    {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("landing_page_schema_") + id);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(24, 16, 24, 16);
        SchemaFetch* fetch = fetchFor(id);
        QPointer<QWidget> target(box);
        auto fill = [this, id, target, fetch] {
            if (!target)
                return;
            auto* column = static_cast<QVBoxLayout*>(target->layout());
            retireLayoutItems(column);
            buildPageContent(target, column, id, *fetch);
        };
        fetch->onDone = fill;
        fill();
        return box;
    }

    void buildPageContent(QWidget* box, QVBoxLayout* column, const QString& id, const SchemaFetch& fetch)
    {
        const Theme& theme = RootScope::themeOf(this);
        const auto& t = editorTexts(this).productLandingPage().tabs();
        if (fetch.running) {
            column->addStretch(1);
            auto* loading = new QLabel(t.loadingSchema(), box);
            loading->setObjectName(QStringLiteral("landingPageSchemaLoading"));
            loading->setAlignment(Qt::AlignCenter);
            column->addWidget(loading);
            column->addStretch(1);
            return;
        }
        if (!fetch.result) {
            column->addStretch(1);
            column->addWidget(new GlyphView(icons::rounded("error"), theme.colors.error, 40, box), 0, Qt::AlignHCenter);
            auto* title = new QLabel(t.schemaFailed(), box);
            title->setObjectName(QStringLiteral("landingPageSchemaError"));
            title->setAlignment(Qt::AlignCenter);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            column->addWidget(title);
            auto* detail = new QLabel(fetch.error.in(RootScope::translationsOf(box)), box);
            detail->setWordWrap(true);
            detail->setAlignment(Qt::AlignCenter);
            column->addWidget(detail);
            column->addStretch(1);
            return;
        }
        const ProductLandingPage* p = page(id);
        if (!p)
            return;
        const std::vector<std::string> ids = product_template::schemaPageIds(fetch.result->rawSchema);
        std::string key = "landing_page";
        if (std::find(ids.begin(), ids.end(), key) == ids.end() && !ids.empty())
            key = ids.front();
        const Json layout = fetch.result->rawSchema["pages"][key]["layout"];
        const std::string breakpoint = layout.isObject() && layout.size() > 0 ? layout->begin().key() : "sm";
        // The template editor screen plugs in here; meanwhile the document is shown as it stands.
        auto* bar = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("%1 — %2 (%3)").arg(QString::fromStdString(p->name), QString::fromStdString(key),
                                                                  QString::fromStdString(breakpoint)),
                                 box);
        QFont f = title->font();
        f.setPixelSize(18);
        title->setFont(f);
        bar->addWidget(title, 1);
        auto* previewButton = new QPushButton(editorTexts(this).g().preview(), box);
        previewButton->setObjectName(QStringLiteral("landingPagePreviewButton"));
        previewButton->setProperty("variant", QStringLiteral("text"));
        connect(previewButton, &QPushButton::clicked, this, [this, id] { preview(id); });
        bar->addWidget(previewButton);
        auto* save = new QPushButton(editorTexts(this).g().save(), box);
        save->setObjectName(QStringLiteral("landingPageSave"));
        save->setProperty("variant", QStringLiteral("filled"));
        const Json document = p->defaults.json();
        connect(save, &QPushButton::clicked, this, [this, id] { savePage(id); });
        bar->addWidget(save);
        column->addLayout(bar);
        auto* text = new QPlainTextEdit(box);
        text->setObjectName(QStringLiteral("landingPageDocument"));
        text->setReadOnly(true);
        text->setPlainText(QString::fromStdString(document->dump(2)));
        column->addWidget(text, 1);
    }

public:
    QCoro::Task<> savePage(QString id)
    {
        QPointer<LandingPageTabs> guard(this);
        const ProductLandingPage* p = page(id);
        if (!p)
            co_return;
        const std::string name = p->name;  // for the message; the name is the rename's to write
        std::optional<ProductLandingPageUpdate> update = co_await documentUpdate(id);
        if (!guard || !update)
            co_return;
        const JsonMap document = *update->defaults;
        const bool sent = co_await sendUpdate(id, std::move(*update));
        if (!guard || !sent)
            co_return;
        // The held page takes the saved document: reopening shows it.
        if (ProductLandingPage* held = heldPage(id))
            held->defaults = document;
        showSuccessSnackBar(this, [named = QString::fromStdString(name)](const i18n::Translations& t) {
            return t.productLandingPage().tabs().updated(named);
        });
    }

private:
    // The document to send. The tab shows the page's document and changes
    // nothing in it, so it sends the page's as the server holds it when the
    // save leaves: never the copy it opened on over one written elsewhere
    // whose notice has not come yet. None (after the red message) when the read failed.
    QCoro::Task<std::optional<ProductLandingPageUpdate>> documentUpdate(QString id)
    {
        QPointer<LandingPageTabs> guard(this);
        const LandingPageTabsCallsRef calls = m_calls;
        try {
            auto finding = calls->findPage(id);
            const ProductLandingPage fresh = co_await std::move(finding);
            ProductLandingPageUpdate update{.defaults = fresh.defaults};
            co_return update;
        } catch (const std::exception&) {
            if (guard)
                showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                    return t.productLandingPage().tabs().failedToUpdate(why.in(t));
                });
        }
        co_return std::nullopt;
    }

    // PUT /product_landing_pages/<id>; false (after the red message) when it failed.
    QCoro::Task<bool> sendUpdate(QString id, ProductLandingPageUpdate update)
    {
        QPointer<LandingPageTabs> guard(this);
        try {
            auto updating = m_calls->updatePage(std::move(update), id);
            co_await std::move(updating);
            co_return true;
        } catch (const std::exception&) {
            if (guard)
                showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                    return t.productLandingPage().tabs().failedToUpdate(why.in(t));
                });
        }
        co_return false;
    }

    ProductLandingPage* heldPage(const QString& id)
    {
        for (ProductLandingPage& held : m_pages)
            if (QString::fromStdString(held.id) == id)
                return &held;
        return nullptr;
    }

    QPointer<ProductEditorModel> m_model;
    QString m_host;
    LandingPageTabsCallsRef m_calls;
    QHBoxLayout* m_row;
    std::vector<ProductLandingPage> m_pages;
    std::optional<QString> m_selected;
    bool m_creating = false;
    QPointer<QWidget> m_content;
    QMenu* m_menu = nullptr;
    std::map<QString, QPointer<SchemaFetch>> m_fetches;
    RequestScope m_listing;
    BuiltFrom<std::pair<std::vector<std::pair<std::string, std::string>>, std::optional<QString>>> m_builtChips;
    ChangeFollow m_changes;  // last: its handler reads the members above
};

}  // namespace

void installLandingPageTabs(ProductEditorExtensions& extensions, QString templateHost, LandingPageTabsCallsRef calls)
{
    extensions.landingPageTabs = [templateHost, calls](QWidget* tabRow, ProductEditorModel& model) -> EditorTabs* {
        return new LandingPageTabs(tabRow, model, templateHost, calls);
    };
}

}  // namespace selvo::ui
