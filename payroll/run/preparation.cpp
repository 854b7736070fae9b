// What the run prepares once before any employee: which other modules have not sent their
// input batch for the period, the open ordinary periods from the month before the run's
// (the restriction step looks up the periods a vacation covers among them), and the Sundays
// of a window around the period for the Sunday and rest-day routines.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/tev.h"
#include "data/tables/vsy.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {
std::string up_run_preparation(std::string_view s) {
    return rt::upper(rt::clip(s));
}
}  // namespace

void Run::VERIFICA_ENVIOS() {
    // The thirteen flags of the modules ("1": arrived).
    std::string TURNO = "0", EMB = "0", CESANT = "0", PRIMAS = "0", INCAP = "0", PREST = "0",
                AUX = "0", AUS = "0", IMP = "0", VIN = "0", AJU = "0", PEN = "0", AHE = "0";
    (void)CESANT;  // set and never reported
    (void)PRIMAS;
    MENSAJE.clear();
    FILTRADOOTRO = " SELECT * FROM TEV  WHERE  TEV.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
                   " TEV.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                   " TEV.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " TEV.MES = " + FNSQLFMT(GLO.MES) +
                   " AND " + " TEV.PERIODO = " + FNSQLFMT(GLO.PRD) + " " + " ORDER BY TEV.ENVIO";
    rt::OpenedHere tev(TEV);
    const bool ok = TEV.send_sql(FILTRADOOTRO);
    if (!ERROR_SQL(ok)) {
        // Any row of the period counts as arrived, whatever its state; a code equal to
        // several of the year's codes sets only the first.
        std::pair<const rt::CString<3>*, std::string*> codes[] = {
            {&VSY.ENVIO_PREST, &PREST}, {&VSY.ENVIO_TURNO, &TURNO}, {&VSY.ENVIO_EMB, &EMB},
            {&VSY.ENVIO_INCAP, &INCAP}, {&VSY.ENVIO_AUX, &AUX},     {&VSY.ENVIO_AUS, &AUS},
            {&VSY.ENVIO_IMP, &IMP},     {&VSY.ENVIO_VIN, &VIN},     {&VSY.ENVIO_AJU, &AJU},
            {&VSY.ENVIO_PEN, &PEN},     {&VSY.ENVIO_AHE, &AHE},
        };
        while (TEV.next()) {
            const std::string code = up_run_preparation(TEV.ENVIO.str());
            for (auto& [vsy, flag] : codes) {
                if (code == up_run_preparation(vsy->str())) {
                    *flag = "1";
                    break;
                }
            }
        }
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
            ERROR_SQL(false);
        }
    }
    MENSAJE.clear();
    const std::pair<const std::string*, const char*> names[] = {
        {&TURNO, "TURNO"},
        {&EMB, "EMBARGOS"},
        {&INCAP, "INCAPACIDADES"},
        {&PREST, "PRESTAMOS"},
        {&AUX, "AUXILIOS"},
        {&AUS, "AUSENCIAS"},
        {&IMP, "IMPORTACION/EXPORTACION"},
        {&VIN, "LIQUIDACIONES DEFINITIVAS"},
        {&AJU, "AJUSTE"},
        {&PEN, "NOVEDADES PENDIENTES"},
        {&AHE, "AHORROS"},
    };
    for (const auto& [flag, name] : names) {
        if (*flag != "0") continue;
        ENVIOM = name;
        MENSAJE_();
    }
}

