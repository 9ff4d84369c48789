#include "selvo_deroruda/src/settings/store_settings/locale/modular_locale_editor.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"

#include "selvo_deroruda/src/kit/widgets/outcome_place.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

QLabel* rtlBadge(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    QLabel* badge = settingsLabel(QStringLiteral("RTL"), 10, 600, parent);
    badge->setObjectName(QStringLiteral("rtlBadge"));
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 0px 4px;")
                             .arg(theme.colors.tertiaryContainer.name(), theme.colors.onTertiaryContainer.name()));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

}  // namespace

void runReferenceLoad(ScopedRequest request, std::function<QCoro::Task<>()> fetch,
                      std::function<void(bool failed)> done)
{
    [](ScopedRequest request, std::function<QCoro::Task<>()> fetch, std::function<void(bool)> done) -> QCoro::Task<> {
        bool failed = false;
        try {
            auto task = fetch();
            co_await std::move(task);
        } catch (...) {
            failed = true;
        }
        if (request)
            done(failed);
    }(std::move(request), std::move(fetch), std::move(done));
}

ModularLocaleEditor::ModularLocaleEditor(const QString& objectName, QString prefix, bool needsReference, QWidget* parent)
    : QWidget(parent)
    , m_prefix(std::move(prefix))
    , m_needsReference(needsReference)
{
    setObjectName(objectName);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    // The tiles, the empty state and the menus are made in the language they are shown in.
    onLanguageChange(this, [this] {
        if (m_stores)
            render();
    });
}

ModularLocaleEditor::~ModularLocaleEditor() = default;

void ModularLocaleEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stores || !RootScope::of(this))
        return;
    m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
    connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { follow(); });
    follow();
    if (m_needsReference)
        load();
}

const Store* ModularLocaleEditor::current() const
{
    return m_stores && m_stores->state().store ? &*m_stores->state().store : nullptr;
}

// Takes the store's values whenever they differ from the ones last seen, with
// a change of its own still on its way laid over them (mergedChoice), and as
// they are whenever another store became current (the previous store's list is
// never saved into the next one).
void ModularLocaleEditor::follow()
{
    const Store* store = current();
    const std::optional<std::string> id = store ? std::optional(store->id) : std::nullopt;
    const std::optional<StoreConfigs> configs = store ? store->configs : std::nullopt;
    const bool otherStore = id != m_storeId;
    const CodeChoice before = choiceOf(m_configs);
    const CodeChoice now = choiceOf(configs);
    const bool react = otherStore || configs.has_value() != m_configs.has_value() || now != before;
    m_configs = configs;
    if (otherStore) {
        m_storeId = id;
        delete m_writer;
        m_writer = id ? new StoreSettingsWriter(this, m_stores, QString::fromStdString(*id)) : nullptr;
    }
    if (react) {
        m_choice = otherStore ? now : mergedChoice(before, m_choice, now);
        took(configs);
    }
    render();
}

void ModularLocaleEditor::load()
{
    m_failed = false;
    m_referenceReady = false;
    render();
    runReferenceLoad(
        m_referenceLoad.start(), [this] { return fetchReference(); },
        [this](bool failed) {
            m_failed = failed;
            m_referenceReady = !failed;
            render();
        });
}

void ModularLocaleEditor::render()
{
    retireLayoutItems(m_column);
    const auto& strings = RootScope::translationsOf(this);
    if (!current() || (m_needsReference && !m_referenceReady && !m_failed)) {
        auto* logo = new SelvoAnimatedLogo(this);
        logo->setObjectName(m_prefix + QStringLiteral("Loading"));
        logo->setFixedSize(32, 32);
        m_column->addWidget(logo, 0, Qt::AlignCenter);
        return;
    }
    if (m_failed) {
        m_column->addWidget(new SettingsErrorState(strings.app().general().error(), [this] { load(); }, this));
        return;
    }
    const Texts t = texts();
    std::vector<LocaleEntry> entries;
    for (const std::string& code : m_choice.codes)
        if (std::optional<LocaleEntry> entry = entryOf(code))
            entries.push_back(std::move(*entry));
    if (m_choice.codes.empty()) {
        m_column->addWidget(new SettingsEmptyState(t.emptyIcon, t.empty, strings.app().general().add(),
                                                   m_saving ? std::function<void()>{} : [this] { add(); }, this));
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0)
                m_column->addWidget(settingsDivider(0, this));
            m_column->addWidget(tile(entries[i], entries.size() > 1));
        }
        m_column->addWidget(settingsDivider(0, this));
        m_column->addWidget(new SettingsAddButton(t.addRow, m_saving ? std::function<void()>{} : [this] { add(); }, this));
    }
    if (m_saving) {
        auto* busy = new SelvoAnimatedLogo(this);
        busy->setObjectName(m_prefix + QStringLiteral("Saving"));
        busy->setFixedSize(24, 24);
        m_column->addWidget(busy, 0, Qt::AlignCenter);
    }
    m_column->addStretch(1);
}

