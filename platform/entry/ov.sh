# Orvane for bash and other POSIX shells. Sourced from the shell's start-up file, for example
#     . /usr/share/orvane/ov.sh
# in ~/.bashrc or ~/.profile, it defines the command ov, which runs the program ov (found on
# PATH) with the same arguments and then changes the shell's own directory to the one Orvane
# was in when it ended: leaving with QUIT_HERE (q) leaves the shell in the directory browsed
# last. The program writes that directory into a file of its own (--cwd-file); the function
# reads it as a name and never runs it as a command.

ov() {
    __ov_file=$(mktemp "${TMPDIR:-/tmp}/ov-cwd.XXXXXX") || {
        command ov "$@"
        return
    }
    command ov --cwd-file "$__ov_file" "$@"
    __ov_status=$?
    # The "x" keeps line ends at the end of the directory's name; the file has no line end.
    __ov_dir=$(cat -- "$__ov_file" && printf x) || __ov_dir=x
    rm -f -- "$__ov_file"
    __ov_dir=${__ov_dir%x}
    __ov_here=$(pwd -P && printf x)
    __ov_here=${__ov_here%?x}
    # Where the shell is already, it stays under the name it knows the directory by.
    if [ -n "$__ov_dir" ] && [ "$__ov_dir" != "$__ov_here" ]; then
        command cd -- "$__ov_dir" || :
    fi
    set -- "$__ov_status"
    unset __ov_file __ov_status __ov_dir __ov_here
    return "$1"
}
