// The classified self-assessment report.
#pragma once

#include <string>

namespace BENO2 {

// The classified report over GLO.FILTRADO and GLO.ORDEN, grouped by the chosen fields.
int AUT600CLA();
// The heading of the current record (AMA and its EMP in their buffers): the chosen fields'
// names, values and descriptions in the heading globals, and the record in the summaries.
void DISRMPTO();
// The same heading for the current novelty (NVS and its EMP in their buffers): the
// administrator, branch and service of the novelty, no summaries, and the group value
// kept for the identity document too.
void DISRMPTONVS();
// The chosen classifications as the office names them ("Centro de costo", "Área,
// Departamento"), for a group's heading in place of the fields they read.
std::string classification_captions();
// A group's heading: those words, then the group's value and its description.
std::string group_heading();

}  // namespace BENO2
