#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui::store_settings {

namespace {

// The page's and the dialog's own texts are fixed Arabic in every language.
const Wording kIconLabel = [](const i18n::Translations& t) { return t.settingsView().images().storeIcon().storeIcon(); };
const Wording kLogoLabel = [](const i18n::Translations& t) { return t.settingsView().images().storeLogo().storeLogo(); };
const Wording kIconLine = [](const i18n::Translations& t) {
    return t.settingsView().images().storeIcon().squareImageUsedAsStoreIcon();
};
QString logoLine(const i18n::Translations& t, bool sideBySide)
{
    const auto& logo = t.settingsView().images().storeLogo();
    return sideBySide ? logo.wideImageUsedAsStoreLogo() : logo.wideImageUsedAsStoreLogoStacked();
}

// A description row: the slot's icon and its line.
QWidget* describe(const char* icon, Wording text, const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new GlyphView(icons::rounded(icon), RootScope::themeOf(parent).colors.onSurfaceVariant, 20, row));
    QLabel* label = settingsLabel(QString(), 12, 400, row);
    showWording(label, std::move(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    return row;
}

// The two slots, stacked below 500 px, side by side from 500 px.
class ImagesDialogBody final : public QWidget {
public:
    using Working = StoreImages;

    ImagesDialogBody(std::shared_ptr<Working> working, QWidget* context) : m_working(std::move(working)), m_context(context)
    {
        setObjectName(QStringLiteral("imagesDialogBody"));
        setMinimumWidth(280);
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(16);
        m_grid->setVerticalSpacing(8);
        m_iconLine = describe("crop_square", kIconLine, QStringLiteral("imagesIconLine"), context);
        m_logoLine = describe("crop_landscape", [this](const i18n::Translations& t) { return logoLine(t, m_sideBySide); },
                              QStringLiteral("imagesLogoLine"), context);
        m_icon = slot(kIconLabel, QStringLiteral("imagesIconField"),
                      {.initialUrl = m_working->icon, .maxWidth = 100, .maxHeight = 100, .aspectRatio = 1,
                       .aiAspectRatio = QStringLiteral("1:1")},
                      &Working::icon);
        m_logo = slot(kLogoLabel, QStringLiteral("imagesLogoField"),
                      {.initialUrl = m_working->logo, .maxWidth = 300, .maxHeight = 100, .aspectRatio = 3,
                       .aiAspectRatio = QStringLiteral("21:9")},
                      &Working::logo);
        m_watch = new WindowResizeWatch(context, [this, context = QPointer<QWidget>(context)] {
            if (context)
                arrange(context->window()->width() >= kCompactWidth);
        });
        arrange(context->window()->width() >= kCompactWidth);
    }
    [[nodiscard]] bool isSideBySide() const { return m_sideBySide; }

private:
    QWidget* slot(const Wording& label, const QString& name, ImageFieldOptions options,
                  std::optional<QString> Working::*member)
    {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        QLabel* caption = settingsLabel(QString(), 14, 600, box);
        showWording(caption, label, m_context);
        column->addWidget(caption);
        options.allowCompression = true;
        options.quality = 80;
        auto* field = new ImagePickerAndUploader(std::move(options), box);
        field->setObjectName(name);
        field->setFixedHeight(180);
        column->addWidget(field);
        std::shared_ptr<Working> working = m_working;
        QObject::connect(field, &ImagePickerAndUploader::uploaded, box,
                         [working, member](const QString& url) { (*working).*member = url; });
        QObject::connect(field, &ImagePickerAndUploader::removed, box, [working, member] { ((*working).*member).reset(); });
        return box;
    }
    void arrange(bool sideBySide)
    {
        if (m_arranged && sideBySide == m_sideBySide)
            return;
        m_arranged = true;
        m_sideBySide = sideBySide;
        for (QWidget* part : {m_iconLine, m_icon, m_logoLine, m_logo})
            m_grid->removeWidget(part);
        if (sideBySide) {
            m_grid->addWidget(m_iconLine, 0, 0);
            m_grid->addWidget(m_icon, 1, 0);
            m_grid->addWidget(m_logoLine, 0, 1);
            m_grid->addWidget(m_logo, 1, 1);
            m_grid->setColumnStretch(0, 1);
            m_grid->setColumnStretch(1, 1);
        } else {
            m_grid->addWidget(m_iconLine, 0, 0);
            m_grid->addWidget(m_icon, 1, 0);
            m_grid->addItem(new QSpacerItem(0, 16), 2, 0);
            m_grid->addWidget(m_logoLine, 3, 0);
            m_grid->addWidget(m_logo, 4, 0);
            m_grid->setColumnStretch(1, 0);
        }
        QLabel* line = m_logoLine->findChild<QLabel*>(QStringLiteral("imagesLogoLine"));
        line->setText(logoLine(RootScope::translationsOf(m_context), sideBySide));
    }

    std::shared_ptr<Working> m_working;
    QPointer<QWidget> m_context;
    QGridLayout* m_grid;
    QWidget* m_iconLine;
    QWidget* m_logoLine;
    QWidget* m_icon;
    QWidget* m_logo;
    WindowResizeWatch* m_watch = nullptr;
    bool m_sideBySide = false;
    bool m_arranged = false;
};

void openImagesDialog(QWidget* context, StoreSettingsWriter* writer, const Store& store)
{
    const StoreImages opened = storeImagesOf(store);
    auto working = std::make_shared<StoreImages>(opened);
    FormDialog::Options options;
    options.title = [](const i18n::Translations& in) { return in.settingsView().images().updateImages(); };
    auto* body = new ImagesDialogBody(working, context);
    options.fields = body;
    options.showCancelButton = true;
    options.onSubmit = submitWrite(
        writer,
        [opened, working]() -> StoreSettingsWriter::Build {
            return [opened, chosen = *working](const Store& store) {
                return std::optional(storeImagesUpdate(store, opened, chosen));
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("imagesDialog"));
    openFormDialog(context, dialog);
}

class ImagesSettingsView final : public SettingsPage {
public:
    ImagesSettingsView(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("imagesSettingsView"));
    }

protected:
    void build() override
    {
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        buildCard();
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { setLoading(!m_writer->store()); });
        setLoading(!m_writer->store());
    }
    void retranslate() override
    {
        delete m_card;
        buildCard();
    }

private:
    void buildCard()
    {
        const auto& texts = RootScope::translationsOf(this).settingsView();
        const QString title = texts.images().updateImages();
        const Theme& theme = RootScope::themeOf(this);
        setTitle(title);
        m_card = new SelvoCard(this);
        m_card->setObjectName(QStringLiteral("imagesCard"));
        m_card->contentLayout()->setContentsMargins(16, 12, 16, 16);
        m_card->contentLayout()->setSpacing(12);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(16);
        heading->addWidget(new GlyphView(icons::rounded("image"), theme.colors.primary, 24, m_card));
        auto* lines = new QVBoxLayout;
        lines->addWidget(settingsLabel(title, 15, 600, m_card));
        QLabel* subtitle = settingsLabel(texts.sectionSubtitles().manageStoreImagesAndIcons(), 12, 400, m_card);
        subtitle->setForegroundRole(QPalette::PlaceholderText);
        lines->addWidget(subtitle);
        heading->addLayout(lines, 1);
        m_card->contentLayout()->addLayout(heading);
        m_card->contentLayout()->addWidget(settingsDivider(0, m_card));
        m_card->contentLayout()->addWidget(describe("crop_square", kIconLine, QStringLiteral("imagesPageIconLine"), m_card));
        m_card->contentLayout()->addWidget(settingsDivider(0, m_card));
        auto* open = new QPushButton(title, m_card);
        open->setObjectName(QStringLiteral("imagesOpenDialog"));
        open->setProperty("variant", QStringLiteral("filled"));
        open->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.onPrimary, 18));
        open->setMinimumHeight(40);
        connect(open, &QPushButton::clicked, this, [this] {
            if (const Store* store = m_writer->store())
                openImagesDialog(this, m_writer, *store);
        });
        m_card->contentLayout()->addWidget(open, 0, Qt::AlignHCenter);
        content()->addWidget(m_card);
    }

    QString m_storeId;
    ReraviriStoresBloc* m_stores = nullptr;
    StoreSettingsWriter* m_writer = nullptr;
    SelvoCard* m_card = nullptr;
};

}  // namespace

QWidget* createImagesSettingsView(const QString& storeId, QWidget* parent)
{
    return new ImagesSettingsView(storeId, parent);
}

}  // namespace selvo::ui::store_settings
