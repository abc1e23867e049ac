// Directory entries: attributes, delete, rename and move, make and remove directory.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_internal.h"

namespace pc {
namespace dos_detail {

int dos_error_from_errno(int err, int missing_code) {
    switch (err) {
        case ENOENT:
            return missing_code;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return DOS_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return DOS_TOO_MANY_OPEN_FILES;
        case EBADF:
            return DOS_INVALID_HANDLE;
        case EXDEV:
            return DOS_NOT_SAME_DEVICE;
        case EROFS:
            return DOS_WRITE_PROTECTED;
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV:
            return DOS_DRIVE_NOT_READY;
        case EIO:
            return DOS_GENERAL_FAILURE;
        case ENOSPC:  // no room for the data, or no file entry left
        case EDQUOT:
        case EFBIG:  // past the size the system allows this program: full, as DOS sees it
            return DOS_DISK_FULL;
        default:  // EACCES, EPERM, EEXIST, ENOTEMPTY, EISDIR, EBUSY, EINVAL ...
            return DOS_ACCESS_DENIED;
    }
}

}  // namespace dos_detail

using namespace dos_detail;

namespace {

bool read_only(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// A file moved within a drive whose directories lie on different host file systems: copied
// and verified, and only then the original removed; a failure leaves the original and no copy.
int move_across_host(const std::string& from, const std::string& to_dir, const std::string& name) {
    DosCopyOptions options;
    options.verify = true;
    int result = copy_host_file(from, to_dir, name, options, {});
    if (result != DOS_OK) return result;
    if (unlink(from.c_str()) != 0) {
        result = dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
        unlink(join_host(to_dir, name).c_str());
        forget_listing(to_dir);
        return result;
    }
    return DOS_OK;
}

// The directory that holds a host path, whose listing a change of the entry makes stale.
std::string parent_of(const std::string& host_path) {
    size_t slash = host_path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : host_path.substr(0, slash);
}

// The rename proper, once the names are checked: over the entry itself when only its case
// changes, else never over another entry.
int rename_entry(const std::string& source_path, const std::string& dir, const std::string& name,
                 bool case_change, bool directory) {
    std::string target_path = join_host(dir, name);
    if (case_change) {
        if (::rename(source_path.c_str(), target_path.c_str()) != 0)
            return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
        return DOS_OK;
    }
    if (renameat2(AT_FDCWD, source_path.c_str(), AT_FDCWD, target_path.c_str(), RENAME_NOREPLACE) ==
        0)
        return DOS_OK;
    if (errno == EXDEV && !directory) return move_across_host(source_path, dir, name);
    if (errno == EINVAL || errno == ENOSYS) {
        // A host file system without the no-replace form: the name was checked above.
        if (access(target_path.c_str(), F_OK) == 0 || errno != ENOENT) return DOS_ACCESS_DENIED;
        if (::rename(source_path.c_str(), target_path.c_str()) == 0) return DOS_OK;
    }
    return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
}

// An existing entry other than a drive's root, for the calls that change or remove one.
int resolve_changeable(const char* path, std::string& host, struct stat& st) {
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists) return DOS_FILE_NOT_FOUND;
    if (target.is_root) return DOS_ACCESS_DENIED;
    host = target.path();
    if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    return DOS_OK;
}

}  // namespace

int dos_get_attributes(const char* path, uint8_t& attributes) {
    attributes = 0;
    if (on_image(path)) return image_get_attributes(path, attributes);
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists) return DOS_FILE_NOT_FOUND;
    struct stat st;
    if (stat(target.path().c_str(), &st) != 0)
        return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    attributes = host_attributes(st, target.is_root ? std::string() : target.name);
    return DOS_OK;
}

// Only the read-only bit has a host form that can be set; hidden and system follow the name
// and the kind of file and stay as they are.
int dos_set_attributes(const char* path, uint8_t attributes) {
    if (attributes & (ATTR_DIRECTORY | ATTR_VOLUME)) return DOS_ACCESS_DENIED;
    if (on_image(path)) return image_set_attributes(path, attributes);
    std::string host;
    struct stat st;
    if (int result = resolve_changeable(path, host, st)) return result;
    mode_t mode = st.st_mode & 07777;
    if (attributes & ATTR_READ_ONLY)
        mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0)
        return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    return DOS_OK;
}

