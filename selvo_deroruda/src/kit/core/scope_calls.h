#pragma once

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace selvo::ui {

// The server calls of shared pieces that many screens show (the media
// library, the pickers), installed once in the root scope by the app, one
// object per calls type. Keyed by the type's name: the same across the
// application's library and a test program.
class ScopeCalls final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    template <typename T>
    void set(std::shared_ptr<const T> calls)
    {
        m_calls[typeid(T).name()] = std::move(calls);
    }
    template <typename T>
    [[nodiscard]] std::shared_ptr<const T> get() const
    {
        const auto found = m_calls.find(typeid(T).name());
        return found == m_calls.end() ? nullptr : std::static_pointer_cast<const T>(found->second);
    }

private:
    std::map<std::string, std::shared_ptr<const void>> m_calls;
};

template <typename T>
void installScopeCalls(RootScope& scope, std::shared_ptr<const T> calls)
{
    ScopeCalls* holder = scope.holder<ScopeCalls>();
    if (!holder)
        holder = scope.addHolder(new ScopeCalls);
    holder->set<T>(std::move(calls));
}

// The calls of type T in the scope above `object`; none without.
template <typename T>
[[nodiscard]] std::shared_ptr<const T> scopeCalls(const QObject* object)
{
    if (const RootScope* scope = RootScope::of(object))
        if (const ScopeCalls* holder = scope->holder<ScopeCalls>())
            return holder->get<T>();
    return nullptr;
}

}  // namespace selvo::ui
