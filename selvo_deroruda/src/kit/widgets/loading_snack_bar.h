#pragma once

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QString>

#include <utility>

namespace selvo::ui {

// The loading bar of a piece of work, held while it runs: shown when made,
// ended by end() or when it goes (an answer, a failure, a screen closed
// meanwhile), so what the work reports next shows at once instead of after
// the bar's 30 s.
//
//   LoadingSnackBar sending(this, text);
//   co_await send();          // a throw ends it too
//   sending.end();
//   showSuccessSnackBar(this, done);
class LoadingSnackBar final {
public:
    LoadingSnackBar(QWidget* context, const QString& text) : m_text(text)
    {
        if (RootScope* scope = RootScope::of(context))
            m_queue = scope->snackBars();
        showLoadingSnackBar(context, text);
    }
    ~LoadingSnackBar() { end(); }
    LoadingSnackBar(const LoadingSnackBar&) = delete;
    LoadingSnackBar& operator=(const LoadingSnackBar&) = delete;

    void end()
    {
        const QString text = std::exchange(m_text, QString());
        if (m_queue && !text.isEmpty())
            m_queue->withdraw(loadingSnackBarTag(text));
    }

private:
    QPointer<SnackBarQueue> m_queue;
    QString m_text;
};

}  // namespace selvo::ui
