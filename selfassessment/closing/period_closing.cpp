// The closing of the self-assessment period for the whole employer: the window "Cierre del
// Período" and its worker OCIERRE, which carries the period's permanent salary changes
// into the affiliations and closes the calendar row.
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/closing/affiliation_salary.h"
#include "selfassessment/closing/period_contents.h"
#include "selfassessment/qirna.h"

namespace QIRNA {
QirnaModule MOD;
const rt::KeptPerRun kept_mod(MOD);
}  // namespace QIRNA

namespace {

constexpr const char* kKey = "Beno2:Aut506";

// Year and month run together, the month in two digits ("2026" and "5" give "202605").
std::string period_of(std::string_view year, std::string_view month) {
    return rt::clip(year) + rt::format_number(rt::to_number(month), "@N02");
}

struct Ocierre {
    std::string SQL;
    long CONTADOR = 0;
    long TOTAL = 0;
    double SALARIO = 0;  // the novelty found for the affiliation in hand
    rt::Date FECHA{};
    QIRNA::ClosingRecord& record = QIRNA::MOD.closing;

    // A failure of the closing: traced and counted; the caller undoes the transaction.
    void fail(const std::string& what) {
        rt::append_trace_line(" OCIERRE " + what + " " + rt::error_text() + " " +
                              rt::driver_message());
        rt::count_failure();
    }

    // A statement the database refused: on the clipboard, and the stop.
    void stop_statement() {
        rt::set_clipboard(SQL);
        rt::stop(rt::error_text() + " " + rt::driver_message() + " " + rt::clip(SQL));
    }

    void redraw() {
        if (rt::Window* w = rt::current_window()) w->Display();
    }

    long employee_records() {
        rt::OpenedHere wqbs(WQBS);
        if (!WQBS.send_sql("SELECT COUNT(*) FROM EMP") || !WQBS.next()) return 0;
        return static_cast<long>(rt::to_long(WQBS.C1.str()));
    }

    // The affiliation salary update shared with the closing by branch.
    bool update_affiliation() {
        if (QIRNA::update_affiliation_salary(SALARIO, FECHA) != QIRNA::SalaryUpdate::Failed)
            return true;
        fail("no se pudo actualizar la afiliacion de " + EMP.EMPLEADO.clip() + " servicio " +
             ESE.SERVICIO.clip());
        return false;
    }

