// The classification windows of the self-assessment: the person chooses classification
// fields of the employee or of the self-assessment record, a priority and a range for each,
// in the process-wide queue GLO.QCL; the two QIRNA windows also leave the condition and the
// sort list of the chosen ranges in GLO.FILTRADO and GLO.ORDEN. And the range forms that edit
// one entry of the queue, checking the typed bounds against each kind's table.
//
// A caller: frees GLO.QCL first when it wants the offered fields afresh, calls the window on
// its own thread under the UI lock, and tests the answer (completed or cancelled); then, for
// a QIRNA window, puts "WHERE" before GLO.FILTRADO (blank: nothing chosen) and "ORDER BY"
// before GLO.ORDEN. After BENO2::WINCLA the caller builds its own condition from GLO.QCL,
// with `classification_column` for each chosen entry's column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/context/classification.h"
#include "runtime/queue.h"
#include "runtime/window.h"

namespace QIRNA {

// The three windows: the report's (BENO2::WINCLA), the employees' (WINCLAEMP) and the
// self-assessment records' (WINCLAAMA).
enum class ClassificationWindow { Report, Employees, Records };

// One field a window offers: its classification name, the prompt it presets (may be
// empty) and the column or the two columns joined by a comma that it restricts.
struct OfferedClassification {
    const char* classification;
    const char* prompt;
    const char* column;
};
const std::vector<OfferedClassification>& offered_classifications(ClassificationWindow w);
// The offered field of that classification name (any case), or null.
const OfferedClassification* offered_classification(ClassificationWindow w,
                                                    std::string_view classification);

// The condition and the sort list of the chosen entries (priority above 0), in queue order:
// each "COLUMN >= 'from' AND COLUMN <= 'to'", joined by " AND ", every bound a literal and a
// two-column entry compared with its two columns joined by the engine's operator; the sort
// list the columns as the entries name them, joined by ",". An entry whose column text is not
// one or two qualified column names is left out. Both blank when nothing is chosen.
struct ClassificationSql {
    std::string condition, order;
};
ClassificationSql classification_sql(const rt::Queue<QclEntry>& queue);

// What a person does in a window to choose these classifications (names as the window
// offers them, any case), the first with the highest priority, each with its range: the
// acts of the window and of its range form, for a scripted or batch driver. The names the
// window does not offer are listed in `unknown` and get no acts.
struct ClassificationChoice {
    std::string classification, from, to;
};
struct ClassificationScript {
    std::string window_key, form_key;
    std::vector<rt::Act> window_acts, form_acts;
    std::vector<std::string> unknown;
};
ClassificationScript classification_script(ClassificationWindow w,
                                           const std::vector<ClassificationChoice>& choices);
// The browses the range forms open (a typed value their table lacks, a "..." button).
std::vector<std::string> classification_browses();

// The windows; each answers completed (GLO.QCL as the person left it, and for the QIRNA
// windows the condition and sort list in GLO.FILTRADO and GLO.ORDEN) or cancelled (the
// globals as they were). The answer is also left in the global response.
int WINCLAEMP();
int WINCLAAMA();
// The range form of the QIRNA windows over the entry in GLO.QCL's buffer.
int FRMQCLEMP();

}  // namespace QIRNA

namespace BENO2 {

// The report's classification window: GLO.QCL chosen, GLO.FILTRADO and GLO.ORDEN emptied.
int WINCLA();
// Its range form over the entry in GLO.QCL's buffer.
int FRMQCL();

}  // namespace BENO2
