#include "selvo_deroruda/src/ai/image_studio/studio_loader.h"

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <QVBoxLayout>

namespace selvo::ui {

BlockingLoader::BlockingLoader(QWidget* context)
{
    OverlayHost* host = context ? OverlayHost::rootOf(context) : nullptr;
    if (!host)
        return;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("blockingLoader"));
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* progress = new CircularProgress;
    progress->setFixedSize(40, 40);
    layout->addWidget(progress, 0, Qt::AlignCenter);
    Route::Options options;
    options.barrierDismissible = false;
    options.escapeDismisses = false;
    auto* route = new DialogRoute(options, box);
    route->setObjectName(QStringLiteral("blockingLoaderRoute"));
    m_route = route;
    route->open(host);
}

void BlockingLoader::close()
{
    if (m_route && !m_route->isCompleted())
        m_route->dismiss();
    m_route = nullptr;
}

}  // namespace selvo::ui
