// A real file's bytes mapped for stores (MAP_SHARED), for the system's
// FileSystem. A SIGBUS from the mapping (the file cut short under it by
// another program) does not end the process: the pages go over to
// anonymous memory, and the mapping's stores fail from then on.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/file_system.h"

// nullptr with errno set where the file cannot be mapped (ENOSYS where the
// system has no such mapping).
std::unique_ptr<MappedBytes> mapSystemFile(int fd, std::int64_t at, std::int64_t length);

// For any SIGBUS handler the process installs after the first mapping (a
// front-end's crash handler): true when `address` lay in a mapping, which
// has then gone over to anonymous memory, so that the faulting store may
// be made again and the handler returns. Safe in a signal handler.
bool recoverMappedFault(void* address);
