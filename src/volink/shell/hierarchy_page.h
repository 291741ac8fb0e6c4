#pragma once
// The hierarchy page (page 0): the model it shows and edits with the name of its file, its
// layout with the state of each element, the drawing of the elements and ADD ALT mode. A
// load or NEW replaces the model and the layout together, so the layout never refers to the
// elements of another model. Its edits refresh the weights panel, which both pages show.

#include <cstddef>
#include <memory>
#include <string>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/element_drawing.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/screen_painter.h"
#include "volink/ui/context.h"
#include "volink/views/weight_panel.h"

namespace shell {

inline constexpr std::size_t kMaxFileNameLength = 20;  // CurrentFileName

struct HierarchyPage {
    HierarchyPage(ui::Context& context, views::WeightPanel& panel)
        : ctx(context), WeightPanel(panel), painter(context), drawing(painter, Layout.Elements) {}
    HierarchyPage(const HierarchyPage&) = delete;
    HierarchyPage& operator=(const HierarchyPage&) = delete;

    ui::Context& ctx;
    views::WeightPanel& WeightPanel;  // refreshed when the model's structure changes

    std::unique_ptr<model::AhpHierarchy> CurrentModel;
    std::string CurrentFileName;  // the file loaded or saved last; empty for none
    HierarchyLayout Layout;
    ScreenPainter painter;
    ElementDrawing drawing;  // through painter, with the states of Layout
    bool AddAltMode = false;
};

}  // namespace shell
