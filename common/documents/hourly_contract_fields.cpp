// Merge fields of the contracts paid by the hour: the contract with the totals of its lines
// and its subjects, one line (a subject with its hours, value and what was paid), and one
// payment.
#include <string>
#include <string_view>

#include "common/documents/engine.h"
#include "common/sql_literals.h"
#include "data/tables/asig.h"
#include "data/tables/dpt.h"
#include "data/tables/emp.h"
#include "data/tables/emph.h"
#include "data/tables/empm.h"
#include "data/tables/empp.h"
#include "data/tables/hsl.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

namespace {

// The lines of an hourly contract, each handed to `each`; the caller's line in EMPM's buffer
// is put back afterwards. A statement the database refuses stops the program.
template <class F>
void for_each_line(std::string_view employee, std::string_view contract, F each) {
    const rt::RecordSnapshot kept = EMPM.snapshot();
    const std::string sql = "Select * FROM EMPM  WHERE  EMPM.EMPLEADO = " + FNSQLFMT(employee) +
                            " AND " + " EMPM.CNSEMPH = " + FNSQLFMT(contract);
    if (!EMPM.send_sql(sql)) {
        rt::stop(std::to_string(rt::error_code()) + " " + rt::driver_message());
        EMPM.restore(kept);
        return;
    }
    while (EMPM.next()) each();
    EMPM.restore(kept);
}

// The contract's value (hourly value times hours) and hours over its lines.
std::pair<double, double> contract_totals() {
    double value = 0, hours = 0;
    for_each_line(EMPH.EMPLEADO.str(), EMPH.CNSEMPH.str(), [&] {
        value += EMPM.VALOR * EMPM.HORAS;
        hours += EMPM.HORAS;
    });
    return {value, hours};
}

// The names of the subjects of the load the positioned salary history refers to, joined by
// ", " (at most 100 characters).
std::string subject_list() {
    std::string list;
    for_each_line(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), [&] {
        ASIG.clear();
        ASIG.ASIGNATURA = rt::clip(EMPM.ASIGNATRURA.str());
        if (!ASIG.get(ASIG.ASIGLLAVE)) ASIG.clear();
        const std::string name = rt::clip(ASIG.NOMBRE.str());
        list = rt::clip(list).empty() ? name : rt::clip(list) + ", " + name;
        list = rt::fit_at_most(list, 100);
    });
    return rt::clip(list);
}

}  // namespace

void MergeEngine::RELACION_EMPH() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("Empleado")) {
        found_result(EMPH.EMPLEADO.str());
    } else if (field_is("CNSEMPH")) {
        found_result(EMPH.CNSEMPH.str());
    } else if (field_is("F_INI")) {
        found_date(EMPH.F_INI);
    } else if (field_is("F_FIN")) {
        found_date(EMPH.F_FIN);
    } else if (field_is("DESCRIPCION")) {
        found_result(EMPH.DESCRIPCION.str());
    } else if (field_is("ESTADO")) {
        found_result(EMPH.ESTADO.str());
    } else if (field_is("VALORTOT")) {
        found_amount(contract_totals().first, "@N$15.2", "P");
    } else if (field_is("HORASTOT")) {
        found_amount(contract_totals().second, "@N15.2", "");
    } else if (field_is("ASIGNATURA")) {
        found_result(subject_list());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EMPM() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("Empleado")) {
        found_result(EMPM.EMPLEADO.str());
    } else if (field_is("CNSEMPH")) {
        found_result(EMPM.CNSEMPH.str());
    } else if (field_is("ASIGNATURA")) {
        found_result(EMPM.ASIGNATRURA.str());
    } else if (field_is("TIPO")) {
        const std::string type = rt::clip(EMPM.TIPO.str());
        found_result(rt::upper(type) == "A" ? "Honorarios" : type);
    } else if (field_is("DPTO")) {
        found_result(EMPM.DPTO.str());
    } else if (field_is("DPTODESCR")) {
        DPT.clear();
        DPT.DPTO = rt::clip(EMPM.DPTO.str());
        if (!DPT.get(DPT.DPTLLAVE)) DPT.clear();
        found_result(DPT.DESCRIPCION.str());
    } else if (field_is("VALOR")) {
        found_amount(EMPM.VALOR, "@N$15.2", "P");
    } else if (field_is("HORAS")) {
        found_amount(EMPM.HORAS, "@N15.2", "P");
    } else if (field_is("VALORTOT")) {
        // The hourly value itself, to the peso.
        found_amount(EMPM.VALOR, "@N15", "P");
    } else if (field_is("SALDO")) {
        found_amount(EMPM.VALOR * EMPM.HORAS - EMPM.ACUM_PAG, "@N$15.2", "P");
    } else if (field_is("ACUM_PAG")) {
        found_amount(EMPM.ACUM_PAG, "@N$15.2", "P");
    } else if (field_is("HORARIO")) {
        found_result(EMPM.HORARIO.str());
    } else if (field_is("OBSERVACION")) {
        found_result(EMPM.OBSERVACION.str());
    } else if (field_is("UBICACIONDESCR")) {
        ENCONTRADO = 1;
        DTS_ESTRUCTURA = "Ubicacion";
        DTS_ELEMENTO = rt::clip(EMPM.UBICACION.str());
        DESCRIPCION_DTS();
    } else if (field_is("LUGAR_ACT")) {
        found_result(EMPM.LUGAR_ACT.str());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EMPP() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("VALOR"))
        found_amount(EMPP.VALOR, "@N$15.2", "P");
    else if (field_is("F_PAGO"))
        found_date(EMPP.F_PAGO);
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
