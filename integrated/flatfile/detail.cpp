// The detail record "02" of the active contributors' PILA file: one record per return line,
// built from the line, the employee and the reference tables, with the rules of the
// operator, the planilla type and the contributor type; queued with its correction row.
#include <algorithm>
#include <string>

#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/ctr.h"
#include "data/tables/dct.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/pais.h"
#include "data/tables/tnm.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/records.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/fixed_numbers.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace TOSK4 {

using namespace t2;

namespace {

// Drops blanks only, not tabs or other white space. A text of blanks alone gives an empty string,
// since substr accepts a start equal to the size.
std::string ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}
// Codes are compared without regard to case or padding; the literals they are compared with must
// therefore be upper case and carry no blanks.
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Only the first character of a novelty mark reaches the record, so a longer text in the line
// cannot spill over; an empty mark stays empty.
std::string flag(std::string_view s) {
    return std::string(rt::first_chars(s, 1));
}
std::string num(double v) {
    return rt::num_text(v);
}
// An exact text comparison: the caller has to settle case, padding and leading zeros first. "01"
// does not match "1".
bool one_of(const std::string& v, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* c) { return v == c; });
}

// The risk classes by the line's rate or work-centre text.
struct RiskClass {
    const char* cls;
    // The lists are brace-initialised together with the static table below, which keeps their
    // backing arrays alive as long as the table. An initializer_list owns nothing, so assigning
    // one to this member later would leave it pointing at an array that is gone.
    std::initializer_list<const char*> texts;
};
// Each class lists its rate with a comma and with a point, both as a fraction and as a percentage:
// "0,01044" and "1.044" are both class 2. The table serves two searches in TIPO2NW, one that
// matches the numeric rate against these texts and one that compares the work-centre text
// character by character, so a new spelling added here affects both. In both, the first match in
// table order wins.
const RiskClass kLineClasses[] = {
    {"1", {"0,522", "0.522", "0.00522", "0,00522"}},
    {"2", {"0,01044", "0.01044", "1.044", "1,044"}},
    {"3", {"0,02436", "0.02436", "2,436", "2.436"}},
    {"4", {"0,0435", "0.0435", "4.35", "4,35", "4.350", "4,350", "4350"}},
    {"5", {"0,0696", "0.0696", "6.96", "6,96", "6.960", "6,960"}},
};

}  // namespace

// Reports a value too wide for its column and goes on: nothing is thrown, and the caller has
// already filled the column with zeros. The employee is read from the MUA buffer, so the line
// being exported must still be loaded there. The failure is counted twice over, in the runtime's
// count and in DETAIL_FAULTS.
void Winexpmua17::fault(const std::string& record, const PilaField& f, double v) {
    trace(" VALOR NO CABE EN EL CAMPO EMPLEADO " + MUA.EMPLEADO.clip() + " CAMPO " + record + ":" +
          f.name + " VALOR " + num(v));
    problem(employee_words(MUA.EMPLEADO.clip()) + ": el valor " + num(v) +
            " de su línea no cabe en el campo " + f.name + " del registro " + record +
            " del archivo PILA; revise su línea de la planilla integrada");
    rt::count_failure();
    ++DETAIL_FAULTS;
}

// Writes a number filled with zeros to the full width of its column. When the formatting returns
// nothing because the value does not fit, the column gets zeros, which keeps the record's width,
// and fault() reports the value. For example, 105 days in a two-character column are written "00"
// and reported, not cut to "10" or "05".
void Winexpmua17::amount(PilaRecord& r, const PilaField& f, double v, bool truncated) {
    const auto t = truncated ? rt::truncated_zero_filled(v, f.len) : rt::zero_filled(v, f.len);
    if (t) {
        r.set(f, *t);
        return;
    }
    r.set(f, std::string(f.len, '0'));
    fault(r.layout->name, f, v);
}
// The index goes straight into the layout of the record passed in, so it must be one of that
// layout's own field constants.
void Winexpmua17::amount(PilaRecord& r, int field, double v, bool truncated) {
    amount(r, r.layout->fields[static_cast<std::size_t>(field)], v, truncated);
}

// Writes a rate with as many decimals as the column allows: two characters are kept for the whole
// digit and the separator and the rest are decimals. The column must therefore be wider than two
// characters. A rate that does not fit is handled as in amount(), with a zero rate and a report.
void Winexpmua17::rate(PilaRecord& r, const PilaField& f, double v, bool zeros_in_front) {
    // Seven characters carry five decimals, nine carry seven.
    const int decimals = static_cast<int>(f.len) - 2;
    const auto t = rt::rate_text(v, f.len, decimals, zeros_in_front);
    if (t) {
        r.set(f, *t);
        return;
    }
    // The result is dereferenced without a test because a rate of zero is taken to fit every rate
    // column.
    r.set(f, *rt::rate_text(0, f.len, decimals, zeros_in_front));
    fault(r.layout->name, f, v);
}
void Winexpmua17::rate(PilaRecord& r, int field, double v, bool zeros_in_front) {
    rate(r, r.layout->fields[static_cast<std::size_t>(field)], v, zeros_in_front);
}

// Looks each document class up in DCT once and keeps the answer in DOC_CODES, including the answer
// that there is no such class. Only a missing class gives "CC"; a class that is found with an
// empty code returns that empty code. After a hit in the map the DCT buffer does not hold the
// class asked for.
std::string Winexpmua17::doc_code(std::string_view clase) {
    const std::string key(clase);
    auto it = DOC_CODES.find(key);
    if (it == DOC_CODES.end()) {
        DCT.clear();
        DCT.CLASE_DOCTO = clase;
        // An empty optional marks a class that was looked up and not found, which keeps it apart
        // from a class whose code is blank and saves a second read.
        std::optional<std::string> code;
        if (DCT.get(DCT.DCTLLAVE)) code = DCT.COD_PILA.str();
        it = DOC_CODES.emplace(key, code).first;
    }
    return it->second ? *it->second : std::string("CC");
}

// Follows city, department and country and returns the country's IDLOCAL, or 0 as soon as one link
// is missing. Callers cannot tell a broken chain from a country whose IDLOCAL is 0; only the
// traces show the difference. A null text silences the trace of its step. The whole chain is kept
// in PLACES by city, so a city is read once however many lines name it.
std::uint8_t Winexpmua17::country_of(std::string_view city, const char* no_city, const char* no_dep,
                                     const char* no_country) {
    const std::string key(city);
    auto it = PLACES.find(key);
    if (it == PLACES.end()) {
        Place p;
        CIU.clear();
        CIU.CIUDAD = city;
        p.city = CIU.get(CIU.CIULLAVE);
        p.dpto = p.city ? CIU.DPTO.str() : std::string();
        DEP.clear();
        DEP.DPTO = p.dpto;
        // A department that is not found leaves no country to look up.
        p.department = DEP.get(DEP.DEPLLAVE);
        p.pais = p.department ? DEP.PAIS.str() : std::string();
        PAIS.clear();
        PAIS.PAIS = p.pais;
        p.country = PAIS.get(PAIS.PAISLLAVE);
        p.idlocal = p.country ? PAIS.IDLOCAL : 0;
        it = PLACES.emplace(key, p).first;
    }
    // The traces come after the cache and not inside the lookup, because they name the employee:
    // every line with a broken chain gets its own trace, even when the city was already known.
    const Place& p = it->second;
    if (!p.city && no_city) trace(no_city + MUA.EMPLEADO.str());
    if (!p.department && no_dep) trace(no_dep + MUA.EMPLEADO.str());
    if (!p.country && no_country) trace(no_country + MUA.EMPLEADO.str());
    // The buffers as the chain leaves them, for the lines that show them.
    DEP.DPTO = p.department ? p.dpto : std::string();
    // On a cached answer no table is read, so just DEP.DPTO, PAIS.PAIS and PAIS.IDLOCAL are
    // brought in line with the city. The other fields of these buffers, and CIU as a whole, may
    // still belong to an earlier city and must not be read after this call.
    PAIS.PAIS = p.country ? p.pais : std::string();
    PAIS.IDLOCAL = p.idlocal;
    return p.idlocal;
}

