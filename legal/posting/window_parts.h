// What the posting windows of the module show alike: the "Tabla de Variables" list of the
// procedure's named parameters, and the progress of a run while its window is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/queues_params.h"

namespace rt {
class Window;
struct Binding;
}  // namespace rt

namespace posting {

// The parameters GLO.QVSV holds for the procedure key, debug and "Visualizar" rows first
// (each part in the queue's order), copied for the window's list.
std::vector<QvsvEntry> parameter_rows(std::string_view process);

// Adds the list "?List:LQVSV" of `rows` under the tab `parent`, its nine columns filled.
void add_parameter_list(rt::Window& w, const std::vector<QvsvEntry>& rows, std::string parent);

// A check box's variable over a flag.
rt::Binding bind_flag(bool& flag);

// The run's progress in GLO.TREG (`done` in `scale` parts of `total`, 0 for no total) shown
// in the window the run started from, with one pass of the event loop.
void show_progress(long done, long total, long scale);

}  // namespace posting
