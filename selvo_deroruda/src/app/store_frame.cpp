#include "selvo_deroruda/src/app/store_frame.h"

#include "selvo_deroruda/src/router/route_def.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/widgets/animated_logo.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The least frame: the store's name over the page, the animated logo while the
// store is being found. The full dashboard frame takes its place later.
class StoreFrame final : public RouterFrame {
public:
    explicit StoreFrame(QString storeId) : m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("storeFrame"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_header = new QLabel(this);
        m_header->setObjectName(QStringLiteral("storeFrameHeader"));
        m_header->setContentsMargins(16, 12, 16, 12);
        QFont font = m_header->font();
        font.setBold(true);
        m_header->setFont(font);
        column->addWidget(m_header);
        m_logo = new SelvoAnimatedLogo(this);
        column->addWidget(m_logo, 1, Qt::AlignCenter);
        QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
    }

    void showPage(QWidget* page, const RouterState&) override
    {
        delete m_page;
        m_page = page;
        page->setParent(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(page, 1);
        render();
    }

private:
    void start()
    {
        auto* stores = ReraviriStoresBloc::of(this);
        if (!stores)
            return;
        connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        const auto& state = stores->state();
        const bool current = state.store && QString::fromStdString(state.store->id) == m_storeId
            && state.status == ReraviriStoresStatus::found;
        if (!current)
            stores->add(reraviri_stores_event::Find{m_storeId});
        render();
    }

    void render()
    {
        auto* stores = ReraviriStoresBloc::of(this);
        const bool found = stores && stores->state().store && QString::fromStdString(stores->state().store->id) == m_storeId;
        m_header->setText(found ? QString::fromStdString(stores->state().store->name) : QString());
        m_header->setVisible(found);
        m_logo->setVisible(!found);
        if (m_page)
            m_page->setVisible(found);
    }

    QString m_storeId;
    QLabel* m_header;
    SelvoAnimatedLogo* m_logo;
    QPointer<QWidget> m_page;
};

}  // namespace

RouterFrame* createStoreFrame(const QString& storeId, QWidget* parent)
{
    auto* frame = new StoreFrame(storeId);
    frame->setParent(parent);
    frame->hide();
    return frame;
}

}  // namespace selvo::ui
