#include "soak/event_generator.h"

#include <array>
#include <string_view>
#include <vector>

#include "volink/views/comparison_view.h"

namespace soak {
namespace {

std::string Click(std::string_view side, int x, int y) {
    return "click " + std::string(side) + " " + std::to_string(x) + " " + std::to_string(y);
}

std::string Drag(std::string_view side, int x1, int y1, int x2, int y2, int steps) {
    return "drag " + std::string(side) + " " + std::to_string(x1) + " " + std::to_string(y1) + " " +
           std::to_string(x2) + " " + std::to_string(y2) + " " + std::to_string(steps);
}

// Names worth typing: the samples, files the soak itself saves, group files, the group
// command's option words and rate commands, and a few that break the rules (too long,
// a path, a directory).
constexpr std::array<std::string_view, 22> kWords = {
    "CAR.TAV", "LARGE.TAV", "car",    "A",        "B.TAV",
    "SOAK",    "W.TXT",     "G1",     "-E",       "/r20",
    "/r5",     "DEFGROUP",  "GROUPS", "\\GROUPS", "X.GRP",
    "..",      "Z:",        "C:\\",   "NAME",     "VERYLONGNAME.TAVX",
    "A.TAV",   "END"};

constexpr std::array<std::string_view, 27> kNamedKeys = {
    "ENTER",  "ENTER", "ENTER",  "ESC",  "ESC", "BACKSPACE", "BACKSPACE", "TAB", "SHIFT-TAB",
    "INSERT", "SPACE", "DELETE", "HOME", "END", "PGUP",      "PGDN",      "UP",  "DOWN",
    "LEFT",   "RIGHT", "F1",     "F2",   "F5",  "F10",       "F12",       "y",   "n"};

}  // namespace

std::string EventGenerator::Next(shell::Program& program) {
    if (!queued_.empty()) {
        std::string line = std::move(queued_.front());
        queued_.pop_front();
        return line;
    }
    const int held = program.ctx.host.Driver().Buttons();
    if (escape) {
        if (held & 1) return "up left";
        if (held & 2) return "up right";
        // The yes/no questions take nothing but y or n; "n" is the answer that keeps
        // everything as it is.
        return ++escapes_ % 2 ? "key ESC" : "key n";
    }
    // A button left down by "down" comes up again soon.
    if (held != 0 && random_.Chance(30)) return held & 1 ? "up left" : "up right";

    const int roll = random_.Between(1, 1000);
    if (roll <= 260) return Button(program);
    if (roll <= 340) return WeightsPanel();
    if (roll <= 560) {
        return program.ctx.ScreenPage == 0 ? OnElement(program) : OnComparisonRow(program);
    }
    if (roll <= 620) return NewElementClick();
    if (roll <= 810) return Key();
    if (roll <= 860) return Type();
    if (roll <= 930) return Anywhere();
    if (roll <= 950) {
        return "move " + std::to_string(random_.Between(-20, 660)) + " " +
               std::to_string(random_.Between(-20, 370));
    }
    if (roll <= 965) {
        Queue("move " + std::to_string(random_.Between(0, 639)) + " " +
              std::to_string(random_.Between(0, 349)));
        return "down " + Side();
    }
    if (roll <= 985) return "wait " + std::to_string(random_.Between(1, 15000));
    return Drag(Side(), random_.Between(-10, 650), random_.Between(-10, 360),
                random_.Between(-10, 650), random_.Between(-10, 360), random_.Between(1, 15));
}

// A command cell, a little inside its sensitive area; on the comparison page mostly DONE
// and the element list.
std::string EventGenerator::Button(shell::Program& program) {
    int column = random_.Between(0, 2);
    int row = random_.Between(0, 1);
    // NEW empties the model: now and then only.
    if (column == 2 && row == 0 && random_.Chance(80)) column = random_.Between(0, 1);
    const int x = 6 + 72 * column + random_.Between(2, 62);
    const int y = 21 + 43 * row + random_.Between(1, 20);
    if (program.ctx.ScreenPage == 1 && random_.Chance(50)) {
        // The list entries down the left of the panel, then DONE.
        if (random_.Chance(60))
            return Click(Side(), random_.Between(8, 120), random_.Between(4, 104));
        return Click(Side(), random_.Between(153, 214), random_.Between(66, 85));
    }
    // The right button of a cell opens the group-mode dialogs; keep them rarer.
    return Click(random_.Chance(78) ? "left" : "right", x, y);
}

std::string EventGenerator::WeightsPanel() {
    return Click(random_.Chance(60) ? "left" : "right", random_.Between(224, 638),
                 random_.Between(1, 107));
}

// Left opens the goal's comparison page; right marks, links, unlinks or toggles the
// links; a right drag moves the element in its column.
std::string EventGenerator::OnElement(shell::Program& program) {
    const model::AhpHierarchy* m = program.Hierarchy.CurrentModel.get();
    std::vector<const model::AhpAlternative*> elements;
    if (m) {
        for (const model::AhpAlternative* a : m->Alternatives())
            elements.push_back(a);
        for (const model::AhpGoal* g : m->Goals())
            elements.push_back(g);
    }
    if (elements.empty()) return NewElementClick();
    const model::AhpAlternative* e = elements[static_cast<std::size_t>(
        random_.Between(0, static_cast<int>(elements.size()) - 1))];
    const int x = e->X + random_.Between(-6, 6);
    const int y = e->Y + random_.Between(-5, 5);
    const int roll = random_.Between(1, 100);
    if (roll <= 40) return Click("left", x, y);
    if (roll <= 80) return Click("right", x, y);
    return Drag("right", x, y, x, y + random_.Between(-60, 60), random_.Between(1, 10));
}

// Drags of a bound end to anywhere on the scale (and beyond), clicks on rows.
std::string EventGenerator::OnComparisonRow(shell::Program& program) {
    const views::ComparisonView& view = program.Comparison;
    std::vector<int> rows;
    for (int i = 1; i <= views::kPairRows; ++i)
        if (!view.rows[static_cast<std::size_t>(i - 1)].free) rows.push_back(i);
    if (rows.empty() || random_.Chance(10))
        return Click(Side(), random_.Between(60, 580), random_.Between(111, 345));
    const int i =
        rows[static_cast<std::size_t>(random_.Between(0, static_cast<int>(rows.size()) - 1))];
    const views::PairRow& row = view.rows[static_cast<std::size_t>(i - 1)];
    const int y = views::RowCentre(i) + random_.Between(-3, 3);
    const int x1 = random_.Chance(50) ? row.x1 : row.x2;
    if (random_.Chance(15)) return Click("left", x1, y);
    return Drag("left", x1, y, random_.Between(90, 550), y + random_.Between(-12, 12),
                random_.Between(1, 20));
}

// The right button in the work area: a new goal or alternative where there is room.
std::string EventGenerator::NewElementClick() {
    return Click(random_.Chance(85) ? "right" : "left", random_.Between(40, 600),
                 random_.Between(112, 345));
}

std::string EventGenerator::Key() {
    const int roll = random_.Between(1, 100);
    if (roll <= 40) {
        // Letters (a "y" now and then answers the quit question), digits and punctuation.
        static constexpr std::string_view kChars =
            "abcdefghijklmnopqrstuvwxzABCDEFGHIJKLMNOPQRSTUVWXZ0123456789.-_:/\\|$@";
        return "key " + std::string(1, kChars[static_cast<std::size_t>(random_.Between(
                                           0, static_cast<int>(kChars.size()) - 1))]);
    }
    return "key " + std::string(kNamedKeys[static_cast<std::size_t>(
                        random_.Between(0, static_cast<int>(kNamedKeys.size()) - 1))]);
}

std::string EventGenerator::Type() {
    if (random_.Chance(70))
        return "type " + std::string(kWords[static_cast<std::size_t>(
                             random_.Between(0, static_cast<int>(kWords.size()) - 1))]);
    std::string text;
    const int n = random_.Between(1, 10);
    for (int i = 0; i < n; ++i)
        text += static_cast<char>('A' + random_.Between(0, 25));
    return "type " + text;
}

std::string EventGenerator::Anywhere() {
    return Click(Side(), random_.Between(-40, 680), random_.Between(-40, 390));
}

}  // namespace soak
