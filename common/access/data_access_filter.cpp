// The user's data-access condition for the table about to be listed.
//
// This is an access control: whatever the entries, the condition never lets through more
// rows than the entries grant. Grants and denials are kept apart per column, so a denial
// never turns a grant into its opposite; entries of another module count for nothing; and
// a condition that cannot be written whole is replaced by one that lets no row through.
#include <map>
#include <string>
#include <vector>

#include "common/access.h"
#include "common/bram.h"
#include "data/globals.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

constexpr std::size_t kFilterLimit = 2047;  // characters GLO.FILTRO_SELF holds
constexpr const char* kNoRows = "1 = 0";    // lets no row through, on every engine

// The column of a structure name in the tables that carry the employee's structure.
std::string structure_column(const std::string& s, bool own_record) {
    if (s == "EMPLEADO") return own_record ? "DOCTO_IDENT" : "EMPLEADO";
    if (s == "DEPARTAMENTO") return "DPTO";
    if (s == "RELSINDICAL") return "REL_SINDICAL";
    if (s == "NOMINA") return "NOMINA";  // the payroll expression, written by the caller
    if (s == "RELLABORAL") return "REL_LABORAL";
    if (s == "SUCURSAL") return "SUC_CIA";
    if (s == "CLASEEMPLEADO") return "CLASE_EMPLEADO";
    for (const char* same : {"AREA", "HORARIO", "GRUPO", "SUBGRUPO", "NIVEL", "OFICIO", "CCOSTO",
                             "SECCION", "TURNO", "UBICACION", "COMPANIA", "IDTERCERO", "DIVISION",
                             "SUBDIVISION", "PROYECTO", "PRODUCTO", "USUARIO", "GRUPOUSUARIO"}) {
        if (s == same) return s;
    }
    return "";
}

bool is_identifier(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

struct Values {
    std::vector<std::string> granted;
    std::vector<std::string> denied;
};

struct OVerSelfSv {
    bool QUALIFY = false;
    bool BUILD = false;
    std::string P;                          // the table prefix, upper-cased
    std::string MODULO;                     // the module whose entries apply, upper-cased
    std::map<std::string, Values> COLUMNS;  // in ascending order of the column
    std::string WHY_NOT;                    // why the condition cannot be written whole

    // The column an entry restricts in this table; empty when the entry does not apply.
    std::string COLUMN_OF(const std::string& s, bool own_record) {
        auto index_of = [](const auto& text) { return rt::upper(rt::clip(text.str())); };
        std::string c;
        if (P == "DTS" || P == "DTX") {
            if (s == index_of(GLO.INDICE)) c = "CODIGO";
        } else if (P == "EPR") {
            if (s == index_of(GLO.TRCINDICECIA)) c = "COMPANIA";
        } else if (P == "DNOM") {
            if (s == index_of(GLO.TRCINDICECIA)) c = "CDGCIA";
        } else if (P == "NOM" || P == "CPR" || P == "CPRT" || P == "A_CPR") {
            if (s == "NOMINA") c = "NOMINA";
        } else if (P == "CPT" || P == "INC" || P == "APT" || P == "CMP") {
            c = "";
        } else {
            c = structure_column(s, own_record);
        }
        if (c.empty()) return c;
        if (QUALIFY && !is_identifier(P)) {
            WHY_NOT = "prefijo de tabla no válido '" + P + "'";
            return "";
        }
        const std::string q = QUALIFY ? P + "." : "";
        if (c == "NOMINA") {
            const std::string op = rt::clip(GLO.DRIVERPEGAR.str());
            if (op.empty()) {
                WHY_NOT = "sin operador de concatenación del motor";
                return "";
            }
            return q + "TIPO_NOM" + op + q + "CLASE_NOM";
        }
        return q + c;
    }

    void TAKE_ENTRIES() {
        for (const AccessEntry& e : WEP.QWEPSGA.entries()) {
            if (rt::upper(rt::clip(e.MODULO.str())) != MODULO) continue;
            const std::string s = rt::upper(rt::clip(e.ESTRUCTURA.str()));
            const bool own_record = s == "EMPLEADO" && e.PROPIO == 1;
            const std::string column = COLUMN_OF(s, own_record);
            if (column.empty()) continue;
            std::string value = rt::upper(rt::clip(e.DATO.str()));
            if (own_record) {
                value = rt::upper(rt::clip(rt::first_chars(WEP.IDFUSR.str(), 20)));
                // Without the user's own document the entry cannot say whose record it is.
                if (value.empty()) WHY_NOT = "usuario sin documento de identidad";
            }
            Values& v = COLUMNS[rt::upper(column)];
            (e.EXCLUYE == 1 ? v.denied : v.granted).push_back(value);
        }
    }

    static std::string list(const std::vector<std::string>& values) {
        std::string out;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) out += ",";
            out += FNSQLFMT(values[i]);
        }
        return out;
    }

    std::string CONDITION() const {
        std::string f;
        auto add = [&f](const std::string& part) {
            if (!f.empty()) f += " AND ";
            f += part;
        };
        for (const auto& [column, v] : COLUMNS) {
            if (!v.granted.empty()) add(column + " IN(" + list(v.granted) + ")");
            if (!v.denied.empty()) add(column + " NOT IN(" + list(v.denied) + ")");
        }
        return f;
    }

    void FAIL_CLOSED() {
        GLO.FILTRO_SELF = kNoRows;
        const std::string what = "acceso a datos del usuario " + rt::clip(WEP.USUARIO.str()) +
                                 " no se pudo armar completo (" + WHY_NOT +
                                 "): no se muestra ningún registro";
        rt::count_failure("el " + what);
        const std::string text = "El " + what;
        show_notice(text, "Acceso a datos", rt::Icon::Exclamation);
    }

    std::uint8_t run() {
        GLO.FILTRO_SELF = "";
        if (WEP.QWEPSGA.records() == 0) return 1;
        MODULO = rt::upper(rt::clip(WEP.SGAMODULO.str()));
        if (MODULO.empty()) MODULO = "NOMINA";
        P = rt::upper(rt::clip(WEP.SELFSV.TABLA.str()));
        TAKE_ENTRIES();
        if (!BUILD) return 1;
        if (!WHY_NOT.empty()) {
            FAIL_CLOSED();
            return 0;
        }
        const std::string f = CONDITION();
        if (rt::char_count(f) > kFilterLimit) {
            WHY_NOT = "la condición pasa de " + std::to_string(kFilterLimit) + " caracteres";
            FAIL_CLOSED();
            return 0;
        }
        GLO.FILTRO_SELF = f;
        return rt::clip(f).empty() ? 1 : 0;
    }
};

}  // namespace

std::uint8_t O_VERSELFSV(std::uint8_t qualify, std::uint8_t build) {
    OVerSelfSv p;
    p.QUALIFY = qualify == 9;
    p.BUILD = build == 9;
    return p.run();
}
