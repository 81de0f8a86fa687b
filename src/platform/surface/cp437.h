// Code page 437, the character set of the character surface, and its
// Unicode mapping.
#pragma once

#include <QString>
#include <cstddef>

namespace platform {

QString FromCp437(const char* text, std::size_t length);

}  // namespace platform
