#include "selvo_deroruda/src/storefront/template_editor/component_library_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/component_fork.h"
#include "selvo_deroruda/src/storefront/template_editor/component_library_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/remote_components_tab.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"


#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <set>

namespace selvo::ui {


namespace {

QString panelStr(const std::string& value) { return QString::fromStdString(value); }

const i18n::TranslationsTemplateEditorAr& panelTexts(const QWidget* widget)
{
    return RootScope::translationsOf(widget).templateEditor();
}

// One built-in component: its picture (or a placeholder icon), name and id.
class BuiltInCard final : public CatalogueCardFrame {
public:
    BuiltInCard(const canvas::CatalogueEntry& entry, std::function<void()> onTap, QWidget* parent)
        : CatalogueCardFrame(QStringLiteral("builtInCard-") + panelStr(entry.id), std::move(onTap), parent)
    {
        setFixedHeight(128);
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        column->setSpacing(2);
        if (entry.imageUrl && canvas::isLoadablePictureUrl(*entry.imageUrl)) {
            column->addWidget(new CardPicture(panelStr(*entry.imageUrl), QSize(0, 64), this), 1);
        } else {
            auto* icon = new QLabel(this);
            icon->setAlignment(Qt::AlignCenter);
            icon->setMinimumHeight(64);
            icon->setPixmap(glyphIcon(icons::rounded("widgets"), theme.colors.primary, 28).pixmap(28, 28));
            column->addWidget(icon, 1);
        }
        addCatalogueNames(column, panelStr(entry.name), panelStr(entry.id), this);
    }
    // Width to height about 1.4 in the 400 px panel.
    [[nodiscard]] QSize sizeHint() const override { return {180, 128}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {120, 128}; }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// A category's title at the reading side; a tap opens or closes its group.
class GroupTitle final : public QWidget {
public:
    GroupTitle(const QString& title, bool open, std::function<void()> onTap, const Theme& theme, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        tapOnKeys(this, m_onTap);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 6, 4, 2);
        auto* label = new StartLabel(title, this);
        label->setFont(theme.text.titleSmall.withWeight(600).font());
        row->addWidget(label, 1);
        auto* arrow = new QLabel(this);
        arrow->setPixmap(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"), theme.colors.onSurfaceVariant, 18)
                             .pixmap(18, 18));
        row->addWidget(arrow);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            const std::function<void()> tap = m_onTap;
            tap();
        }
    }

private:
    std::function<void()> m_onTap;
};

// The schema's components filtered on every keystroke, grouped by category
// (each group open at first), two cards a row.
class BuiltInTab final : public QScrollArea {
public:
    BuiltInTab(QWidget* opener, template_doc::TemplateEditorController* controller, QLineEdit* search,
               std::function<void(const std::string&)> onInsert, QWidget* parent)
        : QScrollArea(parent), m_opener(opener), m_controller(controller), m_search(search), m_onInsert(std::move(onInsert))
    {
        setObjectName(QStringLiteral("builtInTab"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
        rebuild();
    }

    void rebuild()
    {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("builtInBody"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(6);
        const QWidget* context = m_opener ? m_opener.data() : this;
        const Theme& theme = RootScope::themeOf(context);
        const auto groups = m_controller ? canvas::catalogueGroups(m_controller->schema(),
                                                                   m_search->text().trimmed().toStdString())
                                         : std::vector<canvas::CatalogueGroup>{};
        if (groups.empty()) {
            auto* none = new QLabel(panelTexts(context).noItems(), body);
            none->setObjectName(QStringLiteral("builtInEmpty"));
            none->setAlignment(Qt::AlignCenter);
            none->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(none);
        }
        for (const canvas::CatalogueGroup& group : groups) {
            const bool open = !m_closed.contains(group.category);
            auto* header = new GroupTitle(panelStr(group.category), open, [this, category = group.category, open] {
                if (open)
                    m_closed.insert(category);
                else
                    m_closed.erase(category);
                rebuild();
            }, theme, body);
            header->setObjectName(QStringLiteral("builtInGroup-") + panelStr(group.category));
            column->addWidget(header);
            if (!open)
                continue;
            auto* grid = new QGridLayout;
            grid->setSpacing(8);
            int index = 0;
            for (const canvas::CatalogueEntry& entry : group.entries) {
                grid->addWidget(new BuiltInCard(entry, [this, id = entry.id] {
                    const auto insert = m_onInsert;
                    insert(id);
                }, body), index / 2, index % 2);
                ++index;
            }
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(1, 1);
            column->addLayout(grid);
        }
        column->addStretch(1);
        retireWidget(takeWidget());  // a group title's own tap may be rebuilding it
        setWidget(body);
    }

private:
    QPointer<QWidget> m_opener;
    template_doc::TemplateEditorController* m_controller;
    QLineEdit* m_search;
    std::function<void(const std::string&)> m_onInsert;
    std::set<std::string> m_closed;
};

class ComponentLibraryPanel final : public QWidget {
public:
    ComponentLibraryPanel(QWidget* opener, template_doc::TemplateEditorController* controller, QString storeId,
                          AddComponentTarget target, QWidget* parent = nullptr)
        : QWidget(parent), m_opener(opener), m_controller(controller), m_calls(controller->calls()),
          m_storeId(std::move(storeId)), m_target(std::move(target))
    {
        setObjectName(QStringLiteral("componentLibraryPanel"));
        const Theme& theme = RootScope::themeOf(opener);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 8);
        column->setSpacing(8);
        m_title = new StartLabel({}, this);
        m_title->setFont(theme.text.titleMedium.withWeight(700).font());
        column->addWidget(m_title);
        m_subtitle = new StartLabel({}, this);
        m_subtitle->setWordWrap(true);
        m_subtitle->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_subtitle);
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("componentLibrarySearch"));
        setFieldKind(m_search, FieldKind::finder);
        m_search->setClearButtonEnabled(true);
        addLeadingIcon(m_search, glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 18));
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString& value) { onQueryChanged(value); });
        column->addWidget(m_search);

        // The tab bar scrolls sideways when its chips do not fit.
        auto* tabScroll = new QScrollArea(this);
        tabScroll->setObjectName(QStringLiteral("componentLibraryTabs"));
        tabScroll->setFrameShape(QFrame::NoFrame);
        tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tabScroll->setWidgetResizable(true);
        tabScroll->setFixedHeight(48);
        tabScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* tabStrip = new QWidget(tabScroll);
        auto* tabRow = new QHBoxLayout(tabStrip);
        tabRow->setContentsMargins(0, 0, 0, 0);
        tabRow->setSpacing(4);
        for (int i = 0; i < 3; ++i) {
            auto* chip = new TabChip({.selected = i == 0, .onTap = [this, i] { setTab(i); }}, tabStrip);
            chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            chip->setObjectName(QStringLiteral("componentLibraryTab%1").arg(i));
            m_chips.push_back(chip);
            tabRow->addWidget(chip);
        }
        tabRow->addStretch(1);
        tabScroll->setWidget(tabStrip);
        column->addWidget(tabScroll);

        m_pages = new QStackedWidget(this);
        m_pages->addWidget(new BuiltInTab(opener, controller, m_search, [this](const std::string& type) { insertBuiltIn(type); },
                                          m_pages));
        const auto onInsert = [this](const selvo::TemplateComponent& entry) { insertReference(entry); };
        m_library = new RemoteComponentsTab(
            {.listStoreId = m_storeId, .currentStoreId = m_storeId, .onInsert = onInsert, .calls = m_calls}, m_pages);
        m_marketplace = new RemoteComponentsTab(
            {.currentStoreId = m_storeId,
             .onInsert = onInsert,
             .onFork = [this](const selvo::TemplateComponent& entry) { return forkAndInsert(entry); },
             .calls = m_calls},
            m_pages);
        m_pages->addWidget(m_library);
        m_pages->addWidget(m_marketplace);
        column->addWidget(m_pages, 1);
        changeEvent(nullptr);
    }
    ~ComponentLibraryPanel() override
    {
        if (m_debounce)
            m_debounce->stop();
    }

    [[nodiscard]] QSize sizeHint() const override { return {400, 640}; }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event)
            QWidget::changeEvent(event);
        if (event && event->type() != QEvent::LanguageChange)
            return;
        const auto& t = panelTexts(m_opener ? m_opener.data() : this);
        m_title->setText(t.addComponent());
        m_subtitle->setText(t.browseCatalogYourSavedComponentsOr());
        m_search->setPlaceholderText(t.searchByTitleCategoryOrTag());
        const QString labels[3] = {t.builtIn(), t.myLibrary(), t.marketplace()};
        const char* glyphs[3] = {"widgets", "bookmarks", "storefront"};
        for (int i = 0; i < 3; ++i) {
            TabChip::Options options = m_chips[std::size_t(i)]->options();
            options.label = labels[i];
            options.icon = icons::rounded(glyphs[i]);
            m_chips[std::size_t(i)]->setOptions(options);
        }
    }

