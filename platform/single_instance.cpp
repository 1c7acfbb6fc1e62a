#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace korvane::platform {
namespace {

// The one message a second launch sends.
constexpr std::string_view kHandOver = "korvane:come-forward\n";

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The folder must be ours and closed to others, or anyone could plant a
// socket there and speak for a second launch.
bool PrivateFolder(const std::string& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

void TellRunningInstance(const std::string& socketPath) {
  sockaddr_un address;
  if (!FillAddress(socketPath, address)) return;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::sendto(fd, kHandOver.data(), kHandOver.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address),
           sizeof address);
  ::close(fd);
}

}  // namespace

SingleInstance::SingleInstance(std::string folder)
    : folder_(std::move(folder)), lockPath_(folder_ + "/korvane.lock"), socketPath_(folder_ + "/korvane.sock") {}

SingleInstance::~SingleInstance() {
  if (socket_ >= 0) {
    ::close(socket_);
    ::unlink(socketPath_.c_str());
  }
  if (lock_ >= 0) ::close(lock_);  // closing drops the lock
}

SingleInstance::Outcome SingleInstance::Acquire() {
  if (!PrivateFolder(folder_)) return Outcome::Failed;
  lock_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_ < 0) return Outcome::Failed;
  if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(lock_);
    lock_ = -1;
    if (!held) return Outcome::Failed;
    TellRunningInstance(socketPath_);
    return Outcome::AnotherRuns;
  }
  // We hold the lock, so a socket file left there is a dead instance's.
  ::unlink(socketPath_.c_str());
  sockaddr_un address;
  socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ >= 0 && FillAddress(socketPath_, address) &&
      ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    ::chmod(socketPath_.c_str(), 0600);
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
  } else if (socket_ >= 0) {
    // Without the socket Korvane still runs; a second launch then finds
    // nobody to hand over to, which it survives.
    ::close(socket_);
    socket_ = -1;
  }
  return Outcome::Running;
}

bool SingleInstance::TakeHandOver() {
  bool handOver = false;
  while (socket_ >= 0) {
    char buffer[64];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    iovec io{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(socket_, &message, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // nothing more waiting
    }
    bool sameUser = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
        ucred credentials;
        std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
        sameUser = credentials.uid == ::getuid();
      }
    }
    if (sameUser && std::string_view(buffer, static_cast<std::size_t>(n)) == kHandOver) handOver = true;
  }
  return handOver;
}

}  // namespace korvane::platform