int dos_delete(const char* path) {
    if (on_image(path)) return image_delete(path);
    std::string host;
    struct stat st;
    if (int result = resolve_changeable(path, host, st)) return result;
    if (S_ISDIR(st.st_mode) || read_only(st)) return DOS_ACCESS_DENIED;
    if (unlink(host.c_str()) != 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    forget_listing(parent_of(host));
    return DOS_OK;
}

int dos_rename(const char* from, const char* to) {
    if (on_image(from) || on_image(to)) return image_rename(from, to);
    Target source;
    int result = resolve(from, source);
    if (result != DOS_OK) return result;
    if (!source.exists) return DOS_FILE_NOT_FOUND;
    Target target;
    result = resolve(to, target);
    if (result != DOS_OK) return result;
    if (source.drive != target.drive) return DOS_NOT_SAME_DEVICE;
    if (source.is_root || target.is_root) return DOS_ACCESS_DENIED;
    std::string source_path = source.path();
    struct stat st;
    if (stat(source_path.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    bool directory = S_ISDIR(st.st_mode);
    if (!directory && read_only(st)) return DOS_ACCESS_DENIED;
    if (directory && holds_current_directory(source_path, true)) return DOS_ACCESS_DENIED;
    std::string new_name = target.name;
    if (target.exists) {
        // Only the entry itself may be found under the new name: by its own 8.3 name (nothing
        // to do) or by its host name in other letters (the case changes).
        if (target.path() != source_path) return DOS_ACCESS_DENIED;
        std::string given = to;
        size_t separator = given.find_last_of("\\/:");
        new_name = strip_trailing_dots(
            separator == std::string::npos ? given : given.substr(separator + 1));
        if (new_name == source.name || upper_ascii(new_name) != upper_ascii(source.name))
            return DOS_OK;
    }
    if (!valid_new_name(new_name)) return DOS_PATH_NOT_FOUND;
    result = rename_entry(source_path, target.dir_path(), new_name, target.exists, directory);
    forget_listing(parent_of(source_path));
    forget_listing(target.dir_path());
    return result;
}

int dos_move_into(const char* from, const char* directory) {
    if (on_image(from) || on_image(directory)) return image_move_into(from, directory);
    Target source;
    int result = resolve(from, source);
    if (result != DOS_OK) return result;
    if (!source.exists) return DOS_FILE_NOT_FOUND;
    Target holder;
    result = resolve(directory, holder);
    if (result != DOS_OK) return result;
    if (source.drive != holder.drive) return DOS_NOT_SAME_DEVICE;
    std::string dir_path = holder.path();
    struct stat held;
    if (!holder.exists || stat(dir_path.c_str(), &held) != 0 || !S_ISDIR(held.st_mode))
        return DOS_PATH_NOT_FOUND;
    if (source.is_root) return DOS_ACCESS_DENIED;
    std::string source_path = source.path();
    struct stat st;
    if (stat(source_path.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    bool moved_directory = S_ISDIR(st.st_mode);
    if (!moved_directory && read_only(st)) return DOS_ACCESS_DENIED;
    if (moved_directory && holds_current_directory(source_path, true)) return DOS_ACCESS_DENIED;
    // The host name, unchanged: the kernel refuses a directory into itself or below.
    result = rename_entry(source_path, dir_path, source.name, false, moved_directory);
    forget_listing(parent_of(source_path));
    forget_listing(dir_path);
    return result;
}

int dos_make_directory(const char* path) {
    if (on_image(path)) return image_make_directory(path);
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (target.exists) return DOS_ACCESS_DENIED;
    if (!valid_new_name(target.name)) return DOS_PATH_NOT_FOUND;
    if (mkdir(target.path().c_str(), 0777) != 0)
        return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
    forget_listing(target.dir_path());
    return DOS_OK;
}

int dos_remove_directory(const char* path) {
    if (on_image(path)) return image_remove_directory(path);
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists) return DOS_PATH_NOT_FOUND;
    if (target.is_root) return DOS_ACCESS_DENIED;
    std::string host = target.path();
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOS_PATH_NOT_FOUND;
    if (holds_current_directory(host, false)) return DOS_CURRENT_DIRECTORY;
    // A link to a directory is an entry of its own directory; only real directories go.
    struct stat link;
    if (lstat(host.c_str(), &link) != 0 || S_ISLNK(link.st_mode)) return DOS_ACCESS_DENIED;
    if (rmdir(host.c_str()) != 0) return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
    forget_listing(host);
    forget_listing(target.dir_path());
    return DOS_OK;
}

}  // namespace pc
