#include "selvo_deroruda/src/kit/core/unsettled_generations.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr std::size_t kKeptMax = 16;

}  // namespace

void UnsettledGenerations::keep(GenerationWrite write)
{
    const bool kept = std::any_of(m_writes.begin(), m_writes.end(), [&](const GenerationWrite& held) {
        return held.tag == write.tag && held.holds == write.holds;
    });
    if (kept)
        return;
    m_writes.push_back(std::move(write));
    if (m_writes.size() > kKeptMax)
        m_writes.erase(m_writes.begin());
}

std::optional<GenerationWrite> UnsettledGenerations::take(const QString& tag, const Json& holds)
{
    const auto held = std::find_if(m_writes.begin(), m_writes.end(),
                                   [&](const GenerationWrite& w) { return w.tag == tag && w.holds == holds; });
    if (held == m_writes.end())
        return std::nullopt;
    GenerationWrite taken = std::move(*held);
    m_writes.erase(held);
    return taken;
}

void UnsettledGenerations::signedIn(const std::string& userId)
{
    if (userId == m_userId)
        return;
    if (!m_userId.empty())
        m_writes.clear();
    m_userId = userId;
}

std::shared_ptr<UnsettledGenerations> UnsettledGenerations::of(const QObject* object)
{
    RootScope* scope = RootScope::of(object);
    return scope ? of(*scope) : std::make_shared<UnsettledGenerations>();
}

std::shared_ptr<UnsettledGenerations> UnsettledGenerations::of(RootScope& scope)
{
    auto* holder = scope.holder<UnsettledGenerationsHolder>();
    if (!holder)
        holder = scope.addHolder(new UnsettledGenerationsHolder);
    return holder->starts;
}

}  // namespace selvo::ui
