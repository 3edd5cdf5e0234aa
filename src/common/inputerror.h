#pragma once

#include <QString>

namespace kx::common {

// Why typed fields cannot be stored: the first line of the error box, naming
// the field. Input checks return std::optional<InputError>, nothing when every
// field can be stored; the window adds what was not done and shows the box.
struct InputError {
    QString message;
};

} // namespace kx::common
