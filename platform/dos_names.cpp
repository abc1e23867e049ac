// 8.3 names for host names. A host name that is a valid 8.3 name once upper-cased, and unique
// in its directory without regard to case, is shown as it is; every other name gets an alias
// such as LONGFI~1.TXT. Aliases take only characters that DOS allows and no shell reads
// specially, so each can be typed back. They are handed out in the order of the host names,
// so a directory whose contents do not change always gives the same aliases.
#include <algorithm>
#include <map>
#include <set>

#include "platform/dos_internal.h"

namespace pc::dos_detail {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters kept in a name: letters, digits and a few marks that neither DOS nor a command
// shell gives a meaning ("~" only inside a name, where no shell expands it).
bool kept_character(char c, bool first) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == '_' || c == '-' || c == '@') return true;
    return c == '~' && !first;
}

// The alias form of a piece of a host name: upper case, one "_" for each character that is
// not kept (a multi-byte character counts once), "~" made "_" so it cannot look like a tail.
std::string alias_part(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80 && i > 0 && static_cast<unsigned char>(text[i - 1]) >= 0x80)
            continue;
        char c = upper(text[i]);
        out += c != '~' && kept_character(c, false) ? c : '_';
    }
    return out;
}

}  // namespace

void split_for_alias(const std::string& host, std::string& base, std::string& extension) {
    std::string name;
    for (char c : host)
        if (c != ' ') name += c;
    size_t first = name.find_first_not_of('.');
    name = first == std::string::npos ? std::string() : name.substr(first);
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    std::string tail = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    stem.erase(std::remove(stem.begin(), stem.end(), '.'), stem.end());
    base = alias_part(stem);
    extension = alias_part(tail).substr(0, 3);
    if (base.empty()) base = "_";
}

std::string alias_candidate(const std::string& base, const std::string& extension,
                            unsigned number) {
    std::string tail = "~" + std::to_string(number);
    std::string candidate = base.substr(0, 8 - tail.size()) + tail;
    if (!extension.empty()) candidate += "." + extension;
    return candidate;
}

bool device_name(const std::string& name) {
    std::string base = upper_ascii(name.substr(0, name.find('.')));
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    for (const char* device : devices)
        if (base == device) return true;
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string upper_ascii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = upper(c);
    return out;
}

bool plain_dos_name(const std::string& host, std::string& dos) {
    std::string name = upper_ascii(host);
    size_t dot = name.find('.');
    size_t base_length = dot == std::string::npos ? name.size() : dot;
    if (base_length == 0 || base_length > 8 || device_name(name)) return false;
    if (dot != std::string::npos) {
        size_t extension_length = name.size() - dot - 1;
        if (extension_length == 0 || extension_length > 3) return false;
        if (name.find('.', dot + 1) != std::string::npos) return false;
    }
    for (size_t i = 0; i < name.size(); ++i)
        if (i != dot && !kept_character(name[i], i == 0 || i == dot + 1)) return false;
    dos = name;
    return true;
}

void assign_dos_names(std::vector<DirEntry>& entries) {
    std::vector<std::string> folded;
    folded.reserve(entries.size());
    for (const DirEntry& entry : entries)
        folded.push_back(upper_ascii(entry.host));
    std::sort(folded.begin(), folded.end());
    auto unique_folded = [&folded](const std::string& name) {
        auto range = std::equal_range(folded.begin(), folded.end(), name);
        return range.second - range.first == 1;
    };
    std::vector<bool> aliased(entries.size(), true);
    bool any_alias = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string dos;
        if (plain_dos_name(entries[i].host, dos) && unique_folded(dos)) {
            entries[i].dos = std::move(dos);
            aliased[i] = false;
        } else {
            any_alias = true;
        }
    }
    if (!any_alias) return;
    std::set<std::string> used;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!aliased[i]) used.insert(entries[i].dos);
    // The number to try next for each six-letter start and extension, so that a directory of
    // many names that begin alike (IMG_2020...) does not try every taken number again.
    std::map<std::string, unsigned> next_number;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!aliased[i]) continue;
        std::string base, extension;
        split_for_alias(entries[i].host, base, extension);
        unsigned& number = next_number[base.substr(0, 6) + "." + extension];
        for (number = std::max(number, 1u);; ++number) {
            std::string candidate = alias_candidate(base, extension, number);
            if (used.insert(candidate).second) {
                entries[i].dos = candidate;
                ++number;
                break;
            }
        }
    }
}

bool has_wildcards(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

std::string strip_trailing_dots(const std::string& name) {
    if (name == "." || name == "..") return name;
    size_t last = name.find_last_not_of('.');
    return last == std::string::npos ? name : name.substr(0, last + 1);
}

std::string dos_lookup_key(const std::string& name) {
    return upper_ascii(strip_trailing_dots(name));
}

const DirEntry* find_entry(const std::vector<DirEntry>& entries, const std::string& name) {
    if (name.empty() || has_wildcards(name)) return nullptr;
    std::string key = dos_lookup_key(name);
    for (const DirEntry& entry : entries)
        if (entry.dos == key) return &entry;
    if (device_name(name)) return nullptr;  // a host file named "nul" is NUL~1 to DOS
    for (const DirEntry& entry : entries)
        if (entry.host == name) return &entry;
    std::string folded = upper_ascii(name);
    for (const DirEntry& entry : entries)
        if (upper_ascii(entry.host) == folded) return &entry;
    return nullptr;
}

// A name the shell may create: not empty, no separators or wildcards, nothing DOS forbids,
// no control characters and no device name.
bool valid_new_name(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || device_name(name)) return false;
    for (char c : name) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string("\\/*?\"<>|:").find(c) != std::string::npos) return false;
    }
    return true;
}

}  // namespace pc::dos_detail
