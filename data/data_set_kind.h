// Which kind of record a data set on disk holds, told from its data file's
// header (record length and keys), for tools that are given only a name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/record_text.h"

// NAME is the data set's name as the program forms it ("sub\Checks"); its
// data file is HostPath(NAME) + ".IDT". nullopt with a message in ERROR when
// the file cannot be read, is no data set, or its record length and keys are
// those of no kind.
std::optional<RecordKind> DataSetKind(std::string_view name, std::string* error);
