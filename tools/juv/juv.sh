# JUV for bash and other POSIX shells. Sourced from the shell's start-up file, for example
#     . /usr/local/share/orvane/juv.sh
# in ~/.bashrc or ~/.profile, it defines the commands JUV and juv, which change the shell's
# own drive and directory: the program JUV (found on PATH) works out the host directory and
# prints it, and the function changes to it. Nothing JUV prints is run as a command.

JUV() {
    if [ "$#" -eq 0 ]; then
        command JUV
        return 0
    fi
    # The "x" keeps the line ends of the directory's name from being taken off.
    __juv_dir=$(command JUV --print-host-dir "$@" && printf x) || __juv_dir=
    case $__juv_dir in
    *x) __juv_dir=${__juv_dir%x} ;;
    *) __juv_dir= ;;
    esac
    __juv_nl='
'
    __juv_dir=${__juv_dir%"$__juv_nl"}
    if [ -n "$__juv_dir" ]; then
        command cd -- "$__juv_dir" || :
    fi
    unset __juv_dir __juv_nl
    return 0
}

juv() {
    JUV "$@"
}
