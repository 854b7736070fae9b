// The Sunday policy's holiday road (each holiday valued at the payroll of the latest
// Sunday not after it, or at a share of that day's settlement lines) and labour road (each
// Sunday valued at the average daily labour earnings of the six days before it, split
// over the cost centres), the per-line recording and the report of a refused statement.
#include <string>
#include <vector>

#include "common/daytypes.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/earnings/sundays/ldf29.h"
#include "settlement/zelot.h"

namespace sundays {

namespace {
std::string up_roads(std::string_view text) {
    return rt::upper(rt::clip(text));
}
std::string setting_roads(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
// Day numbers divisible by 7 fall on Sunday; CONTROL_LABOR repeats the same test through DOMINGO.
bool is_sunday(rt::Date d) {
    return d.day_number() % 7 == 0;
}
// The end of a read: anything but the end of the rows is a failure.
bool read_to_end() {
    return rt::error_code() == rt::kNoRecordAvailable;
}
}  // namespace

// Serves both a statement refused at sending and, called with false, a read that broke off. It
// reports FILTRADO, so a caller must not build its next statement before this check.
bool Ldf29::ERROR_SQL(bool accepted) {
    if (debugging()) debug("FILTRADO  " + rt::clip(FILTRADO));
    if (accepted) return true;
    // Under the web host a counted failure, so that the run reports it; otherwise a stop.
    settlement::statement_failed(
        " error " + rt::error_text() + " " + rt::driver_message() + " " + rt::clip(FILTRADO),
        FILTRADO);
    return false;
}

// Records one line from the amounts in GLO, so a caller sets W_VLR_LIQ and W_HRS_LIQ first. Unlike
// run, it does not test for a positive value. No further line follows from run, since PROCESO sets
// ended after the road.
void Ldf29::O_GRABMVTO() {
    W_VALOR = GLO.W_VLR_LIQ;
    W_HORAS = GLO.W_HRS_LIQ;
    if (debugging())
        debug(" O_GRABMVTO centro " + GLO.W_CCOSTO.clip() + " horas " + rt::num_text(W_HORAS) +
              " valor " + rt::num_text(W_VALOR));
    GRABARLQD(TBC.CONCEPTO.str(), 0, W_HORAS, W_VALOR, ZELOT::MOD.LDV.SAL_PRO_CPT);
}

void Ldf29::BUSCAR_FESTIVOS() {
    TBD.CPTDOM = setting_roads("Ldf:CPTDOM", 4);
    if (TBD.CPTDOM.blank()) TBD.CPTDOM = setting_roads("CPTDOM", 4);
    QDIASS.free();
    // Without a Sunday concept the road records nothing, and PROCESO still ends the call.
    if (TBD.CPTDOM.blank()) return;
    const std::string types = TBD.TIPOSDEDIAS.clip();
    for (rt::Date d = FCHINI; d <= FCHFNL; d = d + 1) {
        // A day is queued once per matching letter, so a letter repeated in the setting queues the
        // day twice.
        for (const char c : types) {
            if (c == ' ') continue;
            PTIPDIA = std::string(1, c);
            WTIPDIA = O_TOMTIP(d);
            if (up_roads(WTIPDIA) != up_roads(PTIPDIA)) continue;
            QDIASS.buffer = QdiassEntry{};
            QDIASS.buffer.FECHA = d;
            QDIASS.buffer.WTIPDIA = WTIPDIA;
            QDIASS.buffer.HRS = HRSDIA;
            QDIASS.buffer.IND_FEST = DNH.IND_FEST.str();
            // A listed day that is not a Sunday is a holiday.
            if (QDIASS.buffer.IND_FEST.clip() != "S" && !is_sunday(d)) QDIASS.buffer.IND_FEST = "S";
            QDIASS.add();
            ++DOMPRD;
            if (debugging())
                debug(" Festivo " + rt::format_date(d, "@D6.") + " tipo " + WTIPDIA + " marca " +
                      QDIASS.buffer.IND_FEST.clip());
        }
    }
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    for (long i = 1; i <= QDIASS.records(); ++i) {
        QDIASS.get(i);
        SINP = 0;
        if (!(QDIASS.buffer.HRS > 0)) continue;
        FINI = FFIN = QDIASS.buffer.FECHA;
        // "Ldf:DiasLab" and "Ldf:RestarAll" are not read on this road: the days stay as they
        // are, unchecked against absences.
        DIASLAB = TBD.DIASLAB.clip();
        RESTARALL();
        if (QDIASS.buffer.HRS > 0) {
            // REVFEST chooses the source: S takes a share of what this settlement holds for the
            // day itself, anything else repeats the payroll of a Sunday not after it.
            if (TBD.REVFEST.clip() == "S") {
                DOMINGO_VALOR_LQD();
            } else {
                BUSCAR_DOM();
            }
        }
        QDIASS.put();
    }
}

void Ldf29::BUSCAR_DOM() {
    rt::Queue<QdomingoEntry>& q = ZELOT::MOD.QDOMINGO;
    const rt::Date day = QDIASS.buffer.FECHA;
    // Walking backwards tries the nearest Sunday first, provided the queue is in ascending date
    // order. For a holiday on the 20th with Sundays 10, 17 and 24, 24 is passed over, 17 is tried,
    // and 10 only if 17 had no lines. A refused statement also leaves found false, so the search
    // goes on; if no Sunday has lines, the holiday gets none.
    for (long i = q.records(); i >= 1; --i) {
        if (!q.get(i)) continue;
        if (q.buffer.FDOMINGO > day) continue;
        FECHA_DOM = q.buffer.FDOMINGO;
        found = false;
        DOMINGO_VALOR();
        if (found) break;
    }
}

// Repeats the Sunday's payroll amounts, one line for each cost centre, without any factor. CPTDOM
// is matched here as a concept code, whereas DOMINGO_VALOR_LQD uses it as a grouping.
void Ldf29::DOMINGO_VALOR() {
    FILTRADO = "SELECT MLQ.CCOSTO,SUM(MLQ.HORAS),SUM(MLQ.VALOR) FROM MLQ  WHERE  MLQ.TIPO_NOM = " +
               FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
               " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
               " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               " MLQ.F_LIQ = " + FNSQLFMT(FECHA_DOM) + " AND " + " MLQ.CONCEPTO IN (" +
               FNSQLFMT(TBD.CPTDOM.str()) + " ) " + " GROUP BY MLQ.CCOSTO ";
    struct Row {
        double hours, value;
    };
    std::vector<Row> rows;
    {
        rt::OpenedHere wdum(WDUM);
        if (!ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
        while (WDUM.next())
            rows.push_back({rt::to_number(WDUM.C2.clip()), rt::to_number(WDUM.C3.clip())});
        // A read that breaks off discards the rows already gathered, so no partial Sunday is
        // recorded.
        if (!read_to_end() && !ERROR_SQL(false)) return;
    }
    if (debugging())
        debug(" BUSCAR_DOM domingo " + rt::format_date(FECHA_DOM, "@D6.") + " filas " +
              rt::num_text(static_cast<double>(rows.size())));
    // The lines are written once the read has ended; each takes the header's cost centre.
    for (const Row& r : rows) {
        GLO.W_HRS_LIQ = r.hours;
        GLO.W_VLR_LIQ = r.value;
        // Set only when a row exists; this is what stops BUSCAR_DOM from going on to an earlier
        // Sunday.
        found = true;
        O_GRABMVTO();
    }
}

void Ldf29::DOMINGO_VALOR_LQD() {
    FILTRADO = " SELECT LQD.CCOSTO,SUM(LQD.VALOR) FROM LQD  WHERE  LQD.EMPLEADO = " +
               FNSQLFMT(LQE.EMPLEADO.str()) + " AND " +
               " LQD.CNS_LQE = " + std::to_string(LQE.CNS) + " AND " + " LQD.F_RELIQ BETWEEN " +
               FNSQLFMT(FINI) + " AND " + FNSQLFMT(FFIN) + " AND " +
               " LQD.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
               FNSQLFMT(TBD.CPTDOM.str()) + " ) " + " GROUP BY LQD.CCOSTO";
    struct Row {
        std::string cost_centre;
        double value;
    };
    std::vector<Row> rows;
    {
        rt::OpenedHere wdum(WDUM);
        if (!ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
        while (WDUM.next()) rows.push_back({WDUM.C1.clip(), rt::to_number(WDUM.C2.clip())});
        if (!read_to_end() && !ERROR_SQL(false)) return;
    }
    for (const Row& r : rows) {
        // Only with LIQINDIV at S does the line take the holiday's date and the row's cost centre;
        // otherwise this routine leaves GLO.W_CCOSTO alone, which PROCESO copied from the header.
        if (up_roads(TBD.LIQINDIV.str()) == "S") {
            WEP.FECHA = FINI;
            GLO.W_CCOSTO = r.cost_centre;
        }
        GLO.W_HRS_LIQ = 0;
        // The factor is the setting over 100: at 175, lines worth 80,000 give 140,000. The line
        // carries value without hours, and a setting of 0 still gives a line, worth 0.
        GLO.W_VLR_LIQ = r.value * TBD.FACTORDOMTRAB;
        if (debugging())
            debug(" DOMINGO_VALOR_LQD WEP:Fecha " + rt::format_date(WEP.FECHA, "@D6.") +
                  " factor " + rt::num_text(TBD.FACTORDOMTRAB));
        O_GRABMVTO();
    }
}

void Ldf29::BUSCAR_DOMINGOS() {
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    rt::Queue<QdomingoEntry>& q = ZELOT::MOD.QDOMINGO;
    for (long i = 1; i <= q.records(); ++i) {
        if (!q.get(i)) continue;
        const rt::Date sunday = q.buffer.FDOMINGO;
        // Sundays on either end of the stretch count, and the list in TIPOSDEDIAS is not
        // consulted.
        if (sunday < FCHINI || sunday > FCHFNL) continue;
        DIAS += TNM.HRS_DIA;
        QDIASS.buffer = QdiassEntry{};
        QDIASS.buffer.FECHA = sunday;
        QDIASS.buffer.WTIPDIA = "D";
        QDIASS.buffer.HRS = HRSDIA;
        QDIASS.buffer.IND_FEST = "N";
        QDIASS.add();
    }
}

void Ldf29::CONTROL_LABOR() {
    if (QDIASS.records() == 0) return;
    TBD.AGRUPLABOR = setting_roads("Ldf:AgrupLabor", 4);
    TBD.DIASLAB = setting_roads("Ldf:DiasLab", 12);
    TBD.RESTARALL = setting_roads("Ldf:RestarAll", 5);
    TBD.DIASHABSEM = 6;
    TBD.DIASSEM = 7;
    if (TBD.AGRUPLABOR.blank()) return;
    const long rows = QDIASS.records();
    for (long i = 1; i <= rows; ++i) {
        QDIASS.get(i);
        if (!(QDIASS.buffer.HRS > 0)) continue;
        FINI = FFIN = QDIASS.buffer.FECHA;
        DIASLAB = TBD.DIASLAB.clip();
        RESTARALL();
        QDIASS.put();
        if (!(QDIASS.buffer.HRS > 0)) continue;
        DOMINGO = static_cast<std::int32_t>(QDIASS.buffer.FECHA.day_number() % 7);
        if (DOMINGO != 0) continue;
        // FINI and FFIN held the Sunday itself for RESTARALL; now they become the six days before
        // it, which CARGAR_LABOR puts in its filters: Sunday the 17th gives 11 to 16, and FFINS is
        // the 17th.
        FINI = QDIASS.buffer.FECHA - 6;
        FFIN = QDIASS.buffer.FECHA - 1;
        FFINS = FINI + 6;
        if (up_roads(TBD.TUMDOMAPE.str()) == "S") {
            BUSCARAPE();
            // A positive DIASAPE leaves the Sunday unvalued however GRABAVALORDEDDOM is set; that
            // setting only decides whether the queue keeps its hours. HRSNOLIQ takes the hours
            // before they can be zeroed.
            if (DIASAPE > 0) {
                HRSNOLIQ += QDIASS.buffer.HRS;
                if (TBD.GRABAVALORDEDDOM.str() != "S") QDIASS.buffer.HRS = 0;
                QDIASS.put();
                if (debugging())
                    debug(" CONTROL_LABOR ausencia " + rt::num_text(DIASAPE) + " domingo " +
                          rt::format_date(QDIASS.buffer.FECHA, "@D6."));
                continue;
            }
        }
        CARGAR_LABOR();
    }
}

void Ldf29::CARGAR_LABOR() {
    // Each Sunday starts with empty queues and a zero total, so one week's earnings do not weigh
    // on the next.
    QLAB.free();
    QDIA.free();
    TOTALNOM = 0;
    if (TBD.AGRUPLABOR.clip() == "N") return;
    struct Earning {
        rt::Date day;
        double value;
        std::string cost_centre;
    };
    std::vector<Earning> earnings;
    FILTRADO = "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
               " AND " + " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
               " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " + " MLQ.F_LIQ BETWEEN " +
               FNSQLFMT(FINI) + " AND " + FNSQLFMT(FFIN) + " AND " +
               " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
               FNSQLFMT(TBD.AGRUPLABOR.str()) + " ) " + " ORDER BY MLQ.VALOR DESC";
    {
        rt::OpenedHere mlq(MLQ);
        // A refused or broken payroll read is reported but does not stop the work: the rows
        // already read stay, and the settlement's own lines are added to them.
        if (ERROR_SQL(MLQ.send_sql(FILTRADO))) {
            while (MLQ.next()) earnings.push_back({MLQ.F_LIQ.date, MLQ.VALOR, MLQ.CCOSTO.str()});
            if (!read_to_end()) ERROR_SQL(false);
        }
    }
    FILTRADO = " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.str()) +
               " AND " + " LQD.CNS_LQE = " + std::to_string(LQE.CNS) + " AND " +
               " LQD.F_RELIQ BETWEEN " + FNSQLFMT(FINI) + " AND " + FNSQLFMT(FFIN) + " AND " +
               " LQD.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
               FNSQLFMT(TBD.AGRUPLABOR.str()) + " ) ";
    {
        // The concept's own line stays in LQD's buffer for the lines recorded after.
        const rt::RecordSnapshot kept = LQD.snapshot();
        rt::OpenedHere lqd(LQD);
        if (ERROR_SQL(LQD.send_sql(FILTRADO))) {
            while (LQD.next()) earnings.push_back({LQD.F_RELIQ, LQD.VALOR, LQD.CCOSTO.str()});
            if (!read_to_end()) ERROR_SQL(false);
        }
        LQD.restore(kept);
    }
    for (const Earning& e : earnings) {
        FECHA = e.day;
        VALOR = e.value;
        CCOSTO = e.cost_centre;
        CARGAR_COLAS();
    }
    // The divisor is the number of distinct days with an earning, not a fixed six: 500,000 over 5
    // days gives 100,000 for the Sunday. With no earnings ratio returns 0 and the loop below finds
    // no centres, so no line is written.
    NRODIAS = static_cast<double>(QDIA.records());
    VALORDOM = ratio(TOTALNOM, NRODIAS, "dias con devengos");
    VALORINDIV = 0;
    if (debugging())
        debug(" CARGAR_LABOR QDIA " + rt::num_text(NRODIAS) + " QLAB " +
              rt::num_text(static_cast<double>(QLAB.records())) + " LOC:TotalNom " +
              rt::num_text(TOTALNOM) + " LOC:ValorDom " + rt::num_text(VALORDOM));
    for (long i = 1; i <= QLAB.records(); ++i) {
        QLAB.get(i);
        // The recorded line takes the header's cost centre, so each share needs its own set here
        // first; run puts the original back.
        LQE.CCOSTO = QLAB.buffer.CCOSTO.str();
        // A centre's part of the Sunday equals its part of the week: with 300,000 and 200,000 out
        // of 500,000, a Sunday of 100,000 splits into 60,000 and 40,000.
        GLO.W_VLR_LIQ = ratio(QLAB.buffer.VALOR, TOTALNOM, "devengos de la semana") * VALORDOM;
        O_GRABMVTO();
    }
}

// Adds one earning, held in FECHA, VALOR and CCOSTO, to both queues. Earnings of 60,000 and 40,000
// on one day make a single QDIA entry of 100,000, so the day counts once in the average; a day
// whose value is 0 still counts.
void Ldf29::CARGAR_COLAS() {
    if (QDIA.get_first([this](const QdiaEntry& e) { return e.FECHA == FECHA; })) {
        QDIA.buffer.VALOR += VALOR;
        QDIA.put();
    } else {
        QDIA.buffer = QdiaEntry{};
        QDIA.buffer.FECHA = FECHA;
        QDIA.buffer.VALOR = VALOR;
        QDIA.add_sorted([](const QdiaEntry& a, const QdiaEntry& b) { return a.FECHA < b.FECHA; });
    }
    // Clipping makes a padded and an unpadded code one centre instead of two shares.
    const std::string centre = rt::clip(CCOSTO);
    if (QLAB.get_first([&centre](const QlabEntry& e) { return e.CCOSTO.clip() == centre; })) {
        QLAB.buffer.VALOR += VALOR;
        QLAB.put();
    } else {
        QLAB.buffer = QlabEntry{};
        QLAB.buffer.CCOSTO = centre;
        QLAB.buffer.VALOR = VALOR;
        QLAB.add_sorted(
            [](const QlabEntry& a, const QlabEntry& b) { return a.CCOSTO.str() < b.CCOSTO.str(); });
    }
    // Each value goes into both queues and this total, which is why the centres' shares add up to
    // the whole Sunday value.
    TOTALNOM += VALOR;
}

}  // namespace sundays
