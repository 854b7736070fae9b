// The contribution rate of one social-security service of the employee, from the settings
// of the entity branch the employee is affiliated to.
#include <string>

#include "common/bram.h"
#include "common/declared_contributions.h"
#include "data/globals.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "runtime/table.h"
#include "runtime/text.h"

// Finds the employee's affiliation (ESE) for the service, then the settings of that entity branch
// (ESV), and returns the total, the employee's or the remaining part of its rate. Both shared
// buffers are overwritten on the way. A 0 can mean no affiliation, no branch settings or a real
// zero rate; the trace tells them apart.
double O_PCTJESS(std::string_view document, std::string_view concept_code, std::string_view kind,
                 std::string_view, std::uint8_t trace) {
    rt::OpenedHere esv(ESV);
    // The affiliation is read here too: a caller that has not opened ESE must not get the
    // rate of an employee who is not affiliated.
    rt::OpenedHere ese(ESE);
    const std::string k = rt::upper(rt::clip(kind));
    // Any kind other than "S" or "R", blank included, falls to the SERVICIOPE service.
    const std::string service = rt::clip(k == "S"   ? GLO.SERVICIOSF.str()
                                         : k == "R" ? GLO.SERVICIORP.str()
                                                    : GLO.SERVICIOPE.str());
    if (trace) trace_line(" Servicio " + service + " In:tipo " + std::string(kind));
    ESE.clear();
    ESE.DOCTO_IDENT = rt::clip(document);
    ESE.SERVICIO = service;
    if (!ESE.get(ESE.ESELLAVE)) {
        if (trace) {
            trace_line(" Empleado " + rt::clip(document) + " No Matriculado en " + service);
        }
        return 0;
    }
    // The branch key comes from the affiliation just read, so this must follow the successful ESE
    // read.
    ESV.clear();
    ESV.EMP_SS = ESE.EMP_SS.str();
    ESV.SUCURSAL = ESE.SUCURSAL.str();
    ESV.SERVICIO = ESE.SERVICIO.str();
    if (!ESV.get(ESV.ESVLLAVE)) {
        if (trace) {
            trace_line(" ESV no existe para  Servicio " + service + " ESE:emp_ss " +
                       ESE.EMP_SS.str() + " ESE:sucursal " + ESE.SUCURSAL.str());
        }
        return 0;
    }
    const double total = ESV.APORTE / 1000;
    const double share = ESV.APORTE_TR / 1000;
    // Up to four characters are kept and compared whole, so "T" or "E" must stand alone: a longer
    // value beginning with either takes the last branch.
    const std::string tipo =
        rt::upper(rt::clip(rt::sub(VARCPTGEN(concept_code, "No", "No", "TpAporte"), 1, 4)));
    // With a total of 16 and a share of 0.25, "T" gives 16, "E" gives 4 and everything else 12.
    double rate;
    if (tipo == "T") {
        rate = total;
    } else if (tipo == "E") {
        rate = total * share;
    } else {
        rate = total - total * share;
    }
    if (trace) {
        trace_line(" Tipo de Aporte " + tipo + " Porctje$ " + rt::num_text(rate) + " esv:Emp_SS " +
                   ESV.EMP_SS.str() + " esv:sucursal " + ESV.SUCURSAL.str() + " esv:Servicio " +
                   ESV.SERVICIO.str() + " esv:aporte " + rt::num_text(ESV.APORTE) +
                   " esv:aporte_tr " + rt::num_text(ESV.APORTE_TR) + " PorctjeEmpleado$ " +
                   rt::num_text(total * share) + " aportet$ " + rt::num_text(total) + " " +
                   rt::num_text(share));
    }
    return rate;
}