void Run::CARGARCPRESP() {
    if (rt::clip(LIQ_CARGARCPRESP) != "S") return;
    // From the month before the run's.
    std::string year = GLO.ANO.clip();
    long month = rt::to_long(GLO.MES.clip()) - 1;
    if (month == 0) {
        year = std::to_string(rt::to_long(year) - 1);
        month = 12;
    }
    const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
    if (debugging())
        debug(" CargarCPREsp Liq:CargarCPREsp GLO:ANO " + GLO.ANO.str() + " GLO:MES " +
              GLO.MES.str() + " LOC:ANO " + year + " LOC:MES " + mm);
    // The open ordinary periods from that month on.
    FILTRADOOTRO = " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
                   " CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                   " CPR.ESTADO = " + FNSQLFMT(std::string_view{}) + " AND " +
                   " CPR.TIPOPERIODO = " + FNSQLFMT(std::string_view{}) + " AND " + " CPR.ANO " +
                   rt::clip(GLO.DRIVERPEGAR.str()) + " CPR.MES >= " + FNSQLFMT(year + mm) +
                   " ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO";
    // The run keeps its own period in CPR's buffer: the rows are read apart.
    const rt::RecordSnapshot period = CPR.snapshot();
    auto fail = [&] {
        CPR.restore(period);
        end_with_failure(rt::num_text(static_cast<long long>(rt::error_code())) + " " +
                         rt::driver_message());
    };
    if (!CPR.send_sql(FILTRADOOTRO)) fail();
    while (CPR.next()) {
        Qcpr1Entry& e = RUVAK::MOD.QCPR1.buffer;
        e = Qcpr1Entry{};
        e.TIPO = CPR.TIPO_NOM.clip();
        e.CLASE = CPR.CLASE_NOM.clip();
        e.ANO = CPR.ANO.clip();
        e.MES = CPR.MES.clip();
        e.PRD = CPR.PERIODO.clip();
        e.F_INI = CPR.F_INI;
        e.F_FIN = CPR.F_FIN;
        e.TIPOPERIODO = CPR.TIPOPERIODO.clip();
        e.MES_CONTABLE = CPR.MES_CONTABLE.clip();
        for (long n = 1; n <= 10; ++n) e.CON_PER[n - 1] = CPR.condition(n)->clip();
        RUVAK::MOD.QCPR1.add();
    }
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) fail();
    CPR.restore(period);
}

void Run::CARGADIASDOMINGOS() {
    // The window: the time-sheet dates of the period, or the period.
    rt::Date from = GLO.F_INICIAL, to = GLO.F_FINAL;
    if (up_run_preparation(FECTIEMPO) == "S") {
        from = CPR.FCH_INI_TUR > rt::Date{} ? CPR.FCH_INI_TUR : GLO.F_INICIAL;
        to = CPR.FCH_FIN_TUR > rt::Date{} ? CPR.FCH_FIN_TUR : GLO.F_FINAL;
    }
    from = from - 60;
    auto ddmmyyyy = [](rt::Date d) { return rt::format_date(d, "@D6"); };
    if (debugging())
        debug(" CARGADIASdomingos del FchIni$ " + ddmmyyyy(from) + " FchFnl$ " + ddmmyyyy(to) +
              " Liq:FecTiempo " + FECTIEMPO + " GLO:F_INICIAL " + ddmmyyyy(GLO.F_INICIAL) +
              " GLO:F_FINAL " + ddmmyyyy(GLO.F_FINAL) + " CPR:FCH_INI_TUR " +
              ddmmyyyy(CPR.FCH_INI_TUR) + " CPR:FCH_FIN_TUR " + ddmmyyyy(CPR.FCH_FIN_TUR));
    rt::Queue<QdomingoEntry>& q = RUVAK::MOD.QDOMINGO;
    for (rt::Date d = from; d <= to; d = d + 1) {
        if (d.day_number() % 7 != 0) continue;
        q.buffer = QdomingoEntry{};
        q.buffer.FDOMINGO = d;
        q.buffer.FI = d - 6;
        q.buffer.FF = d;
        q.buffer.TIPDIA = "D";
        q.add_sorted(
            [](const QdomingoEntry& a, const QdomingoEntry& b) { return a.FDOMINGO < b.FDOMINGO; });
        if (debugging())
            debug(" Grabando domingo para Qdomingo:fdomingo " + ddmmyyyy(d) + " Qdomingo:fi " +
                  ddmmyyyy(q.buffer.FI) + " Qdomingo:ff " + ddmmyyyy(q.buffer.FF));
    }
    if (q.records() == 0) {
        trace_line("ATENCION NO EXISTE DIAS DOMINGOS ENTRE GLO:F_INICIAL " +
                   ddmmyyyy(GLO.F_INICIAL) + " Y EL GLO:F_FINAL " + ddmmyyyy(GLO.F_FINAL));
    }
}

}  // namespace payroll_run
