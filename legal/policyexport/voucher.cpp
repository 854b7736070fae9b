// The alphanumeric defaults of voucher, document and consecutive numbers: the export's
// running numbers, the voucher type's description and prefix, and the descriptions built
// from the line's period and month.
#include <string>

#include "common/posting.h"
#include "common/trace.h"
#include "data/context/installation.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "legal/tosk.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA::policy::alpha {

namespace {

void trace_on(const ExportRun& r, const std::string& text) {
    if (r.VISUALIZAR != 0) trace_line(text);
}

// The line's voucher type into CBT's buffer (cleared when the type is missing); its
// clipped description.
std::string voucher_description(ExportRun& r) {
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = r.RGTR->COMPROBANTE.clip();
    if (!CBT.get(CBT.CBTLLAVE)) CBT.clear();
    return CBT.DESCRIPCION.clip();
}

std::string voucher_upper(const ExportRun& r) {
    return rt::upper(r.RGTR->COMPROBANTE.clip());
}

// A number of the voucher's own width: four digits on the settlement and leave vouchers,
// two on every other.
std::string voucher_number(const ExportRun& r, const std::string& text) {
    const bool four = one_of(voucher_upper(r), {"PES", "PL1", "PE1", "PL2", "PE2"});
    return pic(r, rt::to_number(text), four ? "N04" : "N02");
}

std::string n04(const ExportRun& r, std::string_view text) {
    return pic(r, rt::to_number(rt::clip(text)), "N04");
}

// The month's name in capitals; any other month text is kept as it is.
std::string month_name(std::string_view month) {
    static const char* const names[] = {"ENERO",      "FEBRERO", "MARZO",     "ABRIL",
                                        "MAYO",       "JUNIO",   "JULIO",     "AGOSTO",
                                        "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    const std::string m = rt::upper(rt::clip(month));
    for (int i = 0; i < 12; ++i) {
        const std::string code = (i < 9 ? "0" : "") + std::to_string(i + 1);
        if (m == code) return names[i];
    }
    return std::string(month);
}

bool first_fortnight(std::string_view period) {
    const std::string p = rt::upper(rt::clip(period));
    return p == "01" || p == " 1";
}

bool payroll_voucher(const ExportRun& r) {
    return one_of(voucher_upper(r), {"LIQ", "PER", "NOM"});
}

void set_value(ExportRun& r, const std::string& v) {
    r.Val_A = rt::fit_at_most(v, 100);
}

}  // namespace

void nrodocto(ExportRun& r) {
    number_formatted(r, rt::clip(r.McnDocto));
}

void Secuencia(ExportRun& r) {
    number_formatted(r, rt::clip(r.Secuencia));
}

void consecutivo(ExportRun& r) {
    number_formatted(r, rt::clip(r.consecutivo));
}

void consecutivo2(ExportRun& r) {
    number_formatted(r, rt::clip(r.consecutivo2));
}

void consecutivoI(ExportRun& r) {
    trace_on(r, " Inicia consecutivoI LOC:INI_CONS " + r.INI_CONS + " loc:consecutivoIni " +
                    r.consecutivoIni + " loc:consecutivo " + r.consecutivo);
    // The first use starts the line consecutive again.
    if (rt::to_number(rt::clip(r.INI_CONS)) <= 0) {
        r.INI_CONS = "1";
        r.consecutivo = "0";
    }
    number_formatted(r, rt::clip(r.consecutivo));
    trace_on(r, " Fin consecutivoI Consecutivo a imprimir " + r.Val_A);
}

void NrodoctoTope(ExportRun& r) {
    number_formatted(r, rt::clip(r.nrodoctoT));
}

void ConsecutivoTope(ExportRun& r) {
    number_formatted(r, std::to_string(r.TOPE));
}

void CBTcns(ExportRun& r) {
    if (rt::clip(r.CBTcns).empty() && r.NATIVA != 1 && r.is("Tosk:CnsxCbte", "S")) {
        const std::string company =
            GLO.TRCINDICECIA.clip().empty() ? GLO.CIAUSR.clip() : r.RGTR->DIVISION.clip();
        r.CBTcns = OGENCBT_CIA(TOSK::MOD.COMPROBANTE.clip(), TOSK::MOD.ANO_A.clip(), "9", company);
    }
    set_value(r, r.CBTcns);
    trace_on(r, " VALORES_ALFA CBTcns " + r.CBTcns + " loc:Val_A " + r.Val_A);
}

void CBTcns_SinZeros(ExportRun& r) {
    // The row's description becomes the number format's keyword, for the placement too.
    PLX.DESCRIPCION = "SINZEROS";
    r.PLX_DESCRIPCION = "SINZEROS";
    r.DESC_UP = "SINZEROS";
    number_formatted(r, rt::clip(r.CBTcns));
}

void CBTDSC(ExportRun& r) {
    set_value(r, voucher_description(r));
}

void CBT_DESCRIPCION(ExportRun& r) {
    CBTDSC(r);
}

void CBT_PREFIJO(ExportRun& r) {
    voucher_description(r);
    set_value(r, CBT.PREFIJO.clip());
}

void TIPO_DOC(ExportRun& r) {
    r.EVALUAR_TIPODOC();
    r.PALABRA.clear();
}

void DESC_CBTE(ExportRun& r) {
    const std::string d = voucher_description(r);
    set_value(r, d);
    if (voucher_upper(r) == "14") {
        set_value(r,
                  d + " " + n04(r, MCN.ANO.str()) + pic(r, rt::to_number(MCN.MES.clip()), "N02"));
    } else {
        set_value(r, d + " " + n04(r, MCN.ANO_N.str()) +
                         pic(r, rt::to_number(MCN.MES_N.clip()), "N02") +
                         pic(r, rt::to_number(MCN.PERIODO_N.clip()), "N02"));
    }
}

void DoctoPSL(ExportRun& r) {
    const McnTable& g = *r.RGTR;
    trace_on(r, " ---DoctoPSL Periodo " + g.ANO.str() + g.MES.str() + g.PERIODO_N.str());
    set_value(r, g.ANO.clip() + g.MES.clip() + g.PERIODO_N.clip());
    trace_on(r, " ---DoctoPSL loc:Val_A " + r.Val_A);
}

void FIJOX(ExportRun& r) {
    // "X" on the first line after the driver clears the switch, blank afterwards.
    if (rt::to_number(rt::clip(r.X)) == 0) {
        r.X = "1";
        set_value(r, "X");
    } else {
        r.Val_A.clear();
    }
    trace_on(r, " ---FIJOX LOC:X " + r.X + " loc:Val_A " + r.Val_A);
}

void REFERENCIA(ExportRun& r) {
    trace_on(r,
             " ---REFERENCIA LOC:CNSREF " + std::to_string(r.CNSREF) + " LOC:CNS_SAP " + r.CNS_SAP);
    if (r.CNSREF == 1) {
        r.MODULO = "CNSSAP";
        r.NUEVO_CNS();
        r.CNSREF = 0;
        trace_on(r, " ---NUEVO CNS LOC:CNS_SAP " + r.CNS_SAP + " LOC:CNSREF " +
                        std::to_string(r.CNSREF));
    }
    r.PERIODO_ = first_fortnight(r.RGTR->PERIODO_N.str()) ? "02" : "04";
    set_value(r, n04(r, r.RGTR->ANO.str()) + pic(r, rt::to_number(r.RGTR->MES.clip()), "N02") +
                     "_" + r.PERIODO_ + "-" + rt::clip(r.CNS_SAP));
    trace_on(r, " ---loc:Val_A " + r.Val_A + " LOC:CNS_SAP " + r.CNS_SAP + " RGT:MES " +
                    r.RGTR->MES.str());
}

void DESC_CBTE1(ExportRun& r) {
    const std::string d = voucher_description(r);
    r.MES_DES = rt::fit_at_most(month_name(r.RGTR->MES.str()), 20);
    r.PERIODO_ = first_fortnight(r.RGTR->PERIODO_N.str()) ? "15" : "30";
    if (voucher_upper(r) == "HR-1") {
        set_value(r, d + " " + pic(r, rt::to_number(r.PERIODO_), "N02") + " " +
                         rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    } else {
        set_value(r, d + " " + rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    }
}

void CBTcnsJD(ExportRun& r) {
    trace_on(r, " CBTcnsJD loc:Val_A " + r.Val_A + " loc:CBTcns " + r.CBTcns + " GLO:CIAUSR " +
                    GLO.CIAUSR.clip() + " RGT:COMPROBANTE " + r.RGTR->COMPROBANTE.clip());
    set_value(r, voucher_description(r) + rt::clip(r.CBTcns));
    r.PALABRA.clear();
    trace_on(r, " CBTcnsx loc:Val_A " + r.Val_A + " loc:CBTcns " + r.CBTcns + " CBT:DESCRIPCION " +
                    CBT.DESCRIPCION.clip());
}

void consecutivoJD1(ExportRun& r) {
    trace_on(r, " consecutivoJD1 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
    set_value(r, rt::clip(r.consecutivo) + "000000");
    r.PALABRA.clear();
    trace_on(r, " FIN consecutivoJD1 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
}

void consecutivoJD2(ExportRun& r) {
    trace_on(r, " -consecutivoJD2 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
    set_value(r, rt::clip(r.consecutivo) + ",0");
    trace_on(r, " Palabra " + r.Val_A);
    r.PALABRA.clear();
    trace_on(r, " FIN consecutivoJD2 loc:consecutivo " + r.consecutivo + " loc:Val_A " + r.Val_A);
}

void NrodoctoTope2(ExportRun& r) {
    set_value(r, "VH" + rt::clip(r.nrodoctoT));
    trace_on(r, " NrodoctoTope2 Palabra " + r.Val_A + " Loc:nrodoctoT " + rt::clip(r.nrodoctoT));
}

void DESC_CBTE2(ExportRun& r) {
    const std::string d = voucher_description(r);
    set_value(r, d);
    trace_on(r, " DESC_CBTE2 RGT:COMPROBANTE " + r.RGTR->COMPROBANTE.clip() + " GLO:CIAUSR " +
                    GLO.CIAUSR.clip() + " CBT:DESCRIPCION " + d + " loc:Val_A " + r.Val_A);
    r.MES_DES = rt::fit_at_most(month_name(r.RGTR->MES.str()), 20);
    r.PERIODO_ = rt::upper(r.RGTR->DIA.clip()) == "15" ? "1Q" : "2Q";
    trace_on(r, " DESC_CBTE2 RGT:MES " + r.RGTR->MES.str() + " LOC:MES_DES " + r.MES_DES +
                    " RGT:DIA " + r.RGTR->DIA.str() + " LOC:PERIODO_ " + r.PERIODO_ +
                    " loc:Val_A " + r.Val_A);
    if (payroll_voucher(r)) {
        set_value(r, d + " " + rt::clip(r.PERIODO_) + " " + rt::clip(r.MES_DES) + " " +
                         n04(r, MCN.ANO.str()));
    } else {
        set_value(r, d + " " + rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    }
    trace_on(r, " FIN DESC_CBTE2 loc:Val_A " + r.Val_A + " LOC:PERIODO_" + r.PERIODO_ +
                    " LOC:MES_DES " + r.MES_DES + " MCN:ANO " + MCN.ANO.str());
}

void DESC_CBTE3(ExportRun& r) {
    r.Val_A.clear();
    // The month name as the last month keyword left it.
    if (payroll_voucher(r)) set_value(r, " " + rt::clip(r.MES_DES) + " " + n04(r, MCN.ANO.str()));
    trace_on(r, " FIN DESC_CBTE2 loc:Val_A " + r.Val_A + " LOC:PERIODO_" + r.PERIODO_ +
                    " LOC:MES_DES " + r.MES_DES + " MCN:ANO " + MCN.ANO.str());
}

}  // namespace DEMLA::policy::alpha
