#pragma once

// A seam for tests: every write, flush, rename and delete that the record
// layer makes asks an installed plan first, which may let it fail the way a
// full or failing disk does, or stop the process right there. With no plan
// installed (every normal run) the question is one test of a null pointer.

#include <functional>

namespace kx::storage::faults {

enum class Op { Write, Flush, Rename, Remove };
inline constexpr int OpCount = 4;

enum class Outcome {
    Proceed,    // do the operation
    Fail,       // fail it without touching the file (EIO)
    FailAfterPart, // a write reaches the file only in part, then fails (ENOSPC); other ops: as Fail
};

// Decides one operation: 'nth' counts the operations of this kind since the
// plan was installed, from 1.
using Plan = std::function<Outcome(Op op, int nth)>;

// Installs a plan for its lifetime; plans do not nest.
class Scope {
public:
    explicit Scope(Plan plan);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // Operations of this kind asked about so far.
    int seen(Op op) const;
};

namespace detail {
struct State;
extern State *active;
Outcome ask(Op op);
} // namespace detail

// What the record layer calls before an operation.
inline Outcome before(Op op)
{
    if (detail::active == nullptr) [[likely]]
        return Outcome::Proceed;
    return detail::ask(op);
}

} // namespace kx::storage::faults
