// Uc_GetVolumeInformationW from the kernel's mount table and the labels
// that udev names under /dev/disk/by-label.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include "platform/rtl/utf.h"
#include "unicode/shell/wide_platform_files.h"

namespace {

// "\x20" and the like, as udev escapes a label's bytes in a link name.
std::string Unescape(const std::string& name) {
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int value = std::stoi(name.substr(i + 2, 2), nullptr, 16);
            text += static_cast<char>(value);
            i += 3;
        } else {
            text += name[i];
        }
    }
    return text;
}

bool IsHexPair(const std::string& text) {
    return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// Keeps a name whose escapes are all well formed; others are taken as they stand.
std::string LabelOfLink(const std::string& name) {
    for (size_t i = name.find("\\x"); i != std::string::npos; i = name.find("\\x", i + 1))
        if (!IsHexPair(name.substr(i + 2, 2))) return name;
    return Unescape(name);
}

// The label of the block device, empty when none names it.
std::string LabelOf(dev_t device) {
    std::error_code error;
    std::filesystem::directory_iterator it("/dev/disk/by-label", error), end;
    for (int seen = 0; !error && it != end && seen < 4096; it.increment(error), ++seen) {
        struct stat info {};
        if (::stat(it->path().c_str(), &info) == 0 && S_ISBLK(info.st_mode) &&
            info.st_rdev == device)
            return LabelOfLink(it->path().filename().string());
    }
    return {};
}

// The type of the file system mounted from the device, from
// /proc/self/mountinfo ("... major:minor ... - type source options").
std::string TypeOf(dev_t device) {
    std::ifstream table("/proc/self/mountinfo");
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line, type;
    for (int lines = 0; lines < 65536 && std::getline(table, line); ++lines) {
        std::istringstream fields(line);
        std::string id, parent, numbers;
        fields >> id >> parent >> numbers;
        if (numbers != wanted) continue;
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        std::istringstream rest(line.substr(dash + 3));
        rest >> type;
    }
    return type; // the last mount of the device is the one in force
}

bool CopyText(const std::string& text, char16_t* buffer, uint32_t size) {
    if (!buffer) return true;
    const WideString wide = rtl::Utf8ToUtf16(text);
    if (wide.size() >= size) return false;
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    return true;
}

} // namespace

bool Uc_GetVolumeInformationW(const char16_t* rootPath, char16_t* volumeName,
                              uint32_t volumeNameSize, uint32_t* serialNumber,
                              uint32_t* maxComponentLength, uint32_t* flags,
                              char16_t* fileSystemName, uint32_t fileSystemNameSize) {
    const std::string path = rootPath && *rootPath ? rtl::Utf16ToUtf8(WideString(rootPath)) : "/";
    struct stat info {};
    struct statvfs volume {};
    if (::stat(path.c_str(), &info) != 0 || ::statvfs(path.c_str(), &volume) != 0) return false;
    if (serialNumber) *serialNumber = static_cast<uint32_t>(volume.f_fsid);
    if (maxComponentLength) *maxComponentLength = static_cast<uint32_t>(volume.f_namemax);
    if (flags)
        *flags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    if (volumeName && !CopyText(LabelOf(info.st_dev), volumeName, volumeNameSize)) return false;
    return !fileSystemName || CopyText(TypeOf(info.st_dev), fileSystemName, fileSystemNameSize);
}
