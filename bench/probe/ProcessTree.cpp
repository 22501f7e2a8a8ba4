// SPDX-License-Identifier: MIT
#include "ProcessTree.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace probe {

namespace {

// The fields of /proc/PID/stat after the command name, which may itself hold spaces.
std::vector<std::string> statFields(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    // The name stands in parentheses and may hold a ')' of its own, so the last one on the line
    // ends it: "12 (a) b) S 1" yields the fields S and 1.
    const auto end = line.rfind(')');
    std::vector<std::string> fields;
    if (end == std::string::npos) {
        // A process that ended meanwhile leaves the line empty and comes back as no fields, hence
        // the size checks in the callers.
        return fields;
    }
    std::istringstream rest(line.substr(end + 1));
    for (std::string field; rest >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// A folder that cannot be opened gives an empty list, so a process that ends during the scan adds
// nothing to a sum.
std::vector<pid_t> numberedEntries(const std::string& folder) {
    std::vector<pid_t> numbers;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            char* end = nullptr;
            const long number = std::strtol(entry->d_name, &end, 10);
            // The whole name must be a number: "self" stops strtol at its first letter and is
            // passed over.
            if (*end == '\0' && number > 0) {
                numbers.push_back(static_cast<pid_t>(number));
            }
        }
        closedir(dir);
    }
    return numbers;
}

long statusValue(const std::string& path, const std::string& key) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // Only a match at the start of the line counts, which keeps "voluntary_ctxt_switches:"
        // from matching inside the "nonvoluntary_ctxt_switches:" line.
        if (line.rfind(key, 0) == 0) {
            return std::atol(line.c_str() + key.size());
        }
    }
    return 0;
}

// The sum of what `value` reads from each thread's /proc folder, over all the processes.
template <typename Value>
long long sumOverThreads(const std::vector<pid_t>& processes, Value value) {
    long long sum = 0;
    for (pid_t pid : processes) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
        for (pid_t task : numberedEntries(tasks)) {
            sum += value(tasks + std::to_string(task));
        }
    }
    return sum;
}

}  // namespace

// One pass over /proc maps parents to children, then the tree is walked from the root. The root is
// in the result even when it has already ended.
std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (pid_t pid : numberedEntries("/proc")) {
        const auto fields = statFields("/proc/" + std::to_string(pid) + "/stat");
        if (fields.size() > 1) {
            // Counting starts after the name: field 0 is the state, field 1 the parent's pid.
            children.emplace(static_cast<pid_t>(std::atol(fields[1].c_str())), pid);
        }
    }
    std::vector<pid_t> tree{root};
    // The list grows while it is walked, so it goes by index; push_back may move the elements.
    // With 11 and 12 started by 10, and 13 by 11, root 10 gives 10, 11, 12, 13.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto range = children.equal_range(tree[i]);
        for (auto it = range.first; it != range.second; ++it) {
            tree.push_back(it->second);
        }
    }
    return tree;
}

long peakRssKb(const std::vector<pid_t>& processes) {
    long sum = 0;
    for (pid_t pid : processes) {
        sum += statusValue("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
    }
    return sum;
}

long long cpuTicks(const std::vector<pid_t>& processes) {
    long long sum = 0;
    for (pid_t pid : processes) {
        const auto fields = statFields("/proc/" + std::to_string(pid) + "/stat");
        if (fields.size() > 12) {
            // User and system time are fields 14 and 15 of the full line; without pid and name,
            // and counted from 0, they are 11 and 12.
            sum += std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());
        }
    }
    return sum;
}

long long runNanoseconds(const std::vector<pid_t>& processes) {
    return sumOverThreads(processes, [](const std::string& task) {
        std::ifstream schedstat(task + "/schedstat");
        long long running = 0;
        // The first number in schedstat is the time spent on a CPU; a thread whose file cannot be
        // read counts as 0.
        return schedstat >> running ? running : 0;
    });
}

long long contextSwitches(const std::vector<pid_t>& processes) {
    return sumOverThreads(processes, [](const std::string& task) {
        return statusValue(task + "/status", "voluntary_ctxt_switches:") +
               statusValue(task + "/status", "nonvoluntary_ctxt_switches:");
    });
}

}  // namespace probe
