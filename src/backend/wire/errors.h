#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vendello::backend {

// A business rule refused the operation; the message is for the user, in Russian.
// Routes tell this error apart from every other failure (database, conversion, bugs).
class RuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rule that no data can satisfy: the request is not allowed on this road at all (a setting
// that only its own routes may write). Answered 403 whatever the route's error pattern.
class ForbiddenError : public RuleError {
public:
    using RuleError::RuleError;
};

// A value past the limits any request may carry (a name too long, a sum too large): no data can
// make it valid, so it is answered 400 with its message whatever the route's error pattern.
class LimitError : public RuleError {
public:
    using RuleError::RuleError;
};

// The request contradicts what an earlier one already settled (a checkout id reused for another
// sale). Answered 409 whatever the route's error pattern; nothing is written.
class ConflictError : public RuleError {
public:
    using RuleError::RuleError;
};

// One refused row of a request that carries many (a file of products): its number as the
// user counts it, from 1, and the rule's message.
struct RowProblem {
    std::int64_t row = 0;
    std::string message;
};

// The rules refused some rows of a many-row request; each one is listed, so the user can fix
// them all at once. Its own text names the first, for anything that shows a single line.
class RowRuleError : public RuleError {
public:
    explicit RowRuleError(std::vector<RowProblem> rows)
        : RuleError(first_text(rows)), m_rows(std::move(rows)) {}
    const std::vector<RowProblem>& rows() const { return m_rows; }

private:
    static std::string first_text(const std::vector<RowProblem>& rows) {
        return rows.empty()
                   ? std::string()
                   : "Строка " + std::to_string(rows.front().row) + ": " + rows.front().message;
    }

    std::vector<RowProblem> m_rows;
};

}  // namespace vendello::backend
