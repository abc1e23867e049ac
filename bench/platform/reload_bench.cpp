// The reload round trip: the shell ends with a reload batch, the batch runs a program (a
// `#!/bin/true` script) and the launcher starts the shell again, which waits for input. The
// probe program plays the shell and logs both moments; the median of 20 round trips is
// reported against the 150 ms budget.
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

int main() {
    constexpr int ROUND_TRIPS = 20;
    constexpr double BUDGET_MS = 150.0;
    fs::path root = fs::temp_directory_path() / ("ov_reload_bench_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::path drive = root / "drive";
    fs::create_directories(drive / "OV");
    fs::copy_file(PROBE_PATH, drive / "OV" / "ov");
    fs::copy_file(LAUNCHER_PATH, drive / "OV" / "OV.BAT");
    std::ofstream(drive / "OV" / "PROBE.LOG");
    std::ofstream(drive / "RUN") << "#!/bin/true\n";
    fs::permissions(drive / "RUN", fs::perms(0755));
    std::string script;
    for (int i = 0; i < ROUND_TRIPS; ++i)
        script += "key Alt-R\n";
    script += "key Alt-X\n";
    std::ofstream(root / "script.txt") << script;

    std::string command = "cd '" + drive.string() + "' && ./OV/ov --script '" +
                          (root / "script.txt").string() + "' --drive C:='" + drive.string() + "'";
    int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
        std::fprintf(stderr, "reload_bench: the run failed (%d)\n", raw);
        return 1;
    }
    std::ifstream log(drive / "OV" / "PROBE.LOG");
    std::vector<long long> ends, starts;
    std::string what;
    long long ns = 0;
    while (log >> what >> ns)
        (what == "end" ? ends : starts).push_back(ns);
    fs::remove_all(root);
    std::vector<double> trips;
    for (size_t i = 0; i < ends.size() && i + 1 < starts.size(); ++i)
        trips.push_back(static_cast<double>(starts[i + 1] - ends[i]) / 1e6);
    if (trips.size() != ROUND_TRIPS) {
        std::fprintf(stderr, "reload_bench: %zu round trips logged, not %d\n", trips.size(),
                     ROUND_TRIPS);
        return 1;
    }
    std::sort(trips.begin(), trips.end());
    double median = (trips[ROUND_TRIPS / 2 - 1] + trips[ROUND_TRIPS / 2]) / 2;
    std::printf("reload round trip: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%d trips)\n",
                median, trips.front(), trips.back(), ROUND_TRIPS);
    std::printf("%s: median under %.0f ms\n", median < BUDGET_MS ? "PASS" : "FAIL", BUDGET_MS);
    return median < BUDGET_MS ? 0 : 1;
}
