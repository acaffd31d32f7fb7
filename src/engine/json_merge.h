#pragma once
// Keeps what a partial reader does not know: a record read through a base type (which knows
// only the first fields) and written back keeps the fields of the full type after its own.
#include <string>
#include <string_view>

namespace eng {

// `written` with every top-level key of `original` that it lacks appended, in the original's
// order. `written` as it stands when either text is not a JSON object.
std::string KeepUnknownKeys(std::string_view written, std::string_view original);

}  // namespace eng