QWidget* ModularLocaleEditor::tile(const LocaleEntry& entry, bool removable)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& strings = RootScope::translationsOf(this);
    const bool isDefault = m_choice.defaultCode == entry.code;
    auto* box = new QWidget(this);
    box->setObjectName(m_prefix + QStringLiteral("Tile-") + QString::fromStdString(entry.code));
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 6, 4, 6);
    row->setSpacing(12);
    auto* badge = new QLabel(entry.badge, box);
    badge->setTextFormat(Qt::PlainText);
    if (entry.flagBadge) {
        showFlag(badge, entry.badge, 22);
    } else {
        QFont bold = theme.text.labelLarge.font();
        bold.setWeight(QFont::Bold);
        badge->setFont(bold);
    }
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                             .arg((isDefault ? theme.colors.primaryContainer : theme.colors.surfaceContainerHighest).name()));
    row->addWidget(badge);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(settingsLabel(entry.title, 14, 500, box));
    auto* under = new QHBoxLayout;
    under->setSpacing(6);
    QLabel* subtitle = settingsLabel(entry.subtitle, 12, 400, box);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    subtitle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    under->addWidget(subtitle);
    if (entry.rtl)
        under->addWidget(rtlBadge(box));
    under->addStretch(1);
    lines->addLayout(under);
    row->addLayout(lines, 1);
    if (isDefault) {
        QLabel* mark = settingsLabel(QStringLiteral("★ ") + strings.settingsView().currencies().defaultLabel(), 12, 600, box);
        mark->setObjectName(m_prefix + QStringLiteral("DefaultBadge"));
        mark->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 8px;")
                                .arg(theme.colors.primary.name(), theme.colors.onPrimary.name()));
        mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(mark, 0, Qt::AlignVCenter);
    }
    // The default that cannot go has nothing to offer: no button.
    if (!isDefault || removable) {
        auto* more = new QToolButton(box);
        more->setObjectName(m_prefix + QStringLiteral("Menu"));
        more->setAutoRaise(true);
        more->setToolTip(strings.app().general().more());
        more->setIcon(glyphIcon(icons::rounded("more_vert"), theme.colors.onSurfaceVariant, 20));
        more->setEnabled(!m_saving);
        auto* menu = new QMenu(more);
        menu->setObjectName(m_prefix + QStringLiteral("MenuItems"));
        const std::string code = entry.code;
        if (!isDefault)
            menu->addAction(glyphIcon(icons::rounded("star_outline"), theme.colors.onSurface, 18), texts().setAsDefault, this,
                            [this, code] { setDefault(code); })
                ->setObjectName(m_prefix + QStringLiteral("SetDefault"));
        if (removable)
            menu->addAction(glyphIcon(icons::rounded("delete_outline"), theme.colors.error, 18),
                            strings.app().general().deleteLabel(), this, [this, code] { remove(code); })
                ->setObjectName(m_prefix + QStringLiteral("Delete"));
        opensMenuUnder(more, menu);
        row->addWidget(more);
    }
    if (isDefault)
        box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1.5px solid %3; border-radius: 12px; }")
                               .arg(box->objectName(), withOpacity(theme.colors.primaryContainer, 0.3).name(QColor::HexArgb),
                                    withOpacity(theme.colors.primary, 0.5).name(QColor::HexArgb)));
    return box;
}

void ModularLocaleEditor::add()
{
    std::vector<LocaleEntry> candidates = offered();
    const Texts t = texts();
    if (candidates.empty() && !t.allAdded.isEmpty()) {
        showErrorSnackBar(this, t.allAdded);
        return;
    }
    // The panel's title read again in the editor's language once that switches.
    const QPointer<ModularLocaleEditor> editor(this);
    const Wording title = [editor, shown = t.panelTitle](const i18n::Translations&) {
        return editor ? editor->texts().panelTitle : shown;
    };
    [](QPointer<ModularLocaleEditor> self, std::vector<LocaleEntry> candidates, Wording title) -> QCoro::Task<> {
        auto panel = showSettingsSearchableListPanel<LocaleEntry>(
            self, std::move(title), std::move(candidates), [](const LocaleEntry& e) { return e.searchText; },
            [](const LocaleEntry& e) {
                return SettingsPickRow{e.badge, e.flagBadge, e.title,
                                       e.rtl ? e.subtitle + QStringLiteral("  ·  RTL") : e.subtitle};
            });
        const std::optional<LocaleEntry> chosen = co_await std::move(panel);
        if (!chosen || !self)
            co_return;
        self->picked(*chosen);
        self->m_choice = withCodeAdded(std::move(self->m_choice), chosen->code);
        self->save();
    }(this, std::move(candidates), title);
}

void ModularLocaleEditor::setDefault(const std::string& code)
{
    m_choice.defaultCode = code;
    save();
}

void ModularLocaleEditor::remove(const std::string& code)
{
    if (m_choice.codes.size() < 2)
        return;
    m_choice = withCodeRemoved(std::move(m_choice), code);
    save();
}

// Sends the working choice, built on the current store when the write leaves
// (after the previous write was answered and taken): what changed here since
// the store's list was last seen, laid over that store's list.
void ModularLocaleEditor::save()
{
    render();
    if (!m_writer)
        return;
    if (const Wording refused = refusal(m_choice); !refused.isEmpty()) {
        showErrorSnackBar(this, refused);
        return;
    }
    m_saving = true;
    render();
    // Built now: a write waiting its turn still goes, and is told, once the editor went.
    [](QPointer<ModularLocaleEditor> self, QPointer<StoreSettingsWriter> writer, StoreSettingsWriter::Build build,
       OutcomePlace place) -> QCoro::Task<> {
        bool sent = false;
        try {
            auto task = writer->write(std::move(build));
            sent = co_await std::move(task);
        } catch (...) {
        }
        if (!sent)
            if (QWidget* there = place.get())
                place.showError(RootScope::translationsOf(there).app().general().error());
        if (!self)
            co_return;
        self->m_saving = false;
        self->render();
    }(this, m_writer, buildUpdate(choiceOf(m_configs), m_choice), OutcomePlace(this));
}

}  // namespace selvo::ui::store_settings