    // One employee and one service: his affiliation and the last novelty of the period for
    // its administrator and branch, both by his code (two employees may share a document: a
    // rehire, or documents left blank).
    bool affiliation_step() {
        ESE.clear();
        ESE.SERVICIO = SER.SERVICIO;
        ESE.EMPLEADO = EMP.EMPLEADO.clip();
        if (!ESE.get(ESE.ESELLAVE2)) {
            if (rt::error_code() == rt::kRecordNotFound) return true;
            fail("no se pudo leer la afiliacion de " + EMP.EMPLEADO.clip());
            return false;
        }
        FECHA = rt::Date{};
        SALARIO = 0;
        if (QIRNA::salary_type_kept(ESE.SAL_FIJO)) return true;
        // His novelties by his code, then those kept without a code by his document, when he
        // has one: each read by an index of its own, never by a walk of the whole register.
        const std::string rest = " AND  NVS.EMP_SS       = " + FNSQLFMT(ESE.EMP_SS.str()) +
                                 " AND  NVS.SUCURSAL     = " + FNSQLFMT(ESE.SUCURSAL.str()) +
                                 " AND  NVS.SERVICIO     = " + FNSQLFMT(ESE.SERVICIO.str()) +
                                 " AND  NVS.COD_NOVEDAD  = " + FNSQLFMT(PSS.NOVED_VSP.str());
        std::vector<std::string> reads = {
            "SELECT * FROM NVS  WHERE  NVS.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str()) + rest};
        const std::string document = EMP.DOCTO_IDENT.clip();
        if (!document.empty())
            reads.push_back("SELECT * FROM NVS  WHERE  NVS.DOCTO_IDENT  = " + FNSQLFMT(document) +
                            " AND (NVS.EMPLEADO = '' OR NVS.EMPLEADO IS NULL)" + rest);
        const std::string period = period_of(GLO.ANO.str(), GLO.MES.str());
        for (const std::string& read : reads) {
            SQL = read;
            if (!NVS.send_sql(SQL)) {
                stop_statement();
                return false;
            }
            while (NVS.next()) {
                if (period_of(NVS.ANO.str(), NVS.MES.str()) == period) {
                    SALARIO = QIRNA::novelty_new_salary();
                    FECHA = NVS.F_INI;
                }
            }
            if (rt::error_code() != rt::kNoRecordAvailable) {
                fail("no se pudieron leer las novedades de " + EMP.EMPLEADO.clip());
                return false;
            }
        }
        if (SALARIO > 0) return update_affiliation();
        return true;
    }

    bool employees() {
        SQL = "SELECT * FROM EMP  ORDER BY EMP.APELLIDO";
        if (!EMP.send_sql(SQL)) {
            stop_statement();
            return false;
        }
        while (EMP.next()) {
            ++CONTADOR;
            ++record.employees;
            GLO.TREG = static_cast<std::int32_t>(TOTAL > 0 ? CONTADOR * 100 / TOTAL : 0);
            redraw();
            if (!EMP.ESTADO.blank() && EMP.F_RETIRO < CAT.F_INI) continue;
            if (EMP.F_ANTIGUEDAD > CAT.F_FIN) continue;
            SQL = "SELECT * FROM SER  ORDER BY SER.SERVICIO";
            if (!SER.send_sql(SQL)) {
                stop_statement();
                return false;
            }
            while (SER.next()) {
                if (!affiliation_step()) return false;
            }
            if (rt::error_code() != rt::kNoRecordAvailable) {
                fail("no se pudieron leer los servicios");
                return false;
            }
        }
        if (rt::error_code() != rt::kNoRecordAvailable) {
            fail("no se pudieron leer los empleados");
            return false;
        }
        return true;
    }

    // The calendar row of the period, by year, month and the planilla type the buffer
    // holds (the caller's row); claimed at once for this closing, so that a second closing
    // of the same period, here or in another process, finds it closed and changes nothing.
    bool claim_calendar() {
        const std::string type = CAT.TIPO_PLANILLA.str();
        CAT.clear();
        CAT.ANO = GLO.ANO.str();
        CAT.MES = GLO.MES.str();
        CAT.TIPO_PLANILLA = type;
        if (!CAT.get(CAT.CATLLAVE)) {
            if (rt::error_code() == rt::kRecordNotFound) return true;
            fail("no se pudo leer el calendario de autoliquidacion");
            return false;
        }
        record.calendar_found = true;
        rt::Connection& c = rt::thread_connection();
        if (!c.exec("UPDATE CAT SET ESTADO = '1' WHERE CNSCAT = " + std::to_string(CAT.CNSCAT) +
                    " AND (ESTADO = '' OR ESTADO IS NULL)")) {
            fail("no se pudo cerrar el calendario de autoliquidacion");
            return false;
        }
        if (c.changes() != 1) {
            rt::append_trace_line(" OCIERRE Periodo de Autoliquidacion " + CAT.ANO.clip() + "/" +
                                  CAT.MES.clip() + " ya cerrado: no se actualiza nada");
            rt::count_failure();
            rt::notice("Periodo de autoliquidación ya cerrado", "Atención", rt::Icon::Hand);
            return false;
        }
        CAT.ESTADO = "1";
        return true;
    }

    void run() {
        record = QIRNA::ClosingRecord{};
        // Exported to every caller: the right to close is checked here too.
        const std::uint8_t a = WEP.A_ADI, m = WEP.A_MOD, b = WEP.A_BOR, v = WEP.A_VERONLY;
        const bool may = O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kKey);
        WEP.A_ADI = a;
        WEP.A_MOD = m;
        WEP.A_BOR = b;
        WEP.A_VERONLY = v;
        if (!may) {
            const std::string role = data::roles_note(WEP.APLICACION.clip(), {kKey});
            rt::append_trace_line(" OCIERRE El usuario " + WEP.USUARIO.clip() +
                                  " no tiene derecho a " + kKey + role);
            rt::count_failure();
            rt::notice("El usuario " + WEP.USUARIO.clip() + " no tiene derecho a " + kKey + role,
                       "Atención", rt::Icon::Hand);
            return;
        }
        // A month with nothing in it is not closed while an earlier month is open.
        {
            rt::OpenedHere cat(CAT);
            CAT.clear();
            CAT.ANO = GLO.ANO.str();
            CAT.MES = GLO.MES.str();
            CAT.TIPO_PLANILLA = "I";
            QIRNA::PeriodContents holds;
            const bool found = CAT.get(CAT.CATLLAVE);
            if (found &&
                QIRNA::period_contents(GLO.ANO.clip(), GLO.MES.clip(), CAT.CNSCAT, holds)) {
                const std::string refused =
                    QIRNA::closing_refusal(GLO.ANO.clip(), GLO.MES.clip(), holds);
                if (!refused.empty()) {
                    rt::append_trace_line(" OCIERRE " + refused);
                    rt::count_failure();
                    rt::notice(refused, "Atención", rt::Icon::Hand);
                    return;
                }
            }
            rt::clear_error();
            // While a line of the month's return passes its employee's contract the month
            // stays open and no affiliation changes.
            if (found &&
                !QIRNA::closing_contract_refusal(GLO.ANO.clip(), GLO.MES.clip(), CAT.CNSCAT, {})
                     .empty())
                return;
        }
        GLO.TREG = 0;
        TOTAL = employee_records();
        CONTADOR = 0;

        rt::OpenedHere emp(EMP), ser(SER), ese(ESE), nvs(NVS), cat(CAT);
        rt::Transaction tx;
        if (!tx.active()) {
            fail("no se pudo iniciar la transaccion del cierre");
            return;
        }
        const long failures = rt::failure_count();
        if (!claim_calendar() || !employees() || rt::failure_count() != failures) {
            tx.rollback();
            record.changed.clear();
            rt::append_trace_line(" OCIERRE cierre deshecho: el calendario sigue abierto");
            return;
        }
        if (!tx.commit()) {
            fail("no se pudo confirmar el cierre");
            record.changed.clear();
            return;
        }
        if (!record.calendar_found) return;  // no calendar row: the worker ends silently
        record.closed = true;
        rt::notice("Periodo de autoliquidación cerrado", "", rt::Icon::Asterisk);
        GLO.ANO = "";
        GLO.MES = "";
    }
};

// The window "Cierre del Período".
struct Aut506Window : rt::Window {
    weplo::Frame frame;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    Aut506Window() : rt::Window(kKey, "Cierre del Período") {
        ANO = GLO.ANO.str();
        MES = GLO.MES.str();
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "Parámetros").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?Prompt1", "Período:");
        auto& year = add(rt::ControlKind::Display, "?GLO:ANO");
        year.picture = "@s4";
        year.var = rt::bind_var(GLO.ANO);
        auto& month = add(rt::ControlKind::Display, "?GLO:MES");
        month.picture = "@s2";
        month.var = rt::bind_var(GLO.MES);
        auto& bar = add(rt::ControlKind::Progress, "?GLO:TREG");
        bar.var = rt::bind_var(GLO.TREG);
        add(rt::ControlKind::Button, "?Button2", "Aceptar");
        add(rt::ControlKind::Button, "?Cancel", "Cancelar");
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", kKey, {"?Button2", "?Cancel"})) return false;
        GLO.TREG = 0;
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Button2") {
            Update();
            // The month named with what it holds, asked before anything is written; a month
            // with nothing in it is refused while an earlier one is open.
            QIRNA::PeriodContents holds;
            std::int32_t calendar = 0;
            {
                rt::OpenedHere cat(CAT);
                CAT.clear();
                CAT.ANO = GLO.ANO.str();
                CAT.MES = GLO.MES.str();
                CAT.TIPO_PLANILLA = "I";
                if (CAT.get(CAT.CATLLAVE)) calendar = CAT.CNSCAT;
                rt::clear_error();
            }
            // One closing of the month at a time, never over a self-assessment that runs or did
            // not end: as its command and the desk's closing hold them (held already when they
            // opened this window).
            data::WriterLocks lock;
            data::MonthRecordsLock month_lock;
            std::string why;
            if (calendar != 0 && QIRNA::take_closing_locks(lock, month_lock, GLO.ANO.clip(),
                                                           GLO.MES.clip(), calendar, why) != 0) {
                rt::append_trace_line(" OCIERRE " + why);
                rt::count_failure();
                rt::notice(why, "Atención", rt::Icon::Hand);
                rt::report_outcome({"Cierre no hecho: " + why}, false);
                close(rt::kRequestCancelled);
                return;
            }
            if (calendar != 0 &&
                QIRNA::period_contents(GLO.ANO.clip(), GLO.MES.clip(), calendar, holds)) {
                const std::string refused =
                    QIRNA::closing_refusal(GLO.ANO.clip(), GLO.MES.clip(), holds);
                if (!refused.empty()) {
                    rt::append_trace_line(" OCIERRE " + refused);
                    rt::count_failure();
                    rt::notice(refused, "Atención", rt::Icon::Hand);
                    close(rt::kRequestCancelled);
                    return;
                }
                if (!rt::question(QIRNA::closing_question(GLO.ANO.clip(), GLO.MES.clip(), holds),
                                  "Cierre del Período")) {
                    rt::report_outcome({"Cierre no hecho: el período " + GLO.ANO.clip() + "/" +
                                        GLO.MES.clip() + " sigue abierto"},
                                       false);
                    close(rt::kRequestCancelled);
                    return;
                }
            }
            const long failures = rt::failure_count();
            const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
            OCIERRE();
            // What it closed, as the command says it.
            QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
            rt::report_outcome(
                QIRNA::closing_summary(r, year, month, calendar, rt::failure_count() - failures),
                r.closed && rt::failure_count() == failures);
            r.reported = true;
            close(r.closed && rt::failure_count() == failures ? rt::kRequestCompleted
                                                              : rt::kRequestCancelled);
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

void OCIERRE() {
    Ocierre{}.run();
}

namespace BENO2 {

void AUT506() {
    const std::string by_branch =
        LEERVSV("GOSSA:GenMuaSuc", 0, "Generacion del MUA por sucursal", "Alfanumerica", "N");
    if (rt::upper(rt::clip(by_branch)) == "S") {
        AUT506_SM("");
        return;
    }
    rt::OpenedHere emp(EMP);
    Aut506Window w;
    w.Run();
}

}  // namespace BENO2
