#include "selvo_deroruda/src/storefront/template_editor/component_card.h"

// The duplicate menu a card opens: duplicate in place, or copy to another page.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace selvo::ui {

using template_doc::TemplateEditorController;

DuplicateMenuAnchor::DuplicateMenuAnchor(TemplateEditorController* controller, std::function<void()> onDuplicateInPlace,
                                         std::function<void(const std::string&, const std::string&)> onCopyToPage,
                                         QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_inPlace(std::move(onDuplicateInPlace)),
      m_copyToPage(std::move(onCopyToPage)),
      m_menu(new MenuController(this))
{
    setObjectName(QStringLiteral("duplicateMenuAnchor"));
    // The card under it keeps drawing and taking the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* spot = new QWidget;
    spot->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The entries are made when the menu opens: one empty holder until then.
    auto* holder = new QWidget;
    holder->setFixedSize(0, 0);
    m_menuView = new Menu(spot, holder, m_menu, this);
    m_menuView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_menuView->setContentBuilder([this](QWidget*, QWidget* content) {
        QWidget* built = buildContent();
        built->layout()->addWidget(content);
        return built;
    });
    m_menuView->setAlignment(MenuAlignment::bottomRight);
    row->addWidget(m_menuView);
    connect(m_menu, &MenuController::changed, this, [this] {
        if (m_menu->isOpen())
            return;
        OverlayEntry* entry = m_menuView->overlayEntry();
        if (!entry) {
            emit finished();
            return;
        }
        if (entry == m_watchedEntry)
            return;
        m_watchedEntry = entry;
        connect(entry, &QObject::destroyed, this, [this] {
            if (!m_menu->isOpen())
                emit finished();
        });
    });
}

void DuplicateMenuAnchor::setActions(std::function<void()> onDuplicateInPlace,
                                     std::function<void(const std::string&, const std::string&)> onCopyToPage)
{
    m_inPlace = std::move(onDuplicateInPlace);
    m_copyToPage = std::move(onCopyToPage);
}

namespace {

// The menu's ground, painted rather than filled: an auto-filled (opaque)
// widget inside the menu's scaled panel makes Qt skip the panel when it
// repaints the window, so the open menu would never show.
class DuplicateMenuSurface final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        QFrame::paintEvent(event);
    }
};

}  // namespace

QWidget* DuplicateMenuAnchor::buildContent()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* content = new DuplicateMenuSurface;
    content->setObjectName(QStringLiteral("duplicateMenu"));
    content->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    // Every entry and heading starts at one inset (the sections of a page one step further in).
    constexpr int kInset = 12;
    constexpr int kIndent = 12;
    // Our own texts are read again when the language changes while the menu is open.
    const auto entry = [&](const Wording& label, const QString& name, std::function<void()> run, int indent = 0) {
        auto* button = new QPushButton(content);
        showWording(button, label, this);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("text"));
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px %1px; }").arg(kInset));
        if (run)
            connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] {
                m_menu->close();
                if (run)
                    run();
            });
        else
            button->setEnabled(false);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(indent, 0, 0, 0);  // the kit mirrors it right to left
        row->addWidget(button);
        column->addLayout(row);
        return button;
    };
    const auto heading = [&](const Wording& label, const QString& name, const QFont& font, int top) {
        auto* title = new StartLabel(QString(), content);
        showWording(title, label, this);
        title->setObjectName(name);
        title->setFont(font);
        title->setContentsMargins(kInset, top, kInset, 2);
        column->addWidget(title);
    };
    const auto text = [](const QString& (i18n::TranslationsTemplateEditorAr::*read)() const) -> Wording {
        return [read](const i18n::Translations& texts) { return (texts.templateEditor().*read)(); };
    };
    entry(text(&i18n::TranslationsTemplateEditorAr::inPlace), QStringLiteral("duplicateInPlace"), [this] {
        if (const std::function<void()> inPlace = m_inPlace)
            inPlace();
    });
    heading(text(&i18n::TranslationsTemplateEditorAr::toPage), QStringLiteral("duplicateToPage"), theme.text.labelSmall.font(), 6);
    const std::vector<std::string> pages = m_controller ? m_controller->otherPageIdsForDuplicate() : std::vector<std::string>{};
    if (pages.empty())
        entry(text(&i18n::TranslationsTemplateEditorAr::noOtherPages), QStringLiteral("duplicateNoOtherPages"), nullptr);
    for (const std::string& pageId : pages) {
        const auto* pageSchema = m_controller->schema().pages.find(pageId);
        const QString page = QString::fromStdString(pageId);
        heading(pageSchema && !pageSchema->name.empty() ? QString::fromStdString(pageSchema->name) : page,
                QStringLiteral("duplicatePage-") + page, theme.text.labelMedium.withWeight(600).font(), 4);
        for (const template_doc::SectionTarget& target : m_controller->sectionTargetsForPage(pageId))
            entry(QString::fromStdString(target.label),
                  QStringLiteral("duplicateTo-") + QString::fromStdString(pageId + "." + target.sectionKey),
                  [this, pageId, key = target.sectionKey] {
                      if (const auto copy = m_copyToPage)
                          copy(pageId, key);
                  },
                  kIndent);
    }
    return content;
}

}  // namespace selvo::ui