// Loads EMP for the employee of the current MUA line and tells whether there is one. There are
// three cases: a row held in EMP_ROWS is unpacked without a read, an employee recorded there
// without a row is refused without a read, and one that is not in the map at all is read from the
// table.
bool Winexpmua17::employee_of_line() {
    EMP.clear();
    const auto known = EMP_ROWS.find(MUA.EMPLEADO.clip());
    if (known != EMP_ROWS.end() && known->second) {
        emp_rows.unpack(*known->second, EMP);
        return true;
    }
    // Not read yet, or not found (the buffer then keeps the key, as a failed read does).
    EMP.EMPLEADO = MUA.EMPLEADO.str();
    // The first test keeps an employee already known to be missing from being read again. A row
    // read here is not added to EMP_ROWS.
    return known == EMP_ROWS.end() && EMP.get(EMP.EMPLLAVE);
}

// The entry point for one return line: it saves the health rate, strips the line when the planilla
// is "K", and hands over to TIPO2NW, which reads the same MUA buffer. The clearing is done in that
// buffer, so whatever reads the line afterwards sees the stripped values.
void Winexpmua17::VERREGISTROTIPO2() {
    // Has to come before the "K" branch, which sets MUA.PORC_SALUD to 0: TIPO2NW writes the health
    // rate from this copy and not from MUA.
    SALUD_GUARDADA = MUA.PORC_SALUD;
    if (DEBUG) {
        debug("  verregistrotipo2 EMPLEADO " + MUA.EMPLEADO.str() + " LOC:TIPO_PLANILLA " +
              TIPO_PLANILLA.str() + " MUA:SALARIO " + num(MUA.SALARIO) + " MUA:PORC_CCF " +
              num(MUA.PORC_CCF));
    }
    if (up(TIPO_PLANILLA.str()) == "K") {
        // The line of a "K" planilla keeps only its risks.
        for (auto* f : {&MUA.TDE, &MUA.TAE, &MUA.TDP, &MUA.TAP, &MUA.VST, &MUA.SLN, &MUA.IGE,
                        &MUA.LMA, &MUA.VAC, &MUA.AVP}) {
            *f = "";
        }
        // The blank codes do more than empty their own columns: in TIPO2NW a blank COD_AFP_ACTUAL
        // zeroes the pension columns and a blank COD_CCF sets the fund's days to 0. That is why
        // MUA.DIAS_CCF needs no clearing here.
        for (auto* f : {&MUA.COD_AFP_ACTUAL, &MUA.COD_AFP_NUEVA, &MUA.COD_EPS_ACTUAL,
                        &MUA.COD_EPS_NUEVA, &MUA.COD_CCF}) {
            *f = "";
        }
        MUA.DIAS_PENS = 0;
        MUA.DIAS_SALUD = 0;
        for (double* f :
             {&MUA.IBC_PENSION, &MUA.IBC_SALUD, &MUA.IBC_CCF, &MUA.PORC_PENSION, &MUA.COTIZ_PENSION,
              &MUA.TOT_COT_PENSION, &MUA.APOR_SOLIDARIDAD, &MUA.VLR_NO_RETENIDO, &MUA.PORC_SALUD,
              &MUA.COTIZ_SALUD, &MUA.VLR_UPC_ADIC, &MUA.PORC_CCF, &MUA.APOR_CCF, &MUA.PORC_SENA,
              &MUA.APOR_SENA, &MUA.PORC_ICBF, &MUA.APOR_ICBF, &MUA.IBC_OTROPAR}) {
            *f = 0;
        }
    }
    if (DEBUG) {
        debug("  ANTES TIPO2NW LOC:TIPO_PLANILLA " + TIPO_PLANILLA.str() + " MUA:SALARIO " +
              num(MUA.SALARIO));
    }
    TIPO2NW();
}

