// The user profile: binary values kept under an application name and a key.
#pragma once

#include "platform/os2def.h"

inline constexpr HINI HINI_PROFILE = 0;

// Copies at most *pulBufferMax bytes of the value into the buffer and sets
// *pulBufferMax to the count copied; a missing value copies nothing.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, void* pBuffer, ULONG* pulBufferMax);
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen);
