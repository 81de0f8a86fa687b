// Code page 437, the character set of the character surface, and its
// Unicode mapping.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace platform {

QString FromCp437(const char* text, std::size_t length);
QString FromCp437(const std::string& text);

}  // namespace platform
