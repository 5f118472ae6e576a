#include "platform/rtl/trash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/file_io.h"

namespace rtl {
namespace {

constexpr char kInfoExtension[] = ".trashinfo";
// The longest file name of the usual file systems: a name in the trash
// leaves room for its information file's extension.
constexpr size_t kMaxNameBytes = 255 - (sizeof kInfoExtension - 1);
// How many numbered names are tried when a name is taken in the trash.
constexpr int kMaxNumbers = 10000;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string Child(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder's real path (links resolved), "" when it cannot be read.
std::string RealPath(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool DeviceOf(const std::string& path, dev_t& device) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    device = info.st_dev;
    return true;
}

// $XDG_DATA_HOME when it is absolute, else ~/.local/share.
std::string DataHome() {
    std::string home = Environment("XDG_DATA_HOME");
    if (!home.empty() && home[0] == '/') return home;
    const std::string user = Environment("HOME");
    return user.empty() ? std::string() : user + "/.local/share";
}

// The device of the folder, or of its nearest existing folder above.
bool DeviceOfFolder(std::string folder, dev_t& device) {
    while (!DeviceOf(folder, device)) {
        if (folder == "/" || folder.empty()) return false;
        folder = Parent(folder);
    }
    return true;
}

// The mount point above the folder: the last folder up the path on its device.
std::string TopOf(std::string folder, dev_t device) {
    dev_t above{};
    while (folder != "/" && DeviceOf(Parent(folder), above) && above == device)
        folder = Parent(folder);
    return folder;
}

// A folder of ours: made (0700) when missing, and refused when it is a link,
// not a folder, or another user's.
bool OwnFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        errno = EACCES;
        return false;
    }
    return true;
}

// Every missing folder of the path (0700), as a desktop makes its data home.
bool MakeFolders(const std::string& folder) {
    if (folder == "/" || ::access(folder.c_str(), F_OK) == 0) return true;
    if (!MakeFolders(Parent(folder))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The trash at the top of a file system: the administrator's .Trash (a
// folder with the sticky bit, not a link) with a folder of the user's, else
// the user's own .Trash-$uid.
bool TopTrash(const std::string& top, std::string& trash) {
    const std::string uid = std::to_string(::getuid());
    const std::string shared = Child(top, ".Trash");
    struct stat info {};
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_ISVTX) != 0) {
        trash = Child(shared, uid);
        if (OwnFolder(trash)) return true;
    }
    trash = Child(top, ".Trash-" + uid);
    return OwnFolder(trash);
}

struct TTrashPlace {
    std::string Folder;     // holding files/ and info/
    std::string PathInInfo; // the original path as the information file gives it
};

// The trash of the file at folder/name (folder a real path).
bool TrashOf(const std::string& folder, const std::string& name, dev_t device, TTrashPlace& place) {
    const std::string original = Child(folder, name);
    const std::string dataHome = DataHome();
    dev_t homeDevice{};
    if (!dataHome.empty() && DeviceOfFolder(dataHome, homeDevice) && homeDevice == device) {
        place = {dataHome + "/Trash", original};
        return MakeFolders(place.Folder);
    }
    const std::string top = TopOf(folder, device);
    place.PathInInfo = top == "/" ? original.substr(1) : original.substr(top.size() + 1);
    return TopTrash(top, place.Folder);
}

// The name cut to the bound on a character's edge.
std::string Bounded(std::string name, size_t bytes) {
    if (name.size() <= bytes) return name;
    name.resize(bytes);
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
        name.pop_back();
    if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0x80) != 0) name.pop_back();
    return name;
}

// The name, or with a number before its extension: "report (2).txt".
std::string NumberedName(const std::string& name, int number) {
    if (number == 1) return Bounded(name, kMaxNameBytes);
    const size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string suffix = " (" + std::to_string(number) + ")" + extension;
    if (suffix.size() >= kMaxNameBytes) return {};
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    return Bounded(stem, kMaxNameBytes - suffix.size()) + suffix;
}

std::string DeletionDate() {
    TSystemTime now;
    GetLocalTime(now);
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned{now.Year},
                  unsigned{now.Month}, unsigned{now.Day}, unsigned{now.Hour}, unsigned{now.Minute},
                  unsigned{now.Second});
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// The path as the information file keeps it: every byte but letters, digits,
// "-._~" and "/" as "%XX".
std::string EscapedPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            escaped += c;
            continue;
        }
        escaped += '%';
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 15];
    }
    return escaped;
}

// A free name in the trash, held by its new information file; errno when
// none could be made.
int ReserveName(const TTrashPlace& place, const std::string& name, std::string& reserved) {
    const std::string info = place.Folder + "/info/";
    const std::string files = place.Folder + "/files/";
    const std::string text = "[Trash Info]\nPath=" + EscapedPath(place.PathInInfo) +
                             "\nDeletionDate=" + DeletionDate() + "\n";
    for (int number = 1; number <= kMaxNumbers; ++number) {
        const std::string candidate = NumberedName(name, number);
        if (candidate.empty()) return ENAMETOOLONG;
        const std::string infoFile = info + candidate + kInfoExtension;
        const int fd =
            ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        struct stat taken {};
        const bool free = ::lstat((files + candidate).c_str(), &taken) != 0;
        const bool written = free && WriteAll(fd, text);
        const int error = errno;
        ::close(fd);
        if (written) {
            reserved = candidate;
            return 0;
        }
        ::unlink(infoFile.c_str());
        if (free) return error;
    }
    return EEXIST;
}

} // namespace

int MoveToTrash(const WideString& path) {
    std::string given = ToOsPath(path);
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    struct stat info {};
    if (given.empty() || ::lstat(given.c_str(), &info) != 0) return ENOENT;
    const size_t slash = given.find_last_of('/');
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    const std::string folder = RealPath(slash == std::string::npos ? "."
                                        : slash == 0               ? "/"
                                                                   : given.substr(0, slash));
    if (folder.empty()) return errno;
    if (name.empty() || name == "." || name == "..") return EINVAL;
    TTrashPlace place;
    if (!TrashOf(folder, name, info.st_dev, place)) return errno;
    if (!OwnFolder(place.Folder + "/files") || !OwnFolder(place.Folder + "/info")) return errno;
    std::string reserved;
    if (const int error = ReserveName(place, name, reserved)) return error;
    if (::rename(given.c_str(), (place.Folder + "/files/" + reserved).c_str()) == 0) return 0;
    const int error = errno;
    ::unlink((place.Folder + "/info/" + reserved + kInfoExtension).c_str());
    return error;
}

} // namespace rtl
