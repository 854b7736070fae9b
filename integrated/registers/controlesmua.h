// The clean-up window "Autoliquidación Integrada - Depuración de Información": one line of a
// written PILA file read back, its document's employee, and that employee's self-assessment
// records (AMA) and return lines (MUA) of the period, each list edited through its form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace TOSK4 {

// A list of one table's rows read by a statement, each a snapshot of the buffer, with the
// texts each row shows beyond its table; the row chosen goes back into the buffer.
struct TableRows {
    TableRows(rt::Table& t, std::vector<std::string> f) : table(t), fields(std::move(f)) {}
    rt::Table& table;
    std::vector<std::string> fields;                  // the table's fields the list shows, in order
    std::function<std::vector<std::string>()> extra;  // more cells of the row in the buffer
    // When set, the row's every cell, in place of the fields and the extra cells.
    std::function<std::vector<std::string>()> cells;
    std::vector<rt::RecordSnapshot> rows;
    std::vector<std::vector<std::string>> extras;
    rt::Control* control = nullptr;
    bool may_insert = true, may_change = true, may_delete = true;

    void attach(rt::Control& c, std::vector<std::string> headings);
    // Reads the rows of the statement; false (no row, the stop shown with the statement)
    // when the database refused it.
    bool load(const std::string& sql);
    void clear();
    // The row highlighted back in the buffer; false when none is.
    bool take();
};

// The module's period as two entries, "?GLO:ANO_A" (with its prompt) and "?GLO:MES_M".
void add_period_entries(rt::Window& w, const std::string& prompt = "Periodo :");

// The update buttons of a window's lists by the user's rights: none for a window opened to
// view; with any rights flag set, each only with its right; a hidden button takes its
// action from every list, and the lists lose their pop-ups when a button is hidden or a
// right is missing. `lists` get the actions left; `read_only` lists get none.
void trim_update_actions(rt::Window& w, const std::vector<std::vector<std::string>>& buttons,
                         int rights_sum, bool window_in_view, const std::vector<TableRows*>& lists,
                         const std::vector<TableRows*>& read_only = {});

struct Controlesmua : rt::Window {
    Controlesmua();

    std::int32_t LINEA = 1;         // LOC:LINEA
    rt::String<16> DOCUMENTO;       // characters 10-25 of the line read
    rt::String<20> EMPLEADO;        // the employee holding that document, blank: none
    std::string EMP_TABLE = "EMP";  // EMP as this thread reads it (its database owner)
    bool window_in_view = false;    // opened with the view request
    weplo::Frame frame;
    int rights_sum = 0;
    TableRows AMA_ROWS, MUA_ROWS;

    bool Init() override;
    void TakeAccepted(rt::Control& c) override;
    void Kill() override;

    // The procedure of that number run with the request, as the window manager runs it.
    int Run(int number, int request);
    using rt::Window::Run;
    // The line LINEA of GLO:ARHC read: its document, its employee, the lists.
    void LEER_LINEA();
    // Both lists read again with their filters of the period and the employee.
    void REFRESCAR();
    std::string ama_filter() const;
    std::string mua_filter() const;
    // A list's insert, change or delete through its form, then the list read again.
    void update(TableRows& list, int number, int request);
};

}  // namespace TOSK4
