#pragma once
// Helpers shared by the model tests.

#include <pthread.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "volink/model/ahp_hierarchy.h"
#include "volink/model/element_painter.h"

namespace model::testing {

// Records every drawing call as one text line, so tests can assert what was drawn.
class RecordingPainter : public ElementPainter {
  public:
    void DrawBox(const AhpAlternative& e) override {
        calls.push_back("box " + e.Name() + (e.Highlighted ? " lit" : "") + " @" + At(e));
    }
    void EraseBox(const AhpAlternative& e) override { calls.push_back("erase " + e.Name()); }
    void DrawAmbiguityText(const AhpGoal& g) override {
        calls.push_back("ambiguity " + g.Name() + " " + g.AmbiguityText());
    }
    void SetLineColour(int colour) override { calls.push_back("colour " + std::to_string(colour)); }
    void DrawLinkLine(const AhpAlternative& upper, const AhpAlternative& lower) override {
        calls.push_back("line " + upper.Name() + " -> " + lower.Name());
    }
    std::vector<std::string> calls;

  private:
    static std::string At(const AhpAlternative& e) {
        return std::to_string(e.X) + "," + std::to_string(e.Y);
    }
};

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
