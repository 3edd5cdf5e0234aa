/*
 * Keeps the one installed plan and its per-operation counters behind a global pointer, which a
 * Scope sets and clears.
 */
#include "storage/faults.h"

#include <QtGlobal>

#include <array>
#include <utility>

namespace kx::storage::faults {

namespace detail {

struct State {
    Plan plan;
    std::array<int, OpCount> seen {};
};

State *active = nullptr;

Outcome ask(Op op)
{
    // Counted before the plan is asked, so the first operation is 1.
    const int nth = ++active->seen[static_cast<int>(op)];
    return active->plan ? active->plan(op, nth) : Outcome::Proceed;
}

} // namespace detail

Scope::Scope(Plan plan)
{
    Q_ASSERT(detail::active == nullptr);
    detail::active = new detail::State{std::move(plan), {}};
}

Scope::~Scope()
{
    // The pointer is cleared before the state is destroyed.
    delete std::exchange(detail::active, nullptr);
}

int Scope::seen(Op op) const
{
    return detail::active ? detail::active->seen[static_cast<int>(op)] : 0;
}

} // namespace kx::storage::faults
