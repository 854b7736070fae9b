// The withholding worksheet's stamp: the last worksheet row matching a policy's group
// takes the kind of concept and the days the settlement paid on it.
#include <cstring>
#include <optional>
#include <string>

#include "common/average/worksheet_rows.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/tables/meft.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace {

// Finds one worksheet row and stamps it with two values received in a flat text. O_ACTMEFT unpacks
// the text with from_text, and PROCESO has BUSCAR_MEFT find the row's number, loads the row if it
// is not yet in the MEFT buffer, changes it there and hands it to put_settlement_row.
// GlobalMeftGroup::text builds the same layout that from_text cuts up, so the two must change
// together.
constexpr std::size_t kTextChars = 82;  // the group's text fields, before the days

struct O_actmeft {
    GlobalMeftGroup IN;
    // Stays 0 when no row matches, and PROCESO then ends without writing.
    std::int32_t CNSMEFT = 0;
    bool row_read = false;  // the row whole in the buffer already
    double DEBUG = 0;
    std::string FILTRADO;

    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void BUSCAR_MEFT() {
        // Ordered by CNSMEFT because the read loop below keeps the number of the last row it sees,
        // which is the highest.
        FILTRADO = " SELECT MEFT.CNSMEFT FROM MEFT  WHERE  MEFT.TIPO = " + FNSQLFMT(IN.TIPO) +
                   " AND " + " MEFT.TIPO_NOM = " + FNSQLFMT(IN.TIPO_NOM) + " AND " +
                   " MEFT.CLASE_NOM = " + FNSQLFMT(IN.CLASE_NOM) + " AND " +
                   " MEFT.ANO = " + FNSQLFMT(IN.ANO) + " AND " + " MEFT.MES = " + FNSQLFMT(IN.MES) +
                   " AND " + " MEFT.PERIODO = " + FNSQLFMT(IN.PRD) + " AND " +
                   " MEFT.EMPLEADO = " + FNSQLFMT(IN.EMPLEADO) + " AND " +
                   " MEFT.TIPO_RET = " + FNSQLFMT(IN.TIPO_RET) + " AND " +
                   " MEFT.CONCEPTO = " + FNSQLFMT(IN.CONCEPTO) + " ORDER BY MEFT.CNSMEFT";
        if (debugging()) debug(" O_ACTMEFT BUSCAR_MEFT " + rt::clip(FILTRADO));
        // Within a computation that keeps its period's worksheet rows, they answer, the row
        // whole in the buffer.
        const std::optional<bool> kept = worksheet_rows::last_row(
            {IN.TIPO.str(), IN.TIPO_NOM.str(), IN.CLASE_NOM.str(), IN.ANO.str(), IN.MES.str(),
             IN.PRD.str(), IN.EMPLEADO.str(), IN.TIPO_RET.str(), IN.CONCEPTO.str()});
        // An empty answer means that no rows are kept and the database must be asked. An answer of
        // false is final: the kept rows hold no match, so no query is sent.
        if (kept) {
            if (*kept) {
                CNSMEFT = MEFT.CNSMEFT;
                row_read = true;
            }
        } else if (!MEFT.send_sql(FILTRADO)) {
            trace_line(" ERROR FILTRADO MEFT FILTRADO " + rt::clip(FILTRADO) + " ERROR " +
                       rt::error_text() + " " + rt::driver_message());
            rt::count_failure();
            return;
        } else {
            while (MEFT.next()) CNSMEFT = MEFT.CNSMEFT;
        }
        if (debugging()) debug(" O_ACTMEFT FIN BUSCAR_MEFT LOC:CNSMEFT " + rt::num_text(CNSMEFT));
    }

    void PROCESO() {
        rt::OpenedHere meft(MEFT);
        // The default must be set before the search, since TIPO is part of its condition.
        if (IN.TIPO.blank()) IN.TIPO = "PROM";
        DEBUG = rt::to_number(IN.DEBUG.str());
        BUSCAR_MEFT();
        if (CNSMEFT <= 0) return;
        // The query brings back the row number alone. The full row is loaded by key before it is
        // changed, so that the write does not blank its other columns.
        if (!row_read) {
            MEFT.clear();
            MEFT.CNSMEFT = CNSMEFT;
            if (!MEFT.get(MEFT.MEFTLLAVE0)) return;
        }
        MEFT.TERCERO = rt::sub(IN.TIPOCPTMEFT.str(), 1, 1);
        MEFT.SLD_CCF = IN.DIAS;
        // Held with the header's lines while they wait.
        if (put_settlement_row(MEFT)) {
            // Reported only after the write was accepted; a refused one goes to the failure count
            // instead.
            worksheet_rows::note_written();
        } else {
            // A refused stamp is a failure the run reports, not a silent success.
            trace_line(" O_ACTMEFT ERROR GRABANDO MEFT " + rt::num_text(CNSMEFT) + " " +
                       rt::error_text() + " " + rt::driver_message());
            rt::count_failure();
        }
    }
};

}  // namespace

// The fields are joined without separators, so each must come out at its full width or all that
// follow it shift. The days go last as the raw bytes of a double.
std::string GlobalMeftGroup::text() const {
    std::string s = TIPO.str() + TIPO_NOM.str() + CLASE_NOM.str() + ANO.str() + MES.str() +
                    PRD.str() + EMPLEADO.str() + TIPO_RET.str() + CONCEPTO.str() + DEBUG.str() +
                    TIPOCPTMEFT.str();
    char bytes[sizeof(double)];
    std::memcpy(bytes, &DIAS, sizeof bytes);
    s.append(bytes, sizeof bytes);
    return s;
}

GlobalMeftGroup GlobalMeftGroup::from_text(std::string_view text) {
    GlobalMeftGroup g;
    std::string_view chars = text;
    // The last 8 bytes of any text this long are taken as the days, so a sender must always append
    // them. A shorter text is all characters and leaves DIAS as constructed.
    if (text.size() >= sizeof(double)) {
        chars = text.substr(0, text.size() - sizeof(double));
        std::memcpy(&g.DIAS, text.data() + chars.size(), sizeof(double));
    }
    const std::string fields = rt::fit_fixed(chars, kTextChars);
    // Positions count from 1. TIPO starts at 1, TIPO_NOM at 21, EMPLEADO at 37, CONCEPTO at 77 and
    // TIPOCPTMEFT at 82; the widths add up to kTextChars.
    long at = 1;
    auto next = [&](auto& field, long width) {
        field = rt::sub(fields, at, width);
        at += width;
    };
    next(g.TIPO, 20);
    next(g.TIPO_NOM, 4);
    next(g.CLASE_NOM, 4);
    next(g.ANO, 4);
    next(g.MES, 2);
    next(g.PRD, 2);
    next(g.EMPLEADO, 20);
    next(g.TIPO_RET, 20);
    next(g.CONCEPTO, 4);
    next(g.DEBUG, 1);
    next(g.TIPOCPTMEFT, 1);
    return g;
}

void O_ACTMEFT(std::string_view group) {
    O_actmeft a;
    a.IN = GlobalMeftGroup::from_text(group);
    a.PROCESO();
}
