// "Selección de Nóminas y Periodos": the dialog that adds one payroll period to GLO.QCN,
// the list the posting windows work on, after checking it against the payroll calendar and
// warning when it lies outside the accounting period in force.
#include <string>

#include "common/sql_literals.h"
#include "data/context/posting.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/weplo.h"
#include "legal/posting/kernel.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

constexpr const char* kFrmqcnKey = "Tosk:FrmQCN";

struct FrmQcn : rt::Window {
    weplo::Frame frame;
    rt::OpenedHere cpr{CPR}, nom{NOM};

    FrmQcn() : rt::Window(kFrmqcnKey, "Selección de Nóminas y Periodos") {
        using K = rt::ControlKind;
        add(K::Button, "?CallLookup", "...");
        add(K::Prompt, "?Prompt:Nomina", "Nómina:");
        add(K::Entry, "?GLO:TIPO_NOM").var = rt::bind_var(GLO.TIPO_NOM);
        add(K::Entry, "?GLO:CLASE_NOM").var = rt::bind_var(GLO.CLASE_NOM);
        add(K::Entry, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(K::Prompt, "?Prompt:Periodo", "Periodo:");
        auto& year = add(K::Entry, "?GLO:ANO");
        year.var = rt::bind_var(GLO.ANO);
        year.text = "Año";
        add(K::Entry, "?GLO:PRD").var = rt::bind_var(GLO.PRD);
        add(K::Button, "?CallLookup:2", "...");
        add(K::Button, "?Cancel", "Cancelar");
        add(K::Button, "?OkButton", "Aceptar");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kFrmqcnKey,
                        {"?CallLookup", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?GLO:MES", "?GLO:ANO",
                         "?GLO:PRD", "?CallLookup:2", "?Cancel", "?OkButton"}))
            return false;
        GLO.ANO = MOD.ANO_A.clip();
        GLO.MES = MOD.MES_M.clip();
        return true;
    }

    int browse(const char* key) {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                    [key] { run_outside_lookup(key); });
    }

    // The payroll typed or chosen; its class follows and is fixed for the dialog.
    void payroll(bool direct) {
        NOM.clear();
        NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
        NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
        if (direct) {
            if (browse("NOM:SLCNOM") == rt::kRequestCompleted) GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
        } else if (!GLO.TIPO_NOM.blank()) {
            // The payroll of that type and of the class the entry shows, or, when the type
            // has no such class, the type's first.
            const std::string sql =
                "SELECT * FROM NOM WHERE NOM.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip());
            bool found =
                !GLO.CLASE_NOM.blank() &&
                NOM.send_sql(sql + " AND NOM.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip())) &&
                NOM.next();
            rt::clear_error();
            if (!found) found = NOM.send_sql(sql) && NOM.next();
            rt::clear_error();
            if (!found) {
                NOM.clear();
                NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
                if (browse("NOM:SLCNOM") != rt::kRequestCompleted) {
                    focus("?GLO:TIPO_NOM");
                    return;
                }
                GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
            }
        }
        if (GLO.TIPO_NOM.blank()) {
            GLO.CLASE_NOM = "";
        } else {
            GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
            disable("?GLO:CLASE_NOM");
        }
    }

    // The period typed or chosen, then checked against the accounting period.
    void period(bool direct) {
        if (!direct && GLO.ANO.blank()) {
            GLO.MES = "";
            GLO.PRD = "";
            return;
        }
        // Typed: the calendar's row; chosen, or not found: its browse, opened at the period.
        bool found = false;
        if (direct)
            posting::prime_payroll_period_row();
        else
            found = posting::get_payroll_period_row();
        if (!found) found = browse("NOM:SLCCPRN") == rt::kRequestCompleted;
        if (!found) {
            if (!direct) focus("?GLO:ANO");
            return;
        }
        GLO.ANO = CPR.ANO.clip();
        if (CPR.ANO.clip() + CPR.MES.clip() != MOD.ANO_A.clip() + MOD.MES_M.clip()) {
            rt::notice(
                "El periodo de nómina es de " + rt::month_words(CPR.ANO.clip(), CPR.MES.clip()) +
                    ", no del mes contable: " + rt::month_words(MOD.ANO_A.clip(), MOD.MES_M.clip()),
                "Atención Verifique", rt::Icon::Exclamation);
            return;
        }
        GLO.MES = CPR.MES.clip();
        GLO.PRD = CPR.PERIODO.clip();
        disable("?GLO:MES");
        disable("?GLO:PRD");
    }

    void accept() {
        if (GLO.TIPO_NOM.blank() || GLO.CLASE_NOM.blank()) {
            rt::notice("No Indico la Nómina", "", rt::Icon::Exclamation);
            focus("?GLO:TIPO_NOM");
            return;
        }
        if (GLO.ANO.blank() || GLO.MES.blank() || GLO.PRD.blank()) {
            rt::notice("No Indico el Periodo ", "", rt::Icon::Exclamation);
            focus("?GLO:ANO");
            return;
        }
        QcnEntry wanted;
        wanted.TIPO_NOM = GLO.TIPO_NOM.clip();
        wanted.CLASE_NOM = GLO.CLASE_NOM.clip();
        wanted.ANO = GLO.ANO.clip();
        wanted.MES = GLO.MES.clip();
        wanted.PERIODO = GLO.PRD.clip();
        const std::string key = data::posting_period_key(wanted);
        for (const QcnEntry& e : GLO.QCN.entries()) {
            if (data::posting_period_key(e) == key) {
                rt::notice("Este Periodo ya existe ", "", rt::Icon::Exclamation);
                focus("?GLO:TIPO_NOM");
                return;
            }
        }
        // The entry is the calendar's row of the five values as they stand, never a row read
        // before (another payroll's, or none): a period the calendar lacks is refused.
        if (!posting::get_payroll_period_row()) {
            rt::clear_error();
            rt::notice("Periodo no definido", "Revise", rt::Icon::Exclamation);
            focus("?GLO:ANO");
            return;
        }
        posting::add_period_from_calendar();
        close(rt::kRequestCompleted);
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?GLO:TIPO_NOM" || n == "?CallLookup") {
            payroll(n == "?CallLookup");
        } else if (n == "?GLO:ANO" || n == "?CallLookup:2") {
            period(n == "?CallLookup:2");
        } else if (n == "?OkButton") {
            accept();
            return;
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
};

}  // namespace

void FRMQCN() {
    FrmQcn w;
    rt::global_response() = w.Run();
}

}  // namespace TOSK
