// Writes the OV.INI that ships beside the shell: the settings the shell starts with, through
// the shell's own writer, and a table of file-type descriptions.
#include <cstdio>

#include "filemgr/directory_model.h"
#include "files/ini.h"
#include "files/settings.h"
#include "platform/dos_host.h"
#include "tools/build/output_drive.h"

namespace {

// Three-letter extension (shorter ones padded), a blank, the description.
const char* const DESCRIPTIONS[] = {
    "TXT Text file",
    "DOC Document",
    "BAT Batch file",
    "COM Program",
    "EXE Program",
    "ZIP ZIP archive",
    "LZH LHA archive",
    "ARJ ARJ archive",
    "TAR Tape archive",
    "GZ  Gzip compressed file",
    "INI Configuration file",
    "CFG Configuration file",
    "SYS System driver",
    "DAT Data file",
    "BAK Backup copy",
    "TMP Temporary file",
    "LOG Log file",
    "BAS BASIC source",
    "C   C source",
    "H   C header",
    "CPP C++ source",
    "PAS Pascal source",
    "ASM Assembler source",
    "OBJ Object file",
    "LIB Library",
    "HLP Help file",
    "BMP Bitmap picture",
    "PCX PCX picture",
    "GIF GIF picture",
    "JPG JPEG picture",
    "PNG PNG picture",
    "WAV Sound",
    "MID MIDI music",
    "MOD Music module",
    "DBF dBASE table",
    "XLS Spreadsheet",
    "CSV Comma-separated values",
    "HTM Web page",
    "PDF PDF document",
    "MD  Markdown text",
    "SH  Shell script",
    "PY  Python script",
};

}  // namespace

int main(int argc, char** argv) {
    if (int code = map_output_drive(argc, argv)) return code;
    set_default_settings();
    reset_directory_model();
    // Few host files carry a program extension; a panel of directories only would look empty.
    directory_model.filters.any = 1;
    int entry = 1;
    for (const char* description : DESCRIPTIONS) {
        if (entry == TYPE_DESCRIPTION_COUNT) break;
        copy_setting(settings.type_descriptions[entry++], TYPE_DESCRIPTION_SIZE, description);
    }
    copy_setting(program_files.ini, SETTING_TEXT_SIZE, "Z:\\OV.INI");
    if (write_ini() != 1) {
        std::fprintf(stderr, "%s: %s\n", argv[0], last_file_error);
        return 1;
    }
    return 0;
}
