// Routines of the integrated return whose work comes with a later issue: neutral
// stand-ins, each saying what it will do.
#include <string>
#include <vector>

#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/trace.h"

namespace TOSK4 {

// Will decide whether the loaded employee is a foreigner or a Colombian abroad.
void Wingenmua17::COL_EXT() {
    QEMP.buffer.COL_EXT = "0";
}
// Will write the novelty dates of the generated lines.
void Wingenmua17::LLENAR_FECHAS() {}
// Will split the lines of the employees with novelties of the month.
void Wingenmua17::INICIA_DOBLE_LINEA() {}
// Will make the final pass over every line of the selection.
void Wingenmua17::FIN_ACTUALICE_MUA() {}
// Will add the lines of the additional-capitation dependants.
void Wingenmua17::VERUPC_ADIC() {}
// Will carry the lines' values back to the self-assessment rows (the switch is "N").
void Wingenmua17::ACTUALIZAR_AMA() {}

// Will show and edit the period's health payments and deductions.
void PG_DEDMUA() {}
// Will show and edit the period's risk payments and deductions.
void PG_DEDMUARP() {}
// Will review the period's return lines before the export.
void WIN_CTL_MUA() {}
// Will edit the priority and range of the highlighted classification row.
void FRMMUAQCL() {}
// Will clean up the period's return lines and correction rows.
void CONTROLESMUA(const std::vector<std::string>&) {}
// Will show a period's self-assessment rows, posted parafiscal movement and lines.
void CTLGENMUA() {}

}  // namespace TOSK4
