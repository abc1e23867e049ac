// The reload round trip, measured twice against the 150 ms budget, 20 trips each, median
// reported.
// The probe: the probe program plays the shell and logs the moment it ends with a reload batch
// and the moment the next one, started by the launcher, first waits for input; the batch runs
// a `#!/bin/true` script.
// The real shell: ov with self-reloading on, started by the launcher; Ctrl-M runs RUN.EXE
// through the reload batch, and RUN.EXE logs the moment it starts. One trip is from one start
// of RUN.EXE to the next: the program's end, the rest of the batch, the launcher, the shell's
// start with OV.INI, OV.APP and OV.DAT, the desktop drawn, the keys of the next Ctrl-M, and
// the batch written again, so it is an upper bound of the shell's part.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ROUND_TRIPS = 20;
constexpr double BUDGET_MS = 150.0;

fs::path make_drive(const fs::path& root) {
    fs::remove_all(root);
    fs::path drive = root / "drive";
    fs::create_directories(drive / "OV");
    fs::copy_file(LAUNCHER_PATH, drive / "OV" / "OV.BAT");
    return drive;
}

void executable(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms(0755));
}

bool run(const fs::path& root, const fs::path& drive, const std::string& script) {
    std::ofstream(root / "script.txt") << script;
    std::string command = "cd '" + drive.string() + "' && ./OV/ov --script '" +
                          (root / "script.txt").string() + "' --drive C:='" + drive.string() +
                          "' 2> '" + (root / "stderr.txt").string() + "'";
    int raw = std::system(command.c_str());
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 0) return true;
    std::fprintf(stderr, "reload_bench: the run failed (%d)\n", raw);
    return false;
}

// The median of the trips, reported; false when the run logged the wrong number of trips.
bool report(const char* what, std::vector<double> trips, double& median) {
    if (trips.size() != ROUND_TRIPS) {
        std::fprintf(stderr, "reload_bench: %s: %zu round trips logged, not %d\n", what,
                     trips.size(), ROUND_TRIPS);
        return false;
    }
    std::sort(trips.begin(), trips.end());
    median = (trips[ROUND_TRIPS / 2 - 1] + trips[ROUND_TRIPS / 2]) / 2;
    std::printf("%s: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%d trips)\n", what, median,
                trips.front(), trips.back(), ROUND_TRIPS);
    return true;
}

bool probe_trips(const fs::path& root, std::vector<double>& trips) {
    fs::path drive = make_drive(root);
    fs::copy_file(PROBE_PATH, drive / "OV" / "ov");
    std::ofstream(drive / "OV" / "PROBE.LOG");
    executable(drive / "RUN", "#!/bin/true\n");
    std::string script;
    for (int i = 0; i < ROUND_TRIPS; ++i)
        script += "key Alt-R\n";
    script += "key Alt-X\n";
    if (!run(root, drive, script)) return false;
    std::ifstream log(drive / "OV" / "PROBE.LOG");
    std::vector<long long> ends, starts;
    std::string what;
    long long ns = 0;
    while (log >> what >> ns)
        (what == "end" ? ends : starts).push_back(ns);
    for (size_t i = 0; i < ends.size() && i + 1 < starts.size(); ++i)
        trips.push_back(static_cast<double>(starts[i + 1] - ends[i]) / 1e6);
    return true;
}

bool shell_trips(const fs::path& root, std::vector<double>& trips) {
    fs::path drive = make_drive(root);
    fs::path build = fs::path(OV_PATH).parent_path();
    fs::copy_file(OV_PATH, drive / "OV" / "ov");
    for (const char* file : {"OV.APP", "OV.DAT"})
        fs::copy_file(build / file, drive / "OV" / file);
    std::ifstream ini_in(build / "OV.INI", std::ios::binary);
    std::stringstream ini;
    ini << ini_in.rdbuf();
    std::string text = ini.str();
    size_t setup = text.find("Setup = 0");
    if (setup == std::string::npos) {
        std::fprintf(stderr, "reload_bench: no \"Setup = 0\" line in OV.INI\n");
        return false;
    }
    text[setup + 8] = '1';  // self-reloading on
    std::ofstream(drive / "OV" / "OV.INI", std::ios::binary) << text;
    fs::path log = root / "STARTS.LOG";
    executable(drive / "RUN.EXE", "#!/bin/sh\ndate +%s%N >> '" + log.string() + "'\n");
    std::string script;
    for (int i = 0; i <= ROUND_TRIPS; ++i)
        script += "key Ctrl-M\ntype RUN.EXE\nkey Enter\n";
    script += "key Alt-X\n";
    if (!run(root, drive, script)) return false;
    std::ifstream in(log);
    std::vector<long long> starts;
    long long ns = 0;
    while (in >> ns)
        starts.push_back(ns);
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        trips.push_back(static_cast<double>(starts[i + 1] - starts[i]) / 1e6);
    return true;
}

}  // namespace

int main() {
    fs::path root = fs::temp_directory_path() / ("ov_reload_bench_" + std::to_string(getpid()));
    std::vector<double> probe, shell;
    bool ran = probe_trips(root, probe) && shell_trips(root / "shell", shell);
    fs::remove_all(root);
    double probe_median = 0, shell_median = 0;
    if (!ran || !report("reload round trip (probe)", probe, probe_median) ||
        !report("reload round trip (ov)", shell, shell_median))
        return 1;
    bool pass = probe_median < BUDGET_MS && shell_median < BUDGET_MS;
    std::printf("%s: medians under %.0f ms\n", pass ? "PASS" : "FAIL", BUDGET_MS);
    return pass ? 0 : 1;
}
