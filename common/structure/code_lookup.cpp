// The row of a structure code for the company of the record being processed.
#include <string>

#include "common/bram.h"
#include "common/structure.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

std::uint8_t O_TRAEDST_DTX(std::string_view table, std::string_view code, std::string_view index) {
    rt::OpenedHere dtr(DTR);
    rt::OpenedHere dtx(DTX);
    rt::OpenedHere dts(DTS);

    // The company is the user's, unless an index identifies companies: then it is that
    // index's code on the record being processed (the employee's division, for example).
    std::string company;
    std::string field_name;
    if (GLO.TRCINDICECIA.blank()) {
        company = rt::clip(GLO.CIAUSR.str());
    } else {
        field_name = rt::clip(table) + ":" + rt::clip(GLO.TRCINDICECIA.str());
        // A table or field that does not exist evaluates as empty text: no company's rows
        // match it.
        if (rt::Table* t = data::table_by_name(rt::clip(table))) {
            company = rt::clip(t->field_text(field_name));
        }
    }
    // The two trace lines, built in one text of the thread's (every posting line asks), are
    // the calling run's debug lines: written with its debug switch on.
    const bool traced = rt::shared_debug_lines();
    thread_local std::string line;
    const std::string& indice_cia = GLO.TRCINDICECIA.str();
    if (traced) {
        line.assign(" ----O_TRAEDST_DTX GLO:TRCINDICECIA ").append(indice_cia).append(" IN:TABLA ");
        line.append(table).append(" GLO:TRCINDICECIA ").append(indice_cia).append(" IN:indice ");
        line.append(index).append(" loc:campo ").append(field_name);
        trace_line(line);
    }

    std::string defined = VERDTR(index);
    if (traced) {
        line.assign("     despues de VerDTR IN:indice ").append(index).append(" DTR:Ind_cia ");
        line.append(rt::num_text(DTR.IND_CIA)).append(" LOC:COMPANIA ").append(company);
        line.append(" IN:CODIGO ").append(code);
        trace_line(line);
    }

    // An index with no definition is searched in DTS, as one not kept per company.
    if (!rt::clip(defined).empty() && DTR.IND_CIA != 0) {
        DTX.clear();
        DTX.INDICE = index;
        DTX.CODIGO = rt::clip(code);
        DTX.COMPANIA = company;
        if (DTX.get(DTX.DTXLLAVE)) return 2;
        DTX.clear();
        return 0;
    }
    DTS.clear();
    DTS.INDICE = index;
    DTS.CODIGO = rt::clip(code);
    if (DTS.get(DTS.DTSLLAVE)) return 1;
    DTS.clear();
    return 0;
}
