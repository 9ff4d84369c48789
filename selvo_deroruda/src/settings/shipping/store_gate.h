#pragma once

#include "selvo/stores/store.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace selvo::ui {

class ReraviriStoresBloc;

// Shows the centred loading logo until the holder's current store is the
// route's store, then the content built for it (once). While another store is
// current the content is hidden again, so a screen never acts on it.
class StoreGate final : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget*(ReraviriStoresBloc* stores, const Store& store, QWidget* parent)>;
    StoreGate(QString storeId, Build build, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void attach();
    void render();

    QString m_storeId;
    Build m_build;
    ReraviriStoresBloc* m_stores = nullptr;
    QWidget* m_logo;
    QWidget* m_content = nullptr;
};

}  // namespace selvo::ui
