#include "selvo_deroruda/src/kit/core/platform/image_editor.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <stdexcept>

namespace selvo::ui {

ImageEditor* ImageEditor::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* editor = scope->holder<ImageEditor>())
            return editor;
    static UnavailableImageEditor fallback;
    return &fallback;
}

QCoro::Task<std::optional<QByteArray>> UnavailableImageEditor::edit(QWidget*, QString, Options)
{
    throw std::runtime_error("The image editor is not available yet");
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> UnavailableImageEditor::editBytes(QWidget*, QByteArray, Options)
{
    throw std::runtime_error("The image editor is not available yet");
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> FakeImageEditor::editBytes(QWidget*, QByteArray bytes, Options options)
{
    openedBytes << bytes;
    lastOptions = std::move(options);
    if (answers.empty())
        co_return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    co_return answer;
}

QCoro::Task<std::optional<QByteArray>> FakeImageEditor::edit(QWidget*, QString url, Options options)
{
    opened << url;
    lastOptions = std::move(options);
    if (answers.empty())
        co_return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    co_return answer;
}

}  // namespace selvo::ui
