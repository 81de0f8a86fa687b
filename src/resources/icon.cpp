#include "resources/ids.h"
#include "resources/templates.h"

namespace {
constexpr ULONG kPalette[16] = {};
constexpr BYTE kColour[64 * 64 / 2] = {};
constexpr BYTE kMask[64 * 128 / 8] = {};
}  // namespace

const IconResource MainIcon = {ID_RESOURCES, 64, 64, 32, 32, kPalette, kColour, kMask};
