#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/custom_status_editor.h"
#include "selvo_deroruda/src/settings/store_settings/custom_status_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace selvo::ui::store_settings {

namespace {

// The grip of a row: pressing it starts the drag at once.
class Grip final : public QWidget {
public:
    Grip(int index, QWidget* parent) : QWidget(parent), m_index(index)
    {
        setObjectName(QStringLiteral("statusGrip-%1").arg(index));
        setFixedSize(24, 32);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintGlyph(p, QRectF(rect()), icons::rounded("drag_indicator"), RootScope::themeOf(this).colors.outline, 22);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (auto* column = enclosingReorderableColumn(this); column && event->button() == Qt::LeftButton)
            column->beginDrag(m_index, event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (auto* column = enclosingReorderableColumn(this))
            column->dragTo(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (auto* column = enclosingReorderableColumn(this))
            column->endDrag(true);
    }

private:
    int m_index;
};

QToolButton* iconButton(const QString& name, const Glyph& glyph, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(glyph, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    return button;
}

class CustomStatusesView final : public SettingsPage {
public:
    CustomStatusesView(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("customStatusesSettingsView"));
    }

private:
    void retranslate() override
    {
        m_shown.reset();
        m_emptyShown = false;
        render();
    }

    void build() override
    {
        auto* stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_writer = new StoreSettingsWriter(this, stores, m_storeId);
        m_add = addAction(QStringLiteral("customStatusAdd"), icons::rounded("add"));
        connect(m_add, &QPushButton::clicked, this, [this] { openStatusEditor(this, m_writer, std::nullopt, std::nullopt); });

        auto* switchCard = new SelvoCard(this);
        auto* switchRow = new QHBoxLayout;
        switchRow->setContentsMargins(16, 12, 16, 12);
        auto* texts = new QVBoxLayout;
        m_switchTitle = settingsLabel(QString(), 15, 600, switchCard);
        m_switchSubtitle = settingsLabel(QString(), 13, 400, switchCard);
        m_switchSubtitle->setObjectName(QStringLiteral("customStatusSwitchState"));
        texts->addWidget(m_switchTitle);
        texts->addWidget(m_switchSubtitle);
        switchRow->addLayout(texts, 1);
        m_switch = new ToggleSwitch(switchCard);
        m_switch->setObjectName(QStringLiteral("customStatusSwitch"));
        connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
            m_writer->writeDetached([on](const Store& store) { return switchWrite(store, on); }, standardFeedback());
        });
        switchRow->addWidget(m_switch);
        switchCard->contentLayout()->addLayout(switchRow);
        content()->addWidget(switchCard);

        m_listCard = new SelvoCard(this);
        m_listCard->setObjectName(QStringLiteral("customStatusList"));
        m_list = new ReorderableColumn(m_listCard);
        m_list->onReorder = [this](int from, int to) {
            if (!m_shown)
                return;
            m_writer->writeDetached(
                [shown = *m_shown, from, to](const Store& store) { return reorderWrite(store, shown, from, to); },
                standardFeedback());
        };
        m_listCard->contentLayout()->setContentsMargins(0, 8, 0, 8);
        m_listCard->contentLayout()->addWidget(m_list);
        content()->addWidget(m_listCard);
        m_emptyCard = new SelvoCard(this);
        content()->addWidget(m_emptyCard);

        connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        // Switches show the pressed value while writes run; once they end
        // (a refusal included) they show the store again.
        connect(m_writer, &StoreSettingsWriter::settled, this, [this] {
            m_shown.reset();
            render();
        });
        render();
    }

    void render()
    {
        const Store* store = m_writer->store();
        setLoading(!store);
        if (!store)
            return;
        const auto& t = RootScope::translationsOf(this);
        const auto& s = t.settingsView().customOrderStatuses();
        setTitle(s.customOrderStatuses());
        m_add->setText(t.app().general().add());
        m_switchTitle->setText(s.customOrderStatuses());
        const bool enabled = store->configs && store->configs->customStatusEnabled;
        m_switch->setChecked(enabled);
        m_switchSubtitle->setText(enabled ? s.enabled() : s.disabled());

        const StatusList list = statusesOf(*store);
        const bool showList = store->configs && !list.empty();
        m_listCard->setVisible(showList);
        m_emptyCard->setVisible(!showList);
        if (!showList) {
            if (m_emptyShown)
                return;
            m_emptyShown = true;
            m_shown.reset();
            if (auto* old = m_emptyCard->findChild<SettingsEmptyState*>())
                old->deleteLater();
            auto* empty = new SettingsEmptyState(
                icons::rounded("playlist_add_check"), s.noCustomStatusesAddedYet(), s.importTemplate(),
                [this] { m_writer->writeDetached(&importWrite, standardFeedback()); }, m_emptyCard,
                icons::rounded("download"));
            if (auto* button = empty->actionButton())
                button->setObjectName(QStringLiteral("customStatusImport"));
            m_emptyCard->contentLayout()->addWidget(empty);
            return;
        }
        m_emptyShown = false;
        if (m_shown == list)
            return;
        m_shown = list;
        QList<QWidget*> rows;
        for (int i = 0; i < int(list.size()); ++i)
            rows.append(makeRow(i, list[std::size_t(i)], list));
        m_list->setItems(rows);
    }

