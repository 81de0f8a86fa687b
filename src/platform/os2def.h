// Basic types, handles and message-parameter packing shared by every
// service of the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

using CHAR = char;
using UCHAR = unsigned char;
using BYTE = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using PSZ = char*;
using PCSZ = const char*;
using PCH = const char*;

// BOOL is a plain 32-bit integer: 2 counts as true in a condition, yet differs from TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Every handle is a plain number; the platform maps it to its object.
using LHANDLE = std::uint32_t;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HDC = LHANDLE;
using HPS = LHANDLE;
using HVPS = LHANDLE;
using HMODULE = LHANDLE;
using HINI = LHANDLE;
// Surface handles are a table position plus one, so 0 stays free to mean none.
inline constexpr LHANDLE NULLHANDLE = 0;

// Message parameters and results are pointer-sized so that a parameter can
// carry an address (list item texts, template data).
using MPARAM = std::uintptr_t;
using MRESULT = std::uintptr_t;
inline constexpr MPARAM MPVOID = 0;

// The cast to USHORT stops sign extension: -1 packs as 0xFFFF, which SHORT1FROMMP turns back into
// -1.
constexpr MPARAM MPFROMSHORT(SHORT s) {
  return static_cast<USHORT>(s);
}
constexpr MPARAM MPFROMUSHORT(USHORT s) {
  return s;
}
// lo takes bits 0 to 15, hi bits 16 to 31. Without the USHORT casts a negative lo would overwrite
// hi with ones; (-1, 2) gives 0x2FFFF.
constexpr MPARAM MPFROM2SHORT(SHORT lo, SHORT hi) {
  return static_cast<MPARAM>(static_cast<USHORT>(lo)) |
         (static_cast<MPARAM>(static_cast<USHORT>(hi)) << 16);
}
constexpr MPARAM MPFROMLONG(LONG l) {
  return static_cast<ULONG>(l);
}
constexpr MPARAM MPFROMHWND(HWND h) {
  return h;
}
// Carries the address alone, so the object must live until the receiver has finished with it.
inline MPARAM MPFROMP(const void* p) {
  return reinterpret_cast<MPARAM>(p);
}

constexpr SHORT SHORT1FROMMP(MPARAM mp) {
  return static_cast<SHORT>(mp & 0xFFFF);
}
// On a 64-bit MPARAM the shift leaves higher bits behind, which the mask drops; 0xFFFE0003 yields
// -2.
constexpr SHORT SHORT2FROMMP(MPARAM mp) {
  return static_cast<SHORT>((mp >> 16) & 0xFFFF);
}
constexpr USHORT USHORT1FROMMP(MPARAM mp) {
  return static_cast<USHORT>(mp & 0xFFFF);
}
constexpr USHORT USHORT2FROMMP(MPARAM mp) {
  return static_cast<USHORT>((mp >> 16) & 0xFFFF);
}
// Keeps the low 32 bits, so it undoes MPFROMLONG but would cut a 64-bit address.
constexpr LONG LONGFROMMP(MPARAM mp) {
  return static_cast<LONG>(static_cast<ULONG>(mp));
}
inline void* PVOIDFROMMP(MPARAM mp) {
  return reinterpret_cast<void*>(mp);
}

// Zero-extends, so where MRESULT has 64 bits -1 becomes 0xFFFFFFFF; read it through LONGFROMMR to
// get -1 again.
constexpr MRESULT MRFROMLONG(LONG l) {
  return static_cast<ULONG>(l);
}
constexpr SHORT SHORT1FROMMR(MRESULT mr) {
  return static_cast<SHORT>(mr & 0xFFFF);
}
constexpr LONG LONGFROMMR(MRESULT mr) {
  return static_cast<LONG>(static_cast<ULONG>(mr));
}

struct POINTL {
  LONG x;
  LONG y;
};

// Brace initialisers follow this order, bottom before top: {0, 0, 80, 25} sets yTop to 25.
struct RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};

struct SIZEL {
  LONG cx;
  LONG cy;
};

// Return codes of the base services.
inline constexpr USHORT NO_ERROR = 0;
inline constexpr USHORT ERROR_FILE_NOT_FOUND = 2;
inline constexpr USHORT ERROR_PATH_NOT_FOUND = 3;
inline constexpr USHORT ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr USHORT ERROR_ACCESS_DENIED = 5;
inline constexpr USHORT ERROR_INVALID_HANDLE = 6;
inline constexpr USHORT ERROR_GEN_FAILURE = 31;
inline constexpr USHORT ERROR_SHARING_VIOLATION = 32;
inline constexpr USHORT ERROR_INVALID_PARAMETER = 87;
inline constexpr USHORT ERROR_DISK_FULL = 112;
inline constexpr USHORT ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr USHORT ERROR_VIO_INVALID_PARMS = 421;
