// The names a script may give a control, a menu command or a dialog template
// in place of its number: those of resources/resource.h ("IDC_AMOUNT"), or
// one of them plus an offset ("IDC_CATEGORY_NAME_A+3"), for the ranges the
// header defines by their first number.
#pragma once

#include <optional>
#include <string_view>

namespace drive {

// The number WORD names; nullopt when it is no such name.
std::optional<unsigned long> ResourceNumber(std::string_view word);

}  // namespace drive
