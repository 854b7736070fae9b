// Merge fields of the employee's memberships of associations: one membership named by its
// association and concept, or the yearly total of the fixed values of the memberships whose
// concept belongs to a grouping.
#include <string>
#include <string_view>

#include "common/conceptvars.h"
#include "common/documents/engine.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

namespace {

// How many times a year a membership's fixed value is paid, by its periodicity condition;
// 0 leaves the membership out of the total.
double periodicity_factor(std::int16_t condition) {
    switch (condition) {
        case 2:
            return 12;
        case 3:
            return 2;
        case 4:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void MergeEngine::LISTA_OPCION_ASE() {
    GLO.QTX.free();
    OPCION = rt::replace_all(OPCION, "&", ",");
    O_BUSCAGR(rt::fit_at_most("(" + rt::clip(OPCION) + ")", 256), 99);
    for (std::string& code : CODIGOS_ASE) code.clear();
    const long entries = GLO.QTX.records();
    for (long i = 1; i <= entries && i <= static_cast<long>(CODIGOS_ASE.size()); ++i) {
        GLO.QTX.get(i);
        const std::string code = rt::clip(GLO.QTX.buffer.TEXTO.str());
        if (!code.empty()) CODIGOS_ASE[static_cast<std::size_t>(i - 1)] = code;
    }
    if (entries > static_cast<long>(CODIGOS_ASE.size())) {
        trace_line("O_RELACIONBSC: la opción de ASE tiene " + std::to_string(entries) +
                   " códigos; se toman los diez primeros: " + rt::clip(OPCION));
    }
    GLO.QTX.free();
}

void MergeEngine::RELACION_ASE() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    LISTA_OPCION_ASE();
    ASE.clear();
    if (rt::upper(CODIGOS_ASE[0]) != "ASOCIACIONES") {
        // One membership of the employee.
        ASE.EMPLEADO = rt::clip(EMP.EMPLEADO.str());
        ASE.ASOCIACION = CODIGOS_ASE[0];
        ASE.CONCEPTO = CODIGOS_ASE[1];
        if (!ASE.get(ASE.ASELLAVE)) return;
        VALORES_ASE();
        return;
    }
    // The memberships whose concept belongs to the grouping, each by its times a year.
    double total = 0;
    const std::string sql =
        " SELECT * FROM ASE  WHERE  ASE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " ASE.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
        FNSQLFMT(CODIGOS_ASE[1]) + ")";
    if (!ASE.send_sql(sql)) {
        rt::set_clipboard(sql);
        rt::stop(rt::error_text() + " " + sql + " " + rt::driver_message());
        return;
    }
    const bool yearly = field_is("VR_FACTORTOTAL");
    while (ASE.next()) {
        const double factor = yearly ? periodicity_factor(ASE.COND_PER) : 0;
        if (factor != 0) total += ASE.VR_FIJO * factor;
    }
    if (total <= 0) return;
    ENCONTRADO = 1;
    VALOR = rt::num_text(total);
    RESULTADO = rt::format_number(total, "@N_12");
    OPCION = CODIGOS_ASE[2];
    // The amount keeps its place in fifteen characters: it is not left-justified.
    FORMATO_MONTO();
}

void MergeEngine::VALORES_ASE() {
    // A number as a whole one, then with two decimals or in words by the list's third code.
    const auto number = [this](double v, std::string_view picture) {
        found_picture(v, picture);
        OPCION = CODIGOS_ASE[2];
        FORMATO_MONTO();
    };
    if (field_is("EMPLEADO")) {
        found_text(ASE.EMPLEADO.str());
    } else if (field_is("ASOCIACION")) {
        found_text(ASE.ASOCIACION.str());
    } else if (field_is("CONCEPTO")) {
        found_text(ASE.CONCEPTO.str());
    } else if (field_is("PORCENT")) {
        number(ASE.PORCENT, "@N_5");
    } else if (field_is("VR_FIJO")) {
        number(ASE.VR_FIJO, "@N_12");
    } else if (field_is("VR_FIJOMEN")) {
        TNM.clear();
        TNM.TIPO_NOM = rt::clip(EMP.TIPO_NOM.str());
        if (!TNM.get(TNM.TNMLLAVE)) return;
        // The fixed value of a day's hours, times the month's hours.
        number(divide(ASE.VR_FIJO, TNM.HRS_DIA * TNM.DIAS_P) * TNM.HORS_POR_MES, "@N_12");
    } else if (field_is("VR_FACTOR")) {
        const double factor =
            rt::to_number(VARCPTGEN(ASE.CONCEPTO.str(), "No", "No", "Bram:BscFactor"));
        number(ASE.VR_FIJO * factor, "@N_12");
    }
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
