#include "machine/system_mapping.h"

#include <cerrno>

#if defined(__linux__)

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The mappings the SIGBUS handler knows. A handler may read only what is
// lock-free, so a fixed table of atomics; a process keeps one journal at a
// time, so a few places are plenty.
struct Place {
  std::atomic<char*> base{nullptr};
  std::atomic<std::size_t> length{0};
  std::atomic<bool> lost{false};
};
constexpr int kPlaces = 8;
Place places[kPlaces];
struct sigaction previousBus {};

}  // namespace

bool recoverMappedFault(void* faulted) {
  char* const address = static_cast<char*>(faulted);
  for (Place& place : places) {
    char* const base = place.base.load();
    const std::size_t length = place.length.load();
    if (base == nullptr || address < base || address >= base + length) continue;
    // Memory of no file in its place: the faulting store is made again
    // there, harmlessly, and the mapping's owner learns it is lost.
    if (::mmap(base, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
               0) == MAP_FAILED)
      return false;
    place.lost = true;
    return true;
  }
  return false;
}

namespace {

void onBus(int signal, siginfo_t* info, void* context) {
  if (recoverMappedFault(info->si_addr)) return;
  // Not ours: the handler before decides, as if this one were never there.
  if (previousBus.sa_flags & SA_SIGINFO) {
    if (previousBus.sa_sigaction != nullptr) return previousBus.sa_sigaction(signal, info, context);
  } else if (previousBus.sa_handler != SIG_DFL && previousBus.sa_handler != SIG_IGN) {
    return previousBus.sa_handler(signal);
  }
  // The default: taken again on return, now without this handler.
  ::sigaction(SIGBUS, &previousBus, nullptr);
}

void installHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = onBus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBus);
  });
}

class SystemMapping : public MappedBytes {
 public:
  SystemMapping(char* base, std::size_t length, std::int64_t from, Place& place)
      : base_(base), length_(length), from_(from), place_(place) {}
  ~SystemMapping() override {
    ::munmap(base_, length_);
    place_.length = 0;
    place_.base = nullptr;
  }
  SystemMapping(const SystemMapping&) = delete;
  SystemMapping& operator=(const SystemMapping&) = delete;

  bool store(std::int64_t at, std::string_view bytes) override {
    if (!place_.lost.load()) std::memcpy(base_ + (at - from_), bytes.data(), bytes.size());
    // Checked after the copy: a SIGBUS in it lost the mapping.
    if (!place_.lost.load()) return true;
    errno = EIO;
    return false;
  }

 private:
  char* base_;
  std::size_t length_;
  std::int64_t from_;  // the file offset of base_
  Place& place_;
};

}  // namespace

std::unique_ptr<MappedBytes> mapSystemFile(int fd, std::int64_t at, std::int64_t length) {
  installHandler();
  // A mapping starts at a page of the file.
  const std::int64_t page = ::sysconf(_SC_PAGESIZE);
  const std::int64_t from = at - at % page;
  const auto size = static_cast<std::size_t>(at + length - from);
  Place* free = nullptr;
  for (Place& place : places) {
    char* none = nullptr;
    if (place.base.load() == nullptr &&
        place.base.compare_exchange_strong(none, reinterpret_cast<char*>(-1))) {
      free = &place;
      break;
    }
  }
  if (free == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, from);
  if (base == MAP_FAILED) {
    const int error = errno;
    free->base = nullptr;
    errno = error;
    return nullptr;
  }
  free->lost = false;
  free->length = size;
  free->base = static_cast<char*>(base);
  return std::make_unique<SystemMapping>(static_cast<char*>(base), size, from, *free);
}

#else

std::unique_ptr<MappedBytes> mapSystemFile(int, std::int64_t, std::int64_t) {
  errno = ENOSYS;
  return nullptr;
}

bool recoverMappedFault(void*) { return false; }

#endif