// Builds the detail record of one line in T2NW and queues it. Most columns are first written
// plainly from MUA and then overwritten by the rules of the aportante, the operator and the
// contributor type, so the last write wins and the blocks cannot be reordered freely. Some rules
// change only the record, others change MUA as well, and later blocks read one or the other.
// SALUD_GUARDADA must be set before the call, as VERREGISTROTIPO2 does.
void Winexpmua17::TIPO2NW() {
    if (DEBUG) {
        debug("");
        debug(" --**INICIA TIPO2NW EMPLEADO  " + MUA.EMPLEADO.str() + " TARIFAS " +
              num(SALUD_GUARDADA) + " MUA:VST " + MUA.VST.str() + " MUA:SLN " + MUA.SLN.str() +
              " MUA:SALARIO " + num(MUA.SALARIO) + " MUA:CAMPO1 " + MUA.CAMPO1.str() +
              " MUA:IBC_PENSION " + num(MUA.IBC_PENSION));
    }
    // Both records are emptied so that no column of the previous line survives. T2NWY is filled
    // only for planilla "Y", but the debug lines read it for every type.
    T2NW.clear();
    T2NWY.clear();
    PilaRecord& r = T2NW;
    // The employee.
    if (!employee_of_line()) {
        trace(" EMPLEADO NO ENCONTRADO REVISE - " + MUA.EMPLEADO.str());
        return;
    }
    // The sequence number is taken only after the employee is found, so a skipped line leaves no
    // gap in the numbering. A "UPC" line takes its number here too, before TIPO2NW_DEE is called.
    ++DETAIL_SEQ;
    // An additional "UPC" line leaves here and goes through none of the rules below; it also
    // leaves BLANCO and BLANCO_VST as the line before it set them.
    if (up(MUA.CAMPO1.str()) == "UPC") {
        TIPO2NW_DEE();
        return;
    }
    // BLANCO describes the current line, while BLANCO_VST is changed only by a line whose CAMPO1
    // is blank and otherwise keeps its value. A later line with CAMPO1 filled can thus see whether
    // the last blank one had a VST, which the rule of operator "6" uses. The result depends on the
    // order in which the lines arrive.
    BLANCO = 0;
    if (MUA.CAMPO1.blank()) {
        BLANCO = 1;
        BLANCO_VST = MUA.VST.blank() ? 0 : 1;
    }
    // The document type.
    const std::string doc = doc_code(EMP.CLASE_DOCTO.str());
    // The nationality from the cities of birth and residence.
    const std::uint8_t born =
        country_of(EMP.CIUDAD_N.str(), " EMPLEADO SIN CIUDAD DE NACIMIENTO  REVISE - ",
                   " EMPLEADO SIN DEPARTAMENTO DE NACIMEINTO REVISE - ",
                   " EMPLEADO SIN PAIS DE NACIMEINTO REVISE - ");
    // A birth city whose chain breaks gives 0 as well, so an employee with an incomplete
    // birthplace starts out marked as a foreigner until the document type is checked below.
    EXTRANJERO = born != 0 ? "" : "X";
    if (DEBUG) {
        debug(" EMPLEADO  " + MUA.EMPLEADO.str() + " CIUDAD NACIMIENTO " + EMP.CIUDAD_N.str() +
              " DEPARTAMENTO " + DEP.DPTO.str() + " PAIS " + PAIS.PAIS.str() + " LOCAL " +
              std::to_string(PAIS.IDLOCAL) + " Loc:extranjero " + EXTRANJERO.str() +
              " Loc:residente " + RESIDENTE.str());
    }
    const std::uint8_t lives =
        country_of(EMP.CIUDAD.str(), " EMPLEADO SIN CIUDAD DE RESIDENCIA REVISE - ",
                   " EMPLEADO SIN DEPARTAMENTO DE RESIDENCIA REVISE - ",
                   " EMPLEADO SIN PAIS DE RESIDENCIA REVISE - ");
    // This test needs EXTRANJERO as the birthplace left it, before the "CC" rule below blanks it.
    // An employee born abroad who holds a "CC" and lives abroad has EXTRANJERO "X" here, so
    // RESIDENTE stays blank, and then loses the foreigner mark too. With the two steps swapped, he
    // would get RESIDENTE "X".
    RESIDENTE = lives == 0 && EXTRANJERO.blank() ? "X" : "";
    if (DEBUG) {
        debug(" EMPLEADO  " + MUA.EMPLEADO.str() + " CIUDAD RESIDENCIA " + EMP.CIUDAD.str() +
              " DEPARTAMENTO " + DEP.DPTO.str() + " PAIS " + PAIS.PAIS.str() + " LOCAL " +
              std::to_string(PAIS.IDLOCAL) + " Loc:extranjero " + EXTRANJERO.str() +
              " Loc:residente " + RESIDENTE.str());
        debug(" EMPLEADO  " + MUA.EMPLEADO.str() + " CIUDAD RESIDENCIA " + EMP.CIUDAD.str() +
              " CIUDAD NACE " + EMP.CIUDAD_N.str() + " Loc:extranjero " + EXTRANJERO.str() +
              " Loc:residente " + RESIDENTE.str());
    }
    // A worker of a work centre in Colombia is no "colombiano en el exterior", wherever
    // he lives.
    if (!RESIDENTE.blank() && !MUA.CIUDAD_TRABAJA.blank() &&
        country_of(MUA.CIUDAD_TRABAJA.str(), nullptr, nullptr, nullptr) != 0) {
        // The lookup of the work city passes null texts, so a city that is not found is not
        // traced; it counts as 0 and the mark stays. The lookup also replaces the department and
        // country left in the buffers by the residence.
        RESIDENTE = "";
    }
    TIPODOCCOT = std::string(rt::first_chars(ltrim(doc), 2));
    if (TIPODOCCOT.str() == "CC") EXTRANJERO = "";
    if (DEBUG) {
        debug(" EMPLEADO  " + MUA.EMPLEADO.str() + " LOC:TIPODOCCOT " + TIPODOCCOT.str() +
              " Loc:extranjero " + EXTRANJERO.str());
    }
    // The identification.
    r.set(TIPO_REG_DETALLE, "02");
    amount(r, SECUENCIA_DET, static_cast<double>(DETAIL_SEQ));
    r.set(TIPO_DOC_EMPLEADO, TIPODOCCOT.str());
    r.set(NUM_DOCUMENTO, rt::clip(ExpDoctoCeros.str()) == "S"
                             ? rt::trim(EMP.DOCTO_IDENT.str())
                             : rt::document_digits(EMP.DOCTO_IDENT.str()));
    // Going through a number makes "1" and "01" come out alike, filled with zeros to the width of
    // the column.
    amount(r, TIPO_DE_COTIZANTE, rt::to_number(MUA.COD_TIPO.str()));
    amount(r, SUB_TIPO_COTIZANTE, rt::to_number(MUA.COD_SUBTIPO.str()));
    // The plain name EXTRANJERO is the text worked out above and t2::EXTRANJERO is the column's
    // index. The prefix is needed wherever a column shares its name with such a variable.
    r.set(t2::EXTRANJERO, EXTRANJERO.str());
    r.set(COL_EXTERIOR, RESIDENTE.str());
    // A "colombiano en el exterior" has no place of work in Colombia.
    const bool abroad = !RESIDENTE.blank();
    // The city code is split by position: "05001" gives department "05" and municipality "001".
    // Positions count from 1.
    r.set(COD_DEP_LAB, abroad ? "" : rt::sub(MUA.CIUDAD_TRABAJA.str(), 1, 2));
    r.set(COD_MPIO_LAB, abroad ? "" : rt::sub(MUA.CIUDAD_TRABAJA.str(), 3, 3));
    // Splits the surnames and the names into the four variables copied below. They outlive the
    // line, so this call has to come before the copies or the record would carry the previous
    // employee's name.
    BUSCARAPE(EMP.APELLIDO.clip(), EMP.NOMBRE.clip());
    r.set(PRIMER_APELLIDO, PRIMAPELLIDO.clip());
    r.set(SEGUNDO_APELLIDO, SEGAPELLIDO.clip());
    r.set(PRIMER_NOMBRE, PRIMNOMBRE.clip());
    r.set(SEGUNDO_NOMBRE, SEGNOMBRE.clip());
    r.set(t2::ING, flag(MUA.ING.str()));
    r.set(t2::RET, flag(MUA.RET.str()));
    r.set(t2::TDE, flag(MUA.TDE.str()));
    r.set(t2::TAE, flag(MUA.TAE.str()));
    r.set(t2::TDP, flag(MUA.TDP.str()));
    r.set(t2::TAP, flag(MUA.TAP.str()));
    r.set(t2::VSP, flag(MUA.VSP.str()));
    r.set(t2::VTE, flag(MUA.VTE.str()));
    // In planilla "N" this column carries the line type of the QMUA entry in place of the VTE mark
    // written just above, so the QMUA buffer must stand on the entry of the current line.
    if (up(TIPO_PLANILLA.str()) == "N") r.set(t2::VTE, QMUA.buffer.TIPO_LINEA.str());
    r.set(t2::VST, flag(MUA.VST.str()));
    r.set(t2::SLN, flag(MUA.SLN.str()));
    r.set(t2::IGE, flag(MUA.IGE.str()));
    r.set(t2::LMA, flag(MUA.LMA.str()));
    r.set(t2::VAC, flag(MUA.VAC.str()));
    r.set(t2::AVP, flag(MUA.AVP.str()));
    r.set(t2::VCT, flag(MUA.VCT.str()));
    amount(r, t2::DIAS_INCAP, MUA.DIAS_INCAP);
    // COD_SSS returns up to 20 characters; leading blanks are dropped before the cut to six,
    // otherwise they would use up part of the code. Kinds "P" and "S" hand back the line's own
    // code, while "C" is translated through CCF and comes back empty when the fund is not found.
    const auto admin = [](std::string_view code, const char* kind) {
        return std::string(rt::first_chars(ltrim(COD_SSS(code, kind)), 6));
    };
    r.set(COD_ACTUAL_ADM_PENSION, admin(MUA.COD_AFP_ACTUAL.str(), "P"));
    r.set(COD_NUEVA_ADM_PENSION, admin(MUA.COD_AFP_NUEVA.str(), "P"));
    r.set(COD_ACTUAL_ADM_SALUD, admin(MUA.COD_EPS_ACTUAL.str(), "S"));
    r.set(COD_NUEVA_ADM_SALUD, admin(MUA.COD_EPS_NUEVA.str(), "S"));
    // Kept in a variable because the check near the end needs to know whether the fund had a code,
    // after no_fund may have blanked the column.
    const std::string fund = admin(MUA.COD_CCF.str(), "C");
    r.set(COD_CAJA_COMP, fund);
    if (DEBUG) {
        debug("       TIPO2NW EMPLEADO " + MUA.EMPLEADO.str() + " PENSION ACTUAL " +
              MUA.COD_AFP_ACTUAL.clip() + " T2NW:VST " + r.get(t2::VST) + " CODIGO ACTUAL " +
              r.get(COD_ACTUAL_ADM_PENSION) + " PENSION NUEVA " + MUA.COD_AFP_NUEVA.clip() +
              " CODIGO NUEVA " + r.get(COD_NUEVA_ADM_PENSION) + " SALUD ACTUAL " +
              MUA.COD_EPS_ACTUAL.clip() + " CODIGO ACTUAL " + r.get(COD_ACTUAL_ADM_SALUD) +
              " SALUD NUEVA " + MUA.COD_EPS_NUEVA.clip() + " CODIGO NUEVA " +
              r.get(COD_NUEVA_ADM_SALUD) + " MUA:COD_CCF " + MUA.COD_CCF.clip() +
              " T2NW:COD_CAJA_COMP " + r.get(COD_CAJA_COMP) + " Tosk:PRFSerAMA " + PRFSerAMA.str() +
              " MUA:DIAS_CCF " + std::to_string(MUA.DIAS_CCF) + " MUA:DIAS_SALUD " +
              std::to_string(MUA.DIAS_SALUD) + " MUA:DIAS_ARP " + std::to_string(MUA.DIAS_ARP) +
              " T2NW:SLN " + r.get(t2::SLN) + " T2NW:VST " + r.get(t2::VST));
    }
    // The risk fields; the work centre may carry the cost centre.
    const bool cost_centre = up(IncCcosto.str()) == "S";
    // With IncCcosto "S" the cost centre takes the place of the work centre in the same column.
    // Either one passes through a number, so the column holds digits filled with zeros and not the
    // text of the code.
    const auto risk_fields = [&] {
        rate(r, PORCENT_ARP, MUA.PORC_ARP);
        amount(r, CENTRO_TRAB_ARP,
               rt::to_number(cost_centre ? MUA.CCOSTO.str() : MUA.CEN_TRAB_ARP.str()));
        amount(r, COTIZACION_ARP, MUA.COTIZ_ARP);
    };
    risk_fields();
    amount(r, t2::IBC_ARP, MUA.IBC_ARP);
    amount(r, t2::DIAS_ARP, MUA.DIAS_ARP);
    // The days, the fund's settled last.
    amount(r, DIAS_PEN, MUA.DIAS_PENS);
    amount(r, t2::DIAS_SALUD, MUA.DIAS_SALUD);
    // The fund's days start from the risk days, and the first rule that applies replaces them: the
    // contributor types "AS1" and "AS2" come before the setting PRFSerAMA. With "MC", 20 fund days
    // and 18 risk days give 20.
    long fund_days = MUA.DIAS_ARP;
    const std::string contributor = up(MUA.TIPO_COTIZANTE.str());
    const std::string days_rule = up(PRFSerAMA.str());
    if (contributor == "AS1" || contributor == "AS2") {
        fund_days = MUA.DIAS_CCF;
    } else if (days_rule == "SF") {
        fund_days = MUA.DIAS_SALUD;
    } else if (days_rule == "MC") {
        fund_days = std::max<long>(MUA.DIAS_CCF, MUA.DIAS_ARP);
        if (DEBUG) {
            debug("    NUEVOS DIAS T2NW:DIAS_CCF " + std::to_string(fund_days) + " MUA:DIAS_ARP " +
                  std::to_string(MUA.DIAS_ARP) + " MUA:DIAS_CCF " + std::to_string(MUA.DIAS_CCF));
        }
    }
    // An entry with no incapacity, vacation or suspension to explain the difference cannot have
    // more fund days than risk days. This overrides the choice above: a line with ING "X", 30 fund
    // days and 15 risk days is written with 15, even under "MC" or for an "AS1" contributor.
    if (MUA.ING.clip() == "X" && MUA.IGE.blank() && MUA.VAC.blank() && MUA.SLN.blank() &&
        MUA.DIAS_CCF > MUA.DIAS_ARP) {
        fund_days = MUA.DIAS_ARP;
    }
    // Must stay the last rule: without a fund there are no fund days, whichever rule chose them.
    if (MUA.COD_CCF.blank()) fund_days = 0;
    amount(r, t2::DIAS_CCF, static_cast<double>(fund_days));
    if (DEBUG) {
        debug("    1.* T2NW:DIAS_PEN " + r.get(DIAS_PEN) + " MUA:DIAS_PENS " +
              std::to_string(MUA.DIAS_PENS) + " T2NW:DIAS_SALUD " + r.get(t2::DIAS_SALUD) +
              " MUA:DIAS_SALUD " + std::to_string(MUA.DIAS_SALUD) + " T2NW:DIAS_ARP " +
              r.get(t2::DIAS_ARP) + " MUA:DIAS_ARP " + std::to_string(MUA.DIAS_ARP) +
              " T2NW:DIAS_CCF " + r.get(t2::DIAS_CCF));
        debug("    MUA:ING  MUA:ING  MUA:IGE " + MUA.IGE.str() + " MUA:VAC " + MUA.VAC.str() +
              " MUA:SLN " + MUA.SLN.str() + " MUA:DIAS_CCF " + std::to_string(MUA.DIAS_CCF) +
              " MUA:DIAS_ARP " + std::to_string(MUA.DIAS_ARP) + " T2NW:DIAS_CCF " +
              r.get(t2::DIAS_CCF));
    }
    // The salary, its fraction dropped; the integral mark only for the types that have it.
    amount(r, SALARIO_BASICO, MUA.SALARIO, true);
    // This normalised type is what the contributor type tests below compare with, so they list "1"
    // and not "01". The loop stops at one character, so "00" becomes "0" and not an empty text.
    std::string type = up(MUA.COD_TIPO.str());
    // A type written with its leading zero ("01", as the annex's two digits) is the same type.
    while (type.size() > 1 && type[0] == '0') type.erase(0, 1);
    // The mark is cleared in MUA and not just left out of the record, so later readers of the
    // buffer see no integral salary either.
    if (!one_of(type, {"1", "2", "20", "22", "32", "58"})) MUA.SAL_INT = "";
    r.set(SALARIO_INTEGRAL, flag(MUA.SAL_INT.str()));
    if (DEBUG) {
        debug("    T2NW:SALARIO_BASICO " + r.get(SALARIO_BASICO) + " MUA:SALARIO " +
              num(MUA.SALARIO) + " T2NW:SALARIO_INTEGRAL " + r.get(SALARIO_INTEGRAL));
        debug(" --ANTES EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() +
              " MUA:IBC_PENSION " + num(MUA.IBC_PENSION) + " MUA:COTIZ_PENSION " +
              num(MUA.COTIZ_PENSION) + " LOC:TIPAPORT " + TIPAPORT.str());
    }
    // The bases and the contributions; an aportante of type 7 pays 4 % rounded down at
    // the half hundred.
    amount(r, t2::IBC_PENSION, MUA.IBC_PENSION);
    amount(r, t2::IBC_SALUD, MUA.IBC_SALUD);
    amount(r, t2::IBC_CCF, MUA.IBC_CCF);
    rate(r, PORCENT_PENSION, MUA.PORC_PENSION);
    amount(r, COTIZACION_PENSION, MUA.COTIZ_PENSION);
    // Comes from the copy taken in VERREGISTROTIPO2, since MUA.PORC_SALUD may have been zeroed by
    // then.
    rate(r, PORCENT_SALUD, SALUD_GUARDADA);
    amount(r, COTIZACION_SALUD, MUA.COTIZ_SALUD);
    const bool type7 = TIPAPORT.clip() == "7";
    if (type7) {
        const double r7 = 4.0 / 100;
        rate(r, PORCENT_SALUD, r7);
        rate(r, PORCENT_PENSION, r7);
        // The tiny amount subtracted pushes an exact half hundred down. A base of 1,001,250 gives
        // 40,050, which becomes 40,049.99999999 and rounds to 40,000; without the subtraction it
        // would round up to 40,100. Anything clearly above the half is unaffected: a base of
        // 1,002,000 gives 40,080 and is written as 40,100.
        amount(r, COTIZACION_SALUD, rt::round_to(MUA.IBC_SALUD * r7 - 0.00000001, 100));
        amount(r, COTIZACION_PENSION, rt::round_to(MUA.IBC_PENSION * r7 - 0.00000001, 100));
        r.set(t2::IBC_ARP, "000000000");
    }
    if (DEBUG) {
        debug(" --EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() +
              " MUA:IBC_PENSION " + num(MUA.IBC_PENSION) + " MUA:COTIZ_PENSION " +
              num(MUA.COTIZ_PENSION) + " T2NW:COTIZACION_PENSION " + r.get(COTIZACION_PENSION) +
              " LOC:TIPAPORT " + TIPAPORT.str());
    }
    amount(r, APORTE_VOLUNTARIO_TRAB, MUA.APV_TRABAJADOR);
    amount(r, APORTE_VOLUNTARIO_EMP, MUA.APV_EMPRESA);
    amount(r, TOTAL_COTIZACION, MUA.TOT_COT_PENSION);
    amount(r, APORTE_SOLIDARIDAD, MUA.SUBCTA_SOLIDARIDAD);
    amount(r, APORTE_SUBSISTENCIA, MUA.SUBCTA_SUBSISTENCIA);
    r.set(VALOR_NO_RETENIDO, "000000000");
    r.set(VLR_UPC_ADICIONAL, "000000000");
    // The incapacity and licence, carried only by operator "3".
    const std::string op = up(OPERADOR.str());
    // Shared by two rules, so the four columns are always emptied together: no authorisation
    // number is left beside a zero value.
    const auto no_incapacity = [&] {
        r.set(AUTORIZA_INCAP, "");
        r.set(VALOR_INCAP, "000000000");
        r.set(AUTORIZA_LICENCIA, "");
        r.set(VALOR_LICENCIA, "000000000");
    };
    r.set(AUTORIZA_INCAP, rt::first_chars(ltrim(MUA.NRO_AUT_INCAP.str()), 15));
    amount(r, VALOR_INCAP, MUA.VLR_INCAP);
    r.set(AUTORIZA_LICENCIA, rt::first_chars(ltrim(MUA.NRO_AUT_LMA.str()), 15));
    amount(r, VALOR_LICENCIA, MUA.VLR_LMA);
    if (op != "3") no_incapacity();
    // Marks VSP on a line whose CAMPO1 is filled when the last line with a blank CAMPO1 had a VST.
    // For example, a blank line with VST "X" sets BLANCO 1 and BLANCO_VST 1; the next line, with
    // CAMPO1 filled, sets BLANCO 0, keeps BLANCO_VST 1 and gets the mark. Only the record changes,
    // MUA.VSP does not.
    if (op == "6" && up(MarkVSP_VST.str()) == "S" && BLANCO == 0 && BLANCO_VST == 1) {
        r.set(t2::VSP, "X");
    }
    // An aportante of type 7 loses the incapacity and licence data under operator "3" too.
    if (type7) no_incapacity();
    // The risks again and the parafiscal contributions.
    risk_fields();
    rate(r, PORCENT_CCF, MUA.PORC_CCF);
    amount(r, APORTE_CCF, MUA.APOR_CCF);
    rate(r, PORCENT_SENA, MUA.PORC_SENA);
    amount(r, APORTE_SENA, MUA.APOR_SENA);
    rate(r, PORCENT_ICBF, MUA.PORC_ICBF);
    amount(r, APORTE_ICBF, MUA.APOR_ICBF);
    // This rate and the MINED one ask for zeros in front; the other rates are written without that
    // argument.
    rate(r, PORCENT_ESAP, MUA.PORC_ESAP, true);
    amount(r, APORTE_ESAP, MUA.APOR_ESAP);
    rate(r, PORCENT_MINED, MUA.PORC_MINED, true);
    amount(r, APORTE_MINED, MUA.APOR_MINED);
    r.set(TIPO_DE_COT_UPC, "");
    r.set(NUM_DOC_UPC, "");
    if (DEBUG) {
        debug(" --EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() +
              " MNJ_CREE " + Aplica_CREE.str() + " MUA:VALOR_CREE " + num(MUA.VALOR_CREE) +
              " MUA:IBC_CCF " + num(MUA.IBC_CCF) + " MUA:APOR_SENA " + num(MUA.APOR_SENA) +
              " T2NW:SLN " + r.get(t2::SLN) + " T2NW:VST " + r.get(t2::VST) +
              " T2NW:SALARIO_BASICO " + r.get(SALARIO_BASICO) + " MUA:SALARIO " + num(MUA.SALARIO) +
              " MUA:PORC_CCF " + num(MUA.PORC_CCF) + " T2NW:VST " + r.get(t2::VST));
        debug("    T2NW:DIAS_PEN " + r.get(DIAS_PEN) + " MUA:COD_AFP_ACTUAL " +
              MUA.COD_AFP_ACTUAL.str());
    }
    // No pension administrator: no pension.
    if (MUA.COD_AFP_ACTUAL.blank()) {
        // Has to follow the type 7 block, which writes 4 % and a contribution whether or not there
        // is an administrator. Only the record is changed: the pension values in MUA stay as they
        // were.
        r.set(DIAS_PEN, "00");
        rate(r, PORCENT_PENSION, 0);
        for (int f :
             {t2::IBC_PENSION, COTIZACION_PENSION, APORTE_VOLUNTARIO_TRAB, APORTE_VOLUNTARIO_EMP,
              TOTAL_COTIZACION, APORTE_SOLIDARIDAD, APORTE_SUBSISTENCIA}) {
            r.set(f, "000000000");
        }
        if (DEBUG) {
            debug("    2. T2NW:DIAS_PEN  T2NW:DIAS_PEN  MUA:DIAS_PENS " +
                  std::to_string(MUA.DIAS_PENS) + " T2NW:DIAS_SALUD " + r.get(t2::DIAS_SALUD) +
                  " MUA:DIAS_SALUD " + std::to_string(MUA.DIAS_SALUD) + " T2NW:DIAS_ARP " +
                  r.get(t2::DIAS_ARP) + " MUA:DIAS_ARP " + std::to_string(MUA.DIAS_ARP));
        }
    }
    // The exoneration of SENA and ICBF.
    if (DEBUG) {
        debug(" --EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() +
              " MNJ_CREE " + Aplica_CREE.str() + " MUA:VALOR_CREE " + num(MUA.VALOR_CREE) +
              " MUA:IBC_CCF " + num(MUA.IBC_CCF) + " MUA:APOR_SENA " + num(MUA.APOR_SENA) +
              " T2NW:TIPO_DE_COTIZANTE " + r.get(TIPO_DE_COTIZANTE) + " MUA:IBC_CCF " +
              num(MUA.IBC_CCF) + " MUA:APOR_SENA " + num(MUA.APOR_SENA) + " MUA:ORIGEN " +
              MUA.ORIGEN.str());
    }
    // The mark in MUA.ORIGEN is the sole test for the exoneration; Aplica_CREE appears in the
    // traces but decides nothing here. The flag is used again below for the other parafiscal base.
    const bool exonerated = up(MUA.ORIGEN.str()) == "E";
    if (exonerated) {
        rate(r, PORCENT_SENA, 0);
        rate(r, PORCENT_ICBF, 0);
        r.set(APORTE_SENA, "000000000");
        r.set(APORTE_ICBF, "000000000");
    }
    r.set(EXO_PAG_PARA, exonerated ? "S" : "N");
    if (DEBUG) {
        debug(" --EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() +
              " MNJ_CREE " + Aplica_CREE.str() + " MUA:VALOR_CREE " + num(MUA.VALOR_CREE) +
              " T2NW:EXO_PAG_PARA " + r.get(EXO_PAG_PARA));
    }
    // The risk rate of operators "8" and "4".
    if (op == "8" && MUA.DIAS_ARP == 0) {
        rate(r, PORCENT_CCF, 0);
        rate(r, PORCENT_SENA, 0);
        rate(r, PORCENT_ICBF, 0);
        rate(r, PORCENT_ARP, 0);
        r.set(CENTRO_TRAB_ARP, "000000000");
    } else if (op == "4" && rt::to_number(r.get(COTIZACION_ARP)) <= 0) {
        // The test reads the contribution back from the record, so one that did not fit and was
        // replaced by zeros also counts as no contribution.
        rate(r, PORCENT_ARP, 0);
    }
    // The risk class: from the rate, else from the work-centre text, else from the centre.
    r.set(ADM_RIES_LAB, rt::first_chars(MUA.COD_ARP.str(), 6));
    if (DEBUG) {
        debug(" --EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() +
              " LLEVAR CLASE DE RIESGO MUA:PORC_ARP " + num(MUA.PORC_ARP) + " MUA:CEN_TRAB_ARP " +
              MUA.CEN_TRAB_ARP.str());
    }
    // An empty cls means that no class has been found yet, and the test on it in the loops keeps
    // the first match. A rate of 0.02436 matches the third row and gives class "3".
    std::string cls;
    for (const RiskClass& c : kLineClasses) {
        for (const char* t : c.texts) {
            if (cls.empty() && rt::rate_matches(MUA.PORC_ARP, t)) cls = c.cls;
        }
    }
    r.set(CLASE_RIES_LAB, cls);
    if (DEBUG) {
        debug(" T2NW:CLASE_RIES_LAB " + r.get(CLASE_RIES_LAB) + " MUA:PORC_ARP " +
              num(MUA.PORC_ARP) + " MUA:CEN_TRAB_ARP " + MUA.CEN_TRAB_ARP.str());
    }
    // The other sources are tried only for a rate of exactly 0. A rate other than 0 that matches
    // no row leaves the class blank, whatever the work centre says.
    if (MUA.PORC_ARP == 0) {
        const std::string centre = MUA.CEN_TRAB_ARP.clip();
        for (const RiskClass& c : kLineClasses) {
            for (const char* t : c.texts) {
                if (cls.empty() && centre == t) cls = c.cls;
            }
        }
        if (!cls.empty()) {
            r.set(CLASE_RIES_LAB, cls);
        } else {
            // CTR is cleared again after a failed read, so REV_CTR works with either the row of
            // this line's centre or an empty buffer, and not with a half-filled key.
            CTR.clear();
            CTR.CODIGO_CT = MUA.COD_ARL.str();
            if (!CTR.get(CTR.CTRLLAVE)) CTR.clear();
            REV_CTR();
        }
    }
    if (DEBUG) {
        debug(" FIN T2NW:CLASE_RIES_LAB " + r.get(CLASE_RIES_LAB) + " MUA:PORC_ARP " +
              num(MUA.PORC_ARP) + " MUA:CEN_TRAB_ARP " + MUA.CEN_TRAB_ARP.str() +
              " loc:IncCcosto " + IncCcosto.str() + " MUA:COD_ARL " + MUA.COD_ARL.str() +
              " LOC:OPERADOR " + OPERADOR.str() + " MUA:COD_TIPO " + MUA.COD_TIPO.str());
    }
    // Must follow every step that can set the class, REV_CTR included, or the class would come
    // back.
    if (op == "1" && type == "12") r.set(CLASE_RIES_LAB, "");
    if (DEBUG) debug(" FIN 2 T2NW:CLASE_RIES_LAB " + r.get(CLASE_RIES_LAB));
    // The special pension.
    r.set(IND_PEN_ESP, "");
    if (op != "4" && (rt::rate_matches(MUA.PORC_PENSION, "0,26") ||
                      rt::rate_matches(MUA.PORC_PENSION, "0.26"))) {
        r.set(IND_PEN_ESP, "1");
    }
    // The dates as the line holds them; the other parafiscal base and the hours.
    const auto dates = [&] {
        r.set(FECHA_ING, MUA.FECHA_INGRESO.str());
        r.set(FECHA_RET, MUA.FECHA_RETIRO.str());
        r.set(FECHA_VSP, MUA.FECHA_VSP.str());
    };
    dates();
    r.set(FEC_INI_SLN, MUA.FINI_SLN.str());
    r.set(FEC_FIN_SLN, MUA.FFIN_SLN.str());
    r.set(FEC_INI_IGE, MUA.FINI_IGE.str());
    r.set(FEC_FIN_IGE, MUA.FFIN_IGE.str());
    r.set(FEC_INI_LMA, MUA.FINI_LMA.str());
    r.set(FEC_FIN_LMA, MUA.FFIN_LMA.str());
    r.set(FEC_INI_VAC, MUA.FINI_VAC.str());
    r.set(FEC_FIN_VAC, MUA.FFIN_VAC.str());
    r.set(FEC_INI_VCT, MUA.FINI_VCT.str());
    r.set(FEC_FIN_VCT, MUA.FFIN_VCT.str());
    r.set(FEC_INI_IRL, MUA.FINI_IRL.str());
    r.set(FEC_FIN_IRL, MUA.FFIN_IRL.str());
    amount(r, t2::IBC_OTROPAR, MUA.IBC_OTROPAR);
    amount(r, HORAS_LAB, MUA.HORASLAB);
    if (DEBUG) {
        debug("    1. OPERADOR " + OPERADOR.str() + " MUA:CAMPO1 " + MUA.CAMPO1.str() +
              " MUA:APOR_CCF " + num(MUA.APOR_CCF) + " MUA:APOR_SENA " + num(MUA.APOR_SENA) +
              " MUA:APOR_ICBF " + num(MUA.APOR_ICBF) + " MUA:IBC_OTROPAR " + num(MUA.IBC_OTROPAR) +
              " T2NW:IBC_OTROPAR " + r.get(t2::IBC_OTROPAR));
        debug("       MUA:HORASLAB " + num(MUA.HORASLAB) + " T2NW:HORAS_LAB " + r.get(HORAS_LAB) +
              " MUA:DIAS_CCF " + std::to_string(MUA.DIAS_CCF) + " LOC:OPERADOR " + OPERADOR.str());
    }
    // The hours of a month of the line's own payroll type.
    const auto hours_rule = [&] {
        // Hours already on the line are kept. Otherwise they are the line's fund days times the
        // hours per day of its payroll type: 15 days at 8 hours give 120. A blank or unknown type
        // is traced and gives 0 hours.
        if (MUA.HORASLAB != 0) return;
        // A suspension's days are not worked: no hours.
        if (rt::upper(MUA.SLN.clip()) == "X") return;
        double per_day = 0;
        {
            // The inner braces end the life of the OpenedHere object as soon as the hours per day
            // are known, before the result is written.
            rt::OpenedHere tnm(TNM);
            TNM.clear();
            TNM.TIPO_NOM = MUA.TIPO_NOM.str();
            if (!MUA.TIPO_NOM.blank() && TNM.get(TNM.TNMLLAVE)) {
                per_day = TNM.HRS_DIA;
            } else {
                trace(" SIN TIPO DE NOMINA PARA LAS HORAS EMPLEADO " + MUA.EMPLEADO.clip() +
                      " MUA:TIPO_NOM " + MUA.TIPO_NOM.clip() + ": horas 0");
            }
        }
        // Uses MUA.DIAS_CCF, not the settled fund_days that went into the record.
        MUA.HORASLAB = MUA.DIAS_CCF * per_day;
        amount(r, HORAS_LAB, MUA.HORASLAB);
    };
    // Any of these novelties, or a single day of incapacity, takes the hours to zero, both in MUA
    // and in the record, even when the line brought its own.
    const auto novelty_rule = [&] {
        if (!MUA.SLN.blank() || !MUA.IGE.blank() || !MUA.LMA.blank() || !MUA.VAC.blank() ||
            MUA.DIAS_INCAP > 0) {
            MUA.HORASLAB = 0;
            r.set(HORAS_LAB, "000");
        }
    };
    const bool no_fund_type = one_of(type, {"12", "19", "20"});
    // One contribution at zero is enough. The value is fixed here, before no_fund zeroes these
    // amounts in MUA, so it reflects the line as it arrived.
    const bool no_parafiscal =
        MUA.APOR_CCF == 0 || MUA.APOR_SENA == 0 || MUA.APOR_ICBF == 0 || exonerated;
    // Each operator wants the other parafiscal base and the hours in its own way. An operator with
    // no branch here, such as "3", keeps both as written above.
    if (op == "1") {
        hours_rule();
        // Operator "1" ignores the base held by the line and derives it from the fund's base,
        // whereas operators "2" and "4" do so only when the line's base is not positive.
        MUA.IBC_OTROPAR = exonerated ? 0 : MUA.IBC_CCF;
        amount(r, t2::IBC_OTROPAR, MUA.IBC_OTROPAR);
    } else if (op == "6") {
        if (no_parafiscal) r.set(t2::IBC_OTROPAR, "000000000");
        if (DEBUG) {
            debug("    APORTES EN LINEA MUA:APOR_CCF " + num(MUA.APOR_CCF) + " MUA:APOR_SENA " +
                  num(MUA.APOR_SENA) + " MUA:APOR_ICBF " + num(MUA.APOR_ICBF) + " MUA:ORIGEN " +
                  MUA.ORIGEN.str() + " T2NW:IBC_OTROPAR " + r.get(t2::IBC_OTROPAR) +
                  " MUA:IBC_OTROPAR " + num(MUA.IBC_OTROPAR) + " MUA:IBC_CCF " + num(MUA.IBC_CCF));
        }
        novelty_rule();
        if (no_fund_type) r.set(t2::IBC_OTROPAR, "000000000");
    } else if (op == "2") {
        if (DEBUG) {
            debug("    Entro condiciones operador 2 - OPERADOR " + OPERADOR.str() + " T2NW:VST " +
                  r.get(t2::VST) + " T2NW:VST " + r.get(t2::VST) + " MUA:VST " + MUA.VST.str() +
                  " MUA:VSP " + MUA.VSP.str());
        }
        if (MUA.IBC_OTROPAR <= 0) MUA.IBC_OTROPAR = MUA.IBC_CCF;
        amount(r, t2::IBC_OTROPAR, MUA.IBC_OTROPAR);
        if (MUA.SLN.clip() == "X") {
            MUA.PORC_SENA = 0;
            MUA.PORC_ICBF = 0;
        }
        rate(r, PORCENT_SENA, MUA.PORC_SENA);
        rate(r, PORCENT_ICBF, MUA.PORC_ICBF);
        // The order of these two calls matters. The hours rule fills in whenever the hours are 0,
        // so if it ran second it would put hours back on a line whose vacation or incapacity had
        // just cleared them.
        hours_rule();
        novelty_rule();
        if (no_fund_type) r.set(t2::VST, "");
        if (DEBUG) {
            debug("    FIN condiciones operador 2 - OPERADOR " + OPERADOR.str() + " T2NW:VST " +
                  r.get(t2::VST) + " T2NW:VST " + r.get(t2::VST) + " MUA:VST " + MUA.VST.str() +
                  " MUA:VSP " + MUA.VSP.str());
        }
    } else if (op == "4") {
        if (no_fund_type) {
            r.set(t2::IBC_OTROPAR, "000000000");
        } else if (MUA.IBC_OTROPAR <= 0) {
            MUA.IBC_OTROPAR = MUA.IBC_CCF;
            amount(r, t2::IBC_OTROPAR, MUA.IBC_OTROPAR);
        }
    } else if (op == "8") {
        // Type "23" is added to the usual three for this operator only; the other exclusions keep
        // to no_fund_type.
        if (one_of(type, {"12", "19", "23", "20"})) r.set(t2::IBC_OTROPAR, "000000000");
    }
    if (DEBUG) {
        debug("    2. OPERADOR " + OPERADOR.str() + " MUA:CAMPO1 " + MUA.CAMPO1.str() +
              " MUA:APOR_CCF " + num(MUA.APOR_CCF) + " MUA:APOR_SENA " + num(MUA.APOR_SENA) +
              " MUA:APOR_ICBF " + num(MUA.APOR_ICBF) + " MUA:IBC_OTROPAR " + num(MUA.IBC_OTROPAR) +
              " T2NW:IBC_OTROPAR " + r.get(t2::IBC_OTROPAR) + " MUA:COD_TIPO " +
              MUA.COD_TIPO.str());
        debug("       MUA:HORASLAB " + num(MUA.HORASLAB) + " T2NW:HORAS_LAB " + r.get(HORAS_LAB) +
              " MUA:DIAS_CCF " + std::to_string(MUA.DIAS_CCF));
        debug("    terminima 2 - OPERADOR " + OPERADOR.str() + " T2NW:VST " + r.get(t2::VST) +
              " MUA:VST " + MUA.VST.str() + " MUA:VSP " + MUA.VSP.str());
    }
    // The dates of a novelty the line does not mark are dropped; the activity code.
    r.set(FEC_INI_EXT, "");
    if (DEBUG) {
        debug("    --MUA:FECHA_INGRESO " + MUA.FECHA_INGRESO.str() + " MUA:ING " + MUA.ING.str() +
              " MUA:FECHA_RETIRO " + MUA.FECHA_RETIRO.str() + " MUA:RET " + MUA.RET.str() +
              " MUA:FECHA_VSP " + MUA.FECHA_VSP.str() + " MUA:VSP " + MUA.VSP.str());
    }
    if (MUA.ING.blank()) MUA.FECHA_INGRESO = "";
    if (MUA.RET.blank()) MUA.FECHA_RETIRO = "";
    if (MUA.VSP.blank()) MUA.FECHA_VSP = "";
    // The lambda reads MUA when it is called, so this second run replaces the dates written
    // earlier with the ones just blanked. Only entry, retirement and VSP dates are filtered this
    // way; the start and end dates of the other novelties stay as the line holds them.
    dates();
    r.set(t2::ACT_ECON, rt::first_chars(MUA.ACT_ECON.str(), 7));
    if (rt::clip(Res2012.str()) == "S") {
        // Year and month are padded to four and two digits so that comparing them as text follows
        // the calendar: "202209" sorts before "202210", while an unpadded "20229" would sort after
        // it. Periods up to and including October 2022 get a code of zeros.
        const std::string period = rt::format_number(rt::to_number(VAR.ANO_A.str()), "@N04") +
                                   rt::format_number(rt::to_number(VAR.MES_M.str()), "@N02");
        if (rt::compare_text(period, "202210") <= 0) r.set(t2::ACT_ECON, "0000000");
        // These two types get the zeros in every period, later ones included.
        if (type == "57" || type == "67") r.set(t2::ACT_ECON, "0000000");
    }
    // The file is written as it is, but the operator would refuse the line (a file of the
    // layout without the activity cuts the field off).
    if (const std::string activity = rt::clip(r.get(t2::ACT_ECON));
        rt::clip(Res2012.str()) != "N" &&
        !activity_code_fits(activity, rt::to_long(r.get(t2::DIAS_ARP)) > 0)) {
        // As in fault(), the problem is reported and counted but the line continues to the queue.
        // Whether the record has risk days is read from the record itself, after the operator
        // rules.
        trace(" ACTIVIDAD ECONOMICA NO ES DE 7 DIGITOS EMPLEADO " + MUA.EMPLEADO.clip() +
              " MUA:ACT_ECON \"" + activity + "\": el operador rechazaria la linea");
        problem(employee_words(MUA.EMPLEADO.clip()) + ": la actividad económica «" + activity +
                "» de su línea no es de 7 dígitos y el operador rechazaría la línea; corrija la "
                "actividad económica de su centro de trabajo y genere de nuevo la planilla "
                "integrada");
        rt::count_failure();
        ++DETAIL_FAULTS;
    }
    if (DEBUG) {
        debug("    --T2NW:CENTRO_TRAB_ARP " + r.get(CENTRO_TRAB_ARP) + " MUA:CEN_TRAB_ARP " +
              MUA.CEN_TRAB_ARP.str() + " LOC:TIPAPORT " + TIPAPORT.str() + " T2NWY:ADM_RIES_LAB " +
              T2NWY.get(ADM_RIES_LAB) + " LOC:TIPO_PLANILLA " + TIPO_PLANILLA.str() +
              " LOC:OPERADOR " + OPERADOR.str() + " T2NW:FEC_INI_EXT " + r.get(FEC_INI_EXT) +
              " T2NW:FECHA_VSP " + r.get(FECHA_VSP) + " MUA:FECHA_VSP " + MUA.FECHA_VSP.str() +
              " T2NW:IBC_OTROPAR " + r.get(t2::IBC_OTROPAR));
        debug("    --MUA:FECHA_INGRESO " + MUA.FECHA_INGRESO.str() + " T2NW:FECHA_ING " +
              r.get(FECHA_ING) + " T2NW:FECHA_RET " + r.get(FECHA_RET) + " T2NW:FECHA_VSP " +
              r.get(FECHA_VSP) + " T2NW:ACT_ECON " + r.get(t2::ACT_ECON));
    }
    // No compensation fund, SENA or ICBF: planilla "Y" and the types 20, 19 and 12.
    const auto no_fund = [&] {
        // Empties the fund's code and days and zeroes the three rates and contributions, in MUA as
        // well as in the record. It does not touch the fund's base, which the caller zeroes where
        // that is wanted.
        r.set(COD_CAJA_COMP, "");
        r.set(t2::DIAS_CCF, "00");
        for (double* f : {&MUA.PORC_CCF, &MUA.PORC_SENA, &MUA.PORC_ICBF, &MUA.APOR_CCF,
                          &MUA.APOR_SENA, &MUA.APOR_ICBF}) {
            *f = 0;
        }
        rate(r, PORCENT_CCF, MUA.PORC_CCF);
        amount(r, APORTE_CCF, MUA.APOR_CCF);
        rate(r, PORCENT_SENA, MUA.PORC_SENA);
        amount(r, APORTE_SENA, MUA.APOR_SENA);
        rate(r, PORCENT_ICBF, MUA.PORC_ICBF);
        amount(r, APORTE_ICBF, MUA.APOR_ICBF);
    };
    const std::string planilla = up(TIPO_PLANILLA.str());
    if (planilla == "Y") {
        no_fund();
        // T2NWY is a copy taken at this moment, and it is the record that planilla "Y" queues.
        // Whatever is set in T2NW from here on does not reach it, so a rule meant for planilla "Y"
        // has to be applied before this line.
        T2NWY.chars = T2NW.chars;
        T2NWY.set(EXO_PAG_PARA, "N");
        if (DEBUG) {
            debug("    -*T2NW:CENTRO_TRAB_ARP " + r.get(CENTRO_TRAB_ARP) + " MUA:CEN_TRAB_ARP " +
                  MUA.CEN_TRAB_ARP.str() + " LOC:TIPAPORT " + TIPAPORT.str() +
                  " T2NWY:ADM_RIES_LAB " + T2NWY.get(ADM_RIES_LAB) + " LOC:TIPO_PLANILLA " +
                  TIPO_PLANILLA.str() + " LOC:OPERADOR " + OPERADOR.str() + " T2NW:COD_CAJA_COMP " +
                  r.get(COD_CAJA_COMP));
        }
    }
    const auto fund_trace = [&](const char* label) {
        debug(label + MUA.COD_TIPO.str() + " T2NW:COD_CAJA_COMP " + r.get(COD_CAJA_COMP) +
              " T2NW:IBC_CCF " + r.get(t2::IBC_CCF) + " T2NW:DIAS_CCF " + r.get(t2::DIAS_CCF) +
              " T2NW:PORCENT_CCF " + r.get(PORCENT_CCF) + " T2NW:PORCENT_SENA " +
              r.get(PORCENT_SENA) + " T2NW:PORCENT_ICBF " + r.get(PORCENT_ICBF) +
              " T2NW:APORTE_SENA " + r.get(APORTE_SENA) + " T2NW:APORTE_CCF " + r.get(APORTE_CCF) +
              " T2NW:APORTE_ICBF " + r.get(APORTE_ICBF));
    };
    if (no_fund_type) {
        if (DEBUG) fund_trace("    **ANTES MUA:COD_TIPO ");
        no_fund();
        // no_fund leaves this base alone, so it is zeroed separately for these types; the check
        // below then finds no base and does not ask for a fund code.
        r.set(t2::IBC_CCF, "000000000");
        if (DEBUG) fund_trace("    **DESPUES MUA:COD_TIPO ");
    }
    // A contributor who pays the fund needs the fund's code.
    if (planilla != "Y" && !no_fund_type && fund.empty() && rt::to_number(r.get(t2::IBC_CCF)) > 0) {
        // The fund code is empty when the fund is not in CCF or has no third party code there.
        // Planilla "Y" is left out because no_fund removes its code on purpose while its base may
        // remain. The line is still queued.
        trace(" CAJA SIN CODIGO DE TERCERO EMPLEADO " + MUA.EMPLEADO.clip() + " MUA:COD_CCF " +
              MUA.COD_CCF.clip() + ": el operador rechazaria la linea");
        problem(employee_words(MUA.EMPLEADO.clip()) + ": su caja de compensación «" +
                MUA.COD_CCF.clip() +
                "» no tiene el código de la administradora y el operador rechazaría la línea; "
                "dé a la caja su código en las administradoras");
        rt::count_failure();
        ++DETAIL_FAULTS;
    }
    // The queue, with the correction row in the order of the planilla type.
    const auto queue = [&](const PilaRecord& rec) {
        // The entry is reset first so that no field of the previous one is carried over. EMP must
        // still hold the employee of this line, since the document is taken from it.
        QPLANONW.buffer = PilaLineEntry{};
        QPLANONW.buffer.LINEA = rec.text();
        QPLANONW.buffer.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
        QPLANONW.add();
    };
    // The order of the calls is the order in which the entries are queued: planilla "N" puts the
    // line before its correction row, the other types put the correction first, and planilla "Y"
    // queues its own copy and does not call MUAR_NW at all.
    if (planilla == "Y") {
        queue(T2NWY);
    } else if (planilla == "N") {
        queue(T2NW);
        MUAR_NW();
    } else {
        MUAR_NW();
        queue(T2NW);
    }
    if (DEBUG) {
        debug(" --ADICIONANDO REGISTRO POR TIPO2NW PLANO EMPLEADO " + MUA.EMPLEADO.str() +
              " DOCTO_IDENT " + EMP.DOCTO_IDENT.str() + " T1NW:TIPO_DE_REGISTRO " +
              rt::sub(T1NW, 1, 2) + " T2NW:EXO_PAG_PARA " + r.get(EXO_PAG_PARA) +
              " T2NW:COD_CAJA_COMP " + r.get(COD_CAJA_COMP) + " T2NW:FECHA_VSP " +
              r.get(FECHA_VSP) + " MUA:FECHA_VSP " + MUA.FECHA_VSP.str());
        debug("    terminima 3 - OPERADOR " + OPERADOR.str() + " T2NW:VST " + r.get(t2::VST) +
              " MUA:VST " + MUA.VST.str() + " MUA:VSP " + MUA.VSP.str());
        debug("    3. T2NW:DIAS_PEN  T2NW:DIAS_PEN  MUA:DIAS_PENS " +
              std::to_string(MUA.DIAS_PENS) + " T2NW:DIAS_SALUD " + r.get(t2::DIAS_SALUD) +
              " MUA:DIAS_SALUD " + std::to_string(MUA.DIAS_SALUD) + " T2NW:DIAS_ARP " +
              r.get(t2::DIAS_ARP) + " MUA:DIAS_ARP " + std::to_string(MUA.DIAS_ARP));
    }
}

}  // namespace TOSK4