private:
    void setTab(int index)
    {
        for (int i = 0; i < 3; ++i)
            m_chips[std::size_t(i)]->setSelected(i == index);
        m_pages->setCurrentIndex(index);
        if (index == 1)
            m_library->loadFirstPage();
        else if (index == 2)
            m_marketplace->loadFirstPage();
    }

    void onQueryChanged(const QString& value)
    {
        if (m_debounce)
            m_debounce->stop();
        Clock* clock = RootScope::clockOf(this);
        m_debounce = clock->start(milliseconds(250), false, this, [this, value] {
            const QString query = value.trimmed();
            m_library->setQuery(query);
            m_marketplace->setQuery(query);
        });
    }

    void close()
    {
        if (Route* route = Route::of(this))
            route->close(true);
    }

    void insertBuiltIn(const std::string& type)
    {
        if (m_controller)
            library::insertBuiltIn(*m_controller, m_target, type);
        close();
    }

    void insertReference(const selvo::TemplateComponent& entry)
    {
        if (m_controller)
            library::insertReference(*m_controller, m_target, entry);
        close();
    }

    QCoro::Task<> forkAndInsert(const selvo::TemplateComponent& entry)
    {
        QPointer<ComponentLibraryPanel> guard(this);
        const QString id = panelStr(entry.id);
        const QString storeId = m_storeId;
        try {
            auto task = forkOnce(m_calls, m_lostFork, id, storeId);
            const selvo::TemplateComponent copy = co_await std::move(task);
            if (!guard || !Route::of(this) || Route::of(this)->isCompleted())
                co_return;
            showSnackBar(m_opener ? m_opener.data() : this, [](const i18n::Translations& t) {
                return t.templateEditor().forkedIntoYourLibrary();
            });
            insertReference(copy);
        } catch (...) {
            if (!guard || !Route::of(this) || Route::of(this)->isCompleted())
                co_return;
            const QString error = library::errorText(std::current_exception());
            showSnackBar(this, [error](const i18n::Translations& t) {
                return t.templateEditor().forkFailed(error.isEmpty() ? t.templateEditor().unknownError() : error);
            });
        }
    }

    QPointer<QWidget> m_opener;
    QPointer<template_doc::TemplateEditorController> m_controller;
    template_doc::TemplateEditorCallsRef m_calls;
    // The last fork whose answer was lost: the next one looks for its copy first.
    std::shared_ptr<LostFork> m_lostFork = std::make_shared<LostFork>();
    QString m_storeId;
    AddComponentTarget m_target;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLineEdit* m_search;
    std::vector<TabChip*> m_chips;
    QStackedWidget* m_pages;
    RemoteComponentsTab* m_library;
    RemoteComponentsTab* m_marketplace;
    std::unique_ptr<ClockTimer> m_debounce;
};

}  // namespace

QCoro::Task<bool> showTemplateComponentLibraryPanel(QWidget* context, template_doc::TemplateEditorController* controller,
                                                    QString storeId, AddComponentTarget target)
{
    auto* panel = new ComponentLibraryPanel(context, controller, std::move(storeId), std::move(target));
    auto* content = new StandardPanelContent(panel, {.mode = PanelMode::automatic});
    auto result = showPanel<bool>(context, content, {.mode = PanelMode::automatic});
    const std::optional<bool> inserted = co_await std::move(result);
    co_return inserted.value_or(false);
}

}  // namespace selvo::ui