    QWidget* makeRow(int index, const CustomStatusMapping& status, const StatusList& list)
    {
        const Theme& theme = RootScope::themeOf(this);
        const auto& t = RootScope::translationsOf(this).settingsView();
        const auto& s = t.customOrderStatuses();
        auto* row = new QWidget;
        // code|name|position names the row
        row->setObjectName(QStringLiteral("statusRow-%1|%2|%3")
                               .arg(QString::fromStdString(status.code.value_or("")), QString::fromStdString(status.name))
                               .arg(index));
        // A rename keeps the row's focus after the rebuild: its code, else its place, stands for it.
        setFocusKey(row, status.code ? QStringLiteral("code:") + QString::fromStdString(*status.code)
                                     : QStringLiteral("at:") + QString::number(index));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(8);
        line->addWidget(new Grip(index, row));
        auto* dot = new ColorDot(14, row);
        dot->setColor(status.color);
        line->addWidget(dot);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = settingsLabel(QString::fromStdString(status.name), 14, 600, row);
        name->setObjectName(QStringLiteral("statusName"));
        texts->addWidget(name);
        const i18n::Translations& root = RootScope::translationsOf(this);
        const SubtitleTexts subtitleTexts{s.status(),        s.delivery(),  s.payment(), s.code(),
                                          s.suggestedNext(), s.noMapping(), [&root](const QString& label, const QString& value) {
                                              return root.g().labelled(label, value);
                                          }};
        // Three lines at most, the last one cut at the text's end: never a line cut through.
        auto* subtitle = new FittedLabel(3, statusSubtitle(status, list, subtitleTexts), row);
        subtitle->setObjectName(QStringLiteral("statusSubtitle"));
        QFont small = subtitle->font();
        small.setPixelSize(12);
        small.setWeight(QFont::Normal);
        subtitle->setFont(small);
        QPalette muted = subtitle->palette();
        muted.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
        subtitle->setPalette(muted);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* enabled = new ToggleSwitch(row);
        enabled->setObjectName(QStringLiteral("statusEnabled"));
        enabled->setChecked(status.enabled);
        connect(enabled, &QAbstractButton::clicked, this, [this, index, status](bool on) {
            m_writer->writeDetached([index, status, on](const Store& store) { return enabledWrite(store, index, status, on); },
                                    standardFeedback());
        });
        line->addWidget(enabled);
        auto* edit = iconButton(QStringLiteral("statusEdit"), icons::rounded("edit"), theme.colors.primary,
                                t.customStatus().editCustomStatus(), row);
        connect(edit, &QToolButton::clicked, this,
                [this, index, status] { openStatusEditor(this, m_writer, index, status); });
        line->addWidget(edit);
        auto* remove = iconButton(QStringLiteral("statusDelete"), icons::rounded("delete"), theme.colors.error,
                                  t.customStatus().deleteCustomStatus(), row);
        connect(remove, &QToolButton::clicked, this, [this, status] { openDeleteStatusPanel(this, m_writer, status); });
        line->addWidget(remove);
        return row;
    }

    QString m_storeId;
    StoreSettingsWriter* m_writer = nullptr;
    QPushButton* m_add = nullptr;
    QLabel* m_switchTitle = nullptr;
    QLabel* m_switchSubtitle = nullptr;
    ToggleSwitch* m_switch = nullptr;
    SelvoCard* m_listCard = nullptr;
    SelvoCard* m_emptyCard = nullptr;
    ReorderableColumn* m_list = nullptr;
    std::optional<StatusList> m_shown;
    bool m_emptyShown = false;
};

}  // namespace

QWidget* createCustomStatusesSettingsView(const QString& storeId, QWidget* parent)
{
    return new CustomStatusesView(storeId, parent);
}

}  // namespace selvo::ui::store_settings
