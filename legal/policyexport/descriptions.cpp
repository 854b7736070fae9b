// Keyword routines of the description and document columns: the memo, reference and period
// texts by voucher type with the month in words, the description of the ledger's third
// party or project, the document code, the transaction code by voucher type, and the field
// printed on the export's first line only.
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/pro.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

std::string voucher_type_descriptions(const ExportRun& r) {
    return rt::upper(r.RGTR->COMPROBANTE.clip());
}

// "Marzo 2024": the line's month in words and its year in four digits.
std::string month_and_year(const ExportRun& r) {
    const long year = static_cast<long>(rt::to_number(r.RGTR->ANO.clip()));
    std::string digits = std::to_string(year < 0 ? -year : year);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return policy::month_title(r.RGTR->MES.clip()) + " " + digits;
}

// The end of the line's period as year-month-day; empty when the period is not in the
// calendar (its cleared buffer holds no date).
std::string period_date(ExportRun& r) {
    policy::CARGAR_CPR(r);
    const long year = rt::year_of(CPR.F_FIN);
    if (year == 0) return {};
    auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(year) + "-" + two(rt::month_of(CPR.F_FIN)) + "-" +
           two(rt::day_of(CPR.F_FIN));
}

std::string fields_read(const ExportRun& r) {
    return " RGT:COMPROBANTE " + r.RGTR->COMPROBANTE.clip() + " RGT:MES " + r.RGTR->MES.clip() +
           " RGT:ANO " + r.RGTR->ANO.clip();
}

}  // namespace

void ExportRun::DESPERIODO() {
    const std::string type = voucher_type_descriptions(*this);
    if (type == "N1" || type == "N6") {
        policy::CARGAR_CPR(*this);
        PALABRA = CPR.DESCRIPCION.clip();
    } else if (type == "N5") {
        PALABRA = "Parafiscales " + month_and_year(*this);
    } else if (type == "N2" || type == "N7") {
        PALABRA = "Prestaciones Sociales " + month_and_year(*this);
    } else if (type == "N3" || type == "N9") {
        PALABRA = "Seguridad Social " + month_and_year(*this);
    } else {
        PALABRA = RGTR->DESCRIPCION.clip();
    }
    policy::trace(*this, " FIN DESPERIODO PALABRA " + PALABRA + fields_read(*this));
}

void ExportRun::REF1() {
    const std::string type = voucher_type_descriptions(*this);
    if (type == "NOMI") {
        PALABRA = "Interfaz Contable Quintara Nomina -SAP " + period_date(*this);
    } else if (type == "SEGS") {
        PALABRA = "Interfaz Contable Quintara Seg. Social - SAP " + month_and_year(*this);
    } else if (type == "APOR") {
        PALABRA = "Interfaz Contable Quintara Parafiscales " + month_and_year(*this);
    } else if (type == "PROV") {
        PALABRA = "Interfaz Contable Quintara Provisiones - SAP " + month_and_year(*this);
    } else {
        PALABRA = RGTR->DESCRIPCION.clip();
    }
    policy::trace(*this, " FIN REF1 PALABRA " + PALABRA + fields_read(*this));
}

void ExportRun::MEMO() {
    const std::string type = voucher_type_descriptions(*this);
    if (type == "NOMI") {
        const std::string date = period_date(*this);
        const std::string kind = rt::upper(CPR.TIPOPERIODO.clip());
        if (kind == "D") {
            PALABRA = "Liq. Contrato " + date;
        } else if (kind == "V") {
            PALABRA = "Liq. Vacaciones " + date;
        } else {
            PALABRA = "Nomina " + date;
        }
    } else if (type == "APOR") {
        PALABRA = "Aportes Parafiscales " + month_and_year(*this);
    } else if (type == "PROV") {
        PALABRA = "Provisiones " + month_and_year(*this);
    } else if (type == "SEGS") {
        PALABRA = "Seguridad Social " + month_and_year(*this);
    } else {
        PALABRA = RGTR->DESCRIPCION.clip();
    }
    policy::trace(*this, " FIN MEMO PALABRA " + PALABRA + fields_read(*this) + " CPR:TIPOPERIODO " +
                             CPR.TIPOPERIODO.clip());
}

void ExportRun::CONDICIONDES() {
    PALABRA.clear();
    // The structure description an earlier lookup of this line left, on the vouchers the
    // field's description names between percent signs.
    const std::string marker = rt::upper("%" + RGTR->COMPROBANTE.clip() + "%");
    if (DESC_UP.find(marker) != std::string::npos) {
        PALABRA = DTS.DESCRIPCION.clip();
    }
    policy::trace(*this, " PALABRA " + PALABRA + " RGT:COMPROBANTE " + RGTR->COMPROBANTE.clip() +
                             " DTS:DESCRIPCION " + DTS.DESCRIPCION.clip());
}

void ExportRun::DescripcionAX() {
    const std::string indicator = RGTR->IND_APLICA.clip();
    if (indicator == "7") {
        // The third party's name: an employee's first names and surnames, or the outside
        // third party's name.
        Val_A.clear();
        if (policy::employee_by_document(*this, RGTR->NIT.clip())) {
            PALABRA = EMP.NOMBRE.clip() + " " + EMP.APELLIDO.clip();
        } else {
            policy::CARGAR_PRO(*this);
            PALABRA = PRO.RAZON_SOCIAL.clip();
        }
    } else if (indicator == "8") {
        GLO.INDICE = "Proyecto";
        rt::OpenedHere dts(DTS);
        DTS.clear();
        DTS.INDICE = GLO.INDICE.clip();
        DTS.CODIGO = RGTR->PROYECTO.clip();
        if (!DTS.get(DTS.DTSLLAVE)) DTS.clear();
        PALABRA = DTS.DESCRIPCION.clip();
    } else {
        PALABRA = RGTR->DESCRIPCION.clip();
    }
    policy::trace(*this, "Palabra Despues de Tipo AX " + PALABRA + " RGT:IND_APLICA " + indicator +
                             " RGT:NIT " + RGTR->NIT.clip() + " RGT:PROYECTO " +
                             RGTR->PROYECTO.clip());
}

void ExportRun::DOCUMENTO_ESP() {
    const std::string document = RGTR->DOCUMENTO.clip();
    PALABRA = document == "0101" ? "NQ" : "SP";
    policy::trace(*this, "DOCUMENTO_ESP Palabra " + PALABRA + " RGT:DOCUMENTO " + document);
}

void ExportRun::TRANSCODE() {
    const std::string type = rt::upper(RGTR->COMPROBANTE.clip());
    if (type == "NOMI" || type == "APOR" || type == "PROV") {
        PALABRA = type;
    } else if (type == "SEGS") {
        PALABRA = "SEGU";
    } else {
        PALABRA = RGTR->DOCUMENTO.clip();
    }
    policy::trace(*this, " FIN TRANSCODE PALABRA " + PALABRA + " RGT:COMPROBANTE " + type);
}

void ExportRun::RevIndInicio() {
    // After the first line the default is blanked; the word itself is left to its column.
    if (INICIO != 0) Val_A.clear();
}

}  // namespace DEMLA
