// The steps the postings of the module share.
#include "legal/posting/kernel.h"

#include <array>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/ebm.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace posting {

void clear_trace_and_head(std::string_view process_text) {
    rt::empty_trace_file();
    trace_line(std::string(process_text) + trace_date(rt::today()));
    trace_line("        El Usuario " + WEP.USUARIO.clip() + " De la Empresa " + GLO.EMPRESA.clip());
}

bool calendar_checks(std::vector<std::string>* lines) {
    bool ok = true;
    auto missing = [&](const std::string& text) {
        trace_line(text);
        if (lines) lines->push_back(text);
        ok = false;
    };
    NOM.clear();
    NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
    NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
    if (!NOM.get(NOM.NOMLLAVE)) {
        missing("Nomina no definida " + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + "Revise");
        NOM.clear();
    }
    TNM.clear();
    TNM.TIPO_NOM = GLO.TIPO_NOM.clip();
    if (!TNM.get(TNM.TNMLLAVE)) {
        missing("Ciclo de Nomina no definido " + GLO.TIPO_NOM.str() + "Revise");
    }
    CNM.clear();
    CNM.CLASE_NOM = GLO.CLASE_NOM.clip();
    if (!CNM.get(CNM.CNMLLAVE)) {
        missing("Clase de Nomina no definido " + GLO.CLASE_NOM.str() + "Revise");
    }
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = TOSK::MOD.ANO_A.clip();
    CPC.MES = TOSK::MOD.MES_M.clip();
    if (!CPC.get(CPC.CPCLLAVE)) {
        missing("CALENDARIO contable NO UBICADO " + GLO.CIAUSR.clip() + " REVISE");
    }
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
    CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
    CPR.ANO = GLO.ANO.clip();
    CPR.MES = GLO.MES.clip();
    CPR.PERIODO = GLO.PRD.clip();
    if (!CPR.get(CPR.CPRLLAVE)) {
        missing("Periodo no definido " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " Revise");
        CPR.clear();
    }
    return ok;
}

const StructureLevel* structure_level(std::string_view level) {
    static const std::array<StructureLevel, 19> levels = {{
        {"AREA", "AREA", "AREA", "AREA", "AREA"},
        {"CCOSTO", "CCOSTO", "CCOSTO", "CCOSTO", "CCOSTO"},
        {"DEPTO", "DPTO", "DPTO", "DPTO", "DPTO"},
        {"GRUPO", "GRUPO", "GRUPO", "GRUPO", "GRUPO"},
        {"SUBGRUPO", "SUBGRUPO", "SUBGRUPO", "SUBGRUPO", "SUBGRUPO"},
        {"SECCION", "SECCION", "SECCION", "SECCION", "SECCION"},
        {"UBICACION", "UBICACION", "UBICACION", "UBICACION", "UBICACION"},
        {"NIVEL", "NIVEL", "NIVEL", "NIVEL", "NIVEL"},
        {"DIVISION", "DIVISION", "DIVISION", "DIVISION", "DIVISION"},
        {"SUBDIVISION", "SUBDIVISION", "SUBDIVISION", "SUBDIVISION", "SUBDIVISION"},
        {"PROYECTO", "PROYECTO", "PROYECTO", "PROYECTO", "PROYECTO"},
        {"OFICIO", "OFICIO", "OFICIO", "OFICIO", "OFICIO"},
        {"SUCURSAL", "SUC_CIA", "SUC_CIA", "SUCURSAL", "SUCURSAL"},
        {"TIPONOMINA", "TIPO_NOM", "TIPO_NOM", "TIPO_NOM", "TIPO_NOM"},
        {"CLASENOMINA", "CLASE_NOM", "CLASE_NOM", "CLASE_NOM", "CLASE_NOM"},
        {"RELACIONSINDICAL", "REL_SINDICAL", "REL_SINDICAL", "REL_SINDICAL", "REL_SINDICAL"},
        {"RELACIONLABORAL", "REL_LABORAL", "REL_LABORAL", "REL_LABORAL", "REL_LABORAL"},
        {"CLASEEMPLEADO", "CLASE_EMP", "CLASE_EMP", "CLASE_EMP", "CLASE_EMP"},
        {"CONTRATOTRABAJO", "TP_CONTR", "TP_CONTR", "", "TP_CONTR"},
    }};
    const std::string wanted = rt::upper(rt::clip(level));
    for (const StructureLevel& l : levels) {
        if (wanted == l.level) return &l;
    }
    return nullptr;
}

void employee_third_party(std::string& id, std::string& nit) {
    id = EMP.EMPLEADO.clip();
    nit = EMP.DOCTO_IDENT.clip();
    if (EMP.IDEMPLEADOOR.blank()) return;
    const rt::RecordSnapshot employee = EMP.snapshot();
    const std::string other = EMP.IDEMPLEADOOR.clip();
    EMP.clear();
    EMP.EMPLEADO = other;
    const bool found = EMP.get(EMP.EMPLLAVE);
    const std::string document = EMP.DOCTO_IDENT.clip();
    EMP.restore(employee);
    if (found) {
        id = other;
        nit = document;
    }
}

bool garnishment_claimants(std::string_view employee, std::string_view concept_code,
                           std::string_view garnishment,
                           std::vector<std::pair<std::string, double>>& claimants,
                           std::string& statement) {
    claimants.clear();
    statement = "SELECT * FROM EBM  WHERE  EBM.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
                " AND " + " EBM.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
                " EBM.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                " EBM.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                " EBM.PERIODO = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
                " EBM.EMPLEADO = " + FNSQLFMT(rt::clip(employee)) + " AND " +
                " EBM.CONCEPTO = " + FNSQLFMT(rt::clip(concept_code)) + " AND " +
                " EBM.EMBARGO = " + FNSQLFMT(rt::clip(garnishment));
    rt::OpenedHere ebm(EBM);
    if (!EBM.send_sql(statement)) return false;
    while (EBM.next()) claimants.emplace_back(EBM.IDDEMANDANTE.clip(), EBM.VALOR);
    return rt::error_code() == rt::kNoRecordAvailable;
}

bool statement_failed(std::string_view prefix, std::string_view statement) {
    if (rt::error_code() == rt::kNoError) return false;
    const std::string text = std::string(prefix) + rt::error_text() + " " + rt::driver_message() +
                             " " + rt::clip(statement);
    if (is_web_host()) {
        trace_line(" error " + rt::error_text() + " " + rt::driver_message() + " " +
                   rt::clip(statement));
        rt::count_failure();
    } else {
        rt::stop(text);
    }
    return true;
}

}  // namespace posting
