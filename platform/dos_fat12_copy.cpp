// Copies to, from and between image drives, whole-file replacement on one, and the walk and
// space figures of an image. A file bound for an image is written under a hidden temporary
// name beside its destination and takes its place only when complete; one bound for a
// directory drive is staged in a private host directory and handed to the host copy engine,
// so that either way no partial file is ever seen and a failure leaves the destination as it
// was.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "platform/dos_fat12_volume.h"
#include "platform/dos_internal.h"

namespace pc::dos_detail {

using namespace fat12;

namespace {

constexpr uint32_t CHUNK = 32768;

// What a copy takes from its source besides the bytes.
struct Source {
    std::string name;  // the name a copy into a directory takes: the long name, if any
    uint16_t date = 0, time = 0;
    bool read_only = false;
    bool on_image = false;
    int drive = 0;
    uint16_t holder = 0;  // on an image: where its entry is
    size_t slot = 0;
};

int describe_source(const char* from, Source& source) {
    source.drive = path_drive(from);
    source.on_image = on_image(from);
    if (source.on_image) {
        Volume volume;
        Place place;
        if (int result = open_and_locate(from, volume, place)) return result;
        if (!place.exists || (place.entry.attribute & ATTR_VOLUME)) return DOS_FILE_NOT_FOUND;
        if (place.is_directory()) return DOS_ACCESS_DENIED;
        source.name = place.entry.long_name.empty() ? place.entry.name : place.entry.long_name;
        source.date = place.entry.date;
        source.time = place.entry.time;
        source.read_only = place.entry.attribute & ATTR_READ_ONLY;
        source.holder = place.holder.cluster;
        source.slot = place.entry.index;
        return DOS_OK;
    }
    Target target;
    if (int result = resolve(from, target)) return result;
    if (!target.exists) return DOS_FILE_NOT_FOUND;
    struct stat st;
    if (target.is_root || stat(target.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return DOS_ACCESS_DENIED;
    source.name = target.name;
    dos_date_time(st.st_mtime, source.date, source.time);
    source.read_only = (st.st_mode & S_IWUSR) == 0;
    return DOS_OK;
}

// Hands a DOS file's bytes, chunk by chunk, to a sink that answers DOS_OK to go on.
int read_through(const char* from, const std::function<int(const char*, uint32_t)>& sink) {
    int handle;
    if (int result = dos_open(from, OPEN_READ, handle)) return result;
    std::vector<char> buffer(CHUNK);
    int result = DOS_OK;
    while (result == DOS_OK) {
        uint32_t done = 0;
        result = dos_read(handle, buffer.data(), CHUNK, done);
        if (result != DOS_OK || done == 0) break;
        result = sink(buffer.data(), done);
    }
    dos_close(handle);
    return result;
}

// The directory part of a DOS path, with its separator ("A:\\SUB\\", "A:").
std::string directory_part(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos) return path.substr(0, separator + 1);
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

// A name free in a directory of an image, for a file being written.
bool temporary_path(const std::string& directory, std::string& path) {
    for (int number = 0; number < 10000; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "OVCP%04d.TMP", number);
        path = directory + name;
        uint8_t attributes;
        if (image_get_attributes(path.c_str(), attributes) == DOS_FILE_NOT_FOUND) return true;
    }
    return false;
}

// Writes a file on an image from a producer of its bytes and puts it in place of `to`.
int put_on_image(const std::string& to, const std::function<int(int handle)>& produce,
                 const std::function<int(const std::string& written)>& check, uint8_t attribute,
                 uint16_t date, uint16_t time) {
    std::string temporary;
    if (!temporary_path(directory_part(to), temporary)) return DOS_DISK_FULL;
    int handle;
    if (int result = image_create(temporary.c_str(), ATTR_HIDDEN, handle))
        return result == DOS_ACCESS_DENIED ? DOS_DISK_FULL : result;
    int result = produce(handle);
    int closed = dos_close(handle);
    if (result == DOS_OK) result = closed;
    if (result == DOS_OK && check) result = check(temporary);
    if (result == DOS_OK)
        result = image_take_place(temporary.c_str(), to.c_str(), attribute, date, time);
    if (result != DOS_OK) image_delete(temporary.c_str());
    return result;
}

int write_all(int handle, const char* data, uint32_t count) {
    uint32_t done = 0;
    if (int result = dos_write(handle, data, count, done)) return result;
    return done == count ? DOS_OK : DOS_DISK_FULL;
}

// Whether a DOS file holds exactly the bytes of another.
int same_contents(const char* a, const char* b) {
    std::string first, second;
    int result = read_through(a, [&first](const char* data, uint32_t count) {
        first.append(data, count);
        return DOS_OK;
    });
    if (result == DOS_OK)
        result = read_through(b, [&second](const char* data, uint32_t count) {
            second.append(data, count);
            return DOS_OK;
        });
    if (result != DOS_OK) return result;
    return first == second ? DOS_OK : DOS_GENERAL_FAILURE;
}

// A copy onto an image drive.
int copy_to_image(const char* from, const Source& source, const char* to, DosCopyOptions options,
                  const DosCopyProgress& progress) {
    int drive = path_drive(to);
    std::string destination = to;
    {
        Volume volume;
        if (int result = open_drive(drive, false, volume)) return result;
        Place place;
        if (int result = locate(volume, drive, to, place)) return result;
        size_t length = destination.size();
        bool into = place.is_directory() ||
                    (length > 0 && (destination.back() == '\\' || destination.back() == '/')) ||
                    (length == 2 && destination[1] == ':');
        if (into) {
            if (!place.is_directory()) return DOS_PATH_NOT_FOUND;
            std::string separator =
                length == 2 || destination.back() == '\\' || destination.back() == '/' ? "" : "\\";
            destination += separator + source.name;
            if (int result = locate(volume, drive, destination.c_str(), place)) return result;
        } else if (device_name(typed_name(to))) {
            if (upper_ascii(typed_name(to).substr(0, typed_name(to).find('.'))) != "NUL")
                return DOS_ACCESS_DENIED;
            return read_through(from, [](const char*, uint32_t) { return DOS_OK; });
        }
        if (place.exists) {
            if (source.on_image && source.drive == drive && source.holder == place.holder.cluster &&
                source.slot == place.entry.index)
                return DOS_SAME_FILE;
            if (!options.replace) return DOS_FILE_EXISTS;
            if (place.is_directory() || (place.entry.attribute & (ATTR_READ_ONLY | ATTR_VOLUME)))
                return DOS_ACCESS_DENIED;
        } else {
            std::string name;
            if (!short_name_for(place.name, list_entries(place.holder), name))
                return DOS_PATH_NOT_FOUND;
        }
    }
    uint64_t total = 0;
    {
        int handle;
        int64_t end = 0;
        if (int result = dos_open(from, OPEN_READ, handle)) return result;
        dos_seek(handle, 0, SEEK_FROM_END, end);
        dos_close(handle);
        total = static_cast<uint64_t>(end);
    }
    auto produce = [&](int handle) {
        uint64_t done = 0;
        return read_through(from, [&](const char* data, uint32_t count) {
            int result = write_all(handle, data, count);
            done += count;
            if (result == DOS_OK && progress) progress(done, total);
            return result;
        });
    };
    auto check = [&](const std::string& written) { return same_contents(from, written.c_str()); };
    uint8_t attribute =
        static_cast<uint8_t>(ATTR_ARCHIVE | (source.read_only ? ATTR_READ_ONLY : 0));
    if (options.verify)
        return put_on_image(destination, produce, check, attribute, source.date, source.time);
    return put_on_image(destination, produce, {}, attribute, source.date, source.time);
}

time_t host_time(uint16_t date, uint16_t time) {
    struct tm local = {};
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    local.tm_isdst = -1;
    return mktime(&local);
}

// A copy from an image onto a directory drive: the file staged on the host with its date and
// lock, then copied by the host engine.
int copy_from_image(const char* from, const Source& source, const char* to, DosCopyOptions options,
                    const DosCopyProgress& progress) {
    std::string dir, name;
    bool to_nul = false;
    if (int result = copy_destination(to, source.name, dir, name, to_nul)) return result;
    if (to_nul) return read_through(from, [](const char*, uint32_t) { return DOS_OK; });
    const char* base = std::getenv("TMPDIR");
    std::string stage =
        std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/ovimage.XXXXXX";
    if (mkdtemp(stage.data()) == nullptr) return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
    std::string staged = stage + "/file";
    int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int result = fd < 0 ? dos_error_from_errno(errno, DOS_PATH_NOT_FOUND) : DOS_OK;
    if (result == DOS_OK) {
        result = read_through(from, [fd](const char* data, uint32_t count) {
            while (count > 0) {
                ssize_t put = ::write(fd, data, count);
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) return dos_error_from_errno(errno, DOS_ACCESS_DENIED);
                data += put;
                count -= static_cast<uint32_t>(put);
            }
            return DOS_OK;
        });
        struct stat st;
        if (source.read_only && fstat(fd, &st) == 0)
            fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
        struct timespec times[2] = {{host_time(source.date, source.time), 0},
                                    {host_time(source.date, source.time), 0}};
        futimens(fd, times);
        if (::close(fd) != 0 && result == DOS_OK) result = DOS_ACCESS_DENIED;
    }
    if (result == DOS_OK) result = copy_host_file(staged, dir, name, options, progress);
    unlink(staged.c_str());
    rmdir(stage.c_str());
    return result;
}

}  // namespace

int image_copy_file(const char* from, const char* to, DosCopyOptions options,
                    const DosCopyProgress& progress) {
    Source source;
    if (int result = describe_source(from, source)) return result;
    if (on_image(to)) return copy_to_image(from, source, to, options, progress);
    return copy_from_image(from, source, to, options, progress);
}

int image_replace_file(const char* path, const void* data, uint32_t size) {
    {
        Volume volume;
        Place place;
        if (int result = open_and_locate(path, volume, place)) return result;
        if (place.is_directory() || device_name(typed_name(path))) return DOS_ACCESS_DENIED;
        if (place.exists && (place.entry.attribute & (ATTR_READ_ONLY | ATTR_VOLUME)))
            return DOS_ACCESS_DENIED;
        std::string name;
        if (!place.exists && !short_name_for(place.name, list_entries(place.holder), name))
            return DOS_PATH_NOT_FOUND;
    }
    uint16_t date, time;
    stamp_now(date, time);
    return put_on_image(
        path, [&](int handle) { return write_all(handle, static_cast<const char*>(data), size); },
        {}, ATTR_ARCHIVE, date, time);
}

int image_walk_info(const char* path, DosWalkInfo& info) {
    info = DosWalkInfo();
    Volume volume;
    Place place;
    if (int result = open_and_locate(path, volume, place)) return result;
    if (!place.exists) return DOS_FILE_NOT_FOUND;
    // A disk of its own: directories told apart by their first cluster, the root as 1.
    struct stat st;
    if (stat(drive_image_path(place.drive).c_str(), &st) != 0) return DOS_DRIVE_NOT_READY;
    info.device = (static_cast<uint64_t>(0xFA7) << 52) ^ st.st_ino;
    info.inode = place.is_root ? 1 : place.entry.cluster;
    return DOS_OK;
}

int image_free_space_at(const char* path, uint64_t& free_bytes, uint64_t& total_bytes) {
    uint16_t sectors, free_clusters, bytes, total;
    if (int result = image_free_space(path_drive(path), sectors, free_clusters, bytes, total))
        return result;
    uint64_t cluster = static_cast<uint64_t>(sectors) * bytes;
    free_bytes = cluster * free_clusters;
    total_bytes = cluster * total;
    return DOS_OK;
}

}  // namespace pc::dos_detail
