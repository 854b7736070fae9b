// What the detail builder of the PILA file leans on: the name split, the risk class from
// the work centre's rate, the dependant's line of an additional capitation with its city,
// and the correction row kept for each employee detail line.
#include <cctype>
#include <string>

#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/ctr.h"
#include "data/tables/dct.h"
#include "data/tables/dee.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/muar.h"
#include "data/tables/vgsd.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/fixed_numbers.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace TOSK4 {

using namespace t2;

namespace {

// Removes spaces only; a tab or another control character at the front stays.
std::string ltrim_support(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}
// At most 20 characters, leading blanks removed.
std::string part(std::string_view s) {
    // The blanks go before the cut, so they do not use up part of the 20 characters.
    return std::string(rt::first_chars(ltrim_support(s), 20));
}
// Trailing blanks are dropped as well, so a padded code such as "4  " compares equal to "4".
std::string up_support(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Upper case of the ASCII letters only: the prefixes are ASCII and the byte positions stay.
std::string ascii_upper(std::string_view s) {
    std::string u(s);
    // The cast to unsigned char is required: toupper is undefined for a negative value, which a
    // letter such as Ñ gives where char is signed.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}
// Position from 1 of the first blank, 0 when none.
std::size_t first_blank(std::string_view s) {
    // "DE LA CRUZ" gives 3. Zero is free to mean "no blank" because positions start at 1, and
    // BUSCARAPE relies on that when it adds positions together.
    const std::size_t p = s.find(' ');
    return p == std::string_view::npos ? 0 : p + 1;
}

// The surname prefixes: searched from a position, applying only when the first blank of
// the surnames is where the table says.
struct Prefix {
    // The prefix with its closing blank, in capitals, since it is compared with the upper-case
    // copy of the surnames.
    const char* text;
    // Where the search starts, counted from 1; BUSCARAPE subtracts one for std::string.
    std::size_t from;
    // Where the first blank of the whole surname text must be for the row to apply. This rules out
    // a prefix found only later in the text: "GOMEZ DE LEON" contains "DE ", but its first blank
    // is at 6 and not at 3.
    std::size_t blank;
    // How many characters to step over before looking for the blank that ends the first surname.
    std::size_t length;
};
// The first matching row wins, so a longer prefix must stand before a shorter one it begins with.
// "DE LA CRUZ PEREZ" also fits "DE ", and with that row first the surname would be cut after "DE
// LA".
const Prefix kPrefixes[] = {
    {"DE LA ", 1, 3, 6}, {"DE ", 1, 3, 3},  {"DEL ", 1, 4, 4}, {"LA ", 1, 3, 3},
    {"LAS ", 1, 4, 4},   {"LOS ", 1, 4, 4}, {"SAN ", 4, 3, 4}, {"DI ", 1, 3, 3},
};

// The risk classes by the centre's rate, as a percentage, a fraction or per thousand.
struct CentreClass {
    const char* cls;
    std::initializer_list<const char*> texts;
};
// The texts cover the ways the same rate may have been stored. REV_CTR compares them with the rate
// in row order and keeps the class of the first match.
const CentreClass kCentreClasses[] = {
    {"1", {"0,522", "0.522", "0.00522", "0,00522", "5.22", "5,22"}},
    {"2", {"0,01044", "0.01044", "1.044", "1,044", "10.44", "10,44"}},
    {"3", {"0,02436", "0.02436", "2,436", "2.436", "24.36", "24,36"}},
    {"4", {"0,0435", "0.0435", "4.35", "4,35", "4.350", "4,350", "4350", "43.5", "43,5"}},
    {"5", {"0,0696", "0.0696", "6.96", "6,96", "6.960", "6,960", "69.6", "69,6", "69.60", "69,60"}},
};

// A date text of ten characters, year-month-day, as a date; blank gives no date.
rt::Date date_of_support(std::string_view text) {
    // For "2024-03-15" the pieces are month 03, day 15 and year 2024, passed in the month, day,
    // year order make_date takes. A text shorter than ten characters gives the empty date; the
    // separators themselves are not checked.
    const std::string t = rt::clip(text);
    if (t.size() < 10) return rt::Date{};
    return rt::make_date(static_cast<long>(rt::to_long(t.substr(5, 2))),
                         static_cast<long>(rt::to_long(t.substr(8, 2))),
                         static_cast<long>(rt::to_long(t.substr(0, 4))));
}

}  // namespace

// Splits surnames and names and leaves the result in PRIMAPELLIDO, SEGAPELLIDO, PRIMNOMBRE and
// SEGNOMBRE, overwriting the previous person's. With "DE LA CRUZ PEREZ" the first blank is at 3,
// the prefix length is 6, the rest "CRUZ PEREZ" has its blank at 5, and 6 + 5 = 11 is the cut: "DE
// LA CRUZ" and "PEREZ". Without a prefix, "GOMEZ PEREZ" is cut at its first blank, 6.
void Winexpmua17::BUSCARAPE(std::string_view apellido, std::string_view nombre) {
    PRIMAPELLIDO = "";
    SEGAPELLIDO = "";
    PRIMNOMBRE = "";
    SEGNOMBRE = "";
    const std::string s = rt::clip(apellido);
    // Only the search uses this copy. It has the same length as `s`, so positions found in one
    // hold in the other, and the parts are cut from `s` with their own case.
    const std::string u = ascii_upper(s);
    const std::string n = rt::clip(nombre);
    if (DEBUG) {
        debug("  BUSCARAPE EMPLEADO " + MUA.EMPLEADO.clip() + " EMPAPELLIDO " + s + " EMPNOMBRE " +
              n);
    }
    const std::size_t b = first_blank(u);
    // `kind` and `p` stay zero when no prefix applies, and the first surname then ends at the
    // first blank of the whole text.
    std::size_t kind = 0, p = 0, searched = 0;
    for (std::size_t i = 0; i < std::size(kPrefixes); ++i) {
        const Prefix& x = kPrefixes[i];
        searched = x.from;
        if (u.find(x.text, x.from - 1) != std::string::npos && b == x.blank) {
            kind = i + 1;
            p = x.length;
            break;
        }
    }
    const std::size_t l = s.size();
    if (DEBUG) {
        debug("  PAPELLIDO# " + std::to_string(searched) + " TipoApe# " + std::to_string(kind) +
              " BLANCOAPE# " + std::to_string(b) + " LONG# " + std::to_string(p) + " L# " +
              std::to_string(l) + " EMPAPELLIDO " + s);
    }
    // The limit keeps substr from throwing, which it does when the start lies past the end of the
    // text.
    const std::string rest = s.substr(std::min(p, l));
    const std::size_t q = first_blank(rest);
    // The position found in the rest is turned into one in the whole text by adding the prefix
    // length back.
    const std::size_t k = q + p;
    if (DEBUG) {
        debug("  PAPELLIDO1# " + std::to_string(k) + " EMPAPELLIDO " + s + " EMPAPELLIDO2 " + rest +
              " L# " + std::to_string(l) + " LONG# " + std::to_string(p) + " NRO " +
              std::to_string(l - p + 1) + " PAPELLIDO2# " + std::to_string(q));
    }
    // Zero means neither a prefix nor a blank was found, so the whole text is the first surname
    // and the second stays empty.
    if (k > 0) {
        PRIMAPELLIDO = part(s.substr(0, k - 1));
        SEGAPELLIDO = part(k < l ? std::string_view(s).substr(k) : std::string_view());
    } else {
        PRIMAPELLIDO = part(s);
    }
    if (DEBUG) {
        debug("  PRIMAPELLIDO " + PRIMAPELLIDO.str() + " SEGAPELLIDO " + SEGAPELLIDO.str());
    }
    // Names have no prefix table: the first blank is the cut, so "ANA MARIA JOSE" gives "ANA" and
    // "MARIA JOSE".
    const std::size_t g = first_blank(n);
    if (DEBUG) debug("  EMPNOMBRE " + n + " PNOMBRE# " + std::to_string(g));
    if (g > 0) {
        PRIMNOMBRE = part(n.substr(0, g - 1));
        SEGNOMBRE = part(n.substr(g));
    } else {
        PRIMNOMBRE = part(n);
    }
    if (DEBUG) debug("  PRIMNOMBRE " + PRIMNOMBRE.str() + " SEGNOMBRE " + SEGNOMBRE.str());
}

// Works from the rate in CTR, so the work centre of the line must already be loaded there, and it
// writes into the T2NW record being built.
void Winexpmua17::REV_CTR() {
    if (DEBUG) {
        debug(" --REV_CTR EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " +
              EMP.DOCTO_IDENT.str() + " CTR:APORTE " + rt::num_text(CTR.APORTE) + " MUA:COD_ARL " +
              MUA.COD_ARL.str());
    }
    std::string cls;
    for (const CentreClass& c : kCentreClasses) {
        for (const char* t : c.texts) {
            // Once a class is set the remaining comparisons are skipped, which makes the table's
            // order decide if a rate fits two rows.
            if (cls.empty() && rt::rate_matches(CTR.APORTE, t)) cls = c.cls;
        }
    }
    // A rate that fits no row leaves CLASE_RIES_LAB with what the record already held.
    if (!cls.empty()) T2NW.set(CLASE_RIES_LAB, cls);
    if (DEBUG) {
        debug(" --T2NW:CLASE_RIES_LAB " + T2NW.get(CLASE_RIES_LAB) + " CTR:APORTE " +
              rt::num_text(CTR.APORTE) + " MUA:CEN_TRAB_ARP " + MUA.CEN_TRAB_ARP.str());
    }
}

// Builds the detail line of a dependant with an additional capitation and queues it in QPLANONW.
// It expects MUA and EMP on the right line and DETAIL_SEQ already raised for it; the two early
// returns lower it again. T2NW is not cleared here, so a field this method does not set goes out
// with what it held before.
void Winexpmua17::TIPO2NW_DEE() {
    PilaRecord& r = T2NW;
    if (DEBUG) {
        debug(" EMPLEADO " + MUA.EMPLEADO.str() + " MUA:VLR_UPC_ADIC " +
              rt::num_text(MUA.VLR_UPC_ADIC) + " GRP_FML " + MUA.CAMPO2.clip() +
              " MUA:DOCTO_IDENT " + MUA.DOCTO_IDENT.str());
    }
    // A line that is not written gives its number back: the sequence has no gaps.
    if (MUA.VLR_UPC_ADIC <= 0) {
        --DETAIL_SEQ;
        return;
    }
    rt::OpenedHere dee(DEE), vgsd(VGSD);
    DEE.clear();
    DEE.EMPLEADO = MUA.EMPLEADO.str();
    DEE.DOCTO_IDENT = MUA.DOCTO_IDENT.str();
    // The dependant must exist under this employee and document, and the family group must agree
    // with the line's CAMPO2. Otherwise no line is written and the number goes back, as above.
    if (!DEE.get(DEE.DEELLAVE) || !rt::equal_text(DEE.GRP_FML.str(), MUA.CAMPO2.clip())) {
        --DETAIL_SEQ;
        return;
    }
    DCT.clear();
    DCT.CLASE_DOCTO = DEE.CLASE_DOCTO.str();
    // A document class that DCT does not know falls back to "CC".
    const std::string doc_code = DCT.get(DCT.DCTLLAVE) ? DCT.COD_PILA.str() : std::string("CC");
    const std::string op = up_support(OPERADOR.str());
    r.set(TIPO_REG_DETALLE, "02");
    amount(r, SECUENCIA_DET, static_cast<double>(DETAIL_SEQ));
    r.set(TIPO_DOC_EMPLEADO, rt::first_chars(ltrim_support(doc_code), 2));
    // With "S" the document is written as stored, trimmed and cut to 16 characters; otherwise it
    // goes through document_digits. This test is on a capital S, unlike others that raise the case
    // first.
    r.set(NUM_DOCUMENTO, rt::clip(ExpDoctoCeros.str()) == "S"
                             ? std::string(rt::first_chars(rt::trim(DEE.DOCTO_IDENT.str()), 16))
                             : rt::document_digits(DEE.DOCTO_IDENT.str()));
    r.set(TIPO_DE_COTIZANTE, "40");
    r.set(SUB_TIPO_COTIZANTE, "00");
    r.set(t2::EXTRANJERO, "");
    r.set(COL_EXTERIOR, "");
    // Blanked before CIUDAD_DEE runs, because that method returns without touching them when the
    // dependant has no usable city. Without this the codes of an earlier line in T2NW could be
    // written.
    r.set(COD_DEP_LAB, "");
    r.set(COD_MPIO_LAB, "");
    CIUDAD_DEE();
    BUSCARAPE(DEE.APELLIDO.clip(), DEE.NOMBRE.clip());
    r.set(PRIMER_APELLIDO, part(PRIMAPELLIDO.clip()));
    r.set(SEGUNDO_APELLIDO, part(SEGAPELLIDO.clip()));
    r.set(PRIMER_NOMBRE, part(PRIMNOMBRE.clip()));
    r.set(SEGUNDO_NOMBRE, part(SEGNOMBRE.clip()));
    r.set(DIAS_INCAP, "00");
    r.set(COD_ACTUAL_ADM_SALUD, rt::first_chars(COD_SSS(MUA.COD_EPS_ACTUAL.str(), "S"), 6));
    r.set(DIAS_PEN, "00");
    if (DEBUG) {
        debug(" REVISAR DIAS_SALUD EMPLEADO " + MUA.EMPLEADO.str() + " T2NW:DIAS_SALUD " +
              r.get(DIAS_SALUD) + " LOC:OPERADOR " + OPERADOR.str());
    }
    // Operator "4" gets 30 health days on this line; the others get none.
    r.set(DIAS_SALUD, op == "4" ? "30" : "00");
    if (DEBUG) {
        debug(" DESPUES REVISAR DIAS_SALUD T2NW:DIAS_SALUD " + r.get(DIAS_SALUD) +
              " LOC:OPERADOR " + OPERADOR.str());
    }
    // Number fields are filled to the full width the layout gives them, so a field of nine
    // positions becomes nine zeros. This also removes amounts an earlier line left in the shared
    // record. A number field added to the layout needs a place in this list or a value of its own.
    for (int f : {DIAS_ARP,
                  DIAS_CCF,
                  SALARIO_BASICO,
                  IBC_PENSION,
                  IBC_SALUD,
                  IBC_ARP,
                  IBC_CCF,
                  COTIZACION_PENSION,
                  APORTE_VOLUNTARIO_TRAB,
                  APORTE_VOLUNTARIO_EMP,
                  TOTAL_COTIZACION,
                  APORTE_SOLIDARIDAD,
                  APORTE_SUBSISTENCIA,
                  VALOR_NO_RETENIDO,
                  COTIZACION_SALUD,
                  VALOR_INCAP,
                  VALOR_LICENCIA,
                  CENTRO_TRAB_ARP,
                  COTIZACION_ARP,
                  APORTE_CCF,
                  APORTE_SENA,
                  APORTE_ICBF,
                  APORTE_ESAP,
                  APORTE_MINED}) {
        r.set(f, std::string(r.layout->fields[static_cast<std::size_t>(f)].len, '0'));
    }
    rate(r, PORCENT_PENSION, 0);
    rate(r, PORCENT_SALUD, 0);
    // The additional capitation is what this line exists to declare; the pension, health and other
    // contributions above stay at zero.
    amount(r, VLR_UPC_ADICIONAL, MUA.VLR_UPC_ADIC);
    rate(r, PORCENT_ARP, 0);
    rate(r, PORCENT_CCF, 0);
    rate(r, PORCENT_ESAP, 0);
    rate(r, PORCENT_MINED, 0);
    // Operator "2" receives these two rates even though the amounts beside them are zero; for the
    // others the rates are zero too.
    rate(r, PORCENT_SENA, op == "2" ? 0.02 : 0);
    rate(r, PORCENT_ICBF, op == "2" ? 0.03 : 0);
    if (DEBUG) {
        debug(" --POR UPC ADIONAL EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " +
              EMP.DOCTO_IDENT.str() + " MUA:IBC_PENSION " + rt::num_text(MUA.IBC_PENSION) +
              " MUA:COTIZ_PENSION " + rt::num_text(MUA.COTIZ_PENSION) +
              " T2NW:COTIZACION_PENSION " + r.get(COTIZACION_PENSION) + " LOC:TIPAPORT " +
              TIPAPORT.str());
    }
    // These two fields tie the dependant to the employee: they carry the employee's document,
    // while NUM_DOCUMENTO above holds the dependant's.
    r.set(TIPO_DE_COT_UPC, rt::first_chars(TIPODOCCOT.str(), 2));
    r.set(NUM_DOC_UPC, rt::document_digits(EMP.DOCTO_IDENT.str()));
    r.set(EXO_PAG_PARA, "N");
    amount(r, IBC_OTROPAR, MUA.IBC_OTROPAR);
    if (DEBUG) {
        debug("    OPERADOR " + OPERADOR.str() + " MUA:CAMPO1 " + MUA.CAMPO1.str() +
              " MUA:APOR_CCF " + rt::num_text(MUA.APOR_CCF) + " MUA:APOR_SENA " +
              rt::num_text(MUA.APOR_SENA) + " MUA:APOR_ICBF " + rt::num_text(MUA.APOR_ICBF) +
              " MUA:IBC_OTROPAR " + rt::num_text(MUA.IBC_OTROPAR) + " T2NW:IBC_OTROPAR " +
              r.get(IBC_OTROPAR) + " MUA:ORIGEN " + MUA.ORIGEN.str());
    }
    // Operators 2, 4 and 6 get a zero base when one of the three contributions is missing or the
    // line's ORIGEN is "E". With operator 4 and APOR_SENA at 0 the base just written is replaced,
    // even if APOR_CCF has a value; another operator keeps it.
    if ((op == "2" || op == "4" || op == "6") &&
        (MUA.APOR_CCF == 0 || MUA.APOR_SENA == 0 || MUA.APOR_ICBF == 0 ||
         up_support(MUA.ORIGEN.str()) == "E")) {
        r.set(IBC_OTROPAR, "000000000");
    }
    r.set(HORAS_LAB, "000");
    if (DEBUG) {
        debug("    DESPUES OPERADOR " + OPERADOR.str() + " T2NW:IBC_OTROPAR " + r.get(IBC_OTROPAR) +
              " MUA:HORASLAB " + rt::num_text(MUA.HORASLAB) + " T2NW:HORAS_LAB " +
              r.get(HORAS_LAB) + " MUA:DIAS_CCF " + std::to_string(MUA.DIAS_CCF) +
              " T2NW:DIAS_SALUD " + r.get(DIAS_SALUD));
    }
    // The entry starts fresh so nothing of the previous one remains, and it takes the finished
    // text of the record. Changes to T2NW must therefore come before this point.
    QPLANONW.buffer = PilaLineEntry{};
    QPLANONW.buffer.LINEA = r.text();
    QPLANONW.add();
    if (DEBUG) {
        debug(" ADICIONANDO REGISTRO PLANO EMPLEADO " + MUA.EMPLEADO.str() + " DOCTO_IDENT " +
              EMP.DOCTO_IDENT.str() + " PARA DEPEBDIENTES  MUA:VLR_UPC_ADIC " +
              rt::num_text(MUA.VLR_UPC_ADIC) + " T2NW:VLR_UPC_ADICIONAL " +
              r.get(VLR_UPC_ADICIONAL));
    }
}

// Finds the dependant's city through a variable stored in VGSD under their document, and puts its
// codes in T2NW. With no variable or a blank one it returns silently; a city or department that
// cannot be found is traced. In these cases the codes stay as TIPO2NW_DEE left them, blank.
void Winexpmua17::CIUDAD_DEE() {
    const std::string document = DEE.DOCTO_IDENT.clip();
    if (DEBUG) {
        debug(" DEPENDIENTE " + document + " DEL EMPLEADO " + MUA.EMPLEADO.clip() +
              " VARIABLE Vgs:CiudadUPC = Vgs:CiudadUPC");
    }
    VGSD.clear();
    VGSD.USO = "Dependientes";
    VGSD.IDENTIFICADOR = document;
    VGSD.IDVARIABLE = "Vgs:CiudadUPC";
    if (!VGSD.get(VGSD.VGSDIDENTIFICADOR)) return;
    if (DEBUG) debug(" DEPENDIENTE " + document + " VGSD:DATO " + VGSD.DATO.clip());
    if (VGSD.DATO.blank()) return;
    CIU.clear();
    CIU.CIUDAD = VGSD.DATO.clip();
    bool found = CIU.get(CIU.CIULLAVE);
    if (found) {
        DEP.clear();
        DEP.DPTO = CIU.DPTO.str();
        // The department is read only to confirm that it exists; the codes written below both come
        // from the city code.
        found = DEP.get(DEP.DEPLLAVE);
    }
    if (!found) {
        trace(" DEPENDIENTE " + document + " DEL EMPLEADO " + MUA.EMPLEADO.clip() +
              " SIN CIUDAD REVISE ");
        return;
    }
    // The city code carries both parts: "05001" gives department "05" and municipality "001".
    T2NW.set(COD_DEP_LAB, rt::sub(CIU.CIUDAD.str(), 1, 2));
    T2NW.set(COD_MPIO_LAB, rt::sub(CIU.CIUDAD.str(), 3, 3));
    if (DEBUG) {
        debug(" DEPARTAMENTO " + T2NW.get(COD_DEP_LAB) + " MUNICIPIO " + T2NW.get(COD_MPIO_LAB) +
              " CIU:CIUDAD " + CIU.CIUDAD.str());
    }
}

// Stores the row prepared in MUAR, either at once or through HELD_MUAR when that is holding rows.
// Both ways report through the same function, so a failure is counted and told alike.
void Winexpmua17::ADD_MUAR() {
    MUAR.CNSMUAR = 0;  // the database gives the row its identity
    const std::string employee = MUA.EMPLEADO.clip(), sequence = MUAR.SECUENCIA_DET.str();
    // The employee and the sequence are captured as copies, because a held row may be reported
    // after MUA and MUAR have moved on to another line.
    const auto added = [this, employee, sequence](bool ok) {
        if (ok) {
            // This count lasts only if the transaction does: end_run sets it to zero when the run
            // is undone.
            ++pila_outcome().corrections_added;
            return true;
        }
        trace(" NO SE PUDO AGREGAR LA FILA DE CORRECCION MUAR EMPLEADO " + employee +
              " SECUENCIA " + sequence + " " + rt::error_text() + " " + rt::driver_message());
        problem(employee_words(employee) +
                ": no se pudo guardar su registro de corrección de la planilla (" +
                rt::driver_message() + ")");
        rt::count_failure();
        ++DETAIL_FAULTS;
        // The rows after it go on: the file is not written, and every failure is told.
        return true;
    };
    if (HELD_MUAR && HELD_MUAR->holds()) {
        // A snapshot is handed over because MUAR_NW clears and refills the same MUAR buffer for
        // the next line.
        HELD_MUAR->hold(MUAR.snapshot(), added);
        return;
    }
    added(MUAR.add());
}

// Copies the finished detail record into MUAR and adds it, so it must run after the last change to
// T2NW and while MUA is still on the same line. The contribution values are read back from the
// record's own text, so the row keeps what the file declares, after padding and cutting, and not
// the amounts in MUA.
void Winexpmua17::MUAR_NW() {
    const PilaRecord& r = T2NW;
    const auto text = [&](int f) { return rt::clip(r.get(f)); };
    // The fields are padded text, so "000001500" becomes 1500 here.
    const auto number = [&](int f) { return rt::to_number(r.get(f)); };
    const auto date = [&](int f) { return date_of_support(r.get(f)); };
    // Starts from an empty row so that a column without an assignment below does not keep the
    // previous employee's value.
    MUAR.clear();
    MUAR.TIPO_REG_DETALLE = text(TIPO_REG_DETALLE);
    MUAR.SECUENCIA_DET = text(SECUENCIA_DET);
    MUAR.TIPO_DOC_EMPLEADO = text(TIPO_DOC_EMPLEADO);
    MUAR.NUM_DOCUMENTO = text(NUM_DOCUMENTO);
    MUAR.TIPO_DE_COTIZANTE = text(TIPO_DE_COTIZANTE);
    MUAR.SUB_TIPO_COTIZANTE = text(SUB_TIPO_COTIZANTE);
    MUAR.EXTRANJERO = text(t2::EXTRANJERO);
    MUAR.COL_EXTERIOR = text(COL_EXTERIOR);
    MUAR.COD_DEP_LAB = text(COD_DEP_LAB);
    MUAR.COD_MPIO_LAB = text(COD_MPIO_LAB);
    MUAR.PRIMER_APELLIDO = text(PRIMER_APELLIDO);
    MUAR.SEGUNDO_APELLIDO = text(SEGUNDO_APELLIDO);
    MUAR.PRIMER_NOMBRE = text(PRIMER_NOMBRE);
    MUAR.SEGUNDO_NOMBRE = text(SEGUNDO_NOMBRE);
    MUAR.ING = text(ING);
    MUAR.RET = text(RET);
    MUAR.TDE = text(TDE);
    MUAR.TAE = text(TAE);
    MUAR.TDP = text(TDP);
    MUAR.TAP = text(TAP);
    MUAR.VSP = text(VSP);
    MUAR.VTE = text(VTE);
    MUAR.VST = text(VST);
    MUAR.SLN = text(SLN);
    MUAR.IGE = text(IGE);
    MUAR.LMA = text(LMA);
    MUAR.VAC = text(VAC);
    MUAR.AVP = text(AVP);
    MUAR.VCT = text(VCT);
    MUAR.DIAS_INCAP = static_cast<std::int32_t>(number(DIAS_INCAP));
    MUAR.COD_ACTUAL_ADM_PENSION = text(COD_ACTUAL_ADM_PENSION);
    MUAR.COD_NUEVA_ADM_PENSION = text(COD_NUEVA_ADM_PENSION);
    MUAR.COD_ACTUAL_ADM_SALUD = text(COD_ACTUAL_ADM_SALUD);
    MUAR.COD_NUEVA_ADM_SALUD = text(COD_NUEVA_ADM_SALUD);
    MUAR.COD_CAJA_COMP = text(COD_CAJA_COMP);
    MUAR.DIAS_PEN = static_cast<std::int32_t>(number(DIAS_PEN));
    MUAR.DIAS_SALUD = static_cast<std::int32_t>(number(DIAS_SALUD));
    MUAR.DIAS_ARP = static_cast<std::int32_t>(number(DIAS_ARP));
    MUAR.DIAS_CCF = static_cast<std::int32_t>(number(DIAS_CCF));
    MUAR.SALARIO_BASICO = number(SALARIO_BASICO);
    MUAR.SALARIO_INTEGRAL = text(SALARIO_INTEGRAL);
    MUAR.IBC_PENSION = number(IBC_PENSION);
    MUAR.IBC_SALUD = number(IBC_SALUD);
    MUAR.IBC_ARP = number(IBC_ARP);
    MUAR.IBC_CCF = number(IBC_CCF);
    MUAR.PORCENT_PENSION = text(PORCENT_PENSION);
    MUAR.COTIZACION_PENSION = number(COTIZACION_PENSION);
    MUAR.APORTE_VOLUNTARIO_TRAB = number(APORTE_VOLUNTARIO_TRAB);
    MUAR.APORTE_VOLUNTARIO_EMP = number(APORTE_VOLUNTARIO_EMP);
    MUAR.TOTAL_COTIZACION = number(TOTAL_COTIZACION);
    MUAR.APORTE_SOLIDARIDAD = number(APORTE_SOLIDARIDAD);
    MUAR.APORTE_SUBSISTENCIA = number(APORTE_SUBSISTENCIA);
    MUAR.VALOR_NO_RETENIDO = number(VALOR_NO_RETENIDO);
    MUAR.PORCENT_SALUD = text(PORCENT_SALUD);
    MUAR.COTIZACION_SALUD = number(COTIZACION_SALUD);
    MUAR.VLR_UPC_ADICIONAL = number(VLR_UPC_ADICIONAL);
    MUAR.AUTORIZA_INCAP = text(AUTORIZA_INCAP);
    MUAR.VALOR_INCAP = number(VALOR_INCAP);
    MUAR.AUTORIZA_LICENCIA = text(AUTORIZA_LICENCIA);
    MUAR.VALOR_LICENCIA = number(VALOR_LICENCIA);
    MUAR.PORCENT_ARP = number(PORCENT_ARP);
    MUAR.CENTRO_TRAB_ARP = text(CENTRO_TRAB_ARP);
    MUAR.COTIZACION_ARP = number(COTIZACION_ARP);
    MUAR.PORCENT_CCF = text(PORCENT_CCF);
    MUAR.APORTE_CCF = number(APORTE_CCF);
    MUAR.PORCENT_SENA = text(PORCENT_SENA);
    MUAR.APORTE_SENA = number(APORTE_SENA);
    MUAR.PORCENT_ICBF = text(PORCENT_ICBF);
    MUAR.APORTE_ICBF = number(APORTE_ICBF);
    MUAR.PORCENT_ESAP = text(PORCENT_ESAP);
    MUAR.APORTE_ESAP = number(APORTE_ESAP);
    MUAR.PORCENT_MINED = text(PORCENT_MINED);
    MUAR.APORTE_MINED = number(APORTE_MINED);
    MUAR.TIPO_DE_COT_UPC = text(TIPO_DE_COT_UPC);
    MUAR.NUM_DOC_UPC = text(NUM_DOC_UPC);
    MUAR.EXO_PAG_PARA = text(EXO_PAG_PARA);
    MUAR.ADM_RIES_LAB = text(ADM_RIES_LAB);
    MUAR.CLASE_RIES_LAB = text(CLASE_RIES_LAB);
    MUAR.IND_PEN_ESP = text(IND_PEN_ESP);
    // Dates go through date_of_support, so a blank field, meaning that the event did not happen,
    // is stored as an empty date.
    MUAR.FECHA_ING = date(FECHA_ING);
    MUAR.FECHA_RET = date(FECHA_RET);
    MUAR.FECHA_VSP = date(FECHA_VSP);
    MUAR.FEC_INI_SLN = date(FEC_INI_SLN);
    MUAR.FEC_FIN_SLN = date(FEC_FIN_SLN);
    MUAR.FEC_INI_IGE = date(FEC_INI_IGE);
    MUAR.FEC_FIN_IGE = date(FEC_FIN_IGE);
    MUAR.FEC_INI_LMA = date(FEC_INI_LMA);
    MUAR.FEC_FIN_LMA = date(FEC_FIN_LMA);
    MUAR.FEC_INI_VAC = date(FEC_INI_VAC);
    MUAR.FEC_FIN_VAC = date(FEC_FIN_VAC);
    MUAR.FEC_INI_VCT = date(FEC_INI_VCT);
    MUAR.FEC_FIN_VCT = date(FEC_FIN_VCT);
    MUAR.FEC_INI_IRL = date(FEC_INI_IRL);
    MUAR.FEC_FIN_IRL = date(FEC_FIN_IRL);
    MUAR.FEC_INI_EXT = date(FEC_INI_EXT);
    MUAR.IBC_OTROPAR = number(IBC_OTROPAR);
    MUAR.HORAS_LAB = text(HORAS_LAB);
    MUAR.TIPO_NOVEDAD = "";
    MUAR.PLANILLA = "";
    MUAR.ESTADO = "";
    MUAR.TIPO_PLANILLA = TIPO_PLANILLA.clip();
    // The calendar, year, month, employee, branch and TIPO_REG are the columns by which the
    // deletion built in CARGA_MUA finds these rows on the next export. A change to how one of them
    // is filled must be made there too, or old rows would stay beside the new ones.
    MUAR.CNSCAT = MUA.CNSCAT;
    MUAR.ANO_CAT = MUA.ANO_CAT.str();
    MUAR.MES_CAT = MUA.MES_CAT.str();
    MUAR.EMPLEADO = MUA.EMPLEADO.clip();
    MUAR.SUCURSAL = MUA.SUCURSAL.clip();
    MUAR.PENSIONADO = MUA.PENSIONADO.clip();
    MUAR.TIPO_PLANILLA_CAT = MUA.TIPO_PLANILLA_CAT.clip();
    MUAR.TIPO_COTIZANTE = MUA.TIPO_COTIZANTE.clip();
    MUAR.TIPO_REG = text(TIPO_REG_DETALLE);
    // Links the correction row to the return line it was made from.
    MUAR.CMSMUA = MUA.CNSMUA;
    MUAR.DIVISION = MUA.DIVISION.clip();
    MUAR.DPTO = MUA.DPTO.clip();
    MUAR.CCOSTO = MUA.CCOSTO.clip();
    MUAR.SECCION = MUA.SECCION.clip();
    MUAR.AREA = MUA.AREA.clip();
    MUAR.NIVEL = MUA.NIVEL.clip();
    MUAR.UBICACION = MUA.UBICACION.clip();
    MUAR.GRUPO = MUA.GRUPO.clip();
    MUAR.SUBGRUPO = MUA.SUBGRUPO.clip();
    MUAR.PROYECTO = MUA.PROYECTO.clip();
    MUAR.SUC_CIA = MUA.SUC_CIA.clip();
    MUAR.REL_LABORAL = MUA.REL_LABORAL.clip();
    MUAR.REL_SINDICAL = MUA.REL_SINDICAL.clip();
    MUAR.TP_CONTR = MUA.TP_CONTR.clip();
    MUAR.TIPO_NOM = MUA.TIPO_NOM.clip();
    MUAR.CLASE_NOM = MUA.CLASE_NOM.clip();
    MUAR.CDG_CCF = MUA.CDG_CCF.clip();
    MUAR.DOCTO_IDENT = MUA.DOCTO_IDENT.clip();
    MUAR.CLASE_EMP = MUA.CLASE_EMP.clip();
    MUAR.PRODUCTO = MUA.PRODUCTO.clip();
    MUAR.ACT_ECON = MUA.ACT_ECON.clip();
    MUAR.CDGCIA = GLO.CIAUSR.clip();
    MUAR.CNSVORN = WEP.ID_WEB;
    ADD_MUAR();
}

}  // namespace TOSK4
