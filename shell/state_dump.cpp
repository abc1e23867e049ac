#include "shell/state_dump.h"

#include "filemgr/entry_table.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "shell/shell.h"

namespace {

void member(std::string& json, const char* name) {
    if (json.back() != '{' && json.back() != '[') json += ',';
    append_json_string(json, name);
    json += ':';
}

void number(std::string& json, const char* name, long long value) {
    member(json, name);
    json += std::to_string(value);
}

void boolean(std::string& json, const char* name, bool value) {
    member(json, name);
    json += value ? "true" : "false";
}

void text(std::string& json, const char* name, const char* value) {
    member(json, name);
    append_json_string(json, value);
}

void append_ranges(std::string& json) {
    const EntryTable& e = entries;
    member(json, "ranges");
    json += '{';
    number(json, "icon_count", e.icon_count);
    number(json, "first_dir", e.first_dir);
    number(json, "first_file", e.first_file);
    number(json, "entry_count", e.entry_count);
    number(json, "first_shown", e.first_shown);
    number(json, "top_index", e.top_index);
    number(json, "last_shown", e.last_shown);
    number(json, "current_entry", e.current_entry);
    number(json, "tagged_bytes", e.tagged_bytes);
    boolean(json, "archive_view", e.archive_view);
    json += '}';
}

void append_entries(std::string& json) {
    const EntryTable& e = entries;
    member(json, "entries");
    json += '[';
    const int count = e.entry_count < ENTRY_SLOTS ? e.entry_count : ENTRY_SLOTS;
    for (int slot = 0; slot < count; ++slot) {
        if (slot > 0) json += ',';
        json += '{';
        number(json, "slot", slot);
        text(json, "name", e.name[slot]);
        number(json, "kind", e.kind[slot]);
        number(json, "size", e.size[slot]);
        number(json, "tag", e.tag[slot]);
        boolean(json, "read_only", e.read_only_mark[slot] == '*');
        json += '}';
    }
    json += ']';
}

}  // namespace

void dump_shell_state(std::string& json) {
    json.clear();
    json += '{';
    append_settings_json(json);
    number(json, "picture_count", picture_library.picture_count);
    text(json, "error_box", shell_run.error_text);
    append_ranges(json);
    append_entries(json);
    json += '}';
}
