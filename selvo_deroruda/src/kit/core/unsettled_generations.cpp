#include "selvo_deroruda/src/kit/core/unsettled_generations.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr std::size_t kKeptMax = 16;

bool sameRequest(const GenerationStart& a, const GenerationStart& b)
{
    return a.tag == b.tag && a.holds == b.holds;
}

}  // namespace

void UnsettledGenerations::keep(GenerationRun run)
{
    const bool kept = std::any_of(m_runs.begin(), m_runs.end(),
                                  [&](const GenerationRun& held) { return sameRequest(held.body, run.body); });
    if (kept)
        return;
    m_runs.push_back(std::move(run));
    if (m_runs.size() > kKeptMax)
        m_runs.erase(m_runs.begin());
}

std::optional<GenerationRun> UnsettledGenerations::take(const GenerationStart& start)
{
    const auto held =
        std::find_if(m_runs.begin(), m_runs.end(), [&](const GenerationRun& run) { return sameRequest(run.body, start); });
    if (held == m_runs.end())
        return std::nullopt;
    GenerationRun taken = std::move(*held);
    m_runs.erase(held);
    return taken;
}

void UnsettledGenerations::signedIn(const std::string& userId)
{
    if (userId == m_userId)
        return;
    if (!m_userId.empty())
        m_runs.clear();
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
