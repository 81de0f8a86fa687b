/*
 * Maps errno to return codes through one table searched from the top, which the errno readers
 * share, so they must run before another call changes errno.
 */
#include "platform/base/return_codes.h"

#include <cerrno>
#include <utility>

#include "platform/dos.h"

namespace platform {
namespace {

constexpr std::pair<int, USHORT> kCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EBADF, ERROR_INVALID_HANDLE},
    {EWOULDBLOCK, ERROR_SHARING_VIOLATION},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EILSEQ, ERROR_INVALID_NAME},  // a name the file system cannot store
};

}  // namespace

USHORT ErrorOfErrno(int error) {
  for (const auto& [number, code] : kCodes)
    if (number == error) return code;
  // Zero is not in the table either, so asking without a failure gives this code, not success.
  return ERROR_GEN_FAILURE;
}

USHORT LastError() {
  return ErrorOfErrno(errno);
}

USHORT LastLockError() {
  // Only EACCES needs catching here, since the table would make it access denied; EWOULDBLOCK
  // already maps to the sharing violation.
  return errno == EACCES ? ERROR_SHARING_VIOLATION : LastError();
}

}  // namespace platform
