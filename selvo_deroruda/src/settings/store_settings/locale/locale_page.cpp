#include "selvo_deroruda/src/settings/store_settings/locale/locale_page.h"

#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/locale/modular_locale_editor.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/sized_sheet.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

QToolButton* iconButton(const QString& name, const Glyph& glyph, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(glyph, color, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

QLabel* chip(const QString& text, const QString& name, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    QLabel* label = settingsLabel(text, 12, 600, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 8px;")
                             .arg(theme.colors.primaryContainer.name(), theme.colors.onPrimaryContainer.name()));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace

LocaleSettingsPage::LocaleSettingsPage(QString storeId, QString prefix, bool needsReference, QWidget* parent)
    : SettingsPage(parent)
    , m_storeId(std::move(storeId))
    , m_prefix(std::move(prefix))
    , m_needsReference(needsReference)
{
}

LocaleSettingsPage::~LocaleSettingsPage() = default;

void LocaleSettingsPage::build()
{
    m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
    m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
    m_add = addAction(m_prefix + QStringLiteral("Add"), icons::rounded("add"));
    connect(m_add, &QPushButton::clicked, this, [this] { askAdd(); });
    m_body = new QWidget(this);
    m_body->setObjectName(m_prefix + QStringLiteral("Body"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(16);
    content()->addWidget(m_body);
    content()->addStretch(1);
    connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { onState(); });
    if (m_needsReference)
        load();
    onState();
}

void LocaleSettingsPage::retranslate()
{
    render();
}

void LocaleSettingsPage::onState()
{
    const Store* store = m_stores ? routeStore(m_stores->state(), m_storeId) : nullptr;
    if (store && store->configs)
        takeFrom(*store->configs);
    render();
}

void LocaleSettingsPage::load()
{
    m_reference = Reference::pending;
    render();
    runReferenceLoad(
        m_referenceLoad.start(), [this] { return fetchReference(); },
        [this](bool failed) {
            m_reference = failed ? Reference::failed : Reference::ready;
            render();
            const bool wanted = m_addWanted;
            m_addWanted = false;
            if (wanted && !failed && routeStore(m_stores->state(), m_storeId))
                openAdd();
        });
}

// "Add" waits for the reference list: it opens the sheet once the list is
// there, and nothing after a failure.
void LocaleSettingsPage::askAdd()
{
    if (!m_stores || !routeStore(m_stores->state(), m_storeId))
        return;
    if (m_reference == Reference::pending) {
        m_addWanted = true;
        return;
    }
    if (m_reference == Reference::ready)
        openAdd();
}

void LocaleSettingsPage::refresh()
{
    render();
}

void LocaleSettingsPage::render()
{
    if (!m_body)
        return;
    const Store* store = m_stores ? routeStore(m_stores->state(), m_storeId) : nullptr;
    setLoading(!store);
    if (!store)
        return;
    const auto& texts = RootScope::translationsOf(this);
    const auto& general = texts.app().general();
    const Theme& theme = RootScope::themeOf(this);
    setTitle(title());
    m_add->setText(general.add());
    // A write of the store that changed nothing listed here (a teammate's new title) leaves the rows standing.
    if (!m_built.changesTo(this, std::tuple(m_reference, rows(), hasSelection(), defaultCode(), m_saving)))
        return;
    retireLayoutItems(m_bodyLayout);
    if (m_reference == Reference::pending) {
        auto* ring = new SelvoAnimatedLogo(m_body);
        ring->setObjectName(m_prefix + QStringLiteral("ReferenceLoading"));
        ring->setFixedSize(32, 32);
        m_bodyLayout->addWidget(ring, 0, Qt::AlignCenter);
        return;
    }
    if (m_reference == Reference::failed) {
        auto* failed = new SettingsErrorState(general.error(), [this] { load(); }, m_body);
        failed->setObjectName(m_prefix + QStringLiteral("ReferenceFailed"));
        m_bodyLayout->addWidget(failed);
        return;
    }
    if (look() == Look::languages) {
        auto* info = new SelvoCard(m_body);
        info->setObjectName(QStringLiteral("languagesInfo"));
        auto* line = new QHBoxLayout;
        line->setContentsMargins(16, 12, 16, 12);
        line->setSpacing(12);
        auto* icon = new QLabel(info);
        icon->setPixmap(glyphIcon(icons::rounded("info"), theme.colors.primary, 24).pixmap(24, 24));
        line->addWidget(icon, 0, Qt::AlignTop);
        QLabel* text = settingsLabel(texts.settingsView().languages().addLanguagesSupportedInYourStore(), 13, 400, info);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        info->contentLayout()->addLayout(line);
        m_bodyLayout->addWidget(info);
    }
    auto* list = new SelvoCard(m_body);
    list->setObjectName(m_prefix + QStringLiteral("List"));
    list->contentLayout()->setContentsMargins(0, 4, 0, 4);
    m_bodyLayout->addWidget(list);
    const std::vector<LocaleRow> shown = rows();
    if (!hasSelection()) {
        auto* empty = new QWidget(list);
        empty->setObjectName(m_prefix + QStringLiteral("Empty"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(16, 24, 16, 24);
        column->setSpacing(8);
        const Glyph glyph = look() == Look::languages    ? icons::rounded("translate")
                            : look() == Look::currencies ? icons::rounded("payments")
                                                         : icons::rounded("public");
        auto* icon = new QLabel(empty);
        icon->setPixmap(glyphIcon(glyph, theme.colors.onSurfaceVariant, 40).pixmap(40, 40));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        const auto& tl = texts.settingsView().languages();
        const QString message = look() == Look::languages    ? tl.noLanguagesAddedYet()
                                : look() == Look::currencies ? texts.settingsView().currencies().selectCurrencies()
                                                             : texts.settingsView().countries().chooseCountries();
        QLabel* heading = settingsLabel(message, 15, 600, empty);
        heading->setAlignment(Qt::AlignCenter);
        column->addWidget(heading);
        if (look() == Look::languages) {
            QLabel* hint = settingsLabel(tl.addLanguageToStartSupportingMultilingual(), 13, 400, empty);
            hint->setAlignment(Qt::AlignCenter);
            hint->setWordWrap(true);
            hint->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(hint);
            auto* add = new QPushButton(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 18), tl.addLanguage(), empty);
            add->setObjectName(QStringLiteral("languagesEmptyAdd"));
            add->setProperty("variant", QStringLiteral("filled"));
            connect(add, &QPushButton::clicked, this, [this] { askAdd(); });
            column->addWidget(add, 0, Qt::AlignHCenter);
        } else if (look() == Look::countries) {
            // Saves the empty selection; usable while a save runs.
            auto* saveEmpty = new QPushButton(glyphIcon(icons::rounded("save"), theme.colors.onPrimary, 18), general.save(), empty);
            saveEmpty->setObjectName(QStringLiteral("countriesEmptySave"));
            saveEmpty->setProperty("variant", QStringLiteral("filled"));
            connect(saveEmpty, &QPushButton::clicked, this, [this] { save(); });
            column->addWidget(saveEmpty, 0, Qt::AlignHCenter);
        }
        list->contentLayout()->addWidget(empty);
        return;
    }
    const std::optional<std::string> current = defaultCode();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0)
            list->contentLayout()->addWidget(settingsDivider(72, list));
        list->contentLayout()->addWidget(rowWidget(shown[i], current == shown[i].code, list));
    }
    auto* saveCard = new SelvoCard(m_body);
    saveCard->setObjectName(m_prefix + QStringLiteral("SaveCard"));
    saveCard->contentLayout()->setContentsMargins(16, 12, 16, 12);
    auto* saveButton = new BusyButton(general.save(), icons::rounded("save"), saveCard);
    saveButton->setObjectName(m_prefix + QStringLiteral("Save"));
    saveButton->setProperty("variant", look() == Look::languages ? QStringLiteral("filled") : QStringLiteral("outlined"));
    saveButton->setBusy(m_saving);
    saveButton->setEnabled(!m_saving);
    saveButton->setMinimumHeight(44);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    saveCard->contentLayout()->addWidget(saveButton);
    m_bodyLayout->addWidget(saveCard);
}

QWidget* LocaleSettingsPage::rowWidget(const LocaleRow& row, bool isDefault, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& texts = RootScope::translationsOf(this);
    auto* box = new QWidget(parent);
    box->setObjectName(m_prefix + QStringLiteral("Row-") + QString::fromStdString(row.code));
    setFocusKey(box, QString::fromStdString(row.code));  // a removed row's focus never goes to the next one
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(16, 8, 8, 8);
    line->setSpacing(12);
    auto* badge = new QLabel(box);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setTextFormat(Qt::PlainText);
    const QColor fill = isDefault ? theme.colors.primary : theme.colors.surfaceContainerHighest;
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 20px;")
                             .arg(fill.name(), (isDefault ? theme.colors.onPrimary : theme.colors.onSurface).name()));
    if (row.glyph) {
        badge->setPixmap(glyphIcon(*row.glyph, isDefault ? theme.colors.onPrimary : theme.colors.primary, 22).pixmap(22, 22));
    } else {
        badge->setText(row.badge);
        if (row.flagBadge) {
            showFlag(badge, row.badge, 20);
        } else {
            QFont bold = theme.text.labelLarge.font();
            bold.setWeight(QFont::Bold);
            badge->setFont(bold);
        }
    }
    line->addWidget(badge);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(settingsLabel(row.title, 14, 500, box));
    auto* under = new QHBoxLayout;
    under->setSpacing(6);
    QLabel* subtitle = settingsLabel(row.subtitle, 12, 400, box);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    subtitle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    under->addWidget(subtitle);
    if (row.rtl) {
        QLabel* rtl = settingsLabel(QStringLiteral("RTL"), 10, 600, box);
        rtl->setObjectName(QStringLiteral("rtlBadge"));
        rtl->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 0px 4px;")
                               .arg(theme.colors.tertiaryContainer.name(), theme.colors.onTertiaryContainer.name()));
        rtl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        under->addWidget(rtl);
    }
    under->addStretch(1);
    lines->addLayout(under);
    line->addLayout(lines, 1);
    const std::string code = row.code;
    if (isDefault) {
        const QString text = look() == Look::languages    ? texts.settingsView().languages().defaultLabel()
                             : look() == Look::currencies ? texts.settingsView().currencies().defaultLabel()
                                                          : texts.settingsView().countries().defaultLabel();
        line->addWidget(chip(text, m_prefix + QStringLiteral("DefaultChip"), box));
    }
    if (look() == Look::languages) {
        if (!isDefault) {
            auto* star = iconButton(QStringLiteral("languageSetDefault"), icons::rounded("star_outline"), theme.colors.primary, box);
            star->setToolTip(texts.settingsView().languages().setAsDefaultLanguage());
            connect(star, &QToolButton::clicked, this, [this, code] {
                setDefault(code);
                render();
            });
            line->addWidget(star);
        }
    } else {
        auto* edit = iconButton(m_prefix + QStringLiteral("SetDefault"), icons::rounded("edit"), theme.colors.primary, box);
        connect(edit, &QToolButton::clicked, this, [this, code] {
            setDefault(code);
            render();
        });
        line->addWidget(edit);
    }
    auto* remove = iconButton(m_prefix + QStringLiteral("Delete"), icons::rounded("delete_outline"), theme.colors.error, box);
    connect(remove, &QToolButton::clicked, this, [this, row] { confirmRemove(row); });
    line->addWidget(remove);
    return box;
}

void LocaleSettingsPage::confirmRemove(const LocaleRow& row)
{
    const Theme& theme = RootScope::themeOf(this);
    // The question names the row as the page does, in the language shown.
    QPointer<LocaleSettingsPage> page(this);
    QLabel* message = settingsCaption([page, row](const i18n::Translations&) { return page ? page->removeQuestion(row) : QString(); },
                                      14, 400, nullptr, this);
    message->setObjectName(QStringLiteral("localeRemoveMessage"));
    message->setWordWrap(true);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("localeRemoveCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), this);
    auto* confirm = new QPushButton;
    showWording(confirm, kitWording(&KitTexts::deleteLabel), this);
    confirm->setObjectName(QStringLiteral("localeRemoveConfirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                               .arg(theme.colors.error.name(), theme.colors.onError.name()));
    Route* route = showIconDialog(this,
                                  makeTitleRow(icons::rounded("delete"), kitWording(&KitTexts::deleteLabel), theme.colors.error,
                                               QStringLiteral("localeRemoveTitle")),
                                  message, {cancel, confirm});
    connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QPointer<LocaleSettingsPage> self(this);
    const std::string code = row.code;
    connect(confirm, &QPushButton::clicked, route, [self, route, code] {
        route->dismiss();
        if (!self)
            return;
        self->removeCode(code);
        self->render();
        // The currencies and countries are saved at once, the languages with Save.
        if (self->look() != Look::languages)
            self->save();
    });
}

void LocaleSettingsPage::showAllAdded(const QString& message)
{
    showErrorSnackBar(this, message);
}

void LocaleSettingsPage::save()
{
    if (const Wording refused = refusal(); !refused.isEmpty()) {
        showErrorSnackBar(this, refused);
        return;
    }
    if (!m_writer || !routeStore(m_stores->state(), m_storeId))
        return;
    m_saving = true;
    render();
    // Built now: a write waiting its turn still goes, and is told, once the page went.
    [](QPointer<LocaleSettingsPage> self, QPointer<StoreSettingsWriter> writer, StoreSettingsWriter::Build build,
       OutcomePlace place) -> QCoro::Task<> {
        bool failed = false;
        try {
            auto task = writer->write(std::move(build), standardFeedback());
            failed = !co_await std::move(task);
        } catch (...) {
            failed = true;
        }
        if (failed)
            if (QWidget* there = place.get())
                place.showError(RootScope::translationsOf(there).app().general().error());
        if (!self)
            co_return;
        if (!failed)
            if (const Store* store = routeStore(self->m_stores->state(), self->m_storeId))
                self->saved(*store);
        self->m_saving = false;
        self->render();
    }(this, m_writer, buildUpdate(), OutcomePlace(this));
}

void LocaleSettingsPage::pick(QString title, std::vector<LocaleRow> candidates, std::optional<QString> search,
                              std::function<void(std::size_t position)> chosen, QWidget* titleEnd,
                              std::function<QWidget*(QWidget* parent)> noResults)
{
    const Theme& theme = RootScope::themeOf(this);
    auto* sheet = new QWidget;
    sheet->setObjectName(m_prefix + QStringLiteral("Sheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(16, 0, 8, 0);
    QLabel* heading = settingsLabel(title, 20, 700, sheet);
    heading->setObjectName(m_prefix + QStringLiteral("SheetTitle"));
    head->addWidget(heading, 1);
    if (titleEnd) {
        titleEnd->setParent(sheet);
        head->addWidget(titleEnd);
    }
    column->addLayout(head);
    std::vector<QString> searchTexts;
    std::vector<SettingsPickRow> rows;
    for (const LocaleRow& row : candidates) {
        searchTexts.push_back(row.searchText);
        rows.push_back({row.badge, row.flagBadge, row.title, row.rtl ? row.subtitle + QStringLiteral("  ·  RTL") : row.subtitle});
    }
    auto* list = new SettingsSearchableListContent(title, std::move(searchTexts), std::move(rows), sheet);
    if (QWidget* inner = list->findChild<QWidget*>(QStringLiteral("settingsSearchableTitle")))
        inner->hide();
    if (!search) {
        list->searchField()->hide();
        list->setFocusProxy(list->list());  // the keys walk the list
    }
    column->addWidget(settingsDivider(0, sheet));
    column->addWidget(list, 1);
    if (noResults) {
        QWidget* none = noResults(sheet);
        column->addWidget(none, 0, Qt::AlignHCenter);
        none->setVisible(list->showsNoResults());
        connect(list->searchField(), &QLineEdit::textChanged, none, [none, list] { none->setVisible(list->showsNoResults()); });
    }
    column->addSpacing(12);
    Q_UNUSED(theme);
    Route* route = openSizedSheet(this, sheet);
    list->retranslate();
    if (search)
        list->searchField()->setPlaceholderText(*search);
    list->setFocus();
    const std::size_t count = candidates.size();
    [](QPointer<LocaleSettingsPage> self, QPointer<Route> route, std::size_t count,
       std::function<void(std::size_t)> chosen) -> QCoro::Task<> {
        auto result = route->result<int>();
        const std::optional<int> position = co_await std::move(result);
        if (self && position && *position >= 0 && std::size_t(*position) < count)
            chosen(std::size_t(*position));
    }(this, route, count, std::move(chosen));
}

}  // namespace selvo::ui::store_settings
