#pragma once
// Helpers shared by the model tests.

#include <pthread.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "volink/model/ahp_hierarchy.h"

namespace model::testing {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names of a list, in order.
inline std::vector<std::string> Names(const ElementList& list) {
    std::vector<std::string> names;
    for (const AhpAlternative* e : list)
        names.push_back(e->Name());
    return names;
}

inline std::vector<std::string> GoalNames(const AhpHierarchy& h) {
    std::vector<std::string> names;
    for (const AhpGoal* g : h.Goals())
        names.push_back(g->Name());
    return names;
}

// Runs body on a thread with a stack of 512 KiB, so that a walk that recurses once per goal
// of a long chain overflows it while one with its own stack does not.
inline void RunOnSmallStack(std::function<void()> body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<std::function<void()>*>(arg))();
        return nullptr;
    };
    if (pthread_create(&thread, &attr, run, &body) != 0) throw std::runtime_error("no thread");
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

}  // namespace model::testing
