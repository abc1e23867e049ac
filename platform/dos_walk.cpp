// What a walk over directories needs to know of an entry before it enters it: where it leads
// (device and inode, to enter each directory once), whether it is a symbolic link, and
// whether it lies on a file system the kernel makes up (proc, sysfs ...), whose "files" never
// end and whose walks find nothing a user made.
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cerrno>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

bool statfs_source(const std::string& host_path, uint32_t& type) {
    struct statfs figures;
    if (statfs(host_path.c_str(), &figures) != 0) return false;
    type = static_cast<uint32_t>(figures.f_type);
    return true;
}

FileSystemTypeSource& type_source() {
    static FileSystemTypeSource source = statfs_source;
    return source;
}

constexpr uint32_t CONFIGFS_TYPE = 0x62656570;  // not in every copy of the kernel's list

bool pseudo_type(uint32_t type) {
    static const uint32_t types[] = {
        PROC_SUPER_MAGIC,    SYSFS_MAGIC,    DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
        CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,  TRACEFS_MAGIC,      SECURITYFS_MAGIC,
        BPF_FS_MAGIC,        PSTOREFS_MAGIC, CONFIGFS_TYPE,
    };
    for (uint32_t pseudo : types)
        if (type == pseudo) return true;
    return false;
}

// The host's /dev holds devices and the kernel's own mounts, on a file system that looks like
// any memory file system.
bool host_devices(const struct stat& st) {
    static struct stat devices;
    static bool known = stat("/dev", &devices) == 0;
    return known && st.st_dev == devices.st_dev && st.st_ino == devices.st_ino;
}

}  // namespace

namespace dos_detail {

bool pseudo_entry(const std::string& host_path, const struct stat& st) {
    uint32_t type = 0;
    return host_devices(st) || (type_source()(host_path, type) && pseudo_type(type));
}

}  // namespace dos_detail

void set_file_system_type_source(FileSystemTypeSource source) {
    type_source() = source != nullptr ? source : statfs_source;
}

int dos_walk_info(const char* path, DosWalkInfo& info) {
    info = DosWalkInfo();
    if (on_image(path)) return image_walk_info(path, info);
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists) return DOS_FILE_NOT_FOUND;
    std::string host = target.path();
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    // A drive's root may itself be a link; the drive is where it leads.
    info.link = !target.is_root && S_ISLNK(st.st_mode);
    if (S_ISLNK(st.st_mode) && stat(host.c_str(), &st) != 0)
        return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.pseudo = pseudo_entry(host, st);
    return DOS_OK;
}

}  // namespace pc
