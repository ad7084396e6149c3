#pragma once

#include <stdexcept>
#include <string>

namespace vendello::backend {

// A business rule refused the operation; the message is for the user, in Russian.
// Routes tell this error apart from every other failure (database, conversion, bugs).
class RuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vendello::backend
